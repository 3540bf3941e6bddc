#include "app/roles/UserActions.h"
#include "support/Test.h"

#include "app/AppModel.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Names.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/ui/Screen.h"
#include "ui/cloud/ComputerDiagnosticsBlock.h"
#include "ui/cloud/ComputerHealthBlock.h"
#include "ui/cloud/ComputerToolsBlock.h"
#include "ui/cloud/ComputerView.h"
#include "ui/cloud/FailingCard.h"
#include "ui/cloud/LiveAgentsBlock.h"
#include "ui/cloud/ModelChoices.h"
#include "ui/kit/Clipboard.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/Text.h"
#include "ui/shell/Parts.h"

#include <nlohmann/json.hpp>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using Level = HealthCard::Level;
using Reading = HealthCard::Reading;

TEST(ComputerHealthBlock, ColoursTheBatteryAndDrawsItsBar)
{
    // The bar is the percentage as a fraction kept between 0 and 1, so 120 draws 1 and -4 draws 0;
    // a full battery on power draws none. Being plugged in also lifts the level: 5 percent is ok
    // on power, while 10 without it is bad.
    const std::tuple<double, bool, Level, std::optional<double>> cases[]{
        {100, true, Level::ok, {}}, {100, false, Level::ok, 1},     {120, false, Level::ok, 1},
        {5, true, Level::ok, 0.05}, {15, false, Level::warn, 0.15}, {10, false, Level::bad, 0.1},
        {-4, false, Level::bad, 0},
    };
    for (const auto& [percent, pluggedIn, level, bar] : cases) {
        cloud::ComputerHealth health;
        health.battery = cloud::ComputerHealth::Battery();
        health.battery->percent = percent;
        health.battery->pluggedIn = pluggedIn;
        const Reading battery = ComputerHealthBlock::readings(health).first();
        EXPECT_EQ(std::pair(battery.level, battery.bar), std::pair(level, bar)) << percent;
    }
}

TEST(ComputerHealthBlock, WarnsFromEachThresholdOn)
{
    // Gives nothing when there is no reading with that label, so a reading that is missing or
    // renamed fails the comparison instead of passing as some level.
    const auto levelOf = [](const cloud::ComputerHealth& health, const QString& label) {
        const auto reading = Lists::find(ComputerHealthBlock::readings(health), &Reading::label, label);
        return reading ? std::optional(reading->level) : std::nullopt;
    };
    // Each limit is tried from both sides. Heat changes level on the limit itself: a battery at
    // 39.9 is ok, at 40 warns, at 44.9 still warns and at 45 is bad. Capacity counts downwards, so
    // 80 is still ok, 79 warns, 70 warns and 69 is bad.
    const std::tuple<qint64, double, double, Level> cases[]{
        {80, 39.9, 79.9, Level::ok},
        {79, 40, 80, Level::warn},
        {70, 44.9, 89.9, Level::warn},
        {69, 45, 90, Level::bad},
    };
    for (const auto& [capacity, batteryHeat, cpuHeat, level] : cases) {
        cloud::ComputerHealth health;
        health.battery = cloud::ComputerHealth::Battery();
        health.battery->capacityPct = capacity;
        health.battery->tempC = batteryHeat;
        health.cpuTempC = cpuHeat;
        EXPECT_EQ(levelOf(health, "Maximum capacity"), level) << capacity;
        EXPECT_EQ(levelOf(health, "Battery temperature"), level) << batteryHeat;
        EXPECT_EQ(levelOf(health, "CPU temperature"), level) << cpuHeat;
    }
}

TEST(ComputerDiagnosticsBlock, ShowsOnlyWhatWasReported)
{
    cloud::Computer computer;
    computer.name = "attic";
    computer.healthAt = Dates::now();
    auto& system = computer.health.emplace().system.emplace();
    // A swap of zero gets no line, whereas a false `sleepPrevented` is a report in itself and
    // shows as "Can sleep". The health block has no readings here and must add no text, not even a
    // heading.
    system.swapUsedMb = 0;
    system.sleepPrevented = false;
    const Live live(computer);
    const Screen screen(Column{make<ComputerHealthBlock>(live), make<ComputerDiagnosticsBlock>(live)});
    EXPECT_THAT(screen.texts(),
                ElementsAre("DIAGNOSTICS", "Sleep", "Can sleep", "Last reported just now, before attic went offline"));
}

// Whether each light in view under `root` pulses, in the order of the widgets.
QList<bool> pulsingLights(QWidget* root)
{
    QList<bool> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the light would be seen if `root` were shown, so lights inside
        // hidden parts are left out whether or not the window itself is on screen.
        if (auto* light = dynamic_cast<StatusLight*>(widget); light && light->isVisibleTo(root))
            found << light->pulses();
    }
    return found;
}

TEST(ComputerView, PulsesTheLightOfARunningSessionOnly)
{
    AppModel model;
    cloud::Computer computer;
    computer.name = "attic";
    // The running session stands in the middle, so the expected lights are the same whether the
    // page lists the sessions forwards or backwards.
    for (const char* status : {"queued", "running", "failed"}) {
        cloud::SessionRow session;
        session.id = Uuid::random();
        session.status = Word<cloud::SessionRow::Status>(status);
        session.note = status;
        computer.sessions << session;
    }
    const Screen screen(make<ComputerView>(Parts::cloudPage(model), Live(computer)), QSize(900, 900));
    const auto pulsing = [&] { return pulsingLights(screen.window()); };
    EXPECT_THAT(pulsing(), ElementsAre(false, true, false));
}

TEST(ComputerToolsBlock, SaysWhatEachToolRunsAndWhetherANewerOneIsOut)
{
    using Tool = ComputerToolsBlock::Tool;
    const auto tool = [](std::optional<QString> version, std::optional<QString> latest) {
        Tool made;
        made.version = std::move(version);
        made.latest = std::move(latest);
        return made;
    };
    // A tool with a runtime but no chosen model is said to use its own default; tools without a
    // runtime, further down, get no word about a model.
    Tool waiting = tool("1.0.3", "1.0.4");
    waiting.signedIn = false;
    waiting.runtime = "codex";
    Tool chosen = tool("1.9.2", "1.10.0");
    chosen.runtime = "codex";
    chosen.model = "gpt-5";
    const std::pair<Tool, QString> cases[]{
        {waiting, "Version 1.0.3 (1.0.4 is out) · Not signed in · Model: the tool's own default"},
        {chosen, "Version 1.9.2 (1.10.0 is out) · Model: gpt-5"},
        {tool("1.10.0", "1.9.2"), "Version 1.10.0"},
        {tool("2.0", "2.0"), "Version 2.0"},
        {tool({}, "3.0"), "Installed"},
    };
    // Versions are compared number by number: 1.10.0 is newer than 1.9.2 although it sorts before
    // it as text. A tool whose version isn't known counts as up to date even when a latest one is,
    // and its line just says "Installed".
    for (const auto& [each, line] : cases) {
        EXPECT_EQ(ComputerToolsBlock::detail(each), line);
        EXPECT_EQ(each.outdated(), line.contains("is out")) << line;
    }
}

TEST(FailingCard, CountsTheFailuresThatEndARuntimesSessions)
{
    // Builds sessions from words, newest first. "succeeded:codex" means that status under the
    // runtime codex; words without a colon share one unnamed runtime.
    const auto streak = [](const QStringList& newestFirst, const QString& error = "boom") {
        QList<cloud::SessionRow> rows;
        for (const QString& word : newestFirst) {
            cloud::SessionRow row;
            row.status = Word<cloud::SessionRow::Status>(word.section(u':', 0, 0));
            row.runtime = word.section(u':', 1);
            row.error = error;
            // The first word gets second 1000, the next 999 and so on, and each row goes to the
            // front, so the list ends up with the oldest first, in its order as in its times.
            row.createdAt = Dates::fromSeconds(double(1000 - rows.size()));
            rows.prepend(row);
        }
        return FailingCard::failing(rows).value_or(FailingCard::Failing()).count;
    };
    EXPECT_EQ(streak({"failed", "failed", "succeeded", "failed"}), 2);
    // Running and queued sessions are passed over and another runtime's success doesn't end the
    // streak, so the three failures count together.
    EXPECT_EQ(streak({"running", "failed", "queued", "failed", "succeeded:codex", "failed"}), 3);
    // A single failure since the last success isn't enough for the card, and neither is one
    // failure in each of two runtimes, as in the next case.
    EXPECT_EQ(streak({"failed", "succeeded", "failed"}), 0);
    EXPECT_EQ(streak({"failed", "failed:codex"}), 0);
    EXPECT_EQ(streak({"failed", "failed"}, ""), 0);
}

TEST(ModelChoices, ListsFreeModelsFirstKeylessOnesLastAndAtMost300)
{
    cloud::ToolModelList list;
    list.models = {"b/GPT-large", "a/gpt-small", "c/gpt-mini", "a/other"};
    // Provider a has a key and b has none, while c isn't listed. Only b counts as keyless, which
    // is why c/gpt-mini comes before b/GPT-large although it stands later in the list.
    list.providers = {{"a", true}, {"b", false}};
    list.details = {{"a/gpt-small", "Small", true}};
    const auto titles = [&](const QString& query) {
        // The first line is left out of every comparison, so the titles here are the headings and
        // the models after it.
        return Lists::mapped(ModelChoices::matching(list, query).lines, &ModelChoices::Line::title).mid(1);
    };
    // The query is trimmed and matched without regard to case. "All models" appears as a heading
    // only when free models stand above it: a search for "other" lists its one model with no
    // heading.
    EXPECT_THAT(titles(" gPT "),
                ElementsAre("Free, no account needed", "Small", "All models", "c/gpt-mini", "b/GPT-large"));
    EXPECT_THAT(titles("small"), ElementsAre("Free, no account needed", "Small"));
    EXPECT_THAT(titles("other"), ElementsAre("a/other"));

    for (int number = 0; number < 301; ++number)
        list.models << "a/many" + QString::number(number);
    EXPECT_EQ(titles("many").size(), 300);
    // The list stops at 300 models, but the number of matches still counts the one that was cut.
    EXPECT_EQ(ModelChoices::matching(list, "many").matches, 301);
}

// The page isn't opened by the constructor, so a test can first change the computer, edit the
// backend's data or hold requests, and then call open(). Tests that need another size fill
// `screen` themselves.
class ComputerPage : public testing::Test {
protected:
    ComputerPage()
    {
        backend.use();
        await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
        computer.set(model.cloud().computers().first());
    }

    ~ComputerPage() override { await(model.cloud().signOut()); }

    void open() { screen.emplace(make<ComputerView>(Parts::cloudPage(model), computer), QSize(900, 1700)); }

    bool comesToShow(const QString& text) const
    {
        return waitUntil([&] { return screen->shows(text); });
    }

    // The arguments of every request of that verb.
    QList<QJsonValue> asked(const QString& verb) const
    {
        // The endpoint's plain request count covers every verb, so a test that cares about one
        // kind of request has to filter by the verb in the body.
        const auto requests = Lists::filtered(backend.requests("my_computer_agents"),
                                              [&](const auto& request) { return request.body["p_verb"] == verb; });
        return Lists::mapped(requests, [](const auto& request) { return request.body.value("p_args"); });
    }

    StandInBackend backend;
    AppModel model;
    Live<cloud::Computer> computer;
    // Declared last and therefore destroyed first: the page goes before the live computer, the
    // model and the backend it was built on. Being optional, it can also be closed in the middle
    // of a test.
    std::optional<Screen> screen;
};

TEST_F(ComputerPage, AsksOnlyWhileOnlineAndRecoversFromFailures)
{
    const cloud::Computer online = *computer;
    cloud::Computer offline = online;
    offline.online = false;
    computer.set(offline);
    open();
    EXPECT_TRUE(screen->shows("This computer is offline. Its tools show here while lumvane up runs there."));
    EXPECT_FALSE(screen->shows("Refresh"));

    backend.hold("my_computer_agents");
    // Two blocks ask on their own, one for the tools and one for the live agents, and each takes
    // one of these failures. Later requests get the usual answers, so the refresh can succeed.
    for (int block = 0; block < 2; ++block)
        backend.answer("my_computer_agents", 503, R"({"message": "The service is down."})");
    computer.set(online);
    EXPECT_THAT(screen->texts(), IsSupersetOf({"Checking the tools on studio…", "Asking studio…", "Checking"}));
    backend.release("my_computer_agents");
    ASSERT_TRUE(waitUntil([&] { return screen->texts().count("The service is down.") == 2; }));
    // Still the two requests from coming online: neither block asks again by itself after a
    // failure.
    EXPECT_EQ(backend.count("my_computer_agents"), 2);

    screen->click("Refresh");
    screen->click("Refresh");
    EXPECT_TRUE(comesToShow("fix-login") && comesToShow("OpenCode"));
    EXPECT_FALSE(screen->shows("Gemini CLI"));
}

TEST_F(ComputerPage, ShowsTheComputersNameAsItIs)
{
    // A computer is named by whoever set it up, and its name comes from the hosted service, as do its tools'.
    backend.edit([](nlohmann::json& world) { world["computer"]["tools"][1]["label"] = "Codex\u202E\nx"; });
    cloud::Computer named = *computer;
    // U+202E reverses the direction of the text after it and the newline would break the line. The
    // page must spell both out as visible marks, so that a name can't disturb the words around it.
    named.name = QStringLiteral(u"studio\u202E\nx");
    computer.set(named);
    // The lines that say what is being asked for are shown only while the request runs, so it is
    // held until they have been checked.
    backend.hold("my_computer_agents");
    open();
    EXPECT_THAT(
        screen->texts(),
        IsSupersetOf({QStringLiteral(u"studio‹RLO›‹LF›x"), QStringLiteral(u"Checking the tools on studio‹RLO›‹LF›x…"),
                      QStringLiteral(u"Asking studio‹RLO›‹LF›x…")}))
        << screen->texts().join(" | ").toStdString();
    backend.release("my_computer_agents");
    EXPECT_TRUE(comesToShow(QStringLiteral(u"Codex‹RLO›‹LF›x"))) << screen->texts().join(" | ").toStdString();
}

TEST_F(ComputerPage, LinesUpAToolsButtonsWithItsName)
{
    open();
    ASSERT_TRUE(comesToShow("Update to 2.1.12"));
    // The vertical centre in window coordinates, which makes widgets with different parents
    // comparable.
    const auto centre = [&](const QString& name) {
        const QWidget* widget = screen->get(name);
        return widget->mapTo(screen->window(), widget->rect().center()).y();
    };
    EXPECT_NEAR(centre("Update to 2.1.12"), centre("Claude Code"), 3);
}

// A tool's name is shown whole, on as many lines as it needs; the detail line under it is cut to one.
TEST_F(ComputerPage, WrapsAToolsNameAndCutsItsDetail)
{
    const QString name = "Codex, the coding agent of the command line, as this computer runs it";
    const QString chosen = "open_router/a-model-whose-name-takes-up-more-room-than-this-card-has";
    backend.edit([&](nlohmann::json& world) {
        world["computer"]["tools"][1]["label"] = name.toStdString();
        world["computer"]["tools"][1]["model"] = chosen.toStdString();
    });
    // A narrow page, so that the long name has to wrap and the long detail has to be cut.
    screen.emplace(make<ComputerView>(Parts::cloudPage(model), computer), QSize(420, 1700));
    ASSERT_TRUE(comesToShow("Update to 2.1.12"));
    // Looks a text up by its whole wording, not by the part that fits, so the detail is found even
    // when it is cut. It gives null until the row has come in, which is why the wait below tests
    // it first.
    const auto text = [&](const QString& whole) -> Text* {
        const QList<Text*> texts = Widgets::descendants<Text>(screen->window());
        const auto found = std::ranges::find(texts, whole, &Text::text);
        return found == texts.end() ? nullptr : *found;
    };
    const QString detail = "Version 0.61.0 · Not signed in · Model: " + chosen;
    // The name is the computer's word, shown as it is.
    const QString shownName = Names::shown(name);
    // The row of the tool may come in after the first one, and the name wraps once the row is laid out at its width.
    ASSERT_TRUE(waitUntil([&] {
        settle();
        // The name has to be about two detail lines high or more: with a detail of 16 pixels it
        // must exceed 28.
        return text(shownName) && text(detail) && text(shownName)->height() > 2 * text(detail)->height() - 4;
    })) << (text(shownName) ? text(shownName)->height() : -1)
        << " " << (text(detail) ? text(detail)->height() : -1);
    EXPECT_EQ(text(shownName)->shownText(), shownName);
    EXPECT_NE(text(detail)->shownText(), detail);
    saveScreenshots(screen->window(), "computer-tools-long-name");
}

TEST_F(ComputerPage, PulsesTheLightOfAWorkingLiveAgentOnly)
{
    open();
    ASSERT_TRUE(comesToShow("fix-login"));
    const auto widgets = screen->window()->findChildren<QWidget*>();
    // Narrows the check to the live agents' own block, so that lights elsewhere on the page, such
    // as those of sessions, don't count.
    const auto block =
        std::ranges::find_if(widgets, [](QWidget* widget) { return dynamic_cast<LiveAgentsBlock*>(widget); });
    ASSERT_NE(block, widgets.end());
    EXPECT_THAT(pulsingLights(*block), ElementsAre(false, true));
}

TEST_F(ComputerPage, ChoosesAModelFromTheFailingCard)
{
    cloud::Computer failing = *computer;
    // Every session gets the same runtime and error, so no success ends the streak and the card
    // names all three.
    for (cloud::SessionRow& session : failing.sessions)
        std::tie(session.status, session.runtime, session.error) =
            std::tuple(cloud::SessionRow::Status::failed, "opencode", "Model not found");
    computer.set(failing);
    open();
    EXPECT_TRUE(screen->shows("The last 3 OpenCode sessions failed"));
    ASSERT_TRUE(comesToShow("Choose OpenCode's Model"));
    screen->click("Choose OpenCode's Model");
    ASSERT_TRUE(comesToShow("anthropic/sonnet"));
    EXPECT_TRUE(screen->shows(
        "No key on studio for open_router. Those models are marked and won't run until a key is set there."));
    saveScreenshots(screen->window(), "computer-models");

    // The picker's search ignores case, and the name of its field includes how many models there
    // are.
    screen->type("Search 4 models", "SONNET");
    EXPECT_FALSE(screen->shows("local/tiny"));
    screen->click("anthropic/sonnet");
    EXPECT_TRUE(comesToShow("New OpenCode sessions on studio run with anthropic/sonnet."));
    ASSERT_TRUE(comesToShow("Version 1.0.3 · Model: anthropic/sonnet"));

    screen->click("Model");
    EXPECT_TRUE(screen->shows("local/tiny"));
    // Opening the picker again starts from the full list, without the earlier search, and takes it
    // from what was already loaded: the models were asked for once.
    EXPECT_EQ(asked("models").size(), 1);
}

TEST_F(ComputerPage, DropsTheLateAnswerForAnotherToolsModels)
{
    ComputerToolsStore store(Parts::cloudPage(model), computer->id);
    ComputerToolsStore::Tool tool;
    tool.id = "codex";
    backend.answer("my_computer_agents", 503, R"({"message": "Too late"})");
    backend.hold("my_computer_agents");
    store.openModels(tool);
    // The first request has to arrive before the second is made, so that the failure set above
    // goes to codex and not to opencode.
    ASSERT_TRUE(waitUntil([&] { return !asked("models").isEmpty(); }));
    tool.id = "opencode";
    store.openModels(tool);
    backend.release("my_computer_agents");
    ASSERT_TRUE(waitUntil([&] { return store.models("opencode").has_value(); }));
    // The late failure belongs to a tool whose picker is no longer open, so it must not appear in
    // the one that is.
    EXPECT_EQ(store.modelsError(), std::nullopt);
}

TEST_F(ComputerPage, TellsAFailedChoiceInThePickerThatIsOpenAndKeepsTheTools)
{
    ComputerToolsStore store(Parts::cloudPage(model), computer->id);
    ComputerToolsStore::Tool opencode;
    opencode.id = "opencode";
    ComputerToolsStore::Tool codex;
    codex.id = "codex";
    backend.answer("my_computer_agents", 503, R"({"message": "The model is gone."})");
    backend.hold("my_computer_agents");
    store.choose(opencode, "anthropic/sonnet", "studio");
    // Makes sure the failure goes to the choice of the model and not to the list of models asked
    // for next.
    ASSERT_TRUE(waitUntil([&] { return !asked("set_model").isEmpty(); }));
    store.openModels(codex);
    backend.release("my_computer_agents");
    // Both have to be over: the failed choice and the loading of codex's models. Checking earlier
    // could miss an error that a later answer wipes out.
    ASSERT_TRUE(waitUntil([&] { return !store.busy() && store.models("codex"); }));
    EXPECT_EQ(store.choosing(), "codex");
    EXPECT_EQ(store.modelsError(), "The model is gone.");
    // The failure stays in the picker. The store's general report is left empty, so the tools
    // already listed aren't replaced by an error.
    EXPECT_EQ(store.report.error.value(), std::nullopt);
}

TEST_F(ComputerPage, OpensOnlyWebPagesForAKey)
{
    const StandInBrowser browser;
    open();
    ASSERT_TRUE(comesToShow("Get a Key"));
    screen->click("Get a Key");
    screen->click("Copy Command");
    EXPECT_EQ(Clipboard::text(), "opencode auth login");

    // With a single slash the address has a path but no host, so it isn't a web page although its
    // scheme is https.
    backend.edit([](nlohmann::json& world) { world["computer"]["tools"][2]["sign_in"]["url"] = "https:/etc/passwd"; });
    screen->click("Refresh");
    // The new address must be on the page before the button is pressed again, or the press would
    // open the old one. The list below then holds just the page opened at first.
    ASSERT_TRUE(waitUntil([&] { return screen->texts().join(' ').contains("/etc/passwd"); }));
    screen->click("Get a Key");
    EXPECT_THAT(browser.opened, ElementsAre(QUrl("https://example.com/keys")));
}

TEST_F(ComputerPage, SaysWhereToPasteTheKeyAtOnceAndATerminalThatFailsInANotice)
{
    // The configuration on this computer names the same machine as the page, which is what offers
    // signing in here. The ID is written in capitals, so the match must not depend on case.
    Files::write(LumvaneHome::path("config.json"), R"({"machine": {"id": ")" + computer->id.upper().toUtf8() + "\"}}");
    open();
    ASSERT_TRUE(comesToShow("Sign In Here"));
    screen->click("Sign In Here");
    EXPECT_TRUE(screen->shows(
        "Paste the key from https://example.com/keys in the terminal that opened, then press Refresh here."));
    // The instruction is shown at once, before it is known whether a terminal opens. When that
    // fails, the notice tells of it and the instruction stays.
    ASSERT_TRUE(waitUntil([&] { return model.actions().notice.value().has_value(); }));
    EXPECT_TRUE(screen->texts().join(' ').contains("the terminal that opened"));
}

TEST_F(ComputerPage, SendsOnceAndKeepsWhatIsTypedMeanwhile)
{
    open();
    ASSERT_TRUE(comesToShow("fix-login"));
    screen->click("fix-login");
    // This endpoint reports how a request is getting on. Holding it keeps the message unfinished,
    // so the second Return and the new typing both fall into the time while it is being sent.
    backend.hold("my_computer_agent_request");
    screen->type("Type an answer", " go on");
    screen->press(Qt::Key_Return);
    screen->press(Qt::Key_Return);
    screen->type("Type an answer", "and test");
    backend.release("my_computer_agent_request");
    ASSERT_TRUE(comesToShow("Sent."));
    // One message in spite of two presses, with its leading space kept. The words typed meanwhile
    // belong to the next message and must not be cleared when this one is done.
    EXPECT_THAT(asked("send"), ElementsAre(QJsonObject{{"agent", "t1"}, {"text", " go on"}, {"force", true}}));
    EXPECT_TRUE(screen->shows("and test"));

    ASSERT_TRUE(waitUntil([&] { return screen->get("End")->isEnabled(); }));
    screen->click("End");
    EXPECT_TRUE(comesToShow("Ended."));
    // The live agents are listed once when the page opens and once more after the agent has ended.
    EXPECT_TRUE(waitUntil([&] { return asked("list").size() == 2; }));
}

TEST_F(ComputerPage, CanBeLeftWhileItsRequestsRun)
{
    open();
    ASSERT_TRUE(comesToShow("Update to 2.1.12") && comesToShow("fix-login"));
    backend.hold("my_computer_agents");
    for (const char* button : {"Model", "Update to 2.1.12", "fix-login", "Stop"})
        screen->click(button);
    // Two requests come from opening the page and one from each of the four buttons. All four must
    // have arrived before the page is closed, or nothing would be running when it goes.
    ASSERT_TRUE(waitUntil([&] { return backend.count("my_computer_agents") == 6; }));
    screen.reset();
    const qsizetype polls = backend.count("my_computer_agent_request");
    backend.release("my_computer_agents");
    // A fresh request through the same model gives the released answers time to come in after the
    // page has gone. That must not crash, and the polls may rise by just two, this call included,
    // although four requests were held.
    await(model.cloud().computerTools(computer->id));
    EXPECT_EQ(backend.count("my_computer_agent_request"), polls + 2);
}

} // namespace
} // namespace lumvane::test
