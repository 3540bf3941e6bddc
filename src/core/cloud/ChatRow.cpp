/*
 * Turns a chat's messages into rows that know their side and their place in a run by the same
 * sender. One forward pass does it: each message is compared with the next to see whether its
 * group ends, and the following row starts a group where the last one ended. Folded messages break
 * a run on both sides.
 */
#include "core/cloud/ChatRow.h"

#include "base/Dates.h"
#include "base/Strings.h"

namespace lumvane::cloud {
namespace {

constexpr double groupSeconds = 300;

bool isFolded(const ChatMessage& message)
{
    // A kind that isn't known has no value here and so counts as an ordinary message.
    const auto kind = message.kind.known();
    return kind && ChatRow::foldedKinds().contains(*kind);
}

bool continues(const ChatMessage& earlier, const ChatMessage& later)
{
    // The time is measured between neighbours, not from the group's start: messages at 0, 200 and
    // 450 seconds stay together, while a gap of exactly 300 splits.
    return !isFolded(earlier) && !isFolded(later)
        && Strings::equivalent(earlier.senderType.text(), later.senderType.text()) && earlier.senderId == later.senderId
        && Strings::equivalent(earlier.goalTitle, later.goalTitle)
        && Dates::secondsBetween(earlier.createdAt, later.createdAt) < groupSeconds;
}

} // namespace

QList<ChatRow> ChatRow::rows(const QList<ChatMessage>& messages, const std::optional<Uuid>& me, bool shared)
{
    QList<ChatRow> rows;
    rows.reserve(messages.size());
    for (qsizetype index = 0; index < messages.size(); ++index) {
        const ChatMessage& message = messages[index];
        const bool mine = message.senderType == ChatParty::human && message.senderId == me;
        const bool starts = rows.isEmpty() || rows.last().endsGroup;
        rows.append({
            .message = message,
            .mine = mine,
            .right = mine || (message.senderType == ChatParty::leader && !shared),
            .startsGroup = starts,
            .endsGroup = index + 1 == messages.size() || !continues(message, messages[index + 1]),
            .tagsMe = !mine && me && message.tags({ChatParty::human, *me}),
            .goal = starts ? message.goalTitle : std::nullopt,
        });
    }
    return rows;
}

const QSet<ChatKind>& ChatRow::foldedKinds()
{
    using enum ChatKind;
    static const QSet<ChatKind> kinds{started, progress, completed, review, joined, left};
    return kinds;
}

bool ChatRow::folded() const
{
    return isFolded(message);
}

} // namespace lumvane::cloud
