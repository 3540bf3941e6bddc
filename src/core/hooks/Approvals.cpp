#include "core/hooks/Approvals.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/ShellWords.h"
#include "core/hooks/HookFiles.h"
#include "core/hooks/Messages.h"

#include <QFile>

namespace lumvane::Approvals {
namespace {

constexpr int freshSeconds = 10;
constexpr int hookTimeout = holdSeconds + 30;

const QString scriptName = "lumvane-approve";
const QString event = "PermissionRequest";

QStringList files(const QString& settings, const std::optional<QString>& codexHooks)
{
    return codexHooks ? QStringList{settings, *codexHooks} : QStringList{settings};
}

} // namespace

QString directory()
{
    return LumvaneHome::path("approvals");
}

QString pendingURL()
{
    return directory() + "/pending";
}

QString answersURL()
{
    return directory() + "/answers";
}

QString listeningURL()
{
    return directory() + "/listening";
}

QString scriptURL()
{
    return LumvaneHome::path("bin/" + scriptName);
}

void listen()
{
    std::error_code ignored;
    for (const QString& folder : {pendingURL(), answersURL()})
        std::filesystem::create_directories(folder.toStdString(), ignored);
    QFile(listeningURL()).open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void stopListening()
{
    Files::remove(listeningURL());
}

QList<Request> pending(const QString& folder)
{
    // A script that was killed outright leaves its file behind, and nobody waits for that answer.
    const QDateTime oldest = Dates::now().addSecs(-hookTimeout);
    QList<Request> requests;
    for (const QString& name : Files::list(folder)) {
        if (Paths::extension(name) != "json")
            continue;
        const auto found = request(Paths::stem(name), Files::read(Paths::join(folder, name)).value_or(""));
        if (found && found->at >= oldest)
            requests.append(*found);
    }
    return Lists::sorted(requests, [](const Request& left, const Request& right) { return left.at < right.at; });
}

std::optional<Request> request(const QString& id, const QByteArray& json)
{
    const QJsonObject input = Json::parseObject(json).value_or(QJsonObject());
    const auto tool = Json::string(input["tool_name"]);
    if (!tool)
        return std::nullopt;
    const auto seconds = Json::number(input["lumvane_at"]);
    const bool fromCodex = Paths::lastComponent(input["transcript_path"].toString()).startsWith("rollout-");
    return Request{
        .id = id,
        .at = seconds ? Dates::fromSeconds(*seconds) : Dates::now(),
        .session = input["session_id"].toString(),
        .cwd = Json::string(input["cwd"]),
        .tool = *tool,
        .agent = fromCodex ? "codex" : "claude",
        .detail = describe(input["tool_input"].toObject()),
        .allowed = Allowed::of(input["tool_input"].toObject()),
    };
}

QString describe(const QJsonObject& input)
{
    for (const char* key :
         {"command", "file_path", "notebook_path", "url", "pattern", "path", "query", "prompt", "plan"}) {
        if (const QString text = input[QLatin1String(key)].toString(); !text.isEmpty())
            return text;
    }
    return input.isEmpty() ? QString() : QString::fromUtf8(Json::pretty(input)).trimmed();
}

void answer(const QString& id, Answer answer, const QString& folder)
{
    Files::write(Paths::join(folder, id), Json::nameOf(answer).toUtf8());
}

QByteArray script()
{
    return Files::read(":/hooks/" + scriptName)
        .value()
        .replace("__HOLD__", QByteArray::number(holdSeconds))
        .replace("__FRESH__", QByteArray::number(freshSeconds));
}

QString installScript(const QString& file)
{
    return HookFiles::installScript(file, script());
}

void connect(const QString& settings, const std::optional<QString>& codexHooks)
{
    const QJsonObject handler = HookFiles::handler(ShellWords::singleQuoted(installScript()), hookTimeout);
    const QJsonObject group{{"matcher", "*"}, {"hooks", QJsonArray{handler}}};
    for (const QString& file : files(settings, codexHooks))
        HookFiles::editSettings(file,
                                [&](auto& hooks) { HookFiles::replaceHandlers(hooks, event, scriptName, {group}); });
}

void disconnect(const QString& settings, const std::optional<QString>& codexHooks)
{
    for (const QString& file : Lists::filtered(files(settings, codexHooks), Files::exists))
        HookFiles::editSettings(file, [](auto& hooks) { HookFiles::removeHandlers(hooks, event, scriptName); });
}

bool connected()
{
    return HookFiles::mentions(Messages::claudeSettingsURL(), scriptName);
}

bool codexConnected()
{
    return HookFiles::mentions(Messages::codexHooksURL(), scriptName);
}

} // namespace lumvane::Approvals
