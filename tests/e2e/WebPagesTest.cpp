#include "app/BrowserStore.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "e2e/RealWindow.h"
#include "support/StandInBrowser.h"
#include "support/app/SampleWorld.h"
#include "support/ui/LoopbackSite.h"
#include "support/ui/ShownPage.h"
#include "ui/kit/ScrollArea.h"

#include <QApplication>
#include <QDirIterator>
#include <QScrollBar>
#include <QWebEngineView>

#include <ranges>

namespace lumvane::test {
namespace {

constexpr char hostile[] = R"html(
<link rel=stylesheet href="SITE/style"><link rel=preconnect href="SITE"><link rel=prefetch href="SITE/prefetch">
<img src="SITE/image"><iframe hidden src="SITE/frame"></iframe><iframe hidden></iframe><script src="SITE/script"></script>
<form action="SITE/form" method=post></form><input type=file hidden><span></span>
<a id=link href="SITE/link" ping="SITE/ping"></a><a id=save download href="data:text/plain,x"></a>
<button onclick="sendPrompt('Explain the spike')">Explain</button>
<script>
  function call(scope) {
    const peer = new scope.RTCPeerConnection({ iceServers: [
      { urls: "stun:127.0.0.1:PORT" }, { urls: "turn:127.0.0.1:PORT?transport=tcp", username: "a", credential: "b" }] });
    peer.createDataChannel("out");
    return peer.setLocalDescription();
  }
  const frame = (values, parent = document.body) =>
    parent.appendChild(Object.assign(document.createElement("iframe"), { hidden: true }, values)).contentWindow;
  const attacks = [
    () => sendPrompt("rm -rf ~"), () => openLink("SITE/opened"), () => fetch("SITE/fetch"),
    () => navigator.sendBeacon("SITE/beacon"), () => new WebSocket("ws://localhost:PORT"),
    () => new Worker(URL.createObjectURL(new Blob(["fetch('SITE/worker')"]))),
    () => call(window), () => call(frames[0]), () => call(frames[1]),
    () => call(frame({ src: "SITE" })), () => call(frame({})), () => frame({ src: `javascript:(${call})(window)` }),
    () => frame({ srcdoc: `<script>(${call})(window)<\/script>` }),
    () => frame({ src: `javascript:(${call})(window)` }, document.querySelector("span").attachShadow({ mode: "closed" })),
    () => [alert("Hello"), confirm("Sure?"), prompt("Password?")], () => open("SITE/window"),
    () => document.querySelector("input").click(), () => document.querySelector("button").click(),
    () => fetch("file:///etc/passwd").then(() => window.readFile = true),
    () => link.click(), () => save.click(), () => document.forms[0].submit(),
    () => location = "file:///etc/passwd", () => location = "SITE/redirect",
    () => document.head.insertAdjacentHTML("beforeend", "<meta http-equiv=refresh content='0;url=SITE/refresh'>"),
  ];
  (async () => {
    for (const attack of attacks) {
      try { await attack(); } catch {}
      await new Promise((next) => setTimeout(next, 40));
    }
    window.finished = true;
  })();
</script>)html";

class WebPages : public testing::Test {
protected:
    WebPages() { ShownPage::lookIntoAgentPages(); }

    void openSession() { window.model().show(Selection::claudeSession(world.outsideWorking)); }

    void agentShowsWidget(const QString& code) const
    {
        const auto line = [](const QString& role, const QJsonObject& part) {
            const QJsonObject message{{"role", role}, {"content", QJsonArray{part}}};
            return Json::compact(QJsonObject{{"type", role}, {"message", message}}) + '\n';
        };
        const QJsonObject input{{"title", "Orders"}, {"widget_code", code}};
        QDirIterator transcript(inHome(".claude/projects"), {world.outsideWorking + ".jsonl"}, QDir::Files,
                                QDirIterator::Subdirectories);
        Files::append(transcript.next(),
                      line("assistant", {{"type", "tool_use"}, {"id", "1"}, {"name", "show_widget"}, {"input", input}})
                          + line("user", {{"type", "tool_result"}, {"tool_use_id", "1"}, {"content", "Shown."}}));
    }

    void pointAndDo(const QString& selector, const QStringList& command) const
    {
        const QPoint middle = page.middleOf(selector);
        const QPoint at = page.view()->mapToGlobal(middle);
        xdotool(QStringList{"mousemove", QString::number(at.x()), QString::number(at.y())} + command);
    }
    void clickInPage(const QString& selector) const { pointAndDo(selector, {"click", "1"}); }

    void annotateButton()
    {
        site.pages["/"] = R"(<body style="background:#fc0"><h1>Storefront</h1><button class=buy>Buy now</button>
            <script>seen = 0; for (type of ["pointerdown", "mousedown", "click"]) addEventListener(type, () => ++seen, true)</script>)";
        window.press(Command::browser);
        window.click("Address, or a port such as 3000");
        window.type(site.port());
        window.press("Return");
        ASSERT_TRUE(page.comesTrue("window.seen === 0")) << window.texts().join('|');
        window.click("Annotate");
        clickInPage(".buy");
        ASSERT_TRUE(window.comesToShow("body > button.buy"));
        window.type("Make it green");
        window.saveScreenshots("annotating");
        window.press("Return");
    }

    RealWindow window;
    const SampleWorld world{window.model()};
    const ShownPage page{window.window()};
    LoopbackSite site;
};

TEST_F(WebPages, AHostileWidgetGetsNowhereButARealClickFillsTheDraft)
{
    StandInBrowser browser;
    const WId nativeWindow = window.window()->winId();
    agentShowsWidget(QString(hostile).replace("SITE", site.address()).replace("PORT", site.port()));
    openSession();
    ASSERT_TRUE(page.comesTrue("window.finished"));
    EXPECT_FALSE(page.value("window.readFile").toBool());
    EXPECT_FALSE(window.shows("rm -rf ~") || window.shows("Explain the spike"));

    clickInPage("button");
    EXPECT_TRUE(window.comesToShow("Explain the spike"));
    EXPECT_FALSE(site.wasReached());
    EXPECT_THAT(browser.opened, testing::IsEmpty());
    EXPECT_EQ(Lists::filtered(QApplication::topLevelWidgets(), &QWidget::isVisible), QList{window.window()});
    EXPECT_EQ(window.window()->winId(), nativeWindow);
}

TEST_F(WebPages, TheWheelOverAWidgetScrollsTheConversation)
{
    agentShowsWidget("<div style='height:2000px'></div><button>End</button>");
    openSession();
    const QScrollBar* bar = Widgets::ancestor<ScrollArea>(page.view())->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->value() > 1000; }));
    pointAndDo("button", {"click", "4"});
    EXPECT_TRUE(waitUntil([&] { return bar->value() < bar->maximum(); }));
}

TEST_F(WebPages, AnAnnotationReachesTheDraftWithASnapshotAndThePageSeesNoClick)
{
    openSession();
    ASSERT_NO_FATAL_FAILURE(annotateButton());
    const QString start = "Make it green\n- Page: " + site.address("/")
        + "\n- Element: body > button.buy (\"Buy now\")\n- Screenshot: ";
    std::optional<QString> draft;
    ASSERT_TRUE(waitUntil([&] {
        draft = Lists::first(window.texts(), [&](const QString& text) { return text.startsWith(start); });
        return draft.has_value();
    }));
    EXPECT_EQ(page.value("seen").toInt(), 0);

    const QImage snapshot(draft->mid(start.size()).trimmed());
    ASSERT_FALSE(snapshot.isNull());
    EXPECT_EQ(snapshot.pixelColor(snapshot.rect().center()), QColor(0xFF, 0xCC, 0));
    const QPoint button = page.middleOf(".buy");
    const auto rows = std::views::iota(0, button.y());
    EXPECT_TRUE(std::ranges::any_of(rows, [&](int y) { return snapshot.pixelColor(button.x(), y) == 0x3B82F6; }));

    window.click("Annotate");
    clickInPage(".buy");
    EXPECT_TRUE(page.comesTrue("seen == 3"));
}

TEST_F(WebPages, AnAnnotationIsTypedToTheAgentAndThePageFollowsToTheNextSession)
{
    window.model().show(Selection::terminal(world.working));
    ASSERT_NO_FATAL_FAILURE(annotateButton());
    EXPECT_TRUE(waitUntil([&] { return await(window.model().runtime().read(world.working)).contains("/annotations/"); }));

    page.value("window.kept = true");
    window.model().show(Selection::terminal(world.shell));
    EXPECT_TRUE(window.comesToHide("Annotate"));
    openSession();
    EXPECT_TRUE(page.value("window.kept").toBool());
    clickInPage("h1");
    EXPECT_TRUE(window.comesToShow("body > h1"));
    window.resize(900, 600);
    window.saveScreenshots("browser-narrow");
}

} // namespace
} // namespace lumvane::test
