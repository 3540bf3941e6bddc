#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QSet>
#include <QStringList>

#include <optional>

// The mailbox of plain files through which agents and the person message each other, and the hook that delivers it.
// Its other half is resources/hooks/lumvane-message. What writes throws a Failure.
namespace lumvane::Messages {

// One line of the log.
struct Message {
    QString id;
    QDateTime at;
    QString from;
    QString fromName;
    QString to;
    QString toName;
    QString body;
    std::optional<QString> via; // who carried it

    bool operator==(const Message&) const = default;
};

inline size_t qHash(const Message& message, size_t seed = 0)
{
    return qHashMulti(seed, message.id, message.at, message.from, message.fromName, message.to, message.toName,
                      message.body, message.via.has_value(), message.via.value_or(QString()));
}

// The id of the person at this computer, as sender or recipient.
inline const QString person = "person";

QString personName();
QString directory();
QString logURL();

// The longest body, in bytes of UTF-8, that a hook reads within its time. The script refuses what is longer too: one
// that no hook could hand over would hold every message behind it in its inbox for good.
inline constexpr qsizetype mostMessageBytes = 1'000'000;
// Why a longer one isn't sent.
QString tooLong();

// A message of this moment, with a new id.
Message compose(QString from, QString fromName, QString to, QString toName, QString body);

// Puts the message, trimmed, into its recipient's inbox and logs it. An empty one is refused, and so is one too long.
Message post(Message message, const QString& header);

// From the person to a session.
Message send(const QString& to, const QString& toName, const QString& body, const QString& fromName, bool wake);

// Fails when the recipient has taken the message already.
void unsend(const Message& message);
// Until a hook has handed it over: a message that a hook claimed and was stopped before it handed it over waits too.
bool waiting(const Message& message);
// The ids of the messages that wait for the session.
QSet<QString> unread(const QString& to);
// Unsends the message and marks it so. Fails, changing nothing, also when the mark can't be written.
void withdraw(const Message& message);

// The log keeps a message that was taken back, where it looks like one that was delivered. These tell the two apart.
QString withdrawnURL();
void markWithdrawn(const Message& message);
QStringList withdrawnIDs();

// Makes the session's waiting script take its inbox at once.
void wake(const QString& to);

// The messages among the file's last `limit` lines, oldest first.
QList<Message> log(qsizetype limit, const QString& file = logURL());

// The names that the window shows for sessions, by session id, where the script takes them over its own: a line of
// id, tab and name for each. Only what would change the file is written.
QString namesURL();
void writeNames(const QMap<QString, QString>& names);

// How the agents reach the session of this id: its first 8 characters, or as many more as none of the others' ids
// begins with. Codex's ids begin with the time, so two started within a minute share their first 8.
QString address(const QString& id, const QStringList& others);
// Ids name files and stand in the commands that agents are told to run: letters, digits, "_" and "-" only.
bool isSessionID(const QString& id);

QString escape(const QString& text);
void write(const QString& header, const QString& body, const QString& id, const QString& to);
void appendLog(const Message& message);

// Setting the hook up (MessagesSetup.cpp).

QString claudeSettingsURL();
QString codexHooksURL();
QString antigravityHooksURL();
bool codexInstalled();
bool antigravityInstalled();
// The agents that the mailbox reaches, of those installed.
QStringList toolNames(bool codexInstalled, bool antigravityInstalled);

QString scriptURL();
QByteArray script();
QString installScript(const QString& file = scriptURL());
QString waitCommand();
// The command that connect() writes into Codex's hooks for the event, if it writes one.
std::optional<QString> codexHookCommand(const QString& event);

bool connected();
bool codexConnected();
bool antigravityConnected();

void connect(const QString& settings, const std::optional<QString>& codexHooks);
void connectAntigravity(const QString& hooks);
void update(const QString& settings); // brings an older installation up to date
void disconnect(const QString& settings, const std::optional<QString>& codexHooks);
void disconnectAntigravity(const QString& hooks);

} // namespace lumvane::Messages
