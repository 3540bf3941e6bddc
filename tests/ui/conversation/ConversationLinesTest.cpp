#include "ui/conversation/ConversationLines.h"

#include "base/Dates.h"
#include "base/Lists.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

using Line = ConversationLines::Line;
using testing::ElementsAre;

QDateTime at(int seconds)
{
    return Dates::fromSeconds(1'700'000'000 + seconds);
}

TEST(ConversationLines, MergesByTimeAndShowsARelayedReplyOnce)
{
    const QList<TranscriptEntry> entries{
        {1, at(0), true, "Ready"}, {2, at(10), false, "Ready"}, {3, at(20), false, "Next"}, {4, {}, false, "Undated"}};
    const QList<Messages::Message> messages{
        {"out", at(11), "me", "Me", "other", "Tests", " Ready\n"},
        {"in", at(20), "other", "Tests", "me", "Me", "Thanks"},
        {"own", at(5), Messages::person, "Ada", "me", "Me", "Go"},
        {"reply", at(30), "me", "Me", Messages::person, "Ada", "Done"},
    };
    const QList<Line> lines = ConversationLines::newest(80, entries, messages, "me").lines;
    EXPECT_THAT(Lists::mapped(lines, &Line::id), ElementsAre("t4", "t1", "own", "out", "t3", "in", "reply"));
    EXPECT_THAT(Lists::mapped(lines, [](const Line& line) { return line.label.value_or(line.mine ? "mine" : "-"); }),
                ElementsAre("-", "mine", "mine", "To Tests", "-", "Tests", "-"));
    EXPECT_THAT(Lists::mapped(lines, &Line::startsGroup), ElementsAre(true, true, false, true, true, true, true));
}

TEST(ConversationLines, DropsOnlyTheEntryThatEachRelayCameFrom)
{
    const auto relay = [](const QString& id, int seconds) {
        return Messages::Message{id, at(seconds), "me", "Me", "other", "Tests", "Done."};
    };
    const QList<TranscriptEntry> entries{{1, at(0), false, "Done."},    {2, at(98), false, "Done."},
                                         {3, at(400), false, "Done."},  {4, at(5000), false, "Done."},
                                         {5, at(5003), false, "Done."}, {6, at(90'000), false, "Done."}};
    const auto shown = [&](const QList<Messages::Message>& messages) {
        const QList<Line> lines = ConversationLines::newest(80, entries, messages, "me").lines;
        return Lists::mapped(Lists::filtered(lines, [](const Line& line) { return !line.message; }), &Line::id);
    };
    EXPECT_THAT(shown({relay("a", 100)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 5004), relay("b", 5004)}), ElementsAre("t1", "t2", "t3", "t6"));
    EXPECT_THAT(shown({relay("a", 50'000)}), ElementsAre("t1", "t2", "t3", "t4", "t5", "t6"));
    // What the agent wrote after the relay is not where the relay came from; the time of a message is in whole seconds.
    EXPECT_THAT(shown({relay("a", 350)}), ElementsAre("t1", "t3", "t4", "t5", "t6"));
    EXPECT_THAT(shown({relay("a", 4999)}), ElementsAre("t1", "t2", "t3", "t5", "t6"));
}

TEST(ConversationLines, GroupsByTheGapAlsoToALineThatIsNotShown)
{
    QList<TranscriptEntry> entries;
    int seconds = 0;
    for (const int gap : {0, 299, 300, 900, 901})
        entries.append({quint64(entries.size()), at(seconds += gap), false, "Text"});

    const auto newest = ConversationLines::newest(4, entries, {}, "me");
    EXPECT_TRUE(newest.hasEarlier);
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::startsGroup), ElementsAre(false, true, true, true));
    EXPECT_THAT(Lists::mapped(newest.lines, &Line::showsTime), ElementsAre(false, false, false, true));
    EXPECT_FALSE(ConversationLines::newest(5, entries, {}, "me").hasEarlier);
}

} // namespace
} // namespace lumvane::test
