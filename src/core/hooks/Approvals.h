#pragma once

#include "base/Json.h"
#include "core/hooks/Allowed.h"

// Permission requests, handed over through files by resources/hooks/lumvane-approve, which waits for the answer for
// as long as the application's heartbeat is fresh.
namespace lumvane::Approvals {

struct Request {
    QString id;
    QDateTime at;
    QString session;
    std::optional<QString> cwd;
    QString tool;
    QString agent; // "claude" or "codex"
    QString detail;
    Allowed::Shown allowed;
    // The runtime terminal that the asking agent runs in, and that terminal's runtime session, while its hook waits.
    std::optional<QString> terminal = {};
    std::optional<QString> runtimeSession = {};
    // The asking script's process and those it descends from, nearest first: the terminal's own among them, where the
    // claim holds. (A hook can run in a session of its own, as Claude Code starts them.)
    QList<qint64> ancestry = {};
    // The request's file as it was when read, by which a poll knows it unchanged.
    std::optional<QDateTime> modified = {};
    std::optional<qint64> size = {};
    // Whether `detail` and `allowed` hold only the head of a text too long to keep for every poll: whole() reads all.
    bool cut = false;
    // Whether the file carries no time of asking, so that `at` is when it was read.
    bool undated = false;

    bool operator==(const Request&) const = default;
};

// `ask` leaves the question to the agent's own prompt.
enum class Answer { allow, deny, ask };
LUMVANE_ENUM(Answer, allow, deny, ask)

inline constexpr int holdSeconds = 600;

QString directory();
QString pendingURL();
QString answersURL();
QString listeningURL();
QString scriptURL();
// The command of the hook entry that connect() writes.
QString hookCommand();

// Renews the heartbeat, which is good for 10 s.
void listen();
void stopListening();

// Oldest first. The files of questions whose script has ended, or has waited as long as it holds, are removed; one that
// holds no request that can be shown is answered `ask`, so that its agent asks in its own prompt.
// A file that is as it was when one of the `known` requests was read from it is not read again; the texts of one
// that is read are kept up to a head (`headLength` units each).
QList<Request> pending(const QString& folder = pendingURL(), const QList<Request>& known = {});
// Removes those files also while nobody asks for the questions: each holds the tool's whole input.
void prune(const QString& folder = pendingURL());

// Units of a text that a poll keeps: more than a card lays out, and little beside a request of many megabytes.
inline constexpr qsizetype headLength = 1 << 20;
// The request as its file holds it, when that file is still as it was when the request was read: nothing once it has
// changed or gone. It reads and parses the whole file, so call it through background().
std::optional<Request> whole(const Request& request, const QString& folder = pendingURL());

std::optional<Request> request(const QString& id, const QByteArray& json);
QString describe(const QJsonObject& input);
void answer(const QString& id, Answer answer, const QString& folder = answersURL());

QByteArray script();
QString installScript(const QString& file = scriptURL());
void connect(const QString& settings, const std::optional<QString>& codexHooks);
void disconnect(const QString& settings, const std::optional<QString>& codexHooks);
bool connected();
bool codexConnected();

} // namespace lumvane::Approvals
