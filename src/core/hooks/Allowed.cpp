#include "core/hooks/Allowed.h"

#include "base/Json.h"

#include <QJsonArray>

namespace lumvane::Allowed {
namespace {

const QString oldKey = "old_string";
const QString newKey = "new_string";

std::optional<QString> text(const QJsonObject& input, const QString& key)
{
    const QJsonValue value = input[key];
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

bool isChange(const QJsonValue& edit)
{
    return edit.isObject() && edit[oldKey].isString() && edit[newKey].isString();
}

QString field(const QString& key, const QJsonValue& value)
{
    return key + ": " + (value.isString() ? value.toString() : QString::fromUtf8(Json::compact(value)));
}

QString fieldsOf(const QJsonObject& input, const QStringList& shown)
{
    QStringList lines;
    for (auto it = input.begin(); it != input.end(); ++it) {
        if (!shown.contains(it.key()))
            lines << field(it.key(), it.value());
    }
    return lines.join(u'\n');
}

// Each edit of several, with what it says beyond its two texts ("replace_all: true").
QList<Run> changes(const QJsonArray& edits)
{
    QList<Run> runs;
    for (const QJsonValue& edit : edits) {
        if (!runs.isEmpty())
            runs.append({.text = "\n\n"});
        runs += change(edit[oldKey].toString(), edit[newKey].toString());
        if (const QString rest = fieldsOf(edit.toObject(), {oldKey, newKey}); !rest.isEmpty())
            runs.append({.text = "\n" + rest, .line = Line::note});
    }
    return runs;
}

} // namespace

QList<Run> change(const QString& before, const QString& after)
{
    const QStringList old = before.split(u'\n');
    const QStringList now = after.split(u'\n');
    qsizetype same = 0;
    while (same < old.size() && same < now.size() && old[same] == now[same])
        ++same;
    qsizetype tail = 0;
    while (tail < old.size() - same && tail < now.size() - same
           && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;

    QList<Run> runs;
    const auto run = [&](const QStringList& lines, qsizetype from, qsizetype to, QChar mark, Line kind) {
        if (from >= to)
            return;
        QString text = runs.isEmpty() ? QString() : QString(u'\n');
        for (qsizetype line = from; line < to; ++line)
            text += (line > from ? QString(u'\n') : QString()) + mark + lines[line];
        runs.append({.text = text, .line = kind});
    };
    run(old, 0, same, u' ', Line::same);
    run(old, same, old.size() - tail, u'-', Line::removed);
    run(now, same, now.size() - tail, u'+', Line::added);
    run(old, old.size() - tail, old.size(), u' ', Line::same);
    return runs;
}

Shown of(const QJsonObject& input)
{
    Shown shown;
    QStringList taken;
    const auto take = [&](const QString& key) {
        taken << key;
        return input[key].toString();
    };
    for (const QString& key : {"file_path", "notebook_path"}) {
        if (input[key].isString() && shown.file.isEmpty())
            shown.file = take(key);
    }
    if (const auto command = text(input, "command"); command && !command->isEmpty()) {
        shown.body = {{.text = take("command")}};
    } else if (text(input, "content")) {
        shown.body = {{.text = take("content")}};
    } else if (text(input, "new_source")) {
        shown.body = {{.text = take("new_source")}};
    } else if (text(input, oldKey) && text(input, newKey)) {
        shown.body = change(take(oldKey), take(newKey));
    } else if (const QJsonArray edits = input["edits"].toArray();
               !edits.isEmpty() && std::ranges::all_of(edits, isChange)) {
        taken << "edits";
        shown.body = changes(edits);
    }
    shown.fields = fieldsOf(input, taken);
    return shown;
}

} // namespace lumvane::Allowed
