/*
 * Tests two ways of suggesting what a person might write next. NextMessage finds the question an
 * agent closed with and accepts a model's reply if it is short enough; NextPrompt collects the
 * last turns, or a terminal's screen, into a request and tidies the text that comes back. said()
 * builds transcript entries and replying() plays the model.
 */
#include "base/Failure.h"
#include "core/conversation/NextMessage.h"
#include "core/conversation/NextPrompt.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TranscriptEntry said(const QString& text, bool fromPerson = false)
{
    return {0, {}, fromPerson, text, {}};
}

// The text is taken by value because the coroutine may outlive the caller's string. An empty text
// plays a model that fails, and the exception surfaces where the task is awaited.
Task<QString> replying(QString text)
{
    if (text.isEmpty())
        throw Failure("The model is busy.");
    co_return text;
}

TEST(NextMessage, FindsTheClosingQuestion)
{
    // The sources below the question contain question marks too and must be skipped, as must the
    // person's blank entry. A real reply from the person, two lines down, means the question is no
    // longer open.
    EXPECT_EQ(NextMessage::question({said("Go?\n\nSources: a?\n\n[b](https://b?c)"), said("", true)}), "Go?");
    EXPECT_EQ(NextMessage::question({said(QString(5'000, u'a') + "?")}).value().size(), 700);
    EXPECT_FALSE(NextMessage::question({said("Go?" + QString(300, u'a'))}));
    EXPECT_FALSE(NextMessage::question({said("Go?"), said("Why?", true)}));
    EXPECT_FALSE(NextMessage::question({}));
}

TEST(NextMessage, OffersOnlyAShortReplyOfAModel)
{
    EXPECT_FALSE(NextMessage::available());
    EXPECT_FALSE(await(NextMessage::answer({said("Go?")})));

    const auto answer = [](const QString& reply) {
        return await(NextMessage::answer({said("Go?")}, [&](const LanguageModel::Request& request) {
            EXPECT_EQ(request.prompt, "\"Go?\" ->");
            // The length pins the wording of the instructions, so this number has to change with
            // them.
            EXPECT_EQ(request.instructions.size(), 407);
            return replying(reply);
        }));
    };
    EXPECT_EQ(answer(" “Yes, go” \n"), "Yes, go");
    // The first reply makes the model throw, which must end as no suggestion and not as an error.
    // The others are nothing but quotes, a question, two lines, and one character more than the 90
    // that may pass.
    for (const QString& reply : QStringList{"", "\"\"", "Which?", "a\nb", QString(91, u'a')})
        EXPECT_FALSE(answer(reply)) << reply;
}

TEST(NextPrompt, SendsTheLastTurnsOnceTheAgentHasSpoken)
{
    QList<TranscriptEntry> entries;
    // Person and agent alternate, and turn 8 is the person's. The blank entries in between come
    // from the agent but don't count as its having spoken.
    for (int turn = 0; turn < 9; ++turn)
        entries << said(QString::number(turn), turn % 2 == 0) << said(" \n");
    EXPECT_FALSE(NextPrompt::turns(entries));

    entries << said("cut" + QString(4'000, u'a'));
    const auto turns = NextPrompt::turns(entries).value();
    // Ten entries have text: 0 to 8 and the long one. The last six start at 4, which is why the
    // body below begins with "4" from "you".
    ASSERT_EQ(turns.size(), 6);
    // A long turn keeps its end: of 4,003 characters the first three, "cut", are dropped.
    EXPECT_EQ(turns.last(), (NextPrompt::Turn{"agent", QString(4'000, u'a')}));
    EXPECT_EQ(Json::compact(NextPrompt::body("codex", turns.first(1))),
              R"({"tool":"codex","turns":[{"from":"you","text":"4"}]})");

    // With 19 digits the screen is too short to be worth sending; with 20 it is sent, its lines
    // trimmed and the blank one left out.
    EXPECT_FALSE(NextPrompt::turns("  0123456789 \n\n 012345678"));
    EXPECT_EQ(NextPrompt::turns("  0123456789 \n\n 0123456789").value().at(0).text,
              "(Its terminal screen at the end of the turn)\n0123456789\n0123456789");

    EXPECT_EQ(NextPrompt::tidy(" Ship it? "), "Ship it?");
    EXPECT_FALSE(NextPrompt::tidy(QString(121, u'a')));
    EXPECT_FALSE(NextPrompt::tidy("a\nb"));
}

} // namespace
} // namespace lumvane::test
