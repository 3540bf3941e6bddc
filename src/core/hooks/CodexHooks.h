#pragma once

#include "base/Environment.h"
#include "base/Task.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QProcess>

// Codex runs only the hooks that the user has trusted; this finds and trusts ours. Everything here blocks for up to
// 30 s and throws a Failure, so call it through background(). `login` is the login environment, for its PATH.
namespace lumvane::CodexHooks {

struct Pending {
    QString key;
    QString hash;
    QString event;
    QString command;

    bool operator==(const Pending&) const = default;
};

std::optional<QString> executable(const Environment& login);

// A conversation with `codex app-server`, which ends with the object.
class AppServer {
public:
    explicit AppServer(const Environment& login, Duration timeLimit = 30s);
    ~AppServer();

    QJsonObject call(const QString& method, const QJsonObject& params);
    QList<Pending> pending(const QString& hooksFile);

private:
    void send(const QJsonObject& message);
    QByteArray readLine();
    void stop();

    QProcess m_process;
    QDeadlineTimer m_deadline;
    int m_nextID = 1;
};

// Our hooks that Codex doesn't trust yet, by key.
QList<Pending> pending(const QString& hooksFile, const Environment& login);

// Trusts exactly what was shown, or nothing.
void approve(const QList<Pending>& shown, const QString& hooksFile, const Environment& login);

QList<Pending> ours(const QJsonArray& hooks, const QString& hooksFile);

} // namespace lumvane::CodexHooks
