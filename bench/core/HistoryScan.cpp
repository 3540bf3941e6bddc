/*
 * Measures whether the time of a history scan depends on the length of the conversations. Two
 * homes get 2,000 files each, alike except for their size, and the scans of both are timed against
 * each other. The homes are filled before the timing starts, and a scan that misses a file fails
 * the benchmark.
 */
#include "base/Dates.h"
#include "base/Failure.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "core/history/ProjectScan.h"
#include "support/Bench.h"
#include "support/Sandbox.h"

#include <filesystem>

namespace lumvane {
namespace {

constexpr int filesPerTool = 500;

// A conversation that each of the four tools' readers accepts.
QByteArray conversation(const QString& folder, qsizetype size)
{
    const QByteArray first =
        QString(R"({"type":"session","id":"a","cwd":"%1","workspaceRoot":"%1"})").arg(folder).toUtf8();
    const QByteArray prompt = R"({"type":"message","message":{"role":"user","content":"Make the tests pass"}})";
    const QByteArray turn = prompt + "\n{\"text\":\"" + QByteArray("a line of output\\n").repeated(200) + "\"}\n";
    // Only whole turns are repeated, so the size is approximate: a turn has 3,689 bytes, and
    // 200,000 gives 54 of them, or 199,206 bytes. The title comes last, however long the file is.
    return first + '\n' + turn.repeated(size / turn.size()) + R"({"aiTitle":"Passing tests"})" + '\n';
}

// A scan of a home of 2,000 conversations of `size` bytes each.
std::function<double()> scanning(const QString& name, qsizetype size)
{
    // Each call needs a name of its own, because create_hard_link throws when the path already
    // exists.
    const QString home = test::inHome(name);
    const QString original = Paths::join(home, "original");
    Files::write(original, conversation(test::makeRepository(name + "/app"), size));
    Files::write(Paths::join(home, ".codex/session_index.jsonl"), R"({"id":"a","thread_name":"Passing tests"})");
    for (const QString place : {".claude/projects/app/%1.jsonl", ".codex/sessions/2026/01/02/%1.jsonl",
                                ".local/share/vore/sessions/a/b/c/%1/session.jsonl", ".pi/agent/sessions/%1.jsonl"}) {
        for (int number = 0; number < filesPerTool; ++number) {
            const QString path = Paths::join(home, place.arg(number));
            Files::makeFolder(Paths::parent(path));
            std::filesystem::create_hard_link(original.toStdString(), path.toStdString()); // or it takes 10 GB
        }
    }
    // All files name the same repository as their folder, so the first project must hold all
    // 2,000.
    return bench::timed([home] {
        if (ProjectScan::find(home, Dates::now(), {}).value(0).sessions.size() != 4 * filesPerTool)
            throw Failure("The scan missed conversations.");
    });
}

} // namespace

LUMVANE_BENCH(historyScan)
{
    const auto small = scanning("small", 200'000);
    const auto large = scanning("large", 5'000'000);
    const bench::Ratio ratio = bench::compare(large, small, 5);
    bench::report("History scan, 2,000 files of 5 MB", ratio.ours, "ms");
    // The sizes differ 25-fold, so a scan that read every file whole would go far beyond 1.5.
    bench::report("History scan, files of 5 MB against 200 KB", ratio, bench::atMost(1.5));
}

} // namespace lumvane
