#include "core/hooks/Messages.h"

#include "base/Account.h"
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ThreadRule.h"
#include "core/hooks/HooksLog.h"
#include "platform/Processes.h"

#include <QFile>

#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace lumvane::Messages {
namespace {

// Ids come from other programs' files and become file names.
bool isSafeName(const QString& id)
{
    static const Regex name("[A-Za-z0-9_-]+");
    return name.matchesWhole(id);
}

QString inbox(const QString& session)
{
    return directory() + "/inbox/" + session;
}

std::optional<QString> messageFile(const QString& id, const QString& to)
{
    if (!isSafeName(id) || !isSafeName(to))
        return std::nullopt;
    return inbox(to) + u'/' + id + ".msg";
}

// A hook claims a message by adding its process id to the file's name, and deletes it once it has handed it over.
struct Claim {
    QString id;
    std::optional<Processes::Pid> taker; // none for a message that nobody has claimed
};

std::optional<Claim> claimIn(const QString& name)
{
    static const Regex message(R"(\A([A-Za-z0-9_-]+)\.msg(?:\.([0-9]{1,9}))?\z)");
    const auto match = message.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString taker = match.captured(2);
    return Claim{match.captured(1), taker.isEmpty() ? std::nullopt : std::optional(taker.toInt())};
}

// The file that holds the message while it is unread: in the inbox, or claimed by a hook that was stopped before it
// handed it over, which the next hook puts back.
std::optional<QString> unreadFile(const Message& message)
{
    const auto file = messageFile(message.id, message.to);
    if (!file || Files::exists(*file))
        return file;
    for (const QString& name : Files::list(inbox(message.to))) {
        const auto claim = claimIn(name);
        if (claim && claim->id == message.id && claim->taker && !Processes::isAlive(*claim->taker))
            return inbox(message.to) + u'/' + name;
    }
    return file;
}

// A pipe whose reader is gone fails to open, so this never blocks.
void nudge(const QString& pipe)
{
    const int descriptor = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return;
    std::ignore = ::write(descriptor, "\n", 1);
    ::close(descriptor);
}

// The log only grows, so it is read from its end, in windows that widen until they hold enough, or as much as a
// poll may cost: a flood of long messages leaves only the newest of them.
QByteArrayList lastLines(const QString& file, qsizetype limit)
{
    constexpr qint64 widest = 32 << 20;
    const qint64 size = Files::size(file).value_or(0);
    for (qint64 window = 1 << 20;; window = std::min(window * 4, widest)) {
        QByteArrayList lines = Files::read(file, std::max(size - window, 0LL), window).value_or("").split('\n');
        lines.removeAll(QByteArray());
        if (lines.size() > limit || window >= size || window >= widest)
            return lines.last(std::min(lines.size(), limit));
    }
}

std::optional<Message> parse(const QByteArray& line)
{
    const QJsonObject object = Json::parseObject(line).value_or(QJsonObject());
    const auto text = [&](const char* key) { return Json::string(object.value(QLatin1String(key))); };
    const auto id = text("id");
    const auto from = text("from");
    const auto to = text("to");
    const auto body = text("body");
    if (!id || !from || !to || !body)
        return std::nullopt;
    const QDateTime at = Dates::fromSeconds(object["at"].toDouble(std::numeric_limits<double>::lowest()));
    return Message{*id,   at,         *from, text("fromName").value_or(*from), *to, text("toName").value_or(*to),
                   *body, text("via")};
}

} // namespace

QString personName()
{
    const Account account = Account::current();
    return account.fullName.isEmpty() ? account.name : account.fullName;
}

QString directory()
{
    return LumvaneHome::path("messages");
}

QString logURL()
{
    return directory() + "/log.jsonl";
}

QString tooLong()
{
    return "That message is longer than " + Format::fileSize(mostMessageBytes)
        + ", more than an agent can be handed. Put it in a file and send its path.";
}

Message compose(QString from, QString fromName, QString to, QString toName, QString body)
{
    const QDateTime now = Dates::now();
    const QString id = QString::number(now.toSecsSinceEpoch()) + u'-' + Uuid::random().lower().left(8);
    return {id, now, std::move(from), std::move(fromName), std::move(to), std::move(toName), std::move(body)};
}

Message post(Message message, const QString& header)
{
    message.body = message.body.trimmed();
    if (message.body.isEmpty())
        throw Failure("Write a message first.");
    // Counted as the script counts: a character of UTF-16 is at least one byte.
    if (message.body.size() > mostMessageBytes || message.body.toUtf8().size() > mostMessageBytes)
        throw Failure(tooLong());
    write(header, message.body, message.id, message.to);
    try {
        appendLog(message);
    } catch (const Failure&) {
        // Unlogged, it would be delivered while the sender is told it failed, and sent again.
        QFile::remove(*messageFile(message.id, message.to));
        throw;
    }
    return message;
}

Message send(const QString& to, const QString& toName, const QString& body, const QString& fromName, bool wake)
{
    const Message sent =
        post(compose(person, fromName, to, toName, body),
             "Message from " + fromName
                 + ", the person at this computer, sent from Lumvane. Your reply in this session shows there.");
    if (wake)
        Messages::wake(to);
    return sent;
}

void unsend(const Message& message)
{
    CALLED_ON(worker);
    const auto file = messageFile(message.id, message.to);
    if (!file)
        throw Failure("That message was never in an inbox.");
    // A message that a hook took already fails with the file system's reason.
    if (::unlink(QFile::encodeName(*file).constData()) != 0)
        throw Failure(QString("Couldn't remove %1: %2.").arg(Paths::abbreviatingHome(*file), qt_error_string(errno)));
}

void withdraw(const Message& message)
{
    // Claimed first, as the hooks claim a message, so that it can be put back without room on the disk.
    const auto file = messageFile(message.id, message.to);
    const QString claimed = file.value_or("") + ".withdrawn";
    try {
        if (!file)
            throw Failure("Not in an inbox.");
        Files::move(unreadFile(message).value_or(*file), claimed);
    } catch (const Failure&) {
        throw Failure(waiting(message) ? "Couldn't take the message back." : "The message was already delivered.");
    }
    try {
        markWithdrawn(message);
    } catch (const Failure&) {
        Files::move(claimed, *file);
        throw;
    }
    Files::remove(claimed);
}

bool waiting(const Message& message)
{
    return message.to != person && unread(message.to).contains(message.id);
}

QSet<QString> unread(const QString& to)
{
    QSet<QString> ids;
    if (!isSafeName(to))
        return ids;
    for (const QString& name : Files::list(inbox(to))) {
        if (const auto claim = claimIn(name))
            ids.insert(claim->id);
    }
    return ids;
}

QString withdrawnURL()
{
    return directory() + "/withdrawn";
}

void markWithdrawn(const Message& message)
{
    Files::append(withdrawnURL(), message.id.toUtf8() + '\n');
}

QStringList withdrawnIDs()
{
    return Files::readText(withdrawnURL()).value_or("").split(u'\n', Qt::SkipEmptyParts);
}

void wake(const QString& to)
{
    if (!isSafeName(to) || !Files::isFolder(inbox(to)))
        return;
    try {
        Files::writeOwn(inbox(to) + "/wake", {});
    } catch (const Failure&) {
        // Without the mark a hook takes the inbox on its next event; the waiting scripts are told below.
    }
    for (const QString& name : Files::list(inbox(to))) {
        if (name.startsWith(".wait."))
            nudge(inbox(to) + u'/' + name);
    }
}

QList<Message> log(qsizetype limit, const QString& file)
{
    QList<Message> messages;
    for (const QByteArray& line : lastLines(file, std::max<qsizetype>(limit, 0))) {
        if (const auto message = parse(line))
            messages.append(*message);
        else
            qCDebug(hooksLog) << "Messages: skipped a line of the log that is no message";
    }
    return messages;
}

QString address(const QString& id, const QStringList& others)
{
    constexpr qsizetype shortest = 8;
    qsizetype size = shortest;
    const auto shared = [&] {
        return std::ranges::any_of(
            others, [&](const QString& other) { return other != id && other.startsWith(QStringView(id).left(size)); });
    };
    while (size < id.size() && shared())
        ++size;
    return id.left(size);
}

bool isSessionID(const QString& id)
{
    return isSafeName(id);
}

QString escape(const QString& text)
{
    return QString(text)
        .replace(u'\\', R"(\\)")
        .replace(u'"', R"(\")")
        .replace(u'\n', R"(\n)")
        .replace(u'\t', u' ')
        .removeIf([](QChar unit) { return unit < u' '; });
}

QString namesURL()
{
    return directory() + "/names";
}

void writeNames(const QMap<QString, QString>& names)
{
    QByteArray text;
    for (const auto& [id, name] : names.asKeyValueRange()) {
        // A name goes on one line, and none may move or colour what the agents' terminals show.
        static const Regex unprintable(R"([\p{Cc}\p{Zl}\p{Zp}])");
        const QString plain = QString(name).replace(unprintable, " ").trimmed();
        if (isSafeName(id) && !plain.isEmpty())
            text += id.toUtf8() + '\t' + plain.toUtf8() + '\n';
    }
    if (Files::read(namesURL()) != text)
        Files::writeOwn(namesURL(), text, 0600);
}

void write(const QString& header, const QString& body, const QString& id, const QString& to)
{
    const auto file = messageFile(id, to);
    if (!file)
        throw Failure("That session can't receive messages.");
    // The hooks take only what is named ".msg", so a message comes into its inbox whole, by its move.
    const QString draft = inbox(to) + "/." + id + ".tmp";
    Files::writeOwn(draft, escape(header + "\n\n" + body).toUtf8());
    Files::move(draft, *file);
}

void appendLog(const Message& message)
{
    QJsonObject line{{"id", message.id},     {"at", message.at.toSecsSinceEpoch()},
                     {"from", message.from}, {"fromName", message.fromName},
                     {"to", message.to},     {"toName", message.toName},
                     {"body", message.body}};
    if (message.via)
        line["via"] = *message.via;
    Files::append(logURL(), Json::compact(line) + '\n');
}

} // namespace lumvane::Messages
