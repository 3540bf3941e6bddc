#include "e2e/RealWindow.h"

#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectCleanups.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Regex.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "core/history/ProjectSessions.h"
#include "support/TerminalProcess.h"
#include "support/app/ClutteredProject.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/Text.h"
#include "ui/kit/Unfolding.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>

#include <filesystem>

namespace lumvane::test {
namespace {

// A question's answer takes a key only once it has stood still in sight, as a person sees it do.
bool answerComesToRest(const RealWindow& window)
{
    return waitUntil([&] {
        const Overlay* question = Overlay::topmost(window.window());
        const auto answers =
            question ? Widgets::descendants<DecideButton>(const_cast<Overlay*>(question)) : QList<DecideButton*>();
        return !answers.isEmpty() && std::ranges::all_of(answers, &QWidget::isEnabled);
    });
}

using testing::ElementsAre;

struct Projects : testing::Test, ClutteredProject {
    void openProject(const QString& path)
    {
        window.model().starter().openProjects({path});
        window.model().navigation().showProject(path);
        ASSERT_TRUE(window.comesToShow("ALL OF DOCKER ON THIS COMPUTER"));
    }

    // Waits for a text whose figures aren't known.
    QString textLike(const QString& pattern) const
    {
        const QRegularExpression wanted(QRegularExpression::anchoredPattern(pattern));
        QString found;
        EXPECT_TRUE(waitUntil([&] { return !(found = window.texts().filter(wanted).value(0)).isEmpty(); }))
            << pattern << " among " << window.texts().join(" | ");
        return found;
    }

    // The button beside a row's title.
    QWidget* buttonOf(const QString& title) const
    {
        QWidget* row = window.get(title);
        while (!row->findChild<QAbstractButton*>())
            row = row->parentWidget();
        return row->findChild<QAbstractButton*>();
    }

    // Whether the darkest of what a text draws is nearer this colour than the muted one.
    static bool drawnIn(QWidget* text, const Color& color)
    {
        const QImage image = text->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (const QColor pixel = image.pixelColor(x, y); pixel.lightness() < darkest.lightness())
                    darkest = pixel;
            }
        }
        const auto distance = [&](const QColor& other) {
            return std::abs(darkest.red() - other.red()) + std::abs(darkest.green() - other.green())
                + std::abs(darkest.blue() - other.blue());
        };
        return distance(color.resolved()) < distance(Theme::muted.resolved());
    }

    QCheckBox& box(const QString& name) const { return dynamic_cast<QCheckBox&>(*window.get(name)); }
    QStringList removals() { return docker.takeCommands().filter(" rm "); }

    RealWindow window;
};

TEST_F(Projects, RemovesTheWorktreesThatTheQuestionNamed)
{
    Files::write(repository + "/.git/info/exclude", ".env\n");
    Files::write(old + "/.env", "TOKEN=written by hand");
    openProject(repository);
    EXPECT_TRUE(window.shows("1 author · 5 branches · github.com/me/me.github.io"));
    textLike(R"(Memory .* · 4 worktrees · Storage \d.*)"); // from here on, the sizes in the buttons stay
    textLike(".* Build files take .*"); // wraps, and so moves all that is below it
    window.saveScreenshots("project");
    window.click("Review");
    window.click(findNamed(window.get("Removable")->parentWidget(), "All")); // the sidebar has an "All" too
    EXPECT_TRUE(box("old-search").isChecked());
    EXPECT_FALSE(box("new-cart").isChecked());
    EXPECT_FALSE(box("release").isChecked() || box("release").isEnabled());

    window.click("new-cart");
    window.click(textLike("Remove 2 · .*"));
    textLike(".* 1 worktree with changes or unpushed commits will lose them. Files that git ignores go too: .env in "
             "old-search.");
    window.saveScreenshots("project-question");
    window.press("Return"); // is Cancel
    ASSERT_TRUE(window.comesToHide("Remove 2 worktrees?"));
    EXPECT_THAT(Files::list(inHome("trees")), ElementsAre("new-cart", "old-search", "release"));

    addWorktree("late");
    window.model().cleanups().open(repository, "shop", window.window()); // scans again
    EXPECT_FALSE(box("late").isChecked());
    EXPECT_TRUE(box("old-search").isChecked() && box("new-cart").isChecked());
    window.resize(900, 700);
    window.hover("Delete merged branches");
    window.saveScreenshots("project-worktrees");

    window.click(textLike("Remove 2 · .*"));
    Files::write(dirty + "/more.js", "written while the question is open");
    window.click("Remove");
    ASSERT_TRUE(window.comesToShow("new-cart: ~/trees/new-cart was kept: more.js changed since it was checked."));
    window.click("OK");
    textLike("Freed .* from 1 worktree in .*");
    window.saveScreenshots("project-done");
    EXPECT_THAT(Files::list(inHome("trees")), ElementsAre("late", "new-cart", "release"));
}

// A locked worktree whose folder is gone says what is wrong with it first.
TEST_F(Projects, AWorktreeWhoseFolderIsGoneSaysSoAlsoWhenLocked)
{
    std::filesystem::remove_all(locked.toStdString());
    openProject(repository);
    window.click("Review");
    window.click(findNamed(window.get("Removable")->parentWidget(), "All"));
    EXPECT_TRUE(window.comesToShow("Folder missing"));
    EXPECT_FALSE(window.shows("Locked"));
}

TEST_F(Projects, ABranchOrFileNameThatWouldDisguiseItselfIsMarked)
{
    const QString branch = QString::fromUtf8("fix\u202Eexe.txt");
    const QString tree = addWorktree(branch);
    Files::write(repository + "/.git/info/exclude", "*.key\n");
    Files::write(tree + QString::fromUtf8("/id\u200B.key"), "secret");
    openProject(repository);
    window.click("Review");
    window.click(findNamed(window.get("Removable")->parentWidget(), "All"));
    const QString shown = QString::fromUtf8("fix‹RLO›exe.txt");
    EXPECT_TRUE(window.comesToShow(shown));
    textLike(R"(Memory .* · 5 worktrees · Storage \d.*)"); // from here on, the sizes in the buttons stay
    window.click(textLike("Remove \\d · .*"));
    textLike(QString::fromUtf8(".* Files that git ignores go too: .*id‹ZWSP›\\.key in fix‹RLO›exe\\.txt.*"));
    window.press("Return"); // is Cancel
}

TEST_F(Projects, ClearingBuildFilesGoesOnAfterThePageIsLeft)
{
    const QString other = addWorktree("other");
    Files::write(other + "/node_modules/a.js", "a");
    addWorktree("clean");
    openProject(repository);
    window.click("Review");
    textLike(".*build files .* · ~/trees/other");
    textLike(".*build files .* · ~/trees/old-search");
    window.click("Clear build files");

    QObject leaving;
    const ProjectCleanupStore& store = window.model().cleanups().open(repository, "shop", &leaving);
    std::optional<int> total;
    onChange(
        &leaving, [&] { return store.busy(); },
        [&](bool) {
            total = store.work() ? std::optional(store.work()->total) : total;
            window.model().navigation().showHome();
        });
    textLike(R"(Clear \d.*)");
    // The question and the work count the same worktrees, also those that turn out to have nothing to clear.
    textLike("Deletes node_modules, .next, .turbo and .build in 3 worktrees. .*");
    ASSERT_TRUE(answerComesToRest(window));
    window.press("Return"); // clears: installing or building brings the files back
    ASSERT_TRUE(waitUntil([&] { return store.done.value().has_value(); }));
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(window.comesToHide("Archive Project"));
    for (const QString& worktree : {old, other})
        EXPECT_THAT(Files::list(worktree), ElementsAre(".git", ".gitignore", "README.md", "supabase"));
}

TEST_F(Projects, KeepingAStacksDataRemovesNoVolume)
{
    openProject(repository);
    EXPECT_TRUE(window.shows("Folder gone") && window.shows("This checkout's database"));
    EXPECT_TRUE(box("shop-old").isChecked());
    window.click("Remove 1");
    ASSERT_TRUE(window.comesToShow("Remove 1 stack?"));
    window.saveScreenshots("project-stack-question");
    window.click("Remove containers, keep data");
    textLike("Freed 30 MB from 1 Docker stack in .*");
    EXPECT_THAT(removals(), ElementsAre("container rm --force -- c2"));
    EXPECT_TRUE(waitUntil([&] { return !box("shop-old").isChecked(); }));

    window.click(buttonOf("2 stopped containers · 34 MB"));
    window.click("shop-old-web");
    window.hover("Remove 1 · 604 MB");
    window.saveScreenshots("project-docker");
    window.click("Remove 1 · 604 MB");
    window.click("Remove");
    textLike("Freed 604 MB from 1 stopped container in .*");
    EXPECT_THAT(removals(), ElementsAre("container rm -- c3", "image rm -- sha256:a3"));

    window.click(buttonOf("1 unused volume · 12 MB"));
    EXPECT_FALSE(box("scratch").isChecked());

    window.click("Clear");
    ASSERT_TRUE(window.comesToShow("Clear Docker's build cache?"));
    window.saveScreenshots("project-build-cache-question");
    ASSERT_TRUE(answerComesToRest(window));
    window.press("Return"); // clears: the next build makes the layers again
    EXPECT_TRUE(waitUntil([&] { return !docker.takeCommands().filter("builder prune").isEmpty(); }));
}

TEST_F(Projects, AReviewListSlidesOpenAndShut)
{
    openProject(repository);
    textLike(R"(Memory .* · 4 worktrees · Storage \d.*)"); // from here on, the sizes in the buttons stay
    textLike(".* Build files take .*");
    const std::pair<QString, QString> lists[] = {
        {textLike(R"(4 worktrees( · .*)?)"), "old-search"},
        {"1 unused volume · 12 MB", "scratch"},
    };
    // A slide takes most of its time however busy the machine is, where a list that jumped would take none: what a
    // moment after the click shows depends on how soon the loop comes round.
    const qint64 aSlide = Unfolding::spring().milliseconds / 2;
    for (const auto& [title, item] : lists) {
        QElapsedTimer opening;
        opening.start();
        window.click(buttonOf(title));
        const QWidget* row = window.get(item);
        while (row != nullptr && dynamic_cast<const Unfolding*>(row) == nullptr)
            row = row->parentWidget();
        const auto* list = dynamic_cast<const Unfolding*>(row);
        ASSERT_NE(list, nullptr) << item;
        EXPECT_TRUE(waitUntil([&] { return list->share() == 1 && list->height() == list->shown()->height(); }));
        EXPECT_GE(opening.elapsed(), aSlide);

        QElapsedTimer shutting;
        shutting.start();
        window.click(buttonOf(title));
        EXPECT_TRUE(waitUntil([&] { return list->shown() == nullptr && list->height() == 0; }));
        EXPECT_GE(shutting.elapsed(), aSlide);
    }
}

// A list that the user opened stays open when its last image has gone, so that nothing moves under the pointer.
TEST_F(Projects, AnEmptiedImageListStaysOpen)
{
    openProject(repository);
    window.click(buttonOf(textLike("2 unused images · .*")));
    docker.answer("system df", R"({"Images": [], "Containers": [], "Volumes": [], "BuildCache": []})");
    window.click(textLike("Remove 2 · .*"));
    window.click("Remove");
    ASSERT_TRUE(window.comesToShow("Every image is in use"));
    EXPECT_TRUE(window.comesToShow("Remove 0 · 0 KB"));
    EXPECT_FALSE(window.get("Remove 0 · 0 KB")->isEnabled());
}

// A removal empties the pick without taking the user's part in it: stale stacks found later are picked again.
TEST_F(Projects, StaleStacksArePickedAgainAfterARemoval)
{
    openProject(repository);
    EXPECT_TRUE(box("shop-old").isChecked());
    docker.answer("system df", R"({"Images": [], "Containers": [], "Volumes": [], "BuildCache": []})");
    window.click("Remove 1");
    window.click(textLike("Remove with data · .*"));
    ASSERT_TRUE(window.comesToShow("No containers for shop"));

    docker.answer("system df", diskReport);
    window.model().cleanups().open(repository, "shop", window.window()); // scans again
    ASSERT_TRUE(window.comesToShow("shop-old"));
    EXPECT_TRUE(box("shop-old").isChecked());
}

// A rescan while the question is open takes away what it no longer finds: nothing is removed that has gone.
TEST_F(Projects, AQuestionRemovesNoStackThatARescanLost)
{
    openProject(repository);
    window.click("Remove 1");
    ASSERT_TRUE(window.comesToShow("Remove 1 stack?"));
    removals();
    docker.answer("system df", R"({"Images": [], "Containers": [], "Volumes": [], "BuildCache": []})");
    window.model().cleanups().open(repository, "shop", window.window()); // scans again
    ASSERT_TRUE(window.comesToShow("No containers for shop"));
    if (!window.comesToHide("Remove 1 stack?"))
        window.click(textLike("Remove with data · .*"));
    EXPECT_THAT(removals(), testing::IsEmpty());
}

TEST_F(Projects, RunningStacksAloneNeedNoCleanup)
{
    docker.answer("system df", R"({"Images": [], "Volumes": [], "BuildCache": [], "Containers": [
        {"ID": "c1", "Names": "supabase_db_shop", "Image": "postgres:16", "State": "running", "Status": "Up 2 hours",
         "Size": "2MB", "Labels": "com.supabase.cli.project=shop,com.docker.compose.project=shop"}]})");
    openProject(repository);
    EXPECT_TRUE(window.shows("1 container running. "));
    EXPECT_FALSE(window.get("Remove")->isEnabled());
}

TEST_F(Projects, OpenDockerStartsTheEngineAndLooksAgain)
{
    docker.fail("version");
    writeInHome(".config/systemd/user/docker.service", "");
    scriptProgram("systemctl", R"(sed -i /version/d "$HOME/.docker/bin/docker")");
    window.model().starter().openProjects({repository});
    window.model().navigation().showProject(repository);
    window.hover("Open Docker");
    window.saveScreenshots("project-docker-stopped");
    window.click("Open Docker");
    EXPECT_TRUE(window.comesToShow("Folder gone"));
}

// A start that fails says why, rather than leaving the button to do nothing.
TEST_F(Projects, OpenDockerSaysWhyDockerDidNotStart)
{
    docker.fail("version");
    writeInHome(".config/systemd/user/docker.service", "");
    scriptProgram("systemctl", "echo 'Job for docker.service failed.' >&2; exit 1");
    window.model().starter().openProjects({repository});
    window.model().navigation().showProject(repository);
    window.click("Open Docker");
    EXPECT_TRUE(window.comesToShow("Docker didn't start: Job for docker.service failed."));
    window.click("OK");
    EXPECT_TRUE(window.shows("Docker isn't running"));
}

TEST_F(Projects, AFolderThatIsNoRepositorySaysSo)
{
    Files::makeFolder(inHome("notes"));
    openProject(inHome("notes"));
    EXPECT_TRUE(window.shows("Not a Git repository") && window.shows("No sessions yet")
                && window.shows("Show in Files"));
    window.click("Archive Project");
    EXPECT_TRUE(window.comesToHide("Not a Git repository"));
}

// A repository that has no commit yet is still a repository.
TEST_F(Projects, ARepositoryWithoutCommitsSaysSo)
{
    const QString fresh = inHome("fresh");
    Files::makeFolder(fresh);
    git(fresh, {"init", "-q"});
    openProject(fresh);
    EXPECT_TRUE(window.comesToShow("No commits yet"));
    EXPECT_FALSE(window.shows("Not a Git repository"));
}
// A figure's third line that its tile is too narrow for takes a second line rather than being cut.
TEST_F(Projects, AFiguresThirdLineShowsWhole)
{
    Files::makeFolder(inHome("notes"));
    openProject(inHome("notes"));
    auto* line = dynamic_cast<Text*>(window.get("This project's containers and data"));
    ASSERT_NE(line, nullptr);
    window.saveScreenshots("project-figures");
    for (const QSize size : {QSize(1280, 800), QSize(900, 560)}) {
        window.resize(size.width(), size.height());
        settle();
        EXPECT_FALSE(line->isElided()) << size.width();
        EXPECT_LE(line->height(), 2 * QFontMetrics(Theme::font(11)).lineSpacing() + 1) << size.width();
    }
}

// A finished turn and a question count as working; a question, also one outside, needs the user; idle and ended don't.
TEST_F(Projects, TheSummaryCountsWhatWorksAndWhatWaits)
{
    const SampleWorld world(window.model());
    window.model().navigation().showProject(world.storefront);
    textLike(R"(\d+ sessions · 3 working · 1 need you)");
    window.model().navigation().showProject(world.billing);
    const QString before = textLike(R"(\d+ sessions · 2 working · 1 need you)");

    // An archived session is listed nowhere, so it isn't counted either.
    const auto billing = Lists::find(window.model().starter().projects(), &ProjectSessions::path, world.billing);
    ASSERT_TRUE(billing && !billing->past.isEmpty());
    window.model().tools().archive(billing->past.first());
    const int listed = before.section(u' ', 0, 0).toInt() - 1;
    textLike(QString::number(listed) + R"( sessions · 2 working · 1 need you)");
}

TEST_F(Projects, TheWorktreesPageAddsAndRemovesARepository)
{
    window.press(Command::worktrees);
    window.click("Add repository…");
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeWindow()); }));
    window.type(repository);
    window.press("Return");
    ASSERT_TRUE(window.comesToShow("4 idle worktrees"));

    window.click("Remove repository");
    window.choose(repository); // the path as it was added
    EXPECT_TRUE(waitUntil([&] { return !window.find("Remove repository"); }));
    EXPECT_THAT(settings().worktreeRepositoryPaths(), testing::IsEmpty());
}

TEST_F(Projects, TheWorktreesPageShowsServersAndMeasuresOnce)
{
    AppModel& model = window.model();
    const SampleWorld world(model);
    docker.answer("ps", "c1\tsupabase_db_shop\tpostgres:16\t0.0.0.0:54322->5432/tcp\tshop\t" + repository + "\n");
    TerminalProcess server("cd " + dirty.toUtf8() + " && exec python3 -u -m http.server --bind 127.0.0.1 0");
    ASSERT_TRUE(server.waitForOutput("/) ..."));
    Files::makeFolder(inHome("notes"));
    settings().worktreeRepositoryPaths.setValue({inHome("notes"), repository});

    window.press(Command::worktrees);
    ASSERT_TRUE(window.comesToShow(":" + *Regex(R"(port (\d+))").capture(server.output())));
    EXPECT_TRUE(window.shows("shop · new-cart"));
    EXPECT_TRUE(window.shows(dirty)); // the worktree's path as git gives it
    EXPECT_EQ(window.get("shop · new-cart")->accessibleDescription(), dirty);
    EXPECT_TRUE(window.shows("Repository unavailable"));
    ASSERT_TRUE(waitUntil([&] { return model.folderSizes().bytes(old) && window.get("Refresh")->isEnabled(); }));
    window.saveScreenshots("worktrees");
    // The figures, commit ids and places are read, not passed over: they keep the colour of the text around them.
    for (const QString& pattern : {R"(\d worktrees)", R"(Storage \d.*)", "[0-9a-f]{8}", "shop · new-cart"}) {
        QWidget* text = window.get(textLike(pattern));
        EXPECT_TRUE(drawnIn(text, Theme::ink)) << pattern;
    }
    window.click("2 idle worktrees");
    EXPECT_TRUE(window.comesToShow("Locked"));
    window.resize(900, 900);
    window.saveScreenshots("worktrees-narrow");

    const auto measured = model.folderSizes().measured()[old];
    model.navigation().showProject(world.storefront);
    ASSERT_TRUE(window.comesToShow("Only the main checkout"));
    window.saveScreenshots("project-narrow");
    window.hover("Migrate the image cache");
    window.saveScreenshots("project-sessions");
    window.press(Command::worktrees);
    ASSERT_TRUE(window.comesToShow("2 idle worktrees"));
    ASSERT_TRUE(waitUntil([&] { return window.get("Refresh")->isEnabled(); }));
    EXPECT_EQ(model.folderSizes().measured()[old], measured);

    window.click("Refresh");
    EXPECT_TRUE(waitUntil([&] { return model.folderSizes().measured()[old].date > measured.date; }));
}

} // namespace
} // namespace lumvane::test
