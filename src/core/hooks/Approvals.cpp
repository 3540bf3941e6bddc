#include "core/hooks/Approvals.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ShellWords.h"
#include "base/ThreadRule.h"
#include "core/hooks/HookFiles.h"
#include "core/hooks/HooksLog.h"
#include "core/hooks/Messages.h"
#include "platform/Processes.h"

#include <QFile>

namespace lumvane::Approvals {
namespace {

constexpr int freshSeconds = 10;
constexpr int hookTimeout = holdSeconds + 30;

const QString scriptName = "lumvane-approve";
const QString event = "PermissionRequest";
// Deeper than any agent's hooks run below its terminal's program.
constexpr int mostAncestors = 64;

// The script that asks names its own process in the request's id, and it runs in the agent's environment.
void findAsker(Request& request)
{
    bool isNumber = false;
    const auto pid = Processes::Pid(request.id.section(u'-', -1).toInt(&isNumber));
    const auto arguments = isNumber ? Processes::arguments(pid) : std::nullopt;
    const bool isScript = arguments && std::ranges::any_of(*arguments, [](const QString& argument) {
                              return Paths::lastComponent(argument) == scriptName;
                          });
    if (!isScript)
        return;
    request.terminal = Processes::environment("QX_TERMINAL_ID", pid);
    if (request.terminal) {
        request.runtimeSession = Processes::environment("QX_SESSION", pid).value_or("default");
        request.ancestry =
            Lists::mapped(Processes::ancestors(pid, mostAncestors), [](Processes::Pid one) { return qint64(one); });
    }
}

QStringList files(const QString& settings, const std::optional<QString>& codexHooks)
{
    return codexHooks ? QStringList{settings, *codexHooks} : QStringList{settings};
}

// The script names its files after the second in which it started and its own pid. Nobody waits any more for a
// question whose script has ended, or was asked longer ago than a script waits; one that was killed outright left
// its files behind, with the tool's whole input in them.
bool hookIsGone(const QString& id, std::optional<QDateTime> asked)
{
    static const Regex hookID(R"(([0-9]{1,12})-([0-9]{1,9}))");
    const auto started = hookID.matchesWhole(id) ? hookID.capture(id) : std::nullopt;
    if (!asked && started)
        asked = Dates::fromSeconds(started->toDouble());
    if (asked && *asked < Dates::now().addSecs(-holdSeconds))
        return true;
    return started && !Processes::isAlive(hookID.capture(id, 2)->toInt());
}

// A request that can't be shown (it doesn't parse, or names no tool) goes back to its agent's own prompt at once,
// rather than keeping the agent waiting on a card that never comes.
void handBack(const QString& folder, const QString& name)
{
    const QString id = Paths::stem(name);
    const QString answers = Paths::join(Paths::parent(folder), "answers");
    if (Files::exists(Paths::join(answers, id)))
        return;
    try {
        answer(id, Answer::ask, answers);
        qCDebug(hooksLog) << "Approvals: handed back to its agent a request that doesn't read:" << name;
    } catch (const Failure& failure) {
        qCDebug(hooksLog) << "Approvals: couldn't hand back a request that doesn't read:" << name << failure.message;
    }
}

// A draft is ".<id>.tmp".
std::optional<QString> draftID(const QString& name)
{
    return name.startsWith(u'.') && name.endsWith(".tmp") ? std::optional(name.sliced(1).chopped(4)) : std::nullopt;
}

// At most `length` units of the text, never half of a pair.
QString headOf(const QString& text, qsizetype length, bool& cut)
{
    if (text.size() <= length)
        return text;
    cut = true;
    return text.left(length > 0 && text[length - 1].isHighSurrogate() ? length - 1 : length);
}

// The body's runs share one head, the fields another, the other texts have one each.
Request headed(Request request)
{
    bool cut = false;
    request.detail = headOf(request.detail, headLength, cut);
    Allowed::Shown& allowed = request.allowed;
    allowed.file = headOf(allowed.file, headLength, cut);
    QStringList fields;
    qsizetype fieldRoom = headLength;
    for (const QString& field : std::as_const(allowed.fields)) {
        if (fieldRoom == 0) {
            cut = true;
            break;
        }
        fields << headOf(field, fieldRoom, cut);
        fieldRoom -= fields.last().size();
    }
    allowed.fields = fields;
    QList<Allowed::Run> body;
    qsizetype room = headLength;
    for (const Allowed::Run& run : std::as_const(allowed.body)) {
        bool runCut = room == 0;
        if (!runCut) {
            body.append({.text = headOf(run.text, room, runCut), .line = run.line});
            room -= body.last().text.size();
        }
        if (runCut) {
            cut = true;
            break;
        }
    }
    allowed.body = body;
    request.cut = cut;
    return request;
}

std::pair<std::optional<QDateTime>, std::optional<qint64>> stampOf(const QString& path)
{
    return {Files::modified(path), Files::size(path)};
}

bool isAsRead(const Request& request, const QString& path)
{
    return request.modified && stampOf(path) == std::pair(request.modified, request.size);
}

// Read before the bytes, the time and size are never newer than what was read.
std::optional<Request> read(const QString& id, const QString& path)
{
    const auto [modified, size] = stampOf(path);
    auto found = request(id, Files::read(path).value_or(""));
    if (!found)
        return std::nullopt;
    found->modified = modified;
    found->size = size;
    return headed(*found);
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
    CALLED_ON(worker);
    try {
        for (const QString& folder : {pendingURL(), answersURL()})
            Files::makeFolder(folder);
        Files::write(listeningURL(), {});
    } catch (const Failure&) {
        // Then the scripts find nobody listening, and the agents ask as usual.
    }
}

void stopListening()
{
    Files::remove(listeningURL());
}

QList<Request> pending(const QString& folder, const QList<Request>& known)
{
    QList<Request> requests;
    for (const QString& name : Files::list(folder)) {
        const QString path = Paths::join(folder, name);
        if (const auto draft = draftID(name); draft && hookIsGone(*draft, std::nullopt)) {
            Files::remove(path);
            continue;
        }
        if (Paths::extension(name) != "json")
            continue;
        const QString id = Paths::stem(name);
        auto found = Lists::find(known, &Request::id, id);
        const bool fresh = !found || !isAsRead(*found, path);
        if (fresh)
            found = read(id, path);
        else if (found->undated)
            found->at = Dates::now();
        if (hookIsGone(id, found ? std::optional(found->at) : std::nullopt)) {
            Files::remove(path);
        } else if (found) {
            // Who asks stays the same while its script waits, so it is looked for once, as the request is read.
            if (fresh)
                findAsker(*found);
            requests.append(*found);
        } else {
            handBack(folder, name);
        }
    }
    // A request's time is in whole seconds, and its file's name orders no better (its pid's digits): of those asked in
    // one second, the file written first is the older.
    return Lists::sorted(requests, [](const Request& left, const Request& right) {
        return std::tie(left.at, left.modified) < std::tie(right.at, right.modified);
    });
}

std::optional<Request> whole(const Request& request, const QString& folder)
{
    if (!request.cut)
        return request;
    const QString path = Paths::join(folder, request.id + ".json");
    if (!isAsRead(request, path))
        return std::nullopt;
    auto found = Approvals::request(request.id, Files::read(path).value_or(""));
    if (!found || !isAsRead(request, path))
        return std::nullopt;
    found->at = request.at;
    found->terminal = request.terminal;
    found->runtimeSession = request.runtimeSession;
    found->ancestry = request.ancestry;
    found->modified = request.modified;
    found->size = request.size;
    return found;
}

void prune(const QString& folder)
{
    std::ignore = pending(folder);
}

std::optional<Request> request(const QString& id, const QByteArray& json)
{
    const QJsonObject input = Json::parseObject(json).value_or(QJsonObject());
    const auto tool = Json::string(input["tool_name"]);
    if (!tool)
        return std::nullopt;
    const auto seconds = Json::number(input["lumvane_at"]);
    const bool fromCodex = Paths::lastComponent(input["transcript_path"].toString()).startsWith("rollout-");
    // What allowing allows is shown whole, also when the agent sent no object of fields.
    const QJsonValue given = input["tool_input"];
    const bool fields = given.isObject() || given.isUndefined();
    const Allowed::Shown allowed = fields ? Allowed::of(given.toObject()) : Allowed::raw(given);
    return Request{
        .id = id,
        .at = seconds ? Dates::fromSeconds(*seconds) : Dates::now(),
        .session = input["session_id"].toString(),
        .cwd = Json::string(input["cwd"]),
        .tool = *tool,
        .agent = fromCodex ? "codex" : "claude",
        .detail = fields || allowed.isEmpty() ? describe(given.toObject()) : allowed.body.first().text,
        .allowed = allowed,
        .undated = !seconds,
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
    // The script reads the answer once it is there, so it comes in whole, by its move.
    const QString draft = Paths::join(folder, u'.' + id + ".tmp");
    const QString file = Paths::join(folder, id);
    Files::write(draft, Json::nameOf(answer).toUtf8());
    Files::remove(file);
    Files::move(draft, file);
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

QString hookCommand()
{
    return ShellWords::singleQuoted(scriptURL());
}

void connect(const QString& settings, const std::optional<QString>& codexHooks)
{
    installScript();
    const QJsonObject handler = HookFiles::handler(hookCommand(), hookTimeout);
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
