/*
 * Measures what the whole application model costs in processor time and memory while a permission
 * request or a session's record waits in its folder. Each kind runs twice, with a text of 4
 * characters and then with one of 50 or 60 million, and the short run is the baseline for the long
 * one's memory. A run writes its file, waits until the model shows it, lets it settle, measures,
 * removes the file and waits until the model has dropped it.
 */
#include "app/approvals/ApprovalStore.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Dates.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Bench.h"
#include "support/Wait.h"
#include "support/app/AppFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using namespace lumvane;

namespace {

constexpr qsizetype megabyte = 1'000'000;
constexpr Duration settling = 4s;
constexpr Duration measured = 12s;

struct Cost {
    double cpu = 0; // percent of a core
    double megabytes = 0;
};

double processorMilliseconds()
{
    // RUSAGE_SELF covers all threads of the process, so work handed to worker threads counts too.
    // A time of 2 s and 500000 µs comes to 2000 + 500 = 2500 ms.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// The process's anonymous memory: what it holds itself, without the libraries it maps.
double ownMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        // The word after the label is a number of kilobytes, so 25000 is returned as 25. A status
        // without the label gives 0.
        if (word == "RssAnon:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1e3;
        }
    }
    return 0;
}

// The event loop alone, as the application runs it: waiting on a condition checks it at short intervals.
void runFor(Duration time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the whole model costs while `file` waits, once it is shown and has settled. The file is written first.
Cost costWhile(const QString& file, const std::function<bool()>& shown)
{
    if (!test::waitUntil(shown, 120s))
        throw Failure("It didn't come.");
    runFor(settling);
    // Only the difference between two readings counts, which keeps loading and settling out of it:
    // 120 ms of processor time in 12 s is 1%.
    const double before = processorMilliseconds();
    QElapsedTimer wall;
    wall.start();
    runFor(measured);
    const Cost cost{.cpu = 100 * (processorMilliseconds() - before) / double(wall.elapsed()),
                    .megabytes = ownMegabytes()};
    // The file goes only after both figures are taken, as they are the cost of one that is still
    // there.
    Files::remove(file);
    return cost;
}

QByteArray request(qsizetype length)
{
    const QJsonObject input{{"command", QString(length, u'x')}, {"description", "Run it"}};
    return Json::compact(QJsonObject{
        {"tool_name", "Bash"}, {"tool_input", input}, {"lumvane_at", double(Dates::now().toSecsSinceEpoch())}});
}

QByteArray record(qsizetype length)
{
    // The id has to match the one recordCost() builds for the file's name and looks up.
    return Json::compact(QJsonObject{{"pid", ::getpid()},
                                     {"sessionId", "s" + QString::number(length)},
                                     {"name", QString(length, u'n')},
                                     {"status", "waiting"}});
}

} // namespace

// The model polls the requests each second and the sessions' records every two.
LUMVANE_BENCH(waiting)
{
    test::AppFixture app;
    ApprovalStore& approvals = app.model.approvals();
    approvals.setEnabled(true);
    const auto requestCost = [&](qsizetype length) {
        const QString file = Paths::join(Approvals::pendingURL(), QString::number(length) + ".json");
        Files::write(file, request(length));
        const Cost cost = costWhile(file, [&] { return !approvals.pending().isEmpty(); });
        // The next run takes any pending request for its own, so this one has to be gone first.
        if (!test::waitUntil([&] { return approvals.pending().isEmpty(); }))
            throw Failure("The request didn't go.");
        return cost;
    };
    const auto recordCost = [&](qsizetype length) {
        const QString id = "s" + QString::number(length);
        const QString file = Paths::join(ClaudeSessions::directory(), id + ".json");
        Files::write(file, record(length));
        const Cost cost = costWhile(file, [&] { return app.model.local().session(id).has_value(); });
        if (!test::waitUntil([&] { return !app.model.local().session(id); }))
            throw Failure("The session didn't go.");
        return cost;
    };

    const Cost small = requestCost(4);
    // The memory bound of 20 MB is below the size of the text, so a model that kept the line even
    // once would exceed it.
    const Cost large = requestCost(50 * megabyte);
    bench::report("A permission request of one short line waiting, processor", small.cpu, "% of a core");
    bench::report("… of one line of 50 MB", large.cpu, "% of a core", bench::atMost(1));
    bench::report("… its memory beyond the short one's", large.megabytes - small.megabytes, "MB", bench::atMost(20));

    const Cost few = recordCost(4);
    const Cost many = recordCost(60 * megabyte);
    bench::report("A session's record with a short name listed, processor", few.cpu, "% of a core");
    bench::report("… with a name of 60 MB", many.cpu, "% of a core", bench::atMost(1));
    bench::report("… its memory beyond the short one's", many.megabytes - few.megabytes, "MB", bench::atMost(20));
}
