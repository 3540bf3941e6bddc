/*
 * Checks the path of a crash from the file written by a dying process to the report posted to the
 * site. Some tests crash a child process for real, others write small crash files with chosen
 * names and times, and the last group turns report text into a message without any files. Each
 * simulated start scans the crash folder and its "Retired" subfolder, notes the file names seen,
 * queues what is new and posts from that queue. The names and the queue live in the settings, so
 * starts within a test build on one another, and a test that wants a fresh beginning must reset
 * them.
 */
#include "core/reports/CrashReports.h"

#include "base/BuildSettings.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/ThreadRule.h"
#include "core/reports/ProblemReport.h"
#include "crash/CrashHandler.h"
#include "support/StandInBackend.h"
#include "support/Test.h"

#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::KilledBySignal;

// A crash file is one line of JSON with the kind and the program's name, followed by the JSON
// body, so the newline is part of the format.
constexpr char crashHeader[] = "{\"bug_type\": \"309\", \"name\": \"lumvane-runtime\"}\n";

QString crashFolder()
{
    return inHome(".local/state/lumvane/crashes");
}

// Throws if the report is refused, so use it only for text that should be accepted.
QString textOf(const QString& body)
{
    return CrashReports::report(crashHeader + body).value().value("body");
}

// Meant for the child process of a death test, where the limits and the handler end with the
// child. The 8 MiB stack makes the endless recursion hit its end soon, and no core file is left
// behind.
void becomeTheApplication()
{
    const rlimit noCore{};
    const rlimit usualStack{8 << 20, 8 << 20};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_STACK, &usualStack);
    crash::CrashHandler::install({"Lumvane", "1.2.9", "ai.lumvane.desktop"});
}

[[gnu::noinline, clang::no_sanitize("address", "undefined")]] int overflowTheStack(int depth)
{
    // The volatile value and the addition after the call keep the recursion from being turned into
    // a loop, which would never run out of stack. Depth starts at 0 and grows, so the early return
    // isn't reached before the crash.
    const volatile int deeper = depth + 1;
    return depth < 0 ? 0 : overflowTheStack(deeper) + deeper;
}

[[gnu::noinline, clang::no_sanitize("address", "undefined")]] void callNowhere()
{
    // Being volatile, the pointer has to be read at run time, so the call really jumps to address
    // 16, the 0x10 that the report must show.
    void (*volatile nowhere)() = reinterpret_cast<void (*)()>(16);
    nowhere();
}

struct Reports : testing::Test {
    Reports() { site.use(); }

    // A crash of the runtime whose reason is its name.
    void crash(const QString& name, const QDateTime& at, const QString& folder = crashFolder())
    {
        // The time is set after writing, because writing would stamp the current one.
        QFile file(folder + "/lumvane-runtime-" + name + ".ips");
        Files::write(file.fileName(), crashHeader + ("{\"termination\": {\"indicator\": \"" + name + "\"}}").toUtf8());
        ASSERT_TRUE(file.open(QFile::ReadOnly) && file.setFileTime(at, QFile::FileModificationTime));
    }

    // Gives the texts that this start posted.
    QStringList start(const QDateTime& now = Dates::now())
    {
        // The site keeps the requests of earlier starts too, so only those after this count belong
        // to the present one.
        const qsizetype before = site.count("api/bugs");
        await(CrashReports::collect([=] { return now; }));
        return Lists::mapped(site.requests("api/bugs").mid(before),
                             [](const auto& request) { return request.body["body"].toString(); });
    }

    QString reasonsSentAt(const QDateTime& now)
    {
        // The text begins with "Crash: ", seven characters, so the next one is the first letter of
        // the reason. Crash names must therefore be single letters: reports for b and c give "bc",
        // in the order sent.
        return Lists::mapped(start(now), [](const QString& text) { return text.mid(7, 1); }).join("");
    }

    std::string onlyReport()
    {
        const QStringList sent = start();
        EXPECT_EQ(sent.size(), 1);
        return sent.value(0).toStdString();
    }

    StandInBackend site;
    // The half second leaves room for times a few milliseconds apart within the same second.
    const QDateTime noon = Dates::fromSeconds(1'800'000'000.5);
};

TEST_F(Reports, ARealCrashIsSentOnceWithItsOwnFrames)
{
    // The comma runs the setup first, then the crash, both in the child; this process only reads
    // the file left behind.
    EXPECT_EXIT((becomeTheApplication(), overflowTheStack(0)), KilledBySignal(SIGSEGV), "");
    const QString file = crashFolder() + "/" + Files::list(crashFolder()).value(0);
    // Only the owner may read or write the file.
    EXPECT_EQ(std::filesystem::status(file.toStdString()).permissions(), std::filesystem::perms(0600));

    const std::string text = onlyReport();
    EXPECT_THAT(text,
                ContainsRegex("^Crash: Segmentation fault \\(SIGSEGV\\), at 0x[0-9a-f]+\nProcess: Lumvane 1.2.9\n"));
    EXPECT_THAT(text, ContainsRegex("crashed.*:\n0  Lumvane \\+[0-9]+\n1  Lumvane "));
    EXPECT_THAT(text, ContainsRegex("\n\nLumvane [0-9a-f]{16,}"));
    const QJsonObject sent = site.requests("api/bugs").first().body;
    // The exact list of keys, so a field added to what is sent fails here.
    EXPECT_EQ(sent.keys(), QStringList({"app_version", "body", "device", "page", "platform"}));
    EXPECT_TRUE(sent["device"].toString().startsWith(ProblemReport::device()));
    // A second start finds the same file but must not send it again.
    EXPECT_THAT(start(), testing::IsEmpty());
}

// A start may look at the folder while the runtime writes a crash: what it finds under a report's name is whole, or the
// half it read would be taken for all there is, and the rest never sent.
TEST_F(Reports, AReportTakesItsNameOnlyOnceWhole)
{
    Files::makeFolder(crashFolder());
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch needs an existing folder and must be in place before the child crashes, or the
    // events would be missed.
    ASSERT_GE(::inotify_add_watch(events, QFile::encodeName(crashFolder()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    const auto closed = qScopeGuard([&] { ::close(events); });
    EXPECT_EXIT((becomeTheApplication(), overflowTheStack(0)), KilledBySignal(SIGSEGV), "");

    std::vector<std::string> created;
    std::vector<std::string> arrived;
    alignas(inotify_event) char buffer[4096];
    // The descriptor doesn't block, so once the events are used up the read gives -1 and the loop
    // ends.
    for (ssize_t size = 0; (size = ::read(events, buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            (event->mask & IN_CREATE ? created : arrived).emplace_back(event->name);
            // Events vary in length: the name follows the fixed part, and its padded size is in
            // len.
            at += sizeof(inotify_event) + event->len;
        }
    }
    EXPECT_THAT(created, testing::Each(testing::Not(testing::EndsWith(".ips"))));
    EXPECT_THAT(arrived, testing::ElementsAre(ContainsRegex("^Lumvane-[0-9]+-[0-9]+\\.ips$")));
    EXPECT_EQ(Files::list(crashFolder()).join(' ').toStdString(), arrived.empty() ? "" : arrived.front());
    EXPECT_THAT(onlyReport(), HasSubstr("(SIGSEGV)"));
}

TEST_F(Reports, AWildCallAndAnUncaughtExceptionAreReportedToo)
{
    EXPECT_EXIT((becomeTheApplication(), callNowhere()), KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(onlyReport(), HasSubstr("(SIGSEGV), at 0x10\n"));

    // Both the file and the list of names seen are cleared, so the next crash is the only one to
    // report.
    Files::removeTree(crashFolder());
    settings().crashReportsSeen.reset();
    // Thrown on a thread of its own, the exception meets no handler and ends the process with
    // SIGABRT; on the main thread the test framework would catch it.
    const auto throwOnAThread = [] { std::thread([] { throw Failure("No \"such\"\nthing."); }).join(); };
    EXPECT_EXIT((becomeTheApplication(), throwOnAThread()), KilledBySignal(SIGABRT), "");
    EXPECT_THAT(onlyReport(), HasSubstr("\nReason: Uncaught exception: No \"such\"\nthing.\n"));
}

// What a crash writes of a program's own words is UTF-8 whatever they were, or the whole report would be skipped: a
// long message is cut between characters, and a byte that starts none is written as the character of its value.
TEST_F(Reports, ACrashWithWordsThatAreNotUTF8IsReportedStill)
{
    const auto throwOnAThread = [](std::string what) { std::thread([&] { throw std::runtime_error(what); }).join(); };
    // In the first case the last letter takes bytes 1023 and 1024, and it is dropped whole instead
    // of leaving half a character. In the second, bytes E9 and FF start no valid sequence and
    // become é and ÿ. In the third, ED A0 80 would be a surrogate, which UTF-8 forbids, so its
    // bytes are shown one by one, while the proper emoji after it stays.
    for (const auto& [thrown, shown] : QList<std::pair<std::string, QString>>{
             {std::string(1022, 'x') + "\u00e9", QString(1022, u'x') + "\n"},
             {"caf\xe9 \xff", u"caf\u00e9 \u00ff\n"_s},
             {"\xed\xa0\x80 \xf0\x9f\x98\x80", u"\u00ed\u00a0\u0080 \U0001F600\n"_s}}) {
        EXPECT_EXIT((becomeTheApplication(), throwOnAThread(thrown)), KilledBySignal(SIGABRT), "");
        EXPECT_THAT(onlyReport(), HasSubstr(("\nReason: Uncaught exception: " + shown).toStdString()));
        Files::removeTree(crashFolder());
        settings().crashReportsSeen.reset();
    }
}

TEST_F(Reports, TheQueueKeepsTheNewestFiveUntilTheSiteTakesOrRefusesThem)
{
    crash("x", noon.addDays(-15));
    crash("a", noon.addSecs(-3));
    crash("b", noon.addSecs(-2), crashFolder() + "/Retired");
    crash("c", noon);
    site.answer("api/bugs", 500, "{}");
    // The crash from 15 days ago is too old for a first start. The error on a ends the sending for
    // this start, and a, b and c stay queued.
    EXPECT_EQ(reasonsSentAt(noon), "a");
    EXPECT_EQ(settings().pendingCrashReports().size(), 3);

    // Reads the settings anew, so the queue must have been stored and not just held in memory.
    Preferences::shared().reload();
    // Written newest first, so the order of sending must come from the times. Six are now waiting,
    // and the limit of five drops a, the oldest.
    crash("f", noon.addMSecs(3));
    crash("e", noon.addMSecs(2));
    crash("d", noon.addMSecs(1));
    site.answer("api/bugs", 400, "{}");
    site.answer("api/bugs", 200, "{}");
    // The refused b leaves the queue for good, while c is tried but stays, as the next start posts
    // it again.
    EXPECT_EQ(reasonsSentAt(noon.addSecs(1)), "bc");
    EXPECT_EQ(reasonsSentAt(noon.addSecs(2)), "cdef");
    EXPECT_THAT(settings().pendingCrashReports(), testing::IsEmpty());
}

// What was sent is told by the files' names: neither a clock set back nor one put right loses a crash or sends it
// twice.
TEST_F(Reports, AClockThatMovesLosesNoCrashAndRepeatsNone)
{
    const QDateTime ahead = noon.addDays(365);
    EXPECT_EQ(reasonsSentAt(ahead), "");
    crash("a", ahead.addSecs(60));
    // The file's time lies a year ahead of this start's clock, yet its name is new, so it is sent.
    EXPECT_EQ(reasonsSentAt(noon), "a");
    crash("b", noon.addSecs(-60), crashFolder() + "/Retired");
    QFile::rename(crashFolder() + "/lumvane-runtime-a.ips", crashFolder() + "/Retired/lumvane-runtime-a.ips");
    // Now b is sent although its time is before the last start, and a is not repeated, since it
    // kept its name in the other folder.
    EXPECT_EQ(reasonsSentAt(noon.addSecs(1)), "b");
    EXPECT_EQ(reasonsSentAt(ahead.addDays(1)), "");

    // A scan time that an earlier version stored ahead of the clock still finds what that run wrote.
    settings().crashReportsSeen.reset();
    // The crashes a and b lie before this stored time and stay unsent, although the names seen
    // were cleared; c lies 60 seconds after it and is sent. The old setting is removed once it has
    // been used.
    settings().crashReportsScannedUntil.setValue(Dates::isoWithMilliseconds(ahead.addSecs(120)));
    crash("c", ahead.addSecs(180));
    EXPECT_EQ(reasonsSentAt(noon.addSecs(2)), "c");
    EXPECT_FALSE(settings().crashReportsScannedUntil.isStored());
}

// A file keeps its name when it is moved to "Retired", which may happen between the look at the folders and the
// reading, or while they are looked at.
TEST_F(Reports, AReportMovedAfterTheFoldersWereListedIsReadWhereItIsNow)
{
    crash("a", noon.addSecs(-1));
    const QString retired = crashFolder() + "/Retired";
    Files::makeFolder(retired);
    bool moved = false;
    QProperty<qsizetype> noted;
    // The binding runs again when the names seen change, which happens after the folders are
    // listed and before the files are read. That puts the move exactly between the two steps, and
    // the flag limits it to one.
    noted.setBinding([&] {
        const qsizetype seen = settings().crashReportsSeen().size();
        if (seen > 0 && !std::exchange(moved, true))
            QFile::rename(crashFolder() + "/lumvane-runtime-a.ips", retired + "/lumvane-runtime-a.ips");
        return seen;
    });
    EXPECT_EQ(reasonsSentAt(noon), "a");
    EXPECT_TRUE(moved);

    // One listed in both, as a move while the folders are listed leaves it, is one crash.
    crash("b", noon.addSecs(1));
    // The same name in both folders counts as a single crash.
    crash("b", noon.addSecs(1), retired);
    EXPECT_EQ(reasonsSentAt(noon.addSecs(2)), "b");
}

// Nothing else removes old crash files: of the program's own, the newest stay, by the time in their names and then by
// the files' own, and the names noted as seen are only those still there. What the look at the folders did not list,
// and what is not the program's, stays.
TEST_F(Reports, OnlyTheNewestOwnReportsStay)
{
    const QString retired = crashFolder() + "/Retired";
    // Two neighbours share a second: 179 and 180 both get noon plus 90. The files' own times run
    // the other way, one second older per index, so a cleanup that went by them alone would keep
    // the wrong end.
    const auto named = [&](int index) { return u"%1-%2"_s.arg(noon.toSecsSinceEpoch() + (index + 1) / 2).arg(index); };
    QStringList kept{"Lumvane-notes.ips"};
    constexpr int count = 200;
    for (int index = 0; index < count; ++index) {
        crash(named(index), noon.addSecs(-index), index % 3 == 0 ? retired : crashFolder());
        // Twenty stay: 181 to 199 are nineteen, and of the tied pair 179 wins because its file is
        // one second newer than that of 180.
        if (index == count - 21 || index > count - 20) // the time in the name ties 179 and 180
            kept << "lumvane-runtime-" + named(index) + ".ips";
    }
    // An old report present in both folders must vanish from both.
    crash(named(1), noon.addSecs(-1), retired);
    const QStringList others{"Lumvane-notes.ips", "Lumvane-1-2.ips.part", "lumvane-runtime.ips", "other-1-2.ips"};
    for (const QString& other : others)
        Files::write(crashFolder() + "/" + other, "{}");
    const QString lateName = u"%1-7"_s.arg(noon.toSecsSinceEpoch() - 1000);
    const QString late = "lumvane-runtime-" + lateName + ".ips";
    QProperty<bool> listed;
    bool written = false;
    // Writes one more crash as soon as the names seen are stored, after the listing. Its name is
    // older than those kept, so a cleanup that listed the folder again would delete it unsent.
    listed.setBinding([&] {
        const bool seen = !settings().crashReportsSeen().isEmpty();
        if (seen && !std::exchange(written, true)) {
            const WaitingAllowed writing("a crash written while the start looks");
            crash(lateName, noon.addDays(-20));
        }
        return seen;
    });

    // Of the 200 new crashes only the five newest fit in the queue.
    EXPECT_EQ(start(noon.addDays(1)).size(), 5);
    listed.setBinding([] { return false; });
    const auto present = [&] {
        QStringList names = Files::list(retired);
        // Names that are expected to stay anyway are blanked here and taken out below, so the
        // result has just the numbered reports.
        for (const QString& name : Files::list(crashFolder()))
            names << (name == "Retired" || others.contains(name) ? QString() : name);
        names.removeAll({});
        names.sort();
        return names;
    };
    kept.sort();
    // A capital sorts before a small letter, so the notes file is first in the list, and mid(1)
    // leaves it out to match what present() gives.
    QStringList keptWithLate = kept.mid(1) + QStringList{late};
    keptWithLate.sort();
    EXPECT_EQ(settings().crashReportsSeen(), kept);
    EXPECT_EQ(present(), keptWithLate);
    for (const QString& other : others)
        EXPECT_TRUE(Files::exists(crashFolder() + "/" + other)) << other;

    // The late crash is listed for the first time now: it is sent, and then removed as older than
    // the twenty kept.
    const QStringList sent = start(noon.addDays(1));
    EXPECT_TRUE(sent.size() == 1 && sent.first().contains(lateName)) << sent.join('\n').toStdString();
    EXPECT_EQ(present(), kept.mid(1));
}

TEST_F(Reports, AFileThatIsNotAllUTF8IsSkipped)
{
    const QString file = crashFolder() + "/lumvane-runtime-latin.ips";
    // Written by hand, because crash() encodes its text as UTF-8. A lone E9 byte is not valid
    // UTF-8, so this file is passed over without stopping the crash after it.
    Files::write(file, crashHeader + QByteArray("{\"termination\": {\"indicator\": \"caf\xE9\"}}"));
    QFile written(file);
    ASSERT_TRUE(written.open(QFile::ReadOnly) && written.setFileTime(noon.addSecs(-2), QFile::FileModificationTime));
    crash("a", noon.addSecs(-1));
    EXPECT_EQ(reasonsSentAt(noon), "a");
}

TEST_F(Reports, CrashesWhileSwitchedOffAreNeverSent)
{
    crash("a", noon.addSecs(-1));
    // A report still waiting from before the switch-off must be dropped too, not just the new
    // crash.
    settings().pendingCrashReports.setValue({{{"body", "Crash: q"}}});
    settings().sendCrashReports.setValue(false);
    EXPECT_EQ(reasonsSentAt(noon), "");
    settings().sendCrashReports.setValue(true);
    // While switched off, the start still noted the crash as seen, so switching on again doesn't
    // bring it back.
    EXPECT_EQ(reasonsSentAt(noon.addSecs(1)), "");
}

TEST(CrashReportText, TakesOnlyReadableCrashesOfOurPrograms)
{
    const QString header = crashHeader;
    for (const QString& text :
         QStringList{header.trimmed(), header, "{\"bug_type\": \"288\", \"name\": \"lumvane-runtime\"}\n{}",
                     header + R"({"procName": "other"})", header + R"({"procName": "Lumvane"})",
                     header + R"({"procName": "Lumvane", "bundleInfo": {"CFBundleIdentifier": "other"}})",
                     header + R"({"threads": [{"frames": [{"imageOffset": "1"}]}]})"})
        EXPECT_EQ(CrashReports::report(text), std::nullopt) << text;

    const auto bare = CrashReports::report(header + R"({"translated": true})").value();
    EXPECT_EQ(bare["body"], "Crash: unknown\nProcess: lumvane-runtime\n\n(no call stack)");
    EXPECT_EQ(bare["app_version"], QString("lumvane-runtime (Lumvane for Mac ") + BuildSettings::version + ")");
    EXPECT_EQ(bare["device"], ", Rosetta");
}

TEST(CrashReportText, TellsTheReasonAndTheMarkedThread)
{
    EXPECT_EQ(textOf(R"({
        "exception": {"signal": "SIGBUS", "subtype": ""}, "termination": {"namespace": "SIGNAL", "indicator": "Bus"},
        "asi": {"z": ["three"], "a": ["one", "two"]}, "faultingThread": 2,
        "usedImages": [{"name": "libc", "uuid": "ab", "arch": "arm64"}],
        "threads": [{}, {"triggered": true, "name": "io", "queue": "main", "frames": [
            {"imageIndex": 0, "imageOffset": 8, "symbol": "f", "symbolLocation": 4, "sourceFile": "/s/f.c", "sourceLine": 7},
            {"imageIndex": 1}]}]})"),
              "Crash: Crash (SIGBUS)\nProcess: lumvane-runtime\nReason: one two three\nTermination: SIGNAL Bus\n\n"
              "Thread 2 crashed (io, main):\n0  libc +8  f + 4  (f.c:7)\n1  ??? +0\n\nlibc ab arm64");
}

// By code point: an emoji comes after a halfwidth form, although its first UTF-16 unit comes before.
TEST(CrashReportText, OrdersImagesAndMessagesByCodePoint)
{
    // The emoji is U+1F600 and the halfwidth mark U+FF61, but in UTF-16 the emoji begins with
    // D83D, which a plain string comparison puts first. Only the messages and the image list are
    // sorted; frames keep their stack order.
    EXPECT_EQ(textOf(R"({
        "asi": {"l😀": ["emoji"], "l｡": ["halfwidth"]},
        "usedImages": [{"name": "l😀", "uuid": "2"}, {"name": "l｡", "uuid": "1"}],
        "threads": [{"triggered": true, "frames": [{"imageIndex": 0}, {"imageIndex": 1}]}]})"),
              "Crash: unknown\nProcess: lumvane-runtime\nReason: halfwidth emoji\n\nThread 0 crashed:\n"
              "0  l😀 +0\n1  l｡ +0\n\nl｡ 1\nl😀 2");
}

TEST(CrashReportText, ALongStackKeepsItsEndsAndOurFramesUpToALimit)
{
    // Builds 100 frames, those from firstOurs to lastOurs in the runtime's own image and the rest
    // in none; -1 for both gives no frame of ours.
    const auto stack = [](int firstOurs, int lastOurs) {
        QStringList frames;
        for (int index = 0; index < 100; ++index)
            frames << (index >= firstOurs && index <= lastOurs ? R"({"imageIndex": 0})" : "{}");
        return textOf(R"({"usedImages": [{"name": "lumvane-runtime"}], "lastExceptionBacktrace": [)" + frames.join(u',')
                      + "]}")
            .toStdString();
    };
    // Without frames of ours, the first sixteen (0 to 15) and the last four (96 to 99) remain,
    // with a mark for the gap.
    EXPECT_THAT(stack(-1, -1), HasSubstr("15  ??? +0\n…\n96  ??? +0\n"));
    EXPECT_THAT(stack(20, 80), HasSubstr("15  ??? +0\n…\n20  lumvane-runtime +0\n"));
    // Frames 20 to 80 are ours, but the text ends after frame 50: with the first sixteen that
    // makes 47 frames, and the last four are given up as well.
    EXPECT_THAT(stack(20, 80), testing::EndsWith("\n50  lumvane-runtime +0\n…\n"));
}

} // namespace
} // namespace lumvane::test
