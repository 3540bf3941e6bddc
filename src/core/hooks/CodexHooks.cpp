/*
 * Talks to a `codex app-server` child process in JSON, one message a line, to list the hooks it
 * doesn't trust yet and to record trust in those that are ours. The free pending() and approve()
 * each start an AppServer of their own: its constructor does the handshake, call() sends a request
 * and reads on to its reply, and its destructor ends the process. What Codex lists passes through
 * ours(), which holds each entry against the hooks file by way of untrusted().
 */
#include "core/hooks/CodexHooks.h"

#include "base/Files.h"
#include "base/JsonLists.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/ThreadRule.h"
#include "core/hooks/Approvals.h"
#include "core/hooks/HooksLog.h"
#include "core/hooks/Messages.h"

namespace lumvane::CodexHooks {
namespace {

// Only a command that we write ourselves, whole: one that merely mentions our script can run anything besides it.
bool isOurs(const QString& event, const QString& command)
{
    return command == Messages::codexHookCommand(event)
        || (event == u"PermissionRequest" && command == Approvals::hookCommand());
}

// Codex's key is "path:event_name:group:handler", and the path may hold colons of its own.
std::optional<Pending> untrusted(const QJsonValue& hook, const QString& hooksFile, const QJsonValue& configured)
{
    // The greedy first group leaves just the last three parts to the others:
    // "/a:b/hooks.json:permission_request:0:1" gives the path "/a:b/hooks.json", the event, group
    // 0 and handler 1. The dot also matches line feeds, which a path may hold.
    static const Regex form(R"(\A(.*):([^:]*):([+-]?[0-9]+):([+-]?[0-9]+)\z)", Regex::DotMatchesEverythingOption);
    const QString key = hook["key"].toString();
    const auto parts = form.match(key);
    const auto hash = Json::string(hook["currentHash"]);
    if (!parts.hasMatch() || !hash || (hook["trustStatus"] != "untrusted" && hook["trustStatus"] != "modified")
        || Paths::resolved(parts.captured(1)) != Paths::resolved(hooksFile))
        return std::nullopt;

    // The key spells the event in lower case with underscores, the hooks file in capitals:
    // "permission_request" becomes "PermissionRequest", the name looked up in `configured` and
    // expected by isOurs().
    const QString event = Lists::mapped(parts.captured(2).split(u'_'), Strings::capitalizedFirst).join("");
    const auto groups = JsonLists::objects(configured[event]);
    // An index too large for a number lies outside every array, as a negative one does.
    const auto index = [](const QString& digits) {
        bool parsed = false;
        const qlonglong value = digits.toLongLong(&parsed);
        return parsed ? value : -1;
    };
    // Both indexes come from Codex's key and may not fit the file as it is now, so each is checked
    // against its list before use. A missing group leaves no handlers, and that in turn no
    // command, so the entry is dropped.
    const qlonglong group = index(parts.captured(3));
    const auto handlers =
        groups && group >= 0 && group < groups->size() ? JsonLists::objects((*groups)[group]["hooks"]) : std::nullopt;
    const qlonglong handler = index(parts.captured(4));
    const auto command = handlers && handler >= 0 && handler < handlers->size()
        ? Json::string((*handlers)[handler]["command"])
        : std::nullopt;
    // Codex says which command it hashed, read from the file when it listed them: another program may have put ours
    // in its place since. Only a hash of our own command is trusted.
    const auto hashed = Json::string(hook["command"]);
    return command && isOurs(event, *command) && (!hashed || *hashed == *command)
        ? std::optional(Pending{key, *hash, event, *command})
        : std::nullopt;
}

} // namespace

std::optional<QString> executable(const Environment& login)
{
    // The usual places are tried in this order before the login environment is searched, so a
    // Codex in one of them wins over another on the PATH.
    const QStringList usualPlaces{Paths::home() + "/.local/bin/codex", "/opt/homebrew/bin/codex",
                                  "/usr/local/bin/codex", Paths::home() + "/.npm-global/bin/codex"};
    const auto found = Lists::first(usualPlaces, Files::isExecutable);
    return found ? found : findProgram("codex", login);
}

AppServer::AppServer(const Environment& login, Duration timeLimit)
    : m_deadline(timeLimit)
{
    CALLED_ON(worker);
    const auto codex = executable(login);
    if (!codex)
        throw Failure("Couldn't find Codex on this computer.");

    // Our own variables say which configuration is meant; the login PATH finds the interpreter of an npm install.
    Environment environment = processEnvironment();
    environment["PATH"] = login.value("PATH", environment["PATH"]);
    Subprocess::prepare(m_process, *codex, {"app-server"}, {.environment = environment});
    // Nobody reads what Codex writes to its standard error, so it is discarded and not gathered in
    // memory by QProcess.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted())
        throw Failure("Couldn't start Codex: " + m_process.errorString());
    // The handshake comes before any other call. Its second message carries no id, so no reply is
    // awaited. A constructor that throws never gets its destructor run, so the process has to be
    // stopped here before the failure is passed on.
    try {
        call("initialize", {{"clientInfo", QJsonObject{{"name", "lumvane"}, {"title", "Lumvane"}, {"version", "1"}}}});
        send({{"method", "initialized"}});
    } catch (const Failure&) {
        stop();
        throw;
    }
}

AppServer::~AppServer()
{
    stop();
}

void AppServer::stop()
{
    // Closing its input tells Codex that the conversation is over, before the process itself is
    // stopped.
    m_process.closeWriteChannel();
    Subprocess::stopAndWait(m_process);
}

// A Codex that has closed its input reads no more: that is said at once, and not at the deadline.
void AppServer::send(const QJsonObject& message)
{
    m_process.write(Json::compact(message) + '\n');
    // The loop ends when all is written or a wait fails. Running out of time isn't thrown here:
    // the next readLine() finds the deadline expired and says so.
    while (m_process.bytesToWrite() > 0 && m_process.waitForBytesWritten(int(m_deadline.remainingTime()))) { }
    if (m_process.error() == QProcess::WriteError)
        throw Failure(m_process.errorString());
}

QByteArray AppServer::readLine()
{
    while (!m_process.canReadLine()) {
        if (m_deadline.hasExpired())
            throw Failure("Codex didn't answer in time.");
        // A failed wait is fatal only if it wasn't a timeout and no whole line is there: a Codex
        // that ends may have left its last reply in the buffer. After a timeout the loop goes back
        // to the deadline check.
        if (!m_process.waitForReadyRead(int(m_deadline.remainingTime())) && m_process.error() != QProcess::Timedout
            && !m_process.canReadLine())
            throw Failure("Codex stopped before answering.");
    }
    return m_process.readLine();
}

QJsonObject AppServer::call(const QString& method, const QJsonObject& params)
{
    const int id = m_nextID++;
    send({{"id", id}, {"method", method}, {"params", params}});
    // Codex may send other messages before the reply, so lines are skipped until one has this id.
    // A message with a "method" is Codex's own notification or request, whose id could happen to
    // equal ours. A line that doesn't parse becomes an empty object and is skipped too. readLine()
    // ends the loop by throwing at the deadline.
    for (;;) {
        const auto parsed = Json::parseObject(readLine());
        if (!parsed)
            qCDebug(hooksLog) << "Codex's app server: skipped a line that doesn't parse";
        const QJsonObject reply = parsed.value_or(QJsonObject());
        if (Json::integer(reply["id"]) != id || reply.contains("method"))
            continue;
        if (reply["error"].isObject())
            throw Failure("Codex refused " + method + ": " + reply["error"]["message"].toString("unknown error"));
        return reply["result"].toObject();
    }
}

QList<Pending> AppServer::pending(const QString& hooksFile)
{
    QJsonArray hooks;
    // An answer of another shape counts as no hooks, through the empty lists, and isn't a failure.
    const QJsonValue entries = call("hooks/list", {{"cwds", QJsonArray{Paths::home()}}}).value("data");
    for (const QJsonObject& entry : JsonLists::objects(entries).value_or(QList<QJsonObject>())) {
        for (const QJsonObject& hook : JsonLists::objects(entry["hooks"]).value_or(QList<QJsonObject>()))
            hooks.append(hook);
    }
    return ours(hooks, hooksFile);
}

QList<Pending> pending(const QString& hooksFile, const Environment& login)
{
    CALLED_ON(worker);
    // The temporary server lives until the list is made, so its process is stopped before this
    // returns.
    return AppServer(login).pending(hooksFile);
}

void approve(const QList<Pending>& shown, const QString& hooksFile, const Environment& login)
{
    CALLED_ON(worker);
    if (shown.isEmpty())
        return;
    AppServer server(login);
    const QList<Pending> current = server.pending(hooksFile);
    QJsonObject state;
    // Every hook is checked before the one write below, so a single mismatch throws with nothing
    // trusted. A hook that has been trusted meanwhile is no longer in `current` and counts as a
    // change too, as does one whose hash differs from the hash that was shown.
    for (const Pending& hook : shown) {
        if (!Lists::first(current, [&](const Pending& now) { return now.key == hook.key && now.hash == hook.hash; }))
            throw Failure("Codex's hooks changed since they were shown. Look at them again before approving.");
        state[hook.key] = QJsonObject{{"trusted_hash", hook.hash}};
    }
    const QJsonObject edit{{"keyPath", "hooks.state"}, {"value", state}, {"mergeStrategy", "upsert"}};
    server.call("config/batchWrite", {{"edits", QJsonArray{edit}}, {"reloadUserConfig", true}});
}

QList<Pending> ours(const QJsonArray& hooks, const QString& hooksFile)
{
    // The file is read after Codex has given its list, so the commands compared are the latest. A
    // missing file gives an empty object and so no hooks, without a log line; only one that is
    // there but doesn't parse is logged.
    const auto text = Files::read(hooksFile);
    const auto parsed = Json::parseObject(text.value_or(""));
    if (text && !parsed)
        qCDebug(hooksLog) << "Codex hooks: found none in a file that doesn't parse:" << Paths::lastComponent(hooksFile);
    const QJsonObject file = parsed.value_or(QJsonObject());
    QList<Pending> found;
    for (const QJsonValue hook : hooks) {
        if (const auto candidate = untrusted(hook, hooksFile, file["hooks"]))
            found.append(*candidate);
    }
    return Lists::sorted(
        found, [](const Pending& left, const Pending& right) { return Strings::plainlyBefore(left.key, right.key); });
}

} // namespace lumvane::CodexHooks
