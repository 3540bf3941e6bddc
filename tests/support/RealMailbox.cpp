#include "support/RealMailbox.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "core/agents/RuntimeStore.h"
#include "core/hooks/Messages.h"
#include "core/sessions/ClaudeSessions.h"
#include "support/RuntimeFixture.h"
#include "support/Test.h"

#include <QElapsedTimer>

namespace lumvane::test {
namespace {

std::optional<ClaudeSession> idleClaude()
{
    const auto sessions = ClaudeSessions::running(ClaudeSessions::directory());
    return Lists::first(sessions,
                        [](const ClaudeSession& session) { return session.status == ClaudeSession::Status::idle; });
}

// The texts of the newest request to the model that holds them, which carries every turn of the conversation, and of
// the files that it names in their place.
QStringList lastConversation(const QString& marker)
{
    const QStringList requests = Files::readText(inHome("model-requests.jsonl")).value_or("").split(u'\n');
    const auto last = std::find_if(requests.crbegin(), requests.crend(),
                                   [&](const QString& request) { return request.contains(marker); });
    QStringList texts;
    const std::function<void(const QJsonValue&)> collect = [&](const QJsonValue& value) {
        if (value.isString())
            texts << value.toString();
        for (const QJsonValue item : value.toArray())
            collect(item);
        for (const QJsonValue item : value.toObject())
            collect(item);
    };
    if (last != requests.crend())
        collect(Json::parseObject(last->toUtf8()).value_or(QJsonObject()));
    // A hook's text too long to show whole is shown by its head and the file that holds it, which the model can read.
    static const QRegularExpression persisted(R"(Full output saved to: (\S+))");
    for (const QString& text : QStringList(texts)) {
        for (const auto& match : persisted.globalMatch(text))
            texts << Files::readText(match.captured(1)).value_or("");
    }
    return texts;
}

// The bodies of each hand-over, by its token. Claude Code shows the model some of them twice, in two forms.
QHash<QString, QSet<QString>> handOvers(const QStringList& texts)
{
    static const QRegularExpression frame(
        R"(=== Message (\d+), ([0-9a-f]{16}) ===\n.*?\n\n(.*?)\n=== End of message \1, \2 ===)",
        QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QSet<QString>> found;
    for (const QString& text : texts) {
        for (const auto& match : frame.globalMatch(text))
            found[match.captured(2)].insert(match.captured(3));
    }
    return found;
}

} // namespace

FloodResult floodRealClaude(const QStringList& bodies)
{
    const auto count = int(bodies.size());
    Messages::connect(Messages::claudeSettingsURL(), std::nullopt);
    RuntimeFixture runtime;
    const QString address = await(runtime.store.start({.argv = {"claude"}, .task = "hello", .cwd = inHome("project")}));
    std::optional<ClaudeSession> claude;
    if (!waitUntil([&] { return (claude = idleClaude()).has_value(); }, 90s))
        throw Failure("Claude Code didn't come to rest.");

    FloodResult result;
    QElapsedTimer timer;
    timer.start();
    QList<Messages::Message> sent;
    for (const QString& body : bodies)
        sent << Messages::send(claude->sessionID, "Claude", body, "Grace", false);
    // Done once the model has been handed every message; what then still waits, or never came, is lost.
    std::optional<qint64> readSize;
    QString seen;
    QHash<QString, QSet<QString>> batches;
    const auto measure = [&] {
        FloodResult found{.sent = count};
        if (const auto size = Files::size(inHome("model-requests.jsonl")); size != readSize) {
            readSize = size;
            const QStringList texts = lastConversation(bodies.value(0).left(40));
            seen = texts.join(u'\n');
            batches = handOvers(texts);
        }
        for (const Messages::Message& message : sent) {
            const auto times = std::ranges::count_if(
                batches, [&](const QSet<QString>& bodies) { return bodies.contains(message.body); });
            found.arrived += seen.contains(message.body + u'\n') ? 1 : 0;
            found.twice += times > 1 ? 1 : 0;
            found.counted += Messages::waiting(message) ? 0 : 1;
        }
        found.handOvers = int(batches.size());
        return found;
    };
    // Whenever it rests while messages wait, it is prompted, as the window wakes a session in its own terminal.
    const auto done = [&] {
        if (measure().arrived == count)
            return true;
        if (idleClaude() && !Messages::unread(claude->sessionID).isEmpty()
            && runtime.phase(address) != AgentPhase::working)
            await(runtime.store.send(address, "hello"));
        return false;
    };
    std::ignore = waitUntil(done, std::chrono::seconds(60 + count / 10));
    result = measure();
    result.seconds = double(timer.elapsed()) / 1000;
    return result;
}

FloodResult floodRealClaude(int count)
{
    QStringList bodies;
    for (int index = 0; index < count; ++index)
        bodies << "Flood message #" + QString::number(index) + '.';
    return floodRealClaude(bodies);
}

} // namespace lumvane::test
