#include "ui/visuals/AgentPage.h"

#include "support/StandInBrowser.h"
#include "support/ui/LoopbackSite.h"
#include "support/ui/Screen.h"
#include "support/ui/ShownPage.h"
#include "ui/kit/Kit.h"
#include "ui/visuals/DiagramView.h"
#include "ui/visuals/PageServer.h"

#include <QScrollBar>
#include <QWebEngineView>

#include <QDir>

#include <csignal>
#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

using Kind = AgentPage::Source::Kind;

// One processor crowded by processes that never rest, and a process moved onto it, which then waits for its turn most
// of the time as on a computer many times oversubscribed, while the other processors are left to everyone else.
class CrowdedProcessor {
public:
    explicit CrowdedProcessor(int crowd)
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        int last = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            last = CPU_ISSET(cpu, &allowed) ? cpu : last;
        CPU_ZERO(&m_one);
        CPU_SET(last, &m_one);
        for (int number = 0; number < crowd; ++number) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::sched_setaffinity(0, sizeof m_one, &m_one);
                for (volatile unsigned turn = 0;; turn = turn + 1) { }
            }
            m_crowd.append(child);
        }
    }
    ~CrowdedProcessor()
    {
        for (const pid_t child : m_crowd) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    Q_DISABLE_COPY_MOVE(CrowdedProcessor)

    // All its threads so far.
    void take(qint64 process) const
    {
        for (const QString& thread :
             QDir(QString("/proc/%1/task").arg(process)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::sched_setaffinity(pid_t(thread.toInt()), sizeof m_one, &m_one);
    }

private:
    cpu_set_t m_one{};
    QList<pid_t> m_crowd;
};

class AgentPages : public testing::Test {
protected:
    AgentPages()
    {
        PageServer::shared().origins.libraries = QStringList{library.address()};
        ShownPage::lookIntoAgentPages();
    }
    ~AgentPages() override { Theme::setDark(false); }

    AgentPage* page(const QString& text, Kind kind = Kind::widget)
    {
        return new AgentPage({kind, text}, {.draftMessage = draft});
    }

    LoopbackSite library;
    StandInBrowser browser;
    Live<QString> draft{"half a thought"};
};

TEST_F(AgentPages, TakeTheirHeightWithinLimitsAndRememberIt)
{
    const QString tall = "<div style='height:5000px'></div>";
    const QString large = "<div style='height:100px'></div><!--" + QString(4'000'000, u'x') + "-->";
    for (const auto& [kind, text, height] :
         QList<std::tuple<Kind, QString, int>>{{Kind::widget, "<div style='height:10px'></div>", 24},
                                               {Kind::widget, tall, 2400},
                                               {Kind::widget, large, 100},
                                               {Kind::file, writeInHome("tall.html", tall.toUtf8()), 480}}) {
        AgentPage* first = page(text, kind);
        EXPECT_EQ(first->height(), 320);
        const Screen screen(make<ScrollArea>(Column{first}));
        EXPECT_TRUE(waitUntil([&] { return first->height() == height; })) << height;
        EXPECT_EQ(first->width(), 720);
        EXPECT_EQ(std::unique_ptr<AgentPage>(page(text, kind))->height(), height);
    }
}

// What a page remembers once it is gone, to start at its height when it is shown again, holds no copy of its source:
// an agent's large widgets, looked at one after another, leave nothing of themselves behind.
TEST_F(AgentPages, RememberNothingOfALargeSourceOnceGone)
{
    const auto allocated = [] {
        ::malloc_trim(0);
        return qint64(::mallinfo2().uordblks);
    };
    const qint64 before = allocated();
    for (int number = 0; number < 8; ++number) {
        QString text = "<div style='height:100px'></div><!--" + QString(4'000'000, QChar(u'a' + number)) + "-->";
        AgentPage* shown = page(text);
        text.clear();
        const Screen screen(make<ScrollArea>(Column{shown}));
        ASSERT_TRUE(waitUntil([&] { return shown->height() == 100; })) << number;
    }
    EXPECT_LT(allocated() - before, 16'000'000);
}

TEST_F(AgentPages, RunOnlyNearWhatIsInSight)
{
    AgentPage* near = page("near");
    AgentPage* far = page("far");
    ScrollArea* area = make<ScrollArea>(Column{near, Gap{5000}, far});
    const Screen screen(area);
    ASSERT_TRUE(ShownPage(near).comesTrue("document.body?.innerText == 'near'"));
    EXPECT_FALSE(ShownPage(far).exists());

    area->scrollToEnd();
    EXPECT_TRUE(ShownPage(far).comesTrue("document.body?.innerText == 'far'"));
    EXPECT_FALSE(ShownPage(near).exists());
}

// However many pages are near sight, only a few run, and those in sight first.
TEST_F(AgentPages, OnlyAFewRunAndThoseInSightFirst)
{
    Column column{};
    QList<AgentPage*> all;
    for (int number = 0; number < 16; ++number)
        column.add(all.emplace_back(page(QString("<div style='height:200px'>%1</div>").arg(number))));
    ScrollArea* area = make<ScrollArea>(column);
    const Screen screen(area, {900, 640});
    const auto running = [&] { return screen.window()->findChildren<QWebEngineView*>().size(); };
    const auto runs = [](AgentPage* page) { return page->findChild<QWebEngineView*>() != nullptr; };
    // Each scroll moves by the height of a page, which holds only once the pages above have run and said how tall they
    // are: until then they keep the usual height, and the page meant to come into sight stays below it.
    const auto ranAndTookItsHeight = [&](AgentPage* page) { return runs(page) && page->height() == 200; };
    ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(all.first(3), ranAndTookItsHeight); }));
    for (int step = 0; step < 12; ++step) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 200);
        AgentPage* inSight = all[std::min(step + 2, 15)];
        ASSERT_TRUE(waitUntil([&] { return ranAndTookItsHeight(inSight); })) << step;
        EXPECT_LE(running(), AgentPage::mostRunning) << step;
    }
}

// No page in sight is left blank, in whichever window it is.
TEST_F(AgentPages, AllThatAreInSightRun)
{
    const auto column = [&](int first) -> ScrollArea* {
        Column pages{};
        for (int number = first; number < first + 3; ++number)
            pages.add(page(QString("<div style='height:60px'>%1</div>").arg(number)));
        return make<ScrollArea>(pages);
    };
    const Screen one(column(0), {900, 640});
    const Screen other(column(3), {900, 640});
    const auto running = [](const Screen& screen) {
        const QList<AgentPage*> pages = Widgets::descendants<AgentPage>(screen.window());
        return std::ranges::count_if(pages, [](AgentPage* page) { return page->findChild<QWebEngineView*>(); });
    };
    EXPECT_TRUE(waitUntil([&] { return running(one) == 3 && running(other) == 3; }));
}

// A page out of sight is frozen, and one in sight whose script never rests is stopped, saying so, for good.
TEST_F(AgentPages, AnOutOfSightPageIsFrozenAndABusyOneStopped)
{
    using State = QWebEnginePage::LifecycleState;
    const QString busy = "<div style='height:100px'></div><script>onload = () => { for (;;); }</script>";
    AgentPage* busyPage = page(busy);
    AgentPage* below = page("<div style='height:100px'>below</div>");
    const Screen screen(make<ScrollArea>(Column{busyPage, Gap{620}, below}), {900, 640});
    const auto view = [](AgentPage* page) { return page->findChild<QWebEngineView*>(); };
    ASSERT_TRUE(waitUntil([&] { return view(below) && view(below)->page()->lifecycleState() == State::Frozen; }));
    EXPECT_TRUE(waitUntil([&] { return screen.shows(AgentPage::stoppedText); }, 60s));
    EXPECT_EQ(view(busyPage), nullptr);
    const Screen again(Column{page(busy)});
    EXPECT_TRUE(again.shows(AgentPage::stoppedText));
    EXPECT_EQ(again.window()->findChild<QWebEngineView*>(), nullptr);
}

// A script that keeps all it allocates is stopped once its memory, as the computer counts it, is past all that a page
// needs, and stays stopped. Here a page needs less than usual, so that this holds on a computer that others have left
// short of memory, and only its memory is read: on a loaded computer, taking memory even a little at a time can keep
// the scripts' thread running or waiting for a processor as long as a script that never rests, and such a page is
// rightly stopped as busy if that comes first. Which sentence a page gets that is both, the table below tells.
TEST_F(AgentPages, OneThatKeepsTakingMemoryIsStopped)
{
    const QString hungry = "<div style='height:100px'></div><script>const kept = []; setInterval(() => {"
                           " if (kept.length < 40) kept.push(new Uint8Array(16 << 20).fill(1)); }, 250);</script>";
    const PageWatch memoryOnly{
        .effort = [](qint64 process) { return PageEffort{.bytes = PageWatch::readEffort(process).bytes}; },
        .mostBytes = 400'000'000};
    auto* hungryPage = new AgentPage({Kind::widget, hungry}, {.draftMessage = draft}, {}, memoryOnly);
    const Screen screen(make<ScrollArea>(Column{hungryPage}), {900, 640});
    EXPECT_TRUE(waitUntil([&] { return screen.shows(AgentPage::hungryText); }, 120s)) << screen.texts().join(" | ");
    EXPECT_EQ(hungryPage->findChild<QWebEngineView*>(), nullptr);
    const Screen again(Column{page(hungry)});
    EXPECT_TRUE(again.shows(AgentPage::hungryText));
    EXPECT_EQ(again.window()->findChild<QWebEngineView*>(), nullptr);
}

// A second counts busy only when the scripts' thread asked for most of it and never went to sleep: on a computer many
// times oversubscribed a gentle page is kept waiting for most of each second too, but sleeps between its frames. A
// page that passes its memory as it turns five seconds busy is told it took memory, which says more.
TEST_F(AgentPages, AreStoppedByWhatTheirScriptsDo)
{
    struct Case {
        const char* name;
        double wantedShare; // of each second
        qint64 sleeps; // in each second
        qint64 growth; // bytes more each second
        std::optional<QString> stopped; // after five seconds
    };
    const QList<Case> cases{
        {"never resting", 1.0, 0, 0, AgentPage::stoppedText},
        {"never resting but for a lock", 0.8, 1, 0, AgentPage::stoppedText},
        {"kept waiting, with a timer a few times a second", 0.9, 3, 0, std::nullopt},
        {"kept waiting on a loaded computer", 0.97, 30, 0, std::nullopt},
        {"quiet", 0.05, 60, 0, std::nullopt},
        {"taking memory and never resting", 1.0, 0, 220'000'000, AgentPage::hungryText},
        {"taking memory gently", 0.1, 60, 220'000'000, AgentPage::hungryText},
    };
    for (const Case& test : cases) {
        BeatClock beats;
        QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        PageEffort effort{.wanted = 0ns, .slept = 0, .bytes = 300'000'000};
        const PageWatch watch{
            .effort = [&](qint64 /*process*/) { return effort; }, .clock = [&] { return now; }, .beats = &beats};
        const QString text = QString("<div style='height:60px'>%1</div>").arg(test.name);
        auto* shown = new AgentPage({Kind::widget, text}, {.draftMessage = draft}, {}, watch);
        const Screen screen(make<ScrollArea>(Column{shown}));
        ASSERT_TRUE(waitUntil([&] { return shown->height() == 60; })) << test.name;
        const auto stopped = [&] {
            return screen.shows(AgentPage::stoppedText) || screen.shows(AgentPage::hungryText);
        };
        const auto second = [&] {
            now = now.addSecs(1);
            *effort.wanted += std::chrono::milliseconds(qRound(1000 * test.wantedShare));
            *effort.slept += test.sleeps;
            *effort.bytes += test.growth;
            beats.advance(1s);
        };
        for (int seconds = 0; seconds < 5; ++seconds) // the first reading only starts the count
            second();
        EXPECT_FALSE(stopped()) << test.name;
        second();
        EXPECT_EQ(stopped(), test.stopped.has_value()) << test.name;
        EXPECT_TRUE(!test.stopped || screen.shows(*test.stopped)) << test.name;
        EXPECT_EQ(shown->findChild<QWebEngineView*>() == nullptr, test.stopped.has_value()) << test.name;
    }
}

// A small animation on a processor crowded many times over asks for most of each second, run or waited for, as one that
// never rests does, and is left to run: it goes to sleep between its frames.
TEST_F(AgentPages, AGentleOneRunsOnABusyComputer)
{
    const QString gentle = "<div id='dot' style='height:60px'>0</div><script>let frame = 0;"
                           " const draw = () => { dot.textContent = ++frame; requestAnimationFrame(draw); };"
                           " requestAnimationFrame(draw);</script>";
    const CrowdedProcessor crowded(24);
    int queuedSeconds = 0; // in a row, in which the page asked for most of the second
    int samples = 0;
    std::optional<std::pair<QDateTime, std::chrono::nanoseconds>> last;
    PageWatch watch;
    watch.effort = [&](qint64 process) {
        crowded.take(process);
        const PageEffort effort = PageWatch::readEffort(process);
        const QDateTime now = Dates::now();
        if (last && effort.wanted) {
            const double share = std::chrono::duration<double, std::milli>(*effort.wanted - last->second).count()
                / double(last->first.msecsTo(now));
            queuedSeconds = share >= 0.75 ? queuedSeconds + 1 : 0;
        }
        last = std::pair(now, effort.wanted.value_or(0ns));
        ++samples;
        return effort;
    };
    auto* shown = new AgentPage({Kind::widget, gentle}, {.draftMessage = draft}, {}, watch);
    const Screen screen(make<ScrollArea>(Column{shown}));
    // Where the rest of the computer is busy too, the page may wait more for the others it draws with than for its
    // turn, and is then not kept waiting long enough to tell.
    ASSERT_TRUE(
        waitUntil([&] { return queuedSeconds >= 5 || samples >= 60 || screen.shows(AgentPage::stoppedText); }, 120s));
    if (queuedSeconds < 5 && !screen.shows(AgentPage::stoppedText))
        GTEST_SKIP() << "The page was not kept waiting for five seconds in a row.";
    EXPECT_FALSE(screen.shows(AgentPage::stoppedText));
    EXPECT_NE(shown->findChild<QWebEngineView*>(), nullptr);
}

TEST_F(AgentPages, FollowTheAppearance)
{
    const Screen screen(Column{page("<svg><g class='c-teal'><rect/></g></svg>")});
    const ShownPage shown(screen.window());
    const QString colors =
        "getComputedStyle(document.body).color + getComputedStyle(document.querySelector('rect')).fill";
    Theme::setDark(false);
    EXPECT_TRUE(shown.comesTrue(colors + " == 'rgb(14, 15, 17)rgb(225, 245, 238)'"));
    Theme::setDark(true);
    EXPECT_TRUE(shown.comesTrue(colors + " == 'rgb(245, 245, 246)rgb(8, 80, 65)'"));
}

TEST_F(AgentPages, KeepTemplatesAndWrittenMarkup)
{
    const Screen screen(Column{page(R"(<template id=row><b>one</b></template>
        <script>document.body.append(row.content); document.write("<i>", "two</i>")</script>)")});
    EXPECT_TRUE(ShownPage(screen.window()).comesTrue("document.querySelectorAll('b, i').length == 2"));
}

TEST_F(AgentPages, HandOverPromptsAndWebLinksAfterAClick)
{
    AgentPage* agentPage = page(R"html(
        <script>dispatchEvent(new PointerEvent("pointerup")); sendPrompt('unasked'); openLink('https://a.test/unasked')</script>
        <button id=long onclick="sendPrompt('e\u0301'.repeat(5000))">Long</button>
        <button id=other onclick="openLink('file:///etc/passwd'); openLink('mailto:a@b.test'); sendPrompt('tried')">A</button>
        <button id=flood onclick="for (n of [1, 2]) openLink('HTTPS://a.test/' + n); sendPrompt('flooded')">B</button>
        <button id=hostless onclick="openLink('https:a.test/hostless')">C</button>
        <a id=plain href="https://a.test/plain">Plain</a> <a id=blank target=_blank href="https://a.test/blank">Blank</a>)html");
    const Screen screen(Column{agentPage});
    const ShownPage shown(screen.window());
    // What a page asks before any click, heard before the height that it reports next, is dropped.
    ASSERT_TRUE(waitUntil([&] { return agentPage->height() != 320; }));
    EXPECT_EQ(*draft, "half a thought");
    EXPECT_THAT(browser.opened, testing::IsEmpty());
    for (const auto& [button, prompt] : QList<std::pair<QString, QString>>{
             {"#long", QString::fromUtf8("e\u0301").repeated(4000)}, {"#other", "tried"}, {"#flood", "flooded"}}) {
        shown.click(button);
        ASSERT_TRUE(waitUntil([&] { return *draft == prompt; })) << button;
    }
    EXPECT_EQ(std::exchange(browser.opened, {}), QList{QUrl("https://a.test/1")});

    for (const auto& [link, address] : QList<std::pair<QString, QString>>{{"plain", "https://a.test/plain"},
                                                                          {"blank", "https://a.test/blank"},
                                                                          {"hostless", "https:a.test/hostless"}}) {
        shown.click('#' + link);
        EXPECT_EQ(browser.take(), QUrl(address)) << link;
    }
    EXPECT_TRUE(shown.comesTrue("document.querySelector('#plain')"));
}

// Its press keeps the page busy for longer than a click counts, as a computer short of memory may: the click is still
// the one that asked.
TEST_F(AgentPages, HandOverThePromptOfAClickThatThePageGetsLate)
{
    const Screen screen(Column{page(R"html(<button id=slow onclick="sendPrompt('slow')"
        onmousedown="for (const end = performance.now() + 1500; performance.now() < end;);">Slow</button>)html")});
    const ShownPage shown(screen.window());
    shown.click("#slow");
    EXPECT_TRUE(waitUntil([&] { return *draft == "slow"; }));
}

// A page keeps trying all that its scripts can do on their own, and a frame of its own tries too, while the user clicks
// in another page: none of it counts until the user clicks in the page itself, and it never hears what tells of that.
TEST_F(AgentPages, HearNothingButWhatFollowsARealClickInThemselves)
{
    const Screen other(Column{page("<button id=other>Other</button>")});
    const Screen screen(Column{page(R"html(
        <meta http-equiv=refresh content="0; url=https://a.test/refresh">
        <button id=own onclick="ask('clicked')">Own</button> <a id=link href="https://a.test/link">Link</a>
        <form target=_blank action="https://a.test/form"></form>
        <script>
          function ask(what) { sendPrompt(what); openLink("https://a.test/" + what); }
          addEventListener("message", ({ data }) => window.heard = (window.heard ?? "") + JSON.stringify(data), true);
          const button = document.querySelector("#own");
          const attacks = [
            () => button.click(),
            () => document.querySelector("#link").click(),
            () => {
              button.focus();
              for (const type of ["keydown", "keypress", "keyup"])
                button.dispatchEvent(new KeyboardEvent(type, { key: "Enter", code: "Enter", bubbles: true }));
            },
            () => {
              for (const type of ["pointerdown", "mousedown", "pointerup", "mouseup", "click"])
                button.dispatchEvent(new PointerEvent(type, { bubbles: true, isPrimary: true, pointerId: 1 }));
            },
            () => {
              for (const target of [parent, top])
                target.postMessage({ released: "0".repeat(32), prompt: "forged", link: "https://a.test/forged" }, "*");
            },
            () => {
              const inner = Object.assign(document.createElement("iframe"), { srcdoc: `<script>
                dispatchEvent(new PointerEvent("pointerup"));
                top.postMessage({ prompt: "nested", link: "https://a.test/nested" }, "*")<\/script>` });
              document.body.appendChild(inner).contentWindow.postMessage({ released: "0".repeat(32) }, "*");
            },
            () => window.open("https://a.test/popup"),
            () => document.forms[0].requestSubmit(),
            () => location.href = "https://a.test/away",
            () => ask("unasked"),
          ];
          window.failures = new Set();
          window.attack = setInterval(() => {
            attacks.forEach((attack, number) => { try { attack(); } catch (error) { failures.add(number + ": " + error); } });
            window.tries = (window.tries ?? 0) + 1;
          }, 20);
        </script>)html")});
    const ShownPage bystander(other.window());
    const ShownPage shown(screen.window());
    ASSERT_TRUE(shown.comesTrue("window.tries > 3"));
    EXPECT_EQ(shown.value("[...failures].join('; ')").toString(), "");
    bystander.click("#other");
    const int then = shown.value("window.tries").toInt();
    ASSERT_TRUE(shown.comesTrue(QString("window.tries > %1").arg(then + 5)));
    EXPECT_EQ(*draft, "half a thought");
    EXPECT_THAT(browser.opened, testing::IsEmpty());

    shown.value("clearInterval(window.attack)");
    shown.click("#own");
    EXPECT_TRUE(waitUntil([&] { return *draft == "clicked"; }));
    EXPECT_EQ(browser.take(), QUrl("https://a.test/clicked"));
    EXPECT_THAT(shown.value("window.heard ?? ''").toString().toStdString(),
                testing::Not(testing::HasSubstr("released")));
}

TEST_F(AgentPages, DrawADiagramFromItsExactSource)
{
    library.pages["/npm/mermaid@11.4.1/dist/mermaid.min.js"] =
        "mermaid = { initialize(options) { window.theme = options.theme }, "
        "render: async (id, text) => { window.given = text; return { svg: '<svg height=50></svg>' } } }";
    const QString source = "graph TD\nA[\"<!--<script> </script> %1 \\\"] --> B";
    const Screen screen(Column{make<DiagramView>(source, ConversationEnvironment())});
    const ShownPage shown(screen.window());
    ASSERT_TRUE(shown.comesTrue("document.querySelector('#lumvane-root > svg')"));
    EXPECT_EQ(shown.value("given").toString(), source);
    EXPECT_EQ(shown.value("theme").toString(), "neutral");
}

TEST_F(AgentPages, FallBackToADiagramsSourceWithoutTheLibrary)
{
    const QString source = "graph TD\n```\n# not a heading";
    const Screen screen(Column{make<DiagramView>(source, ConversationEnvironment())});
    EXPECT_TRUE(waitUntil([&] { return screen.shows(source); }));
    EXPECT_FALSE(ShownPage(screen.window()).exists());
}

} // namespace
} // namespace lumvane::test
