/*
 * Times every keystroke of one query in a search of 5,000 past sessions, spread over 20 projects.
 * The query is typed seven times, key by key, and the slowest of the keys' medians is reported, so
 * that a single hiccup doesn't decide the result.
 */
#include "ui/shell/SessionSearch.h"

#include "app/AppModel.h"
#include "app/tools/ToolsStore.h"
#include "support/Bench.h"
#include "support/ui/Screen.h"
#include "ui/shell/Parts.h"

using namespace lumvane;

LUMVANE_BENCH(keystrokeInSearch)
{
    const QStringList topics{"checkout", "invoice export", "search filters", "webhooks", "image cache"};
    QList<FoundProject> projects(20);
    for (int number = 0; number < 5000; ++number) {
        FoundProject& project = projects[number % projects.size()];
        project.path = test::inHome(QString("code/project-%1").arg(number % projects.size()));
        // Session 4993 gets topic 4993 % 5 = 3 in project 4993 % 20 = 13, so its title is "Fix the
        // webhooks, attempt 4993", the one title that contains the whole query typed below.
        project.sessions << PastSession{.id = QString::number(number),
                                        .tool = "claude",
                                        .title = QString("Fix the %1, attempt %2").arg(topics[number % 5]).arg(number),
                                        .folder = project.path,
                                        .lastUsed = Dates::now().addSecs(-60 * number),
                                        .file = {}};
    }
    AppModel model;
    model.tools().importProjects(projects);
    // With fewer sessions the search would be quicker than the report claims.
    if (model.tools().sessions().size() != 5000)
        throw Failure("The sessions weren't taken.");

    const test::Screen screen(make<View>().fill(), {1280, 800});
    make<SessionSearch>(Parts::sessions(model)).open(screen.window());
    test::settle();

    // Each key with the layout and painting that follow it; of all the keys, the one that is slowest as a rule.
    const QString query = "webhooks, attempt 4993";
    // One list for each place in the query, not for each letter: the same letter typed later
    // searches for a longer text.
    QList<QList<double>> times(query.size());
    for (int round = 0; round < 7; ++round) {
        for (qsizetype at = 0; at < query.size(); ++at)
            times[at] << bench::milliseconds([&] { screen.type("Search sessions", query[at]); }, 1);
        // Empties the field outside the timing, so that each round begins with the first key
        // again.
        screen.press(Qt::Key_A, Qt::ControlModifier);
        screen.press(Qt::Key_Backspace);
    }
    double slowest = 0;
    for (QList<double>& key : times) {
        std::ranges::sort(key);
        // Seven rounds leave seven times, so index 3 of the sorted list is the median.
        slowest = std::max(slowest, key[key.size() / 2]);
    }
    bench::report("Slowest keystroke in a search of 5,000 sessions", slowest, "ms", bench::atMost(16));
}
