/*
 * Edits JSON settings in memory and writes them back only once nothing stands in the way, and
 * installs the scripts that the settings name. editSettings() narrows editJSON() to the `hooks`
 * object, and replaceHandlers() and removeHandlers() are meant to run inside such an edit. Where
 * an edit meets a value of the wrong type it throws UnexpectedValue, which editJSON() turns into a
 * Failure before the file is touched.
 */
#include "core/hooks/HookFiles.h"

#include "base/Backups.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonText.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/hooks/HooksLog.h"

#include <QFile>

#include <sys/stat.h>

namespace lumvane::HookFiles {
namespace {

constexpr qsizetype longestNumberShown = 40;

// Thrown by an edit that would have to replace something it doesn't understand.
struct UnexpectedValue {
    QString key;
};

Failure refusal(const QString& file, const QString& problem)
{
    qCDebug(hooksLog).noquote() << "Hook settings: refused to edit" << Paths::lastComponent(file) << "as it" << problem;
    return Failure(file + u' ' + problem + ", so Lumvane left it alone. Fix it, then try again.");
}

// A null counts as missing, so `"hooks": null` may be replaced, while a string or a number there
// is refused.
bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

// Works handler by handler, since a group can mix ours with the user's: [ours, theirs] keeps its
// group with [theirs], and a group of [ours] alone is dropped.
QJsonArray withoutOurs(const QJsonArray& groups, const QString& scriptName)
{
    QJsonArray kept;
    for (const QJsonValue group : groups) {
        const QJsonArray handlers = group["hooks"].toArray();
        QJsonArray others;
        for (const QJsonValue candidate : handlers) {
            if (!candidate["command"].toString().contains(scriptName))
                others.append(candidate);
        }
        // Nothing of ours was in it, so the group is kept as it was. This also holds for one with
        // no `hooks` array, where both sizes are 0.
        if (others.size() == handlers.size()) {
            kept.append(group);
        } else if (!others.isEmpty()) {
            QJsonObject rest = group.toObject();
            rest["hooks"] = others;
            kept.append(rest);
        }
    }
    return kept;
}

} // namespace

void editJSON(const QString& file, const Edit& edit)
{
    // A missing file counts as an empty one; only a failed read leaves this without a value.
    const auto content = Files::exists(file) ? Files::read(file) : QByteArray();
    if (!content)
        throw refusal(file, "can't be read");
    auto object = content->isEmpty() ? QJsonObject() : Json::parseObject(*content);
    if (!object) {
        // Valid JSON all the same: what stops the edit is that the number would come back as another.
        if (const auto number = Json::unkeptNumber(*content)) {
            throw refusal(file,
                          "holds " + Strings::truncated(QString::fromLatin1(*number), longestNumberShown)
                              + ", a number too large or too small to keep exactly");
        }
        throw refusal(file, "isn't valid JSON");
    }
    try {
        edit(*object);
    } catch (const UnexpectedValue& unexpected) {
        throw refusal(file, "holds something unexpected under \"" + unexpected.key + u'"');
    }
    // An empty file has no layout to preserve, so the object is printed whole. Otherwise the new
    // text is worked out from the old bytes.
    const auto text = content->isEmpty() ? std::optional(Json::pretty(*object)) : JsonText::edited(*content, *object);
    if (!text)
        throw refusal(file, "is written in a way that Lumvane can't edit exactly");
    // Comes after every refusal and before the write, so a refused file gets no backup and a
    // changed one has it in time.
    Backups::keepFirst(file);
    Files::write(file, *text);
}

void editSettings(const QString& file, const Edit& edit)
{
    editJSON(file, [&](QJsonObject& settings) {
        const QJsonValue present = settings.value("hooks");
        if (!isAbsent(present) && !present.isObject())
            throw UnexpectedValue{"hooks"};
        // This is a copy, so the edited object has to be stored back into the settings below.
        QJsonObject hooks = present.toObject();
        edit(hooks);
        // Removing the last handler takes the `hooks` key along instead of leaving an empty
        // object.
        if (hooks.isEmpty())
            settings.remove("hooks");
        else
            settings["hooks"] = hooks;
    });
}

void replaceHandlers(QJsonObject& hooks, const QString& event, const QString& scriptName, const QJsonArray& groups)
{
    const QJsonValue present = hooks.value(event);
    if (!isAbsent(present) && !present.isArray())
        throw UnexpectedValue{event};
    // Taking ours out before adding the new groups makes a repeated call harmless: [theirs, ours]
    // becomes [theirs, new ours], never two of ours.
    QJsonArray all = withoutOurs(present.toArray(), scriptName);
    for (const QJsonValue group : groups)
        all.append(group);
    hooks[event] = all;
}

void removeHandlers(QJsonObject& hooks, const QString& event, const QString& scriptName)
{
    // Nothing is thrown here, unlike in replaceHandlers(): a value that is no array is left as it
    // is.
    if (!hooks.value(event).isArray())
        return;
    const QJsonArray rest = withoutOurs(hooks.value(event).toArray(), scriptName);
    if (rest.isEmpty())
        hooks.remove(event);
    else
        hooks[event] = rest;
}

QJsonObject handler(const QString& command, int timeoutSeconds)
{
    return {{"type", "command"}, {"command", command}, {"timeout", timeoutSeconds}};
}

bool mentions(const QString& file, const QString& text)
{
    // A file that can't be read counts as empty, so no script name is found in it.
    const QByteArray content = Files::read(file).value_or("");
    return QByteArrayView(content).isValidUtf8() && content.contains(text.toUtf8());
}

// The user's agents run the scripts, and nobody else: the home folder is the user's alone as well. One whose mode
// was changed since is written again, as the hooks of a script that can't be run are no hooks.
QString installScript(const QString& path, const QByteArray& script)
{
    constexpr int ownerOnly = 0700;
    struct stat status{};
    // The mask takes in the set-id and sticky bits too, so a mode of 04700 doesn't pass for 0700.
    const bool kept =
        ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & 07777) == ownerOnly;
    if (!kept || Files::read(path) != script)
        Files::write(path, script, ownerOnly);
    return path;
}

} // namespace lumvane::HookFiles
