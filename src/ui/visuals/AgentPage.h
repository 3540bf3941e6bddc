#pragma once

#include "app/pages/PageHTML.h"
#include "base/Beat.h"
#include "base/Dates.h"
#include "base/TaskScope.h"
#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

class PageView;
class Nearness;

// What a page's process is seen to do, read once a second.
struct PageEffort {
    std::optional<std::chrono::nanoseconds> wanted; // run or waited to run by the scripts' thread, so far
    std::optional<qint64> slept; // the times that thread went to sleep, so far
    std::optional<qint64> bytes; // held now
};

// What pages are watched by: the scheduler's counts, the clocks and the most memory a page may hold; in a test,
// stand-ins.
struct PageWatch {
    std::function<PageEffort(qint64 process)> effort = [](qint64 process) { return readEffort(process); };
    Clock clock = Dates::now;
    BeatClock* beats = &BeatClock::events();
    // Many times what a page of charts and tables holds: more is a script that keeps what it allocates without end.
    qint64 mostBytes = 1'500'000'000;

    static PageEffort readEffort(qint64 process);
};

// An agent's widget, diagram or HTML file, as tall as it says it is. Each page is a process, so only the pages in sight
// and the few nearest to the part of their windows that is in sight run, a page out of sight is frozen, and one whose
// script keeps a processor busy, or holds more memory than any page needs, is stopped for good.
class AgentPage : public View {
public:
    using Source = PageHTML::Source;

    // Of all pages in all windows; more only while more are in sight at once.
    static constexpr int mostRunning = 4;
    static constexpr char stoppedText[] = "This page was stopped: its script kept a processor busy.";
    static constexpr char hungryText[] = "This page was stopped: its script took more and more memory.";

    AgentPage(Source source, const ConversationEnvironment& environment, Action onFailure = {}, PageWatch watch = {});
    ~AgentPage() override;

private:
    static void balance();

    void reviewed();
    void start();
    void present(const QString& document);
    void showInstead(const QString& reason);
    void stop();
    void watchOver();
    void giveUp(const QString& reason);
    void setReportedHeight(double height);

    Source m_source;
    QByteArray m_digest;
    std::optional<Binding<QString>> m_draft;
    Action m_onFailure;
    Nearness* m_nearness;
    bool m_wanted = false;
    bool m_running = false;
    QWidget* m_view = nullptr;
    PageView* m_page = nullptr;
    PageWatch m_watching;
    Beat m_watch;
    QDateTime m_sampled;
    PageEffort m_effort;
    int m_busySamples = 0;
    TaskScope m_scope;
};

} // namespace lumvane
