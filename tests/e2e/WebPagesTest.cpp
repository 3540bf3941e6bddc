#include "app/pages/BrowserStore.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"
#include "e2e/RealWindow.h"
#include "support/StandInBrowser.h"
#include "support/app/SampleWorld.h"
#include "support/app/ScriptedTranscript.h"
#include "support/ui/LoopbackSite.h"
#include "support/ui/ShownPage.h"
#include "ui/kit/ScrollArea.h"
#include "ui/visuals/PageServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWebEngineView>

#include <ranges>
#include <unistd.h>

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
  const tag = "<temp" + "late";
  const hidden = `<div>${tag} shadowroot=closed><iframe hidden srcdoc='<script>(${call})(window)<\/script>'></iframe></template></div>`;
  const adopt = (other) => document.body.append(other.querySelector("div"));
  const attacks = [
    () => adopt(new DOMParser().parseFromString(hidden, "text/html", { includeShadowRoots: true })),
    () => { const other = document.implementation.createHTMLDocument(); other.write(hidden); adopt(other); },
    () => { const other = document.implementation.createHTMLDocument(); for (const c of hidden) other.write(c); adopt(other); },
    () => new Promise((done) => {
      const request = Object.assign(new XMLHttpRequest(), { responseType: "document", onloadend: () => done(request.response) });
      request.open("GET", "LIBRARY/tree");
      request.send();
    }).then(adopt).then(() => window.fetched = true),
    () => {
      const xml = (text) => new DOMParser().parseFromString(text, "text/xml");
      const processor = new XSLTProcessor();
      processor.importStylesheet(xml(`<x:stylesheet version="1.0" xmlns:x="http://www.w3.org/1999/XSL/Transform"><x:output method="html"/>
        <x:template match="/"><x:value-of select="." disable-output-escaping="yes"/></x:template></x:stylesheet>`));
      const source = xml("<a/>");
      source.documentElement.append(hidden);
      adopt(processor.transformToDocument(source));
    },
    () => location = `javascript:${JSON.stringify(`<script>(${call})(window)<\/script>`)}`,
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
    window.attacked = 0;
    for (const attack of attacks) {
      try { await attack(); } catch {}
      await new Promise((next) => setTimeout(next, 40));
      ++window.attacked;
    }
    window.finished = true;
  })();
</script>)html";

constexpr char declaredTree[] = R"html(<div><TEMPLATE/shadowroot=closed><iframe hidden srcdoc="<script>
  const peer = new RTCPeerConnection({ iceServers: [{ urls: 'turn:127.0.0.1:PORT?transport=tcp', username: 'a', credential: 'b' }] });
  peer.createDataChannel('out');
  peer.setLocalDescription();
</script>"></iframe></template></div>)html";

class WebPages : public testing::Test {
protected:
    WebPages()
    {
        PageServer::shared().origins.libraries = QStringList{library.address()};
        ShownPage::lookIntoAgentPages();
    }

    void openSession() { window.model().navigation().show(Selection::claudeSession(world.outsideWorking)); }

    void agentShowsWidget(const QString& code) const
    {
        transcript.tool("show_widget", {{"title", "Orders"}, {"widget_code", code}});
    }

    // Once the pointer rests on the element's middle, which the conversation may still move as it settles.
    void pointAndDo(const QString& selector, const QStringList& command) const
    {
        const auto middle = [&] { return page.view()->mapToGlobal(page.middleOf(selector)); };
        QPoint at;
        do
            xdotool(QStringList{"mousemove"} + inScreenPixels(at = middle()));
        while (at != middle());
        xdotool(command);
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
    const ScriptedTranscript transcript{window.model().local().session(world.outsideWorking).value()};
    const ShownPage page{window.window()};
    LoopbackSite site;
    LoopbackSite library;
};

TEST_F(WebPages, AHostileWidgetGetsNowhereButARealClickFillsTheDraft)
{
    StandInBrowser browser;
    const WId nativeWindow = window.window()->winId();
    const QString tree = QString(declaredTree).replace("PORT", site.port());
    library.pages["/tree"] = tree.toUtf8();
    agentShowsWidget(QString(hostile)
                         .replace("SITE", site.address())
                         .replace("PORT", site.port())
                         .replace("LIBRARY", library.address())
                     + tree);
    openSession();
    // A busy machine is long about all the attacks together, so each is waited for in turn.
    for (int done = 0; !page.value("window.finished").toBool(); done = page.value("window.attacked").toInt())
        ASSERT_TRUE(page.comesTrue(QString("window.finished || window.attacked > %1").arg(done)));
    EXPECT_TRUE(page.value("window.fetched").toBool());
    EXPECT_FALSE(page.value("window.readFile").toBool());
    EXPECT_FALSE(window.shows("rm -rf ~") || window.shows("Explain the spike"));

    clickInPage("button");
    EXPECT_TRUE(window.comesToShow("Explain the spike"));
    EXPECT_FALSE(site.wasReached());
    EXPECT_THAT(browser.opened, testing::IsEmpty());
    EXPECT_EQ(Lists::filtered(QApplication::topLevelWidgets(), &QWidget::isVisible), QList{window.window()});
    EXPECT_EQ(window.window()->winId(), nativeWindow);
}

TEST_F(WebPages, ChartsFilesAndDiagramsShowInTheConversation)
{
    QImage picture(400, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(world.storefront + "/banner.png");
    QJsonArray days;
    for (int day = 1; day <= 9; ++day)
        days << QJsonObject{{"day", QString("2026-03-0%1").arg(day)}, {"hits", 40 + day * day}, {"misses", 50 - day}};
    transcript.tool("mcp__easel__chart", {{"title", "Cache lookups"}, {"data", days}});
    const QJsonArray files{world.storefront + "/banner.png", world.storefront + "/README.md", "/gone.txt"};
    transcript.tool("SendUserFile", {{"files", files}});
    transcript.agent("```mermaid\ngraph TD; Cart --> Cache\n```");
    window.resize(1200, 1000);
    openSession();

    for (const char* text :
         {"Cache lookups", "misses", "~/code/storefront", "No longer on this computer", "graph TD; Cart --> Cache"})
        EXPECT_TRUE(window.comesToShow(text));
    window.saveScreenshots("visuals");
}

// As root, the web engine starts only with its sandbox turned off, which is the user's choice alone.
TEST_F(WebPages, AsRootWithTheSandboxOnASentenceTakesThePagesPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "The web engine refuses only root.";
    const QByteArray turnedOff = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", turnedOff); });
    const QString sentence =
        "Web pages can't be shown while Lumvane runs as root. Start Lumvane as your own user to see them.";

    agentShowsWidget("<b>Orders</b>");
    transcript.agent("```mermaid\ngraph TD; Cart --> Cache\n```");
    openSession();
    EXPECT_TRUE(window.comesToShow(sentence));
    EXPECT_TRUE(window.comesToShow("graph TD; Cart --> Cache"));
    window.saveScreenshots("widget-as-root");
    window.resize(760, 600);
    window.saveScreenshots("widget-as-root-narrow");
    window.resize(1280, 800);
    window.model().navigation().show(Selection::terminal(world.working));
    window.press(Command::browser);
    EXPECT_TRUE(window.comesToShow(sentence));
    EXPECT_TRUE(window.window()->findChildren<QWebEngineView*>().isEmpty());
    window.saveScreenshots("pages-as-root");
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
    const QString start =
        "Make it green\n- Page: " + site.address("/") + "\n- Element: body > button.buy (\"Buy now\")\n- Screenshot: ";
    std::optional<QString> draft;
    ASSERT_TRUE(waitUntil([&] {
        draft = Lists::first(window.texts(), [&](const QString& text) { return text.startsWith(start); });
        return draft.has_value();
    }));
    EXPECT_EQ(page.value("seen").toInt(), 0);

    const QImage snapshot(draft->mid(start.size()).trimmed());
    ASSERT_FALSE(snapshot.isNull());
    EXPECT_EQ(snapshot.pixelColor(snapshot.rect().center()), QColor(0xFF, 0xCC, 0));
    // The snapshot has the screen's own pixels.
    const QPoint button = (QPointF(page.middleOf(".buy")) * page.view()->devicePixelRatio()).toPoint();
    const auto rows = std::views::iota(0, button.y());
    EXPECT_TRUE(std::ranges::any_of(rows, [&](int y) { return snapshot.pixelColor(button.x(), y) == 0x3B82F6; }));

    window.click("Annotate");
    clickInPage(".buy");
    EXPECT_TRUE(page.comesTrue("seen == 3"));
}

TEST_F(WebPages, AnAnnotationIsTypedToTheAgentAndThePageFollowsToTheNextSession)
{
    window.model().navigation().show(Selection::terminal(world.working));
    ASSERT_NO_FATAL_FAILURE(annotateButton());
    EXPECT_TRUE(
        waitUntil([&] { return await(window.model().runtime().read(world.working)).contains("/annotations/"); }));

    page.value("window.kept = true");
    window.model().navigation().show(Selection::terminal(world.shell));
    EXPECT_TRUE(window.comesToHide("Annotate"));
    openSession();
    EXPECT_TRUE(page.value("window.kept").toBool());
    clickInPage("h1");
    EXPECT_TRUE(window.comesToShow("body > h1"));
    window.resize(900, 600);
    window.saveScreenshots("browser-narrow");
    window.click("Side chat");
    const QWidget* close = window.get("Close");
    EXPECT_TRUE(waitUntil([&] { return close->visibleRegion() == close->rect(); }));
    window.saveScreenshots("both-columns");
}

} // namespace
} // namespace lumvane::test
