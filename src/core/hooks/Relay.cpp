/*
 * Turns a text from a person or a session into a posted message, with a prompt that tells the
 * receiving agent who wrote it and how to answer, and builds the words that wake a session. A text
 * with a sending session goes from send through deliver, which composes the message, marks who
 * relayed it and posts it. An answer to the person is only written to the log. Nothing is kept
 * between calls.
 */
#include "core/hooks/Relay.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/ShellWords.h"
#include "base/Strings.h"
#include "core/setup/CodingAgent.h"
#include "core/transcripts/TranscriptLines.h"

#include <QSet>

namespace lumvane::Relay {

Messages::Message send(const std::optional<ClaudeSession>& from, const ClaudeSession& to, const QString& body,
                       const QString& personName, bool wake, const QStringList& live)
{
    // With a sending session, personName becomes `via`, the one named as having relayed the text,
    // and `wake` has no effect.
    if (!from)
        return Messages::send(to.sessionID, to.displayName(), body, personName, wake);
    return deliver(from->sessionID, from->displayName(), from->toolName(), to, body, personName, live);
}

Messages::Message deliver(const QString& from, const QString& fromName, const QString& fromTool,
                          const ClaudeSession& to, const QString& body, const QString& via, const QStringList& live)
{
    // Another program wrote the id, and it goes into the command that the recipient is told to run.
    if (!Messages::isSessionID(from))
        throw Failure("The sending session's id holds characters that a session id can't, so nothing was sent.");
    const QString shortID = Messages::address(from, live);
    // Another program chose the name: in the words that the agent takes for ours, it stands quoted on one line.
    const QString name = Strings::nonEmpty(Strings::typedName(fromName)).value_or("a session");
    const QString howToReply = CodingAgent::of(to.tool).wokenByTurn
        ? "Lumvane passes your final message back to " + name + ", so answer in your reply."
        : "Reply with: " + ShellWords::singleQuoted(Messages::scriptURL()) + " send " + shortID + " \"your reply\"";
    auto message = Messages::compose(from, fromName, to.sessionID, to.displayName(), body);
    message.via = via;
    // One arg call takes all five values, so a "%2" inside a name stays as it is; chained calls
    // would fill it in.
    return Messages::post(
        message,
        QString("Message from %1 (%2 session %3), another coding agent on this computer, relayed by %4. %5")
            .arg(name, fromTool, shortID, via, howToReply));
}

void logAnswer(const ClaudeSession& from, const QString& toPerson, const QString& body)
{
    auto message = Messages::compose(from.sessionID, from.displayName(), Messages::person, toPerson, body);
    message.via = "Lumvane";
    Messages::appendLog(message);
}

QString wakeNotice(const QStringList& from)
{
    // Duplicates go after the cleaning, because two names can become equal by it. Ann, Bob and Ann
    // give "Ann and Bob"; if no name is left, the notice says "someone".
    QStringList names = Lists::mapped(from, [](const QString& name) { return Strings::typableName(name); });
    names.removeAll(QString());
    names.removeDuplicates();
    return "New message: " + (names.isEmpty() ? "someone" : names.join(" and ")) + u' '
        + TranscriptLines::wakeMark.toString() + ". Answer it.";
}

QString wakePrompt(const QStringList& from)
{
    return wakeNotice(from)
        + " Lumvane passes your final message back, so don't send it with lumvane-message. "
          "If you make or change files, such as images, give each one's full path.";
}

QStringList imagePaths(const QString& text, const std::optional<QString>& cwd, const QDateTime& sentAt)
{
    // A path needs a slash or a tilde: out/photo.png is found, a bare photo.png isn't. White
    // space, quotes and brackets can't be part of it.
    static const Regex image(R"((?:~|/|\./|[A-Za-z0-9_.-]+/)[^\s`'"()<>\[\]]*\.(?:png|jpe?g|gif|webp))",
                             Regex::CaseInsensitiveOption);
    constexpr int toleranceSeconds = 5;
    QStringList paths;
    // Each path is looked at once however often it is named, so a long message costs its length.
    QSet<QString> seen;
    for (const auto& match : image.globalMatch(text)) {
        const QString named = Paths::expandingHome(match.captured());
        // Standardized before the look into `seen`, so that two spellings that come out alike
        // count once.
        const QString path = Paths::standardized(cwd && !named.startsWith(u'/') ? Paths::join(*cwd, named) : named);
        if (seen.contains(path))
            continue;
        seen.insert(path);
        const auto modified = Files::modified(path);
        // For a text sent at 12:00:00, a file modified at 12:00:05 still counts and one from
        // 12:00:06 doesn't. A file without a modification time is left out.
        if (modified && *modified <= sentAt.addSecs(toleranceSeconds))
            paths.append(path);
    }
    return paths;
}

} // namespace lumvane::Relay
