/*
 * Measures reading Claude transcripts and listing sessions, with files and processes made for the
 * purpose. The transcript benchmark checks that the newest page costs about the same time and
 * memory in a long file as in a short one, and that a later poll reads little beyond what was
 * appended. The session benchmark compares a listing among 1,000 live processes with a run of ps.
 */
#include "base/Files.h"
#include "base/Json.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/OpenCodeSessions.h"
#include "core/transcripts/TranscriptFollower.h"
#include "support/Bench.h"
#include "support/Sandbox.h"
#include "support/SqliteFile.h"

#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

namespace lumvane {
namespace {

// A figure from one of this process's files in /proc.
double ownFigure(const std::string& file, const std::string& label)
{
    // The label must match a whole word, colon included. Without a match the stream is at its end
    // and the figure stays 0.
    std::ifstream stream("/proc/self/" + file);
    for (std::string word; stream >> word && word != label;) { }
    double figure = 0;
    stream >> figure;
    return figure;
}

// A prompt, a bulky tool result and an answer.
QByteArray turn()
{
    const QByteArray start = R"({"timestamp":"2026-01-02T03:04:05.678Z",)";
    return start + R"("type":"user","message":{"content":"Make the tests pass"}})" + '\n' + start
        + R"("type":"user","message":{"content":[{"type":"tool_result","content":")"
        + QByteArray("a line of output\\n").repeated(400) + "\"}]}}\n" + start
        + R"("type":"assistant","message":{"content":[{"type":"text","text":")"
        + QByteArray("Some words. ").repeated(60) + "\"}]}}\n";
}

QString writeTranscript(const QString& id, int megabytes)
{
    const QString path = test::writeInHome(".claude/projects/-w/" + id + ".jsonl", "");
    // The added turn makes up for the division's remainder: a turn has 8,244 bytes, 127 of them
    // fall short of 1 MiB, and 128 give 1,055,232.
    const QByteArray megabyte = turn().repeated((1 << 20) / turn().size() + 1);
    // Appending piece by piece keeps this process's peak memory low. A 200 MB string built here
    // would raise the peak beforehand and hide what the reading adds.
    for (int written = 0; written < megabytes; ++written)
        Files::append(path, megabyte);
    return path;
}

// Three reads of the newest page of the session's transcript, the median of them.
std::function<double()> readingNewestPage(const QString& id)
{
    return [id] {
        return bench::milliseconds([&] { benchmark::DoNotOptimize(TranscriptFollower({.sessionID = id}).read()); }, 3);
    };
}

LUMVANE_BENCH(transcripts)
{
    writeTranscript("small", 2);
    const QString path = writeTranscript("large", 200);

    // This read comes before the peak is noted, so that what a small transcript needs isn't
    // counted as growth. VmHWM is a high-water mark in kB, hence the division by 1024 below.
    readingNewestPage("small")();
    const double peak = ownFigure("status", "VmHWM:");
    const bench::Ratio ratio = bench::compare(readingNewestPage("large"), readingNewestPage("small"));
    bench::report("Newest page of a 200 MB transcript", ratio.ours, "ms");
    bench::report("Newest page, 200 MB against 2 MB", ratio, bench::atMost(2));
    bench::report("Newest page, more memory for 200 MB", (ownFigure("status", "VmHWM:") - peak) / 1024, "MB",
                  bench::atMost(30));

    TranscriptFollower follower({.sessionID = "large"});
    // Takes the follower past the existing content, so that the next read is a poll.
    follower.read();
    const QByteArray appended = turn().repeated(10);
    Files::append(path, appended);
    const double before = ownFigure("io", "rchar:");
    follower.read();
    // The ten turns are 82,440 bytes, so the limit leaves about 824 for everything else the
    // process reads meanwhile, /proc/self/io included.
    bench::report("Bytes that a poll reads, against those appended",
                  (ownFigure("io", "rchar:") - before) / double(appended.size()), "×", bench::atMost(1.01));
}

LUMVANE_BENCH(sessionList)
{
    constexpr int processes = 1000;
    constexpr int sessions = 100;
    QList<pid_t> children;
    // Set up before the first process starts, so that a failure halfway still kills and reaps
    // those already running. A child joins the list only after its spawn succeeded.
    const auto cleanUp = qScopeGuard([&] {
        for (const pid_t child : std::as_const(children)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    const char* const command[] = {"sleep", "120", nullptr};
    for (pid_t child = 0; children.size() < processes; children.append(child)) {
        if (::posix_spawnp(&child, command[0], nullptr, nullptr, const_cast<char**>(command), environ) != 0)
            throw Failure("Couldn't start enough processes.");
    }
    for (const pid_t child : children.first(sessions)) {
        const QString id = QString::number(child);
        test::writeInHome(".claude/sessions/" + id + ".json",
                          Json::compact(QJsonObject{{"pid", child}, {"sessionId", id}}));
    }
    // With this database present, every process is looked at.
    const test::SqliteFile database(OpenCodeSessions::database(), test::openCodeSchema);

    const auto listing = bench::timed([] { benchmark::DoNotOptimize(ClaudeSessions::all({})); });
    const auto ps = bench::timed([] {
        QProcess process;
        process.start("ps", {"-ef"});
        process.waitForFinished();
    });
    const bench::Ratio ratio = bench::compare(listing, ps, 11);
    bench::report("Listing 100 sessions among 1,000 processes", ratio.ours, "ms");
    bench::report("Listing sessions against ps -ef", ratio, bench::atMost(1));
}

} // namespace
} // namespace lumvane
