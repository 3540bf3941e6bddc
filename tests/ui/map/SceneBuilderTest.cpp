#include "ui/map/SceneBuilder.h"

#include "app/AppModel.h"
#include "app/map/MapStore.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/Test.h"
#include "ui/shell/Parts.h"

#include <nlohmann/json.hpp>

namespace lumvane::test {
namespace {

using testing::ElementsAre;
using Person = MapScene::Session;

// The person must be in the scene: asking an empty result for its value fails the test. Where a
// person should be absent, Lists::find is used directly instead.
Person named(const MapScene& scene, const QString& name)
{
    return Lists::find(scene.sessions, &Person::name, name).value();
}

TEST(MapScene, IsWrittenAsThePageExpects)
{
    // The comparison is of text, so it fixes the alphabetical order of the keys and the escapes
    // too: a slash becomes \/ and a backslash \\, which turns the name a\/b into a\\\/b, while 日本
    // stays as it is. The 1.75 seconds lose their fraction and give second 01, not 02.
    const MapScene scene{
        .name = "日本",
        .questions = {{.id = "t1|-5", .from = "Ana", .title = "Go?", .detail = "", .options = {}, .href = "/a"}},
        .projects = {{"folder.", "Other"}},
        .sessions = {{.id = "a", .name = "a\\/b", .state = Person::State::needs, .since = Dates::fromSeconds(1.75)}}};
    EXPECT_EQ(
        scene.json(),
        R"({"links":[],"name":"日本","projects":[{"id":"folder.","title":"Other"}],"questions":[{"careful":true,)"
        R"("detail":"","from":"Ana","href":"\/a","id":"t1|-5","options":[],"title":"Go?"}],"sessions":[{"href":"",)"
        R"("id":"a","level":1,"name":"a\\\/b","opens":"","runtime":"","seed":"","since":"1970-01-01T00:00:01Z",)"
        R"("state":"needs","tool":"","word":""}]})");
}

TEST(SceneBuilder, TerminalsStandInTheRoomsOfTheirFolders)
{
    AppModel model;
    // A model with no terminals gives a scene with nothing but its name: no room stands empty.
    EXPECT_EQ(SceneBuilder::build(Parts::scene(model)), MapScene{"This computer"});

    const QString repository = makeRepository("code/beta");
    writeInHome("code/beta/src/main.c", "");
    const auto terminal = [](const QString& address, const QString& name, std::optional<QString> folder) {
        return RuntimeTerminal{.address = address, .name = name, .state = RuntimeTerminal::State::live, .cwd = folder};
    };
    // Each entry is a case of its own: a repository's root, a folder that the foreground
    // overrides, no folder at all, the home folder, and the same kinds of place on another
    // computer, whose terminals have addresses that begin with "m1/".
    QList terminals{terminal("t1", "top", repository),
                    terminal("t2", "deep", "/elsewhere"),
                    terminal("t3", "lost", {}),
                    terminal("t4", "home", Paths::home()),
                    terminal("m1/t1", "ana", "/src/app-ana/ui"),
                    terminal("m1/t2", "bo", "/src/Alpha"),
                    terminal("m1/t3", "cy", "/lib/alpha"),
                    terminal("m1/t4", "di", {}),
                    terminal("m1/t5", "ed", "/src/v10"),
                    terminal("m1/t6", "flo", "/src/v9")};
    // The folder of what runs in the foreground counts before the terminal's own, so "deep" stands
    // in the repository's src and not in /elsewhere.
    terminals[1].foreground = {{.cwd = repository + "/src"}};
    terminals[1].parent = "t1";
    // No terminal has the address t99, so this parent must give no link; t1 is in the list and
    // gives the only one.
    terminals[2].parent = "t99";
    // Both terminals are labelled with one worktree, but only the folder of "ana" lies inside it.
    // She moves to the room of /src/app, while "bo" keeps the room of his own folder, /src/Alpha.
    for (const RuntimeTerminal& inWorktree : {terminals[4], terminals[5]})
        model.runtime().own(inWorktree, {{"lumvane.worktree", "/src/app-ana"}});
    model.runtime().replace(terminals);
    // Until the projects have been looked for, a folder is its own room, so "deep" is in src and
    // apart from "top". After findProjects both are in the repository's room.
    EXPECT_EQ(named(SceneBuilder::build(Parts::scene(model)), "deep").project, "folder." + repository + "/src");

    await(model.map().findProjects());
    const MapScene scene = SceneBuilder::build(Parts::scene(model));
    // Ten terminals give nine rooms, as "top" and "deep" share beta. Case is ignored in the order,
    // and the two alphas then go by their ids, /lib before /src. Digits are compared one by one,
    // so v10 comes before v9.
    EXPECT_THAT(
        Lists::mapped(scene.projects, &MapScene::Project::title),
        ElementsAre("alpha on m1", "Alpha on m1", "app on m1", "beta", "Home", "m1", "Other", "v10 on m1", "v9 on m1"));
    EXPECT_EQ(named(scene, "deep").project, named(scene, "top").project);
    EXPECT_EQ(named(scene, "ana").project, "folder.m1:/src/app");
    // The slash inside the address is written as %2F, which keeps the address a single segment of
    // the path.
    EXPECT_EQ(named(scene, "ana").href, "/local/terminal/m1%2Ft1");
    EXPECT_THAT(scene.links, ElementsAre(MapScene::Link{"terminal.t1", "terminal.t2"}));
}

// Rooms of one title go by their ids, code point by code point: a character beyond the first plane comes last.
TEST(SceneBuilder, RoomsOfOneTitleGoByTheirIds)
{
    AppModel model;
    const auto terminal = [](const QString& address, const QString& folder) {
        return RuntimeTerminal{
            .address = address, .name = address, .state = RuntimeTerminal::State::live, .cwd = folder};
    };
    // Both rooms have the title "x on m1", so the ids decide. The first folder's character is
    // U+1F600 and the second's U+FF61. Compared by UTF-16 units the first would begin with D83D
    // and come before FF61; compared by code points it comes after.
    model.runtime().replace({terminal("m1/t1", QString::fromUtf8("/\xF0\x9F\x98\x80/x")),
                             terminal("m1/t2", QString::fromUtf8("/\xEF\xBD\xA1/x"))});
    const MapScene scene = SceneBuilder::build(Parts::scene(model));
    EXPECT_THAT(Lists::mapped(scene.projects, &MapScene::Project::id),
                ElementsAre(QString::fromUtf8("folder.m1:/\xEF\xBD\xA1/x"),
                            QString::fromUtf8("folder.m1:/\xF0\x9F\x98\x80/x")));
}

TEST(SceneBuilder, OnlyAnAgentThatNeedsTheUserAsksAndOnlyItsOwnQuestionIsAnswered)
{
    AppModel model;
    RuntimeStore& runtime = model.runtime();
    runtime.replace({{.address = "t1", .name = "ana", .state = RuntimeTerminal::State::live}});
    const ScreenDetect::Question asked{"Go on?", "rm -r build", {{1, "Yes"}, {3, "No"}}};
    // The same question is on the screen both times. While the agent is noted as working it isn't
    // shown to the user; only the blocked state with the question phase brings it into the scene.
    runtime.noteScreen("t1", ScreenDetect::Detected{ScreenDetect::Detected::working}, asked);
    EXPECT_TRUE(SceneBuilder::build(Parts::scene(model)).questions.isEmpty());
    runtime.noteScreen("t1", ScreenDetect::Detected{ScreenDetect::Detected::blocked, AgentPhase::question}, asked);
    const MapScene::Question question = SceneBuilder::build(Parts::scene(model)).questions.value(0);
    // An option's id is the number that stands beside it on the screen, here 3, and not its place
    // in the list, which would be 2.
    EXPECT_EQ(question.options.value(1), (MapScene::Question::Option{"3", "No"}));

    const QString stale = "That question is no longer waiting, so nothing was sent.";
    // None of these is read as a number: empty, with a letter, with white space before or after,
    // and 2^63, which is one more than a signed 64-bit number holds.
    for (const char* option : {"", "3a", " 3", "3\n", "9223372036854775808"})
        EXPECT_EQ(await(model.map().answer(question.id, option)), stale) << option;
    // This is 2^32 + 3. Cut to 32 bits it would be 3 and would answer "No", so it has to be
    // compared whole with the options.
    EXPECT_EQ(await(model.map().answer(question.id, "4294967299")),
              "That question is no longer on its screen, so nothing was sent.")
        << "a number, but none of the options";
    // "+3" is read as 3, which is an option, so the answer passes both checks and stops only at
    // the missing connection.
    EXPECT_EQ(await(model.map().answer(question.id, "+3")), "The Lumvane Runtime isn't connected.");
    // Title and options stay the same and only the detail changes, yet the old id no longer fits.
    // Otherwise a "Yes" meant for one command would go to another.
    runtime.noteScreen("t1", ScreenDetect::Detected{ScreenDetect::Detected::blocked, AgentPhase::question},
                       {{asked.title, "rm -r src", asked.options}});
    EXPECT_EQ(await(model.map().answer(question.id, "1")), stale);
}

// Signed in to the stand-in backend, with the agent at this index doing the task of the second goal.
struct SignedIn {
    explicit SignedIn(int doer, const std::function<void(nlohmann::json&)>& more = {})
    {
        // The world is edited before the model signs in, so the first refresh already brings the
        // task. The caller's own changes come last and can override these.
        backend.edit([&](nlohmann::json& world) {
            auto& workspace = world["workspaces"][0];
            auto& agent = workspace["agents"][doer];
            agent["doing"] = "Find the slowest suites";
            workspace["goals"][1]["tasks"][0].update({{"status", "in_progress"}, {"assignee_agent_id", agent["id"]}});
            if (more)
                more(world);
        });
        await(cloud.restored());
        await(cloud.signIn(StandInBackend::email, StandInBackend::password));
        await(cloud.refresh());
    }
    ~SignedIn() { await(cloud.signOut()); }

    // The members are made in this order, and the destructor's body runs before any of them goes,
    // so signing out still has both its model and its backend.
    StandInBackend backend;
    bool used = (backend.use(), true); // before the model reads where the backend is
    AppModel model;
    cloud::CloudStore& cloud = model.cloud();
};

TEST(SceneBuilder, CloudAgentsWorkAtTheirGoalsAndAreOnePersonWithTheirRun)
{
    SignedIn in(1, [](nlohmann::json& world) { world["workspaces"][0]["agents"][4]["mine"] = false; });
    AppModel& model = in.model;
    cloud::CloudStore& cloud = in.cloud;
    const cloud::Goal goal = cloud.goals().at(1);
    const auto request = [&] {
        const Uuid task = cloud.boards()[goal.id].at(0).id;
        return await(cloud.requestSession(cloud.computers().at(0).id, goal.id, task, "claude_code", "", false));
    };
    // Two runs are asked for at the same task. One of them is to merge with the agent and the
    // other to stand apart, which shows that one agent doesn't swallow both.
    const QStringList runs{"run." + request().upper(), "run." + request().upper()};
    await(cloud.refresh());

    const MapScene scene = SceneBuilder::build(Parts::scene(model));
    EXPECT_EQ(scene.name, "Personal workspace");
    EXPECT_FALSE(Lists::find(scene.sessions, &Person::name, "Dot"));
    EXPECT_EQ(named(scene, "Juniper").project, "goal." + cloud.goals().at(0).id.lower());
    EXPECT_EQ(named(scene, "Juniper").href, "/town/agents/b0000000-0000-4000-8000-000000000001");
    EXPECT_EQ(named(scene, "Marlow").state, Person::State::off);
    const Person merged = named(scene, "Claude Code");
    EXPECT_EQ(merged.state, Person::State::needs);
    EXPECT_EQ(merged.project, "goal." + goal.id.lower());
    EXPECT_EQ(merged.opens, "Open its session on studio");
    // Only the run that wasn't merged still goes by its run id. It shares the goal's room with the
    // agent but leads to a page of its own.
    const auto apart = Lists::filtered(scene.sessions, [&](const Person& each) { return runs.contains(each.id); });
    ASSERT_EQ(apart.size(), 1);
    EXPECT_NE(apart[0].href, merged.href);
    EXPECT_EQ(apart[0].project, merged.project);
    EXPECT_EQ(apart[0].program, "claude");
}

// The goal of the task that an agent says it is doing, even when that goal has left the list before its board.
TEST(SceneBuilder, AnAgentAtATaskWhoseGoalIsGoneHasNoRoom)
{
    SignedIn in(0);
    AppModel& model = in.model;
    cloud::CloudStore& cloud = in.cloud;
    const Uuid gone = cloud.goals().at(1).id;
    EXPECT_EQ(named(SceneBuilder::build(Parts::scene(model)), "Juniper").project, "goal." + gone.lower());

    in.backend.edit([](nlohmann::json& world) { world["workspaces"][0]["goals"].erase(1); });
    await(cloud.refresh());
    // These two checks make sure that the case is really there: the goal has gone from the list
    // while its board is still held. Without them the last line could pass for another reason.
    ASSERT_FALSE(Lists::find(cloud.goals(), &cloud::Goal::id, gone));
    ASSERT_TRUE(cloud.boards().contains(gone));
    EXPECT_EQ(named(SceneBuilder::build(Parts::scene(model)), "Juniper").project, std::nullopt);
}

} // namespace
} // namespace lumvane::test
