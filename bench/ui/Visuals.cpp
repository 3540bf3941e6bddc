/*
 * Measures how much more memory a conversation takes when its replies name many pictures or HTML
 * pages than when they hold as many lines of text. The files are written into a project folder
 * first. Four conversations are then shown one after another, each scrolled through in full before
 * the memory is read. Every rich one is compared with a plain one shown just before it.
 */
#include "app/AppModel.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "platform/Processes.h"
#include "support/Bench.h"
#include "support/Wait.h"
#include "support/app/ScriptedTranscript.h"
#include "support/ui/Screen.h"
#include "ui/conversation/SessionConversation.h"
#include "ui/kit/ScrollArea.h"
#include "ui/shell/Parts.h"

#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

using namespace lumvane;

namespace {

// The counts of pictures and pages must divide evenly by this, or the last files would be named in
// no reply.
constexpr int replies = 5;
constexpr Duration settling = 3s;

void runFor(Duration time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// This process and the web engine's that it started, shared pages in proportion.
double megabytes()
{
    ::malloc_trim(0);
    // The trim before this gives freed heap memory back to the system, so that it doesn't count as
    // in use.
    const Processes::Pid self = ::getpid();
    double bytes = 0;
    for (const auto& [pid, sample] : Processes::sample(100ms).asKeyValueRange()) {
        if (Processes::ancestors(pid, 8).contains(self))
            bytes += double(sample.bytes);
    }
    return bytes / 1e6;
}

// What the window takes once it has shown the conversation, scrolled from its end to its start and back.
double showing(const QString& folder, const QStringList& answers)
{
    // Counts over all calls, so that each conversation has a session ID and a transcript of its
    // own, visuals-1 to visuals-4.
    static int sessions = 0;
    const ClaudeSession session{
        .sessionID = QString("visuals-%1").arg(++sessions), .cwd = folder, .status = ClaudeSession::Status::idle};
    const test::ScriptedTranscript transcript(session);
    for (const QString& answer : answers) {
        transcript.person("Show me");
        transcript.agent(answer);
    }
    AppModel model;
    const test::Screen screen(make<SessionConversation>(Parts::sessionPage(model), Live(session),
                                                        Live<std::optional<QString>>(),
                                                        ConversationEnvironment{.sessionFolder = folder}),
                              {900, 800});
    // `answers` puts these words at the end of the last reply alone, so seeing them means that the
    // conversation is shown down to its end.
    if (!test::waitUntil([&] { return screen.shows("The end."); }, 60s))
        throw Failure("The conversation didn't show.");
    auto* area = screen.window()->findChild<ScrollArea*>();
    QScrollBar* bar = area->verticalScrollBar();
    for (int step : {-1, 1}) {
        // The limits are read anew at each step, because the range can change as content takes its
        // real height. `setValue` keeps within the range, so the last step lands on the limit even
        // when less than a page is left.
        while ((step < 0 && bar->value() > bar->minimum()) || (step > 0 && bar->value() < bar->maximum())) {
            bar->setValue(bar->value() + step * area->viewport()->height());
            runFor(100ms);
        }
    }
    // Whatever loads or is let go after the scrolling gets time to finish before the memory is
    // read.
    runFor(settling);
    // Read while the model and the screen still exist; they are destroyed after the value has been
    // worked out.
    return megabytes();
}

// `item` gets the reply and the item's place in it, both from 0. The blank line after each item
// makes it a paragraph of its own in Markdown.
QStringList answers(const std::function<QString(int reply, int item)>& item, int items)
{
    QStringList written;
    for (int reply = 0; reply < replies; ++reply) {
        QString text = "Here they are.\n\n";
        for (int number = 0; number < items; ++number)
            text += item(reply, number) + "\n\n";
        written << text + (reply + 1 == replies ? "The end." : "More.");
    }
    return written;
}

// Each compresses to a few kilobytes, and takes megabytes decoded at the size of its box.
void writePictures(const QString& folder, int count)
{
    // Four bytes a pixel make 1120 × 840 × 4 = 3,763,200 bytes, so a thousand of these held
    // decoded at full size would take about 3.8 GB, far over the limit of 100 MB.
    QImage picture(1120, 840, QImage::Format_RGB32);
    for (int number = 0; number < count; ++number) {
        picture.fill(QColor::fromHsv(number * 7 % 360, 160, 220));
        const QString path = Paths::join(folder, QString("shots/%1.png").arg(number));
        // Saving an image doesn't make missing folders, so the folder has to be there first.
        Files::makeFolder(Paths::parent(path));
        picture.save(path);
    }
}

// A report as an agent draws one: a heading and a chart of its data, drawn by a script.
void writePages(const QString& folder, int count)
{
    // Each page holds 200,000 points in memory but draws 1,500. The highest index used is 1,499 ×
    // 100 = 149,900, well within the array.
    const QString chart = R"(<svg id=chart width=700 height=300></svg>
<script>
  const points = Array.from({ length: 200000 }, (_, x) => ({ x, y: Math.sin(x / 50) * 100 }));
  for (let i = 0; i < 1500; ++i) {
    const dot = document.createElementNS("http://www.w3.org/2000/svg", "circle");
    dot.setAttribute("cx", i % 700);
    dot.setAttribute("cy", 150 + points[i * 100].y);
    dot.setAttribute("r", 3);
    chart.append(dot);
  }
</script>)";
    for (int number = 0; number < count; ++number) {
        Files::write(Paths::join(folder, QString("pages/%1.html").arg(number)),
                     (QString("<h1>Report %1</h1>").arg(number) + chart).toUtf8());
    }
}

} // namespace

LUMVANE_BENCH(visuals)
{
    constexpr int pictures = 1000;
    constexpr int pages = 200;
    const QString folder = Paths::join(Paths::home(), "project");
    writePictures(folder, pictures);
    writePages(folder, pages);
    const auto text = [](int reply, int number) { return QString("Line %1 of reply %2.").arg(number).arg(reply); };
    // Numbers run on from reply to reply, so each picture is named once: with 200 to a reply, item
    // 5 of reply 2 is shots/405.png, and the last is shots/999.png.
    const auto picture = [](int reply, int number) {
        return QString("![Shot](shots/%1.png)").arg(reply * (pictures / replies) + number);
    };
    const auto page = [](int reply, int number) {
        return QString("![Report](pages/%1.html)").arg(reply * (pages / replies) + number);
    };

    // The plain conversation comes first, so that what the process loads once for showing any
    // conversation is already in the figure that is subtracted.
    const double plain = showing(folder, answers(text, pictures / replies));
    const double withPictures = showing(folder, answers(picture, pictures / replies));
    bench::report("A conversation naming 1,000 pictures in five replies, memory beyond the same in text",
                  withPictures - plain, "MB", bench::atMost(100));
    // What is kept of the pictures stays for the next conversation: it is in both of these.
    const double plainAgain = showing(folder, answers(text, pages / replies));
    const double withPages = showing(folder, answers(page, pages / replies));
    bench::report("… naming 200 agent pages, memory beyond the same in text", withPages - plainAgain, "MB",
                  bench::atMost(300));
}
