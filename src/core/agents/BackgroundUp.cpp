/*
 * Decides whether `lumvane up` is to be started in a terminal here, and builds the call that
 * starts it. read() gathers the facts into a Check, skipReason() turns them into the first reason
 * against starting, and runParams() makes the request once there is none. The last two work on
 * their arguments alone; what depends on files and processes is looked up in read() and findCLI().
 */
#include "core/agents/BackgroundUp.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "core/agents/AgentsLog.h"
#include "platform/Processes.h"

namespace lumvane::BackgroundUp {
namespace {

std::optional<qint32> liveRunner(const QString& home, const std::function<bool(qint32)>& alive)
{
    // An absent file and text that isn't a number both come out as 0. The test below refuses that
    // and anything negative, since to POSIX such a pid stands for a group of processes.
    const qint32 pid = Files::readText(Paths::join(home, "runner.pid")).value_or(QString()).trimmed().toInt();
    return pid >= 1 && alive(pid) ? std::optional(pid) : std::nullopt;
}

} // namespace

Check read(const QString& home, const Environment& environment, bool running, const std::function<bool(qint32)>& alive)
{
    const auto text = Files::read(Paths::join(home, "config.json"));
    const auto parsed = Json::parseObject(text.value_or(QByteArray()));
    if (text && !parsed)
        qCDebug(agentsLog) << "Background runner: took a configuration that doesn't parse as empty: config.json";
    const auto config = parsed.value_or(QJsonObject());
    // `off` takes an explicit false: when `backgroundUp` is absent the comparison fails, so the
    // runner is on by default.
    return {
        .linked = LumvaneHome::machineID(config).has_value(),
        .off = Json::boolean(config["backgroundUp"]) == false,
        .runnerPid = liveRunner(home, alive),
        .service = Files::exists(Paths::join(Paths::configHome(), "systemd/user/ai.lumvane.up.service")),
        .running = running,
        .cli = findCLI(environment),
    };
}

std::optional<QString> findCLI(const Environment& environment)
{
    const QStringList folders{environment.value("PATH"), Paths::join(Paths::home(), ".local/bin"),
                              Paths::join(Paths::home(), ".lumvane/bin"), "/opt/homebrew/bin", "/usr/local/bin"};
    return findProgram("lumvane", {{"PATH", folders.join(u':')}});
}

std::optional<QString> skipReason(const Check& check)
{
    // The order picks the reason when several hold: turned off and not linked gives "Turned off".
    if (check.off)
        return "Turned off";
    if (!check.linked)
        return "This computer isn't linked to a workspace (lumvane login)";
    if (check.runnerPid)
        return "lumvane up already runs here (pid " + QString::number(*check.runnerPid) + ")";
    if (check.service)
        return "lumvane up runs as a service here";
    if (check.running)
        return "Already running";
    if (!check.cli)
        return "The lumvane command isn't installed";
    return std::nullopt;
}

QJsonObject runParams(const QString& cli, const QString& home)
{
    return {{"name", name},
            {"argv", QJsonArray{cli, "up", "--let-sleep"}},
            {"cwd", home},
            {"labels", QJsonObject{{label, "up"}}},
            {"no_parent", true}};
}

} // namespace lumvane::BackgroundUp
