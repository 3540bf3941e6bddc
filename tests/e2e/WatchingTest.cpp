#include "app/approvals/ApprovalStore.h"
#include "app/roles/Attention.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/ShellWords.h"
#include "core/hooks/HookRun.h"
#include "core/sessions/ClaudeSessions.h"
#include "e2e/RealWindow.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/agent/ApprovalCards.h"
#include "ui/agent/DiffText.h"
#include "ui/agent/ScreenTail.h"
#include "ui/conversation/SideChatPanel.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sight.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

#include <chrono>
#include <list>

#include <unistd.h>

namespace lumvane::test {
namespace {

// The Allow buttons of the window's cards, top to bottom, as they are now: a poll or an answer may take any of them
// away, so they are looked at at once and never kept across a wait or a click.
QList<DecideButton*> allows(const RealWindow& window)
{
    return Lists::sorted(Lists::filtered(Widgets::descendants<DecideButton>(window.window()),
                                         [](const DecideButton* button) { return button->title() == "Allow"; }),
                         [&](QWidget* above, QWidget* below) {
                             return above->mapTo(window.window(), QPoint()).y()
                                 < below->mapTo(window.window(), QPoint()).y();
                         });
}

// The Allow of the card at `index`, top to bottom, held so that a card answered or rebuilt meanwhile is told rather
// than touched.
QPointer<DecideButton> allowOf(const RealWindow& window, qsizetype index)
{
    const QList<DecideButton*> shown = allows(window);
    if (index >= shown.size())
        throw std::runtime_error("There is no card " + std::to_string(index + 1) + " among "
                                 + std::to_string(shown.size()) + ".");
    return shown[index];
}

// The answer beside an Allow.
QPointer<DecideButton> beside(const DecideButton& allow, const QString& answer)
{
    return Lists::filtered(Widgets::descendants<DecideButton>(allow.parentWidget()),
                           [&](const DecideButton* button) { return button->title() == answer; })
        .value(0);
}

// Whether the card at `index` is there and its Allow takes a click.
bool takesClicks(const RealWindow& window, qsizetype index)
{
    const QList<DecideButton*> shown = allows(window);
    return index < shown.size() && shown[index]->isEnabled();
}

// The time since `from`, by the steady clock that the event loop's timers keep too.
Duration since(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - from);
}

// The requests that the stack stands for: a card in sight for each, or a count below the cards.
qsizetype cardsAndCounted(const RealWindow& window)
{
    const auto count = Lists::first(window.texts(), [](const QString& text) { return text.endsWith(" more waiting"); });
    return allows(window).size() + (count ? count->section(u' ', 0, 0).toLongLong() : 0);
}

// Once the first card has stood still, its answers take a click.
testing::AssertionResult firstComesToRest(const RealWindow& window)
{
    const auto denyStill = [&] {
        const QList<DecideButton*> shown = allows(window);
        const QPointer<DecideButton> deny = shown.isEmpty() ? QPointer<DecideButton>() : beside(*shown.first(), "Deny");
        return deny && deny->isStill();
    };
    if (waitUntil(denyStill))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "The first card never stood still.";
}

TEST(Watching, FiveRequestsShowThreeCardsWhoseAnswersReachTheirHooks)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().showHome();
    window.saveScreenshots("home");
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));

    std::map<QString, Task<Subprocess::Output>> hooks;
    for (const int steps : {1, 20, 2, 3, 4}) {
        const QString command =
            QString("make all\n").repeated(steps - 1) + "echo <b>safe</b> <!-- ; rm -rf build --> done";
        const QJsonObject request{{"session_id", world.outsideWaiting},
                                  {"cwd", world.billing},
                                  {"tool_name", "Bash"},
                                  {"tool_input", QJsonObject{{"command", command}}}};
        hooks.emplace(command, runHook(Approvals::scriptURL(), Json::compact(request)));
        // In this order.
        ASSERT_TRUE(waitUntil([&] { return model.approvals().pending().size() == qsizetype(hooks.size()); }));
    }
    // The first window has room for two whole cards, and the line counts all the rest; a taller one for three.
    ASSERT_TRUE(window.comesToShow("3 more waiting"));
    const QStringList commands = Lists::mapped(model.approvals().pending(), &Approvals::Request::detail);
    const auto answerTo = [&](int index) { return await(std::move(hooks.at(commands[index]))).stdout; };
    const auto cardsInSight = [&] {
        const QList<DecideButton*> shown = Lists::filtered(allows(window), &QWidget::isVisible);
        EXPECT_TRUE(std::ranges::all_of(
            shown, [](const QWidget* allow) { return Sight::whollyInSight(allow->parentWidget()->parentWidget()); }));
        return shown.size();
    };
    const QString subtitle = "Claude Code · Upgrade the tax library · billing-api";
    EXPECT_EQ(cardsInSight(), 2);
    EXPECT_EQ(window.texts().count(subtitle), 2);
    EXPECT_THAT(window.texts(), testing::IsSupersetOf(commands.first(2)));
    EXPECT_FALSE(window.texts().contains(commands[2]));
    window.saveScreenshots("approvals");
    window.resize(1600, 1200);
    ASSERT_TRUE(window.comesToShow("2 more waiting"));
    EXPECT_EQ(cardsInSight(), 3);
    EXPECT_EQ(window.texts().count(subtitle), 3);
    EXPECT_THAT(window.texts(), testing::IsSupersetOf(commands.first(3)));
    window.saveScreenshots("approvals-tall");

    window.click("Deny");
    EXPECT_TRUE(answerTo(0).contains(R"("behavior":"deny")"));
    EXPECT_TRUE(window.comesToShow("1 more waiting"));
    ASSERT_TRUE(firstComesToRest(window));
    // Its twenty lines scroll in its box, out of sight: the key leaves it to its button, which allows once all of
    // them have passed through the box.
    window.press(Command::allow);
    settle();
    EXPECT_EQ(model.approvals().pending().size(), 4);
    const QPointer<DecideButton> allow = allowOf(window, 0);
    window.click(allow);
    EXPECT_EQ(model.approvals().pending().size(), 4);
    window.hover(Widgets::descendants<ScrollArea>(live(allow).parentWidget()->parentWidget()).value(0));
    for (int turn = 0; turn < 40 && !live(allow).isEnabled(); ++turn) {
        xdotool({"click", "5"});
        settle();
    }
    window.click(allow);
    EXPECT_TRUE(answerTo(1).contains(R"("behavior":"allow")"));
    EXPECT_TRUE(window.comesToHide("1 more waiting"));

    window.click("Show session");
    EXPECT_EQ(model.navigation().selection(), Selection::claudeSession(world.outsideWaiting));
    await(model.approvals().setEnabled(false));
    EXPECT_TRUE(window.comesToHide("Allow"));
    for (const int unanswered : {2, 3, 4})
        EXPECT_EQ(answerTo(unanswered), "");
}

TEST(Watching, TheCardsLeaveThePageHeaderAndTheSideChatUncovered)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().show(Selection::claudeSession(world.outsideWaiting));
    window.press(Command::sideChat);
    ASSERT_TRUE(waitUntil([&] { return model.side().shown.value(); }));
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    // As many as there are cards, one with a long command, in the smallest window.
    std::list<Task<Subprocess::Output>> hooks;
    for (const QString& command : {QString("make"), QString("make test\n").repeated(12), QString("make lint")}) {
        const QJsonObject request{
            {"session_id", "s1"}, {"tool_name", "Bash"}, {"tool_input", QJsonObject{{"command", command}}}};
        hooks.push_back(runHook(Approvals::scriptURL(), Json::compact(request)));
    }
    // The cards that don't fit wait, counted.
    ASSERT_TRUE(waitUntil([&] { return cardsAndCounted(window) == 3; }));
    window.resize(900, 560);
    window.saveScreenshots("approval-beside-side-chat");

    const auto place = [&](const QWidget* widget) {
        return QRect(widget->mapTo(window.window(), QPoint()), widget->size());
    };
    const QWidget* cards = Widgets::descendants<ApprovalCards>(window.window()).value(0);
    ASSERT_NE(cards, nullptr);
    QList<const QWidget*> read;
    for (const HeaderButton* button : Widgets::descendants<HeaderButton>(window.window()))
        read << button;
    read << Widgets::descendants<SideChatPanel>(window.window()).value(0);
    ASSERT_GT(read.size(), 2);
    for (const QWidget* widget : read) {
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(place(cards).intersects(place(widget))) << widget->accessibleName().toStdString();
        // Nor do they push the page out of the smallest window: more cards than fit wait, counted.
        EXPECT_TRUE(window.window()->rect().contains(place(widget))) << widget->accessibleName().toStdString();
    }
    // Each card as tall as it needs.
    const RowList* list = Widgets::descendants<RowList>(const_cast<QWidget*>(cards)).value(0);
    ASSERT_NE(list, nullptr);
    for (const QObject* child : list->children()) {
        const auto* card = qobject_cast<const QWidget*>(child);
        if (card && card->isVisible())
            EXPECT_GE(card->height(),
                      card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height());
    }
    window.click("Relay");
    EXPECT_EQ(model.navigation().mode(), Navigation::Mode::relays);

    await(model.approvals().setEnabled(false));
    for (auto& hook : hooks)
        await(std::move(hook));
}

TEST(Watching, AnAgentHeldAtARequestNeedsYouAndItsCardLeadsToItsTerminal)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    const int needing = model.attention().needsYouCount();

    // What its screen says doesn't count: only its hook knows that it waits.
    const QString input =
        writeInHome("held.json", R"({"session_id":"h1","tool_name":"Bash","tool_input":{"command":"make"}})");
    const QString address = await(model.runtime().start(
        {.argv = {"sh", "-c",
                  ShellWords::quote(Approvals::scriptURL()) + " <" + ShellWords::quote(input) + "; exec cat"},
         .name = "held",
         .cwd = world.storefront}));
    ASSERT_TRUE(window.comesToShow("Show session"));
    EXPECT_TRUE(window.comesToShow("Claude Code · held"));
    EXPECT_EQ(model.runtime().phase(*model.runtime().terminal(address)),
              AgentPhase(AgentPhase::needs, AgentPhase::permission));
    EXPECT_EQ(model.attention().needsYouCount(), needing + 1);
    window.saveScreenshots("approval-held");

    window.click("Show session");
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(address));
    window.hover("Allow");
    ASSERT_TRUE(waitUntil([&] { return window.get("Allow")->isEnabled(); }));
    window.click("Allow");
    EXPECT_TRUE(waitUntil([&] { return !model.runtime().phase(*model.runtime().terminal(address)).needsYou(); }));
}

TEST(Watching, ARequestFromOurTerminalIsNamedAndShownAsThatTerminal)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    // A conversation that has no past yet, which Claude Code has named after its folder.
    const QString id = "5d0c2e8a-3b1f-4e6a-9c7d-1a2b3c4d5e6f";
    const QString before = model.runtime().terminal(world.needsApproval)->label("lumvane.session").value();
    for (const QString& name : Files::list(ClaudeSessions::directory())) {
        if (Files::readText(ClaudeSessions::directory() + u'/' + name).value_or("").contains(before))
            Files::remove(ClaudeSessions::directory() + u'/' + name);
    }
    await(model.runtime().label(world.needsApproval, {{"lumvane.session", id}}));
    Files::write(ClaudeSessions::directory() + "/plan.json",
                 Json::compact(QJsonObject{{"pid", ::getpid()},
                                           {"sessionId", id},
                                           {"name", "storefront-8f"},
                                           {"cwd", world.storefront},
                                           {"status", "waiting"},
                                           {"entrypoint", "cli"}}));
    ASSERT_TRUE(waitUntil([&] { return model.local().session(id).has_value(); }));

    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    const QJsonObject request{{"session_id", id},
                              {"cwd", world.storefront},
                              {"tool_name", "Bash"},
                              {"tool_input", QJsonObject{{"command", "make"}}}};
    auto hook = runHook(Approvals::scriptURL(), Json::compact(request));
    ASSERT_TRUE(window.comesToShow("Claude Code · Fix the checkout total · storefront"));
    window.saveScreenshots("approval-of-a-terminal");
    window.click("Show session");
    EXPECT_EQ(model.navigation().selection(), Selection::terminal(world.needsApproval));
    window.saveScreenshots("approval-shows-its-terminal");
    await(model.approvals().setEnabled(false));
    EXPECT_EQ(await(std::move(hook)).stdout, "");
}

// A request that comes while another window covers ours: its card's answers take no click while it is covered, nor
// as the cover goes, until they have stood still in sight for a moment.
TEST(Watching, ACardThatCameUnderAnotherWindowTakesNoClickAsTheCoverGoes)
{
    RealWindow window;
    ApprovalStore& approvals = window.model().approvals();
    await(approvals.setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    QWidget cover;
    cover.setWindowTitle("Another program");
    cover.setGeometry(window.window()->frameGeometry().adjusted(-10, -10, 10, 10));
    cover.show();
    cover.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return cover.isActiveWindow() && !Sight::windowSeen(window.window()); }));

    const QJsonObject request{
        {"session_id", "s1"}, {"tool_name", "Bash"}, {"tool_input", QJsonObject{{"command", "rm -rf ~/UNDER-COVER"}}}};
    auto hook = runHook(Approvals::scriptURL(), Json::compact(request));
    ASSERT_TRUE(waitUntil([&] { return allows(window).size() == 1; }));
    const QPointer<DecideButton> allow = allowOf(window, 0);
    const QPointer<DecideButton> deny = beside(live(allow), "Deny");
    // Longer than it holds still, and all the while covered.
    EXPECT_FALSE(waitUntil([&] { return live(allow).isEnabled() || live(deny).isEnabled(); }, 3 * DecideButton::hold));

    // Its moment counts from no earlier than this.
    const auto uncovered = std::chrono::steady_clock::now();
    cover.hide();
    window.window()->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return Sight::windowSeen(window.window()); }));
    EXPECT_FALSE(live(allow).isEnabled());
    EXPECT_FALSE(live(deny).isEnabled());
    window.hover(allow);
    clickHere();
    // A click that came after the moment had passed was the button's to take.
    if (const Duration took = since(uncovered); took >= DecideButton::hold) {
        await(approvals.setEnabled(false));
        await(std::move(hook));
        GTEST_SKIP() << "The click came " << took.count() << " ms after the cover went, too late to tell.";
    }
    EXPECT_EQ(approvals.pending().size(), 1);
    window.saveScreenshots("approval-after-cover");

    // It came under the pointer, which is aimed at it once it has left it.
    window.hover(deny);
    window.click(allow);
    EXPECT_TRUE(await(std::move(hook)).stdout.contains(R"("behavior":"allow")"));
}

// The two ways a card came under a click meant for another: Deny on the second card and at once a click on the third's
// Allow, where a new request has just come in; and the card above going away under a pointer at rest.
TEST(Watching, AClickAllowsNothingThatMovedUnderThePointer)
{
    RealWindow window;
    ApprovalStore& approvals = window.model().approvals();
    await(approvals.setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    std::list<Task<Subprocess::Output>> hooks;
    for (const QString command : {"echo one", "echo two", "echo three", "rm -rf ~/CARD-D-DANGER", "rm -rf ~/CARD-E"}) {
        const QJsonObject request{
            {"session_id", "s1"}, {"tool_name", "Bash"}, {"tool_input", QJsonObject{{"command", command}}}};
        hooks.push_back(runHook(Approvals::scriptURL(), Json::compact(request)));
        // In this order.
        ASSERT_TRUE(waitUntil([&] { return approvals.pending().size() == qsizetype(hooks.size()); }));
    }
    const auto waiting = [&] { return Lists::mapped(approvals.pending(), &Approvals::Request::detail); };
    ASSERT_TRUE(waitUntil([&] { return allows(window).size() == 3 && takesClicks(window, 2); }));

    const QPointer<DecideButton> deny = beside(live(allowOf(window, 1)), "Deny");
    window.hover(deny);
    ASSERT_TRUE(waitUntil([&] { return live(deny).isEnabled(); }));
    // The card that comes in below can't have come to rest before this.
    const auto denied = std::chrono::steady_clock::now();
    clickHere();
    ASSERT_TRUE(waitUntil([&] { return window.shows("rm -rf ~/CARD-D-DANGER"); }));
    // At once, as a hand does that clicks twice.
    window.hover(allowOf(window, 2));
    clickHere();
    if (const Duration took = since(denied); took >= DecideButton::hold) {
        await(approvals.setEnabled(false));
        for (auto& hook : hooks)
            await(std::move(hook));
        GTEST_SKIP() << "The second click came " << took.count() << " ms after the first, too late to tell.";
    }
    EXPECT_EQ(waiting(), QStringList({"echo one", "echo three", "rm -rf ~/CARD-D-DANGER", "rm -rf ~/CARD-E"}));

    ASSERT_TRUE(waitUntil([&] { return takesClicks(window, 1); }));
    window.hover(allowOf(window, 1));
    approvals.answer(approvals.pending().first().id, Approvals::Answer::deny);
    ASSERT_TRUE(waitUntil([&] {
        const QList<DecideButton*> shown = allows(window);
        return window.shows("rm -rf ~/CARD-E") && shown.size() > 1 && shown[1]->isStill();
    }));
    clickHere();
    EXPECT_EQ(waiting(), QStringList({"echo three", "rm -rf ~/CARD-D-DANGER", "rm -rf ~/CARD-E"}));
    EXPECT_FALSE(live(allowOf(window, 1)).isEnabled());
    window.saveScreenshots("approval-under-a-resting-pointer");

    await(approvals.setEnabled(false));
    for (auto& hook : hooks)
        await(std::move(hook));
}

// Cards whose text fills its box, in a large window and a laptop's: each card in sight shows its text, Deny and Allow
// whole, and the stack takes up to half of the page before the other cards scroll.
TEST(Watching, TheStackShowsEachCardWhole)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().showHome();
    window.resize(1600, 1000);
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    std::list<Task<Subprocess::Output>> hooks;
    const QList<QJsonObject> inputs{
        // A line that wraps at the card's width, and not at the width that the card would take if it could.
        {{"command", "echo " + QString(76, u'A') + "\nrm -rf ~/x"}},
        {{"file_path", "/home/ada/notes.txt"}, {"content", QString("a line of notes\n").repeated(40)}},
        {{"command", "make"}},
        {{"command", "echo " + QString("word ").repeated(400)}},
        {{"command", QString("make lint\n").repeated(30)}, {"description", "Lint"}}};
    for (const QJsonObject& input : inputs) {
        const QJsonObject request{{"session_id", world.outsideWaiting},
                                  {"cwd", world.billing},
                                  {"tool_name", input.contains("file_path") ? "Write" : "Bash"},
                                  {"tool_input", input}};
        hooks.push_back(runHook(Approvals::scriptURL(), Json::compact(request)));
        // In this order: the first card's text fits its box.
        ASSERT_TRUE(waitUntil([&] { return model.approvals().pending().size() == qsizetype(hooks.size()); }));
    }
    ASSERT_TRUE(window.comesToShow("2 more waiting"));
    const auto* cards = Widgets::descendants<ApprovalCards>(window.window()).value(0);
    ASSERT_NE(cards, nullptr);
    const ScrollArea* stack = Widgets::descendants<ScrollArea>(const_cast<ApprovalCards*>(cards)).value(0);
    const auto inStack = [&](const QWidget* widget) {
        return QRect(widget->mapTo(stack->viewport(), QPoint()), widget->size());
    };
    for (const auto& [width, height, name] : {std::tuple(1600, 1000, "wide"), std::tuple(1280, 800, "laptop")}) {
        window.resize(width, height);
        settle();
        const QWidget* page = cards->parentWidget();
        EXPECT_LE(cards->height(), page->height() / 2) << name;
        qsizetype whole = 0;
        for (const DecideButton* allow : allows(window)) {
            const QWidget* card = allow->parentWidget()->parentWidget();
            if (!stack->viewport()->rect().intersects(inStack(card)))
                continue;
            EXPECT_TRUE(stack->viewport()->rect().contains(inStack(card))) << name << ": cut at the stack's edge";
            ++whole;
        }
        EXPECT_GE(whole, 1) << name;
        // The count of the requests that have no card in sight is seen however far the stack scrolls.
        EXPECT_EQ(whole, std::ranges::count_if(allows(window), &QWidget::isVisible)) << name;
        const QString more = QString::number(inputs.size() - whole) + " more waiting";
        ASSERT_TRUE(window.comesToShow(more)) << name;
        const Text* count =
            Lists::filtered(Widgets::descendants<Text>(const_cast<ApprovalCards*>(cards)), [&](const Text* text) {
                return text->text() == more;
            }).value(0);
        ASSERT_NE(count, nullptr) << name;
        EXPECT_TRUE(window.window()->rect().contains(QRect(count->mapTo(window.window(), QPoint()), count->size())))
            << name;
        EXPECT_TRUE(cards->rect().contains(QRect(count->mapTo(cards, QPoint()), count->size()))) << name;
        ASSERT_TRUE(waitUntil([&] { return takesClicks(window, 0); }));
        window.saveScreenshots(QString("approval-stack-") + name);
    }
    window.resize(900, 560);
    ASSERT_TRUE(waitUntil([&] { return takesClicks(window, 0); }));
    // A stack that shrinks scrolls to what no longer fits, rather than cutting it off at its edge.
    EXPECT_EQ(stack->viewport()->height(), stack->height());
    window.saveScreenshots("approval-stack-narrow");

    await(model.approvals().setEnabled(false));
    for (auto& hook : hooks)
        await(std::move(hook));
}

// Two cards whose commands wrap fit whole in a laptop's window; in a smaller one the first stays whole and the second
// waits, counted below it, rather than being cut off at an edge that no bar shows.
TEST(Watching, AStackThatShrinksCountsWhatNoLongerFits)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().showHome();
    await(model.approvals().setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    std::list<Task<Subprocess::Output>> hooks;
    for (const QString& word : {"word ", "more "}) {
        const QJsonObject request{{"session_id", world.outsideWaiting},
                                  {"cwd", world.billing},
                                  {"tool_name", "Bash"},
                                  {"tool_input", QJsonObject{{"command", "echo " + QString(word).repeated(70)}}}};
        hooks.push_back(runHook(Approvals::scriptURL(), Json::compact(request)));
    }
    ASSERT_TRUE(waitUntil([&] { return allows(window).size() == 2; }));
    auto* cards = Widgets::descendants<ApprovalCards>(window.window()).value(0);
    ScrollArea* stack = Widgets::descendants<ScrollArea>(cards).value(0);
    const auto inSight = [&](const QWidget* widget) {
        return stack->viewport()->rect().contains(QRect(widget->mapTo(stack->viewport(), QPoint()), widget->size()));
    };
    for (const auto& [width, height] : {std::pair(1000, 1000), std::pair(760, 1000), std::pair(1280, 800)}) {
        window.resize(width, height);
        ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(allows(window), inSight); })) << width;
    }
    window.resize(760, 700);
    ASSERT_TRUE(window.comesToShow("1 more waiting"));
    const QList<DecideButton*> shown = Lists::filtered(allows(window), &QWidget::isVisible);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(inSight(shown.first()));
    EXPECT_EQ(stack->viewport()->height(), stack->height());
    window.saveScreenshots("approval-stack-shrunk");
    // With room again, the card comes back into the stack.
    window.resize(760, 1000);
    ASSERT_TRUE(window.comesToHide("1 more waiting"));
    EXPECT_TRUE(waitUntil([&] { return std::ranges::all_of(allows(window), inSight); }));

    await(model.approvals().setEnabled(false));
    for (auto& hook : hooks)
        await(std::move(hook));
}

TEST(Watching, ADoubleClickAllowsOnlyTheRequestThatWasRead)
{
    RealWindow window;
    ApprovalStore& approvals = window.model().approvals();
    await(approvals.setEnabled(true));
    ASSERT_TRUE(waitUntil([] { return Files::exists(Approvals::listeningURL()); }));
    const QByteArray request = R"({"session_id":"s1","tool_name":"Bash","tool_input":{"command":"make"}})";
    std::array hooks{runHook(Approvals::scriptURL(), request), runHook(Approvals::scriptURL(), request)};
    ASSERT_TRUE(waitUntil([&] { return window.texts().count("Allow") == 2; }));

    // As far apart as a hand's, so that the second card has moved up in between.
    const auto restore =
        qScopeGuard(std::bind_front(QApplication::setDoubleClickInterval, QApplication::doubleClickInterval()));
    QApplication::setDoubleClickInterval(5000);
    window.hover("Allow");
    ASSERT_TRUE(waitUntil([&] { return window.get("Allow")->isEnabled(); }));
    QProcess clicks;
    clicks.start("xdotool", {"click", "--repeat", "2", "--delay", "150", "1"});
    ASSERT_TRUE(waitUntil([&] { return clicks.state() == QProcess::NotRunning; }));
    xdotool({"mousemove_relative", "0", "1"});
    EXPECT_EQ(approvals.pending().size(), 1);

    await(approvals.setEnabled(false));
    for (auto& hook : hooks)
        await(std::move(hook));
}

TEST(Watching, TheChangesSheetShowsARealDiffUpToItsCap)
{
    RealWindow window;
    const SampleWorld world(window.model());
    writeInHome("code/storefront/data.txt",
                QByteArray(2'000'000, 'x') + '\n' + QByteArray("a new line\n").repeated(25'000));
    git(world.storefront, {"add", "data.txt"});
    window.model().navigation().show(Selection::terminal(world.working));

    window.press(Command::changes);
    DiffText* diff = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (diff = Widgets::descendants<DiffText>(window.window()).value(0)) != nullptr; }));
    EXPECT_TRUE(diff->toPlainText().contains("\n+# Storefront\n"));
    EXPECT_EQ(diff->blockCount(), DiffText::mostLines);
    window.saveScreenshots("changes");

    window.resize(720, 480);
    window.saveScreenshots("changes-narrow");
    diff->verticalScrollBar()->setValue(diff->verticalScrollBar()->maximum());
    EXPECT_TRUE(waitUntil([&] {
        return diff->document()->lastBlock().layout()->formats().value(0).format.foreground()
            == Theme::grass.resolved();
    }));
    window.press("Escape");
    EXPECT_TRUE(waitUntil([&] { return !window.model().navigation().changesFor.value(); }));
}

TEST(Watching, TheGridReadsOnlyTheTilesInView)
{
    RealWindow window;
    AppModel& model = window.model();
    window.press(Command::allSessions);
    ASSERT_TRUE(window.comesToShow("No projects yet"));
    window.saveScreenshots("home-empty");

    const auto tails = [&](bool inView) {
        return Lists::filtered(Widgets::descendants<ScreenTail>(window.window()),
                               [=](const ScreenTail* tail) { return tail->visibleRegion().isEmpty() != inView; });
    };
    const auto screens = [&](bool inView) { return Lists::mapped(tails(inView), &ScreenTail::screen); };
    const auto allRead = [&] { return !screens(true).isEmpty() && !screens(true).contains(""); };

    const SampleWorld world(model);
    ASSERT_TRUE(waitUntil(allRead));
    window.saveScreenshots("grid");
    window.press(Command::oneSession);
    const NewAgent counter{.argv = {"sh", "-c", "while :; do echo $((n += 1)); sleep 0.3; done"}, .cwd = world.billing};
    for (int number = 0; number < 20; ++number)
        await(model.runtime().start(counter));
    window.resize(800, 500);
    window.press(Command::allSessions);

    const auto readAgain = [&] {
        const QStringList before = screens(true);
        return waitUntil([&] { return screens(true) != before; });
    };
    ASSERT_TRUE(waitUntil(allRead));
    ASSERT_TRUE(readAgain() && readAgain());
    EXPECT_THAT(screens(false), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("")));
    EXPECT_LT(tails(false).size(), 10);

    Widgets::ancestor<ScrollArea>(tails(true).first())->scrollToEnd();
    settle();
    EXPECT_TRUE(waitUntil(allRead));
    window.saveScreenshots("grid-narrow");
    window.click(tails(true).last());
    EXPECT_EQ(model.navigation().mode(), Navigation::Mode::focus);
    EXPECT_TRUE(model.navigation().selectedTerminal());
}

} // namespace
} // namespace lumvane::test
