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

// Renews the heartbeat, which is good for 10 s.
void listen();
void stopListening();

// Oldest first. The files of questions whose script has ended, or has waited as long as it holds, are removed.
QList<Request> pending(const QString& folder = pendingURL());
// Removes those files also while nobody asks for the questions: each holds the tool's whole input.
void prune(const QString& folder = pendingURL());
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
