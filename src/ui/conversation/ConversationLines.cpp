#include "ui/conversation/ConversationLines.h"

#include "base/Names.h"

#include <QHash>
#include <QSet>

#include <span>

namespace lumvane {
namespace {

using Line = ConversationLines::Line;
using Send = ConversationPage::Send;

constexpr qint64 groupGapMs = 300'000;
constexpr qint64 timeNoteGapMs = 900'000;
constexpr qint64 echoWindowMs = 600'000; // between an agent's text and its relay of it
constexpr qint64 messageTimeStepMs = 1'000; // a message's time is in whole seconds

// A line without a time lies in the distant past.
qint64 moment(const QDateTime& date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
}

Line lineOf(const TranscriptEntry& entry)
{
    return {u't' + QString::number(entry.id), entry.at, entry.fromPerson, entry.text, entry.visual};
}

Line lineOf(const Messages::Message& message, const QString& sessionID)
{
    Line line{message.id, message.at, message.from == Messages::person, message.body};
    line.message = message;
    if (!line.mine && message.from != sessionID)
        line.label = Names::shown(message.fromName);
    else if (!line.mine && message.to != Messages::person)
        line.label = "To " + Names::shown(message.toName);
    return line;
}

// For each message that the agent sent itself, the call of the message script that logged it, where the page has it:
// the newest one not taken yet that may have been running at the time of the message. The newest messages choose
// first, so that one whose call is older than the page doesn't take the call of another.
QHash<qsizetype, quint64> sendsOf(const QList<Messages::Message>& messages, const QList<Send>& sends,
                                  const QString& sessionID)
{
    QHash<qsizetype, quint64> found;
    QSet<qsizetype> taken;
    for (qsizetype message = messages.size() - 1; message >= 0; --message) {
        // What the application carries for an agent (`via`) it took from the agent's words, so they came first.
        if (messages[message].from != sessionID || messages[message].via)
            continue;
        const qint64 at = moment(messages[message].at);
        for (qsizetype index = sends.size() - 1; index >= 0; --index) {
            const Send& send = sends[index];
            const bool began = !send.began.isValid() || moment(send.began) < at + messageTimeStepMs;
            const bool runs = !send.ended.isValid() || moment(send.ended) >= at;
            if (began && runs && !taken.contains(index)) {
                taken << index;
                found.insert(message, send.id);
                break;
            }
        }
    }
    return found;
}

// The agent's own copy of each message that it relayed, which shows once, as the message: of its entries with the same
// text written before the relay, the one nearest in time to it, and only one for each relay. An agent may well say the
// same again later, and a relay whose entry is older than the page has none on it. The copy is written in the turn of
// the relay, after the agent's earlier relays: what it said in an earlier turn, or before it sent an earlier message,
// was its reply there. A turn begins with what the person typed, or with the prompt by which Lumvane woke the agent.
// Where the agent ran the message script is known, what it wrote after that is never the copy, however close in time:
// a message's time is in whole seconds, and an agent can reply within the second in which it sent.
QSet<qsizetype> echoes(const ConversationPage& page, const QList<Messages::Message>& messages, const QString& sessionID)
{
    const QList<TranscriptEntry>& entries = page.entries;
    QList<quint64> starts = page.wakes;
    QHash<QString, QList<qsizetype>> said;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const TranscriptEntry& entry = entries[index];
        if (entry.fromPerson)
            starts << entry.id;
        else if (!entry.visual)
            said[entry.text] << index;
    }
    std::ranges::sort(starts);
    // The line that began the turn under way at `id`, or -1 before the first.
    const auto turnAt = [&](quint64 id) -> qint64 {
        const auto after = std::ranges::upper_bound(starts, id);
        return after == starts.begin() ? -1 : qint64(*std::prev(after));
    };
    const QHash<qsizetype, quint64> sent = sendsOf(messages, page.sends, sessionID);
    QSet<qsizetype> echoes;
    std::optional<quint64> earlierSend; // the newest that an earlier message was sent with
    for (qsizetype place = 0; place < messages.size(); ++place) {
        const Messages::Message& message = messages[place];
        if (message.from != sessionID)
            continue;
        const std::optional<quint64> send = sent.contains(place) ? std::optional(sent[place]) : std::nullopt;
        std::optional<quint64> after = earlierSend;
        qint64 turn = -1;
        if (send) {
            after.reset();
            for (const Send& other : page.sends) {
                if (other.id < *send)
                    after = std::max(after.value_or(0), other.id);
            }
            turn = turnAt(*send);
            earlierSend = std::max(earlierSend.value_or(0), *send);
        } else {
            // A message's time comes before the moment at which it was sent, so the turn may be an earlier one.
            const auto later = std::ranges::find_if(
                entries, [&](const TranscriptEntry& entry) { return moment(entry.at) > moment(message.at); });
            turn = later == entries.begin() ? -1 : turnAt(std::prev(later)->id);
        }
        std::optional<qsizetype> nearest;
        qint64 shortest = echoWindowMs + 1;
        for (const qsizetype index : said.value(message.body.trimmed())) {
            const quint64 id = entries[index].id;
            if (echoes.contains(index) || (send && id >= *send) || (after && id <= *after) || turnAt(id) < turn)
                continue;
            const qint64 before = moment(message.at) - moment(entries[index].at);
            if (before >= -messageTimeStepMs && std::abs(before) < shortest) {
                nearest = index;
                shortest = std::abs(before);
            }
        }
        if (nearest)
            echoes << *nearest;
    }
    return echoes;
}

// When each line was written and its place among the entries followed by the messages, oldest first.
std::vector<std::pair<qint64, qsizetype>> order(const ConversationPage& page, const QList<Messages::Message>& messages,
                                                const QString& sessionID)
{
    const QList<TranscriptEntry>& entries = page.entries;
    const QSet<qsizetype> dropped = echoes(page, messages, sessionID);
    std::vector<std::pair<qint64, qsizetype>> places;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (!dropped.contains(index))
            places.emplace_back(moment(entries[index].at), index);
    }
    for (qsizetype index = 0; index < messages.size(); ++index)
        places.emplace_back(moment(messages[index].at), entries.size() + index);
    std::ranges::sort(places);
    return places;
}

} // namespace

ConversationLines ConversationLines::newest(qsizetype most, const ConversationPage& page,
                                            const QList<Messages::Message>& messages, const QString& sessionID)
{
    const QList<TranscriptEntry>& entries = page.entries;
    const auto places = order(page, messages, sessionID);
    const bool hasEarlier = std::ssize(places) > most;
    QList<Line> lines;
    // With one more at the start, which the first is grouped against.
    for (const auto& [at, index] : std::span(places).last(hasEarlier ? most + 1 : places.size())) {
        Line line =
            index < entries.size() ? lineOf(entries[index]) : lineOf(messages[index - entries.size()], sessionID);
        if (!lines.isEmpty()) {
            const Line& before = lines.last();
            const qint64 gap = at - moment(before.at);
            line.showsTime = gap > timeNoteGapMs;
            line.startsGroup = gap >= groupGapMs || line.mine != before.mine || line.label != before.label;
        }
        lines << line;
    }
    return {lines.mid(hasEarlier ? 1 : 0), hasEarlier};
}

} // namespace lumvane
