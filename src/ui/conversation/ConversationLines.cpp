#include "ui/conversation/ConversationLines.h"

#include <QSet>

#include <span>

namespace lumvane {
namespace {

using Line = ConversationLines::Line;

constexpr qint64 groupGapMs = 300'000;
constexpr qint64 timeNoteGapMs = 900'000;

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
        line.label = message.fromName;
    else if (!line.mine && message.to != Messages::person)
        line.label = "To " + message.toName;
    return line;
}

// When each line was written and its place among the entries followed by the messages, oldest first.
std::vector<std::pair<qint64, qsizetype>> order(const QList<TranscriptEntry>& entries,
                                                const QList<Messages::Message>& messages, const QString& sessionID)
{
    QSet<QString> relayed;
    for (const Messages::Message& message : messages) {
        if (message.from == sessionID)
            relayed << message.body.trimmed();
    }
    std::vector<std::pair<qint64, qsizetype>> places;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const TranscriptEntry& entry = entries[index];
        const bool echo = !entry.fromPerson && !entry.visual && relayed.contains(entry.text);
        if (!echo)
            places.emplace_back(moment(entry.at), index);
    }
    for (qsizetype index = 0; index < messages.size(); ++index)
        places.emplace_back(moment(messages[index].at), entries.size() + index);
    std::ranges::sort(places);
    return places;
}

} // namespace

ConversationLines ConversationLines::newest(qsizetype most, const QList<TranscriptEntry>& entries,
                                            const QList<Messages::Message>& messages, const QString& sessionID)
{
    const auto places = order(entries, messages, sessionID);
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
