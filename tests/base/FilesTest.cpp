/*
 * Checks file handling against a real file system: links, pipes, names, modes, full disks and
 * other programs changing the same paths. Each test plants files under the test's home, calls
 * Files, Paths or LumvaneHome, and then looks at what lies on disk as well as at what was returned
 * or thrown. The race tests run a second thread against the call under test and repeat until
 * enough rounds have passed, so they show that a bad outcome didn't occur in many tries. Changes
 * to process-wide state such as the umask matter to the order of steps here.
 */
#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "support/DiskTrouble.h"
#include "support/PathSwap.h"
#include "support/Test.h"

#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace lumvane::test {
using namespace Qt::StringLiterals;
namespace {

TEST(Files, WritingKeepsALinkAndItsTargetsMode)
{
    Files::write(inHome("real/file"), "old", 0600);
    std::filesystem::create_symlink("real/file", inHome("link").toStdString());
    // No mode is given this time, so the target must keep the 0600 it was made with. The link's
    // own target is relative and is resolved from the folder that holds the link.
    Files::write(inHome("link"), "new");
    EXPECT_TRUE(Files::isLink(inHome("link")));
    EXPECT_EQ(Files::read(inHome("real/file")), "new");
    EXPECT_FALSE(QFile::permissions(inHome("real/file")) & QFile::ReadOther);
    // The folder lists just the one name, so the write left no temporary file beside it.
    EXPECT_EQ(Files::list(inHome("real")), QStringList{"file"});
}

TEST(Files, AFolderListsItsNamesByCodePoint)
{
    // A name beyond U+FFFF comes after one from U+E000 to U+FFFF, though its first UTF-16 unit is smaller.
    for (const QString& name : {u"a\U0001F600"_s, u"a"_s, u"a\uFF5E"_s, u"B"_s})
        Files::write(Paths::join(inHome("names"), name), {});
    // Capital B (0x42) comes before a (0x61), so no locale or case folding takes part in the
    // order.
    EXPECT_EQ(Files::list(inHome("names")), (QStringList{u"B"_s, u"a"_s, u"a\uFF5E"_s, u"a\U0001F600"_s}));
}

TEST(Files, AFileOfOurOwnTakesNothingThroughALinkOrAPipeInItsPlace)
{
    const QString secret = writeInHome(".bashrc", "kept\n");
    const auto home = LumvaneHome::path;
    Files::makeFolder(home("messages"));
    for (const QString& name : {"names", "log.jsonl"})
        std::filesystem::create_symlink(secret.toStdString(), home("messages/" + name).toStdString());

    // The two calls treat a link differently: writeOwn puts a plain file in its place, while
    // append refuses with a Failure. In both cases the file that the link led to keeps its text.
    Files::writeOwn(home("messages/names"), "id\t$(touch pwned)\n", 0600);
    EXPECT_FALSE(Files::isLink(home("messages/names")));
    EXPECT_EQ(Files::read(home("messages/names")), "id\t$(touch pwned)\n");
    EXPECT_THROW(Files::append(home("messages/log.jsonl"), "{\"body\":\"$(touch pwned)\"}\n"), Failure);
    EXPECT_EQ(Files::read(secret), "kept\n");

    // Nobody reads the pipe: the writer is told at once rather than held.
    ::mkfifo(QFile::encodeName(home("messages/withdrawn")).constData(), 0600);
    EXPECT_THROW(Files::append(home("messages/withdrawn"), "id\n"), Failure);
}

// A pipe that another program puts in a file's place between a look at the path and its opening, holds no reader.
TEST(Files, APipePutInAFilesPlaceNeverHoldsItsReader)
{
    const QString log = writeInHome("messages/log.jsonl", "{}\n");
    struct Reading {
        std::atomic<int> reads = 0;
        std::atomic<int> found = 0;
        std::atomic<bool> done = false;
    };
    // Shared with the reader thread, because a reader that hangs is detached and may outlive this
    // function and its locals.
    const auto reading = std::make_shared<Reading>();
    auto swap = std::make_unique<PathSwap>(
        log,
        [](const QString& at) {
            QFile file(at);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{}\n");
        },
        [](const QString& at) { ::mkfifo(QFile::encodeName(at).constData(), 0600); });
    // The reader captures the PathSwap object itself, not the unique_ptr, so the reference stays
    // good after release gives up ownership without destroying it.
    std::thread reader([reading, log, &swap = *swap] {
        // Both counts must be reached: many reads with few swaps, or the reverse, would hardly
        // test the race.
        while (reading->reads < 3000 || swap.swaps() < 3000) {
            reading->found += Files::read(log) == "{}\n";
            ++reading->reads;
        }
        reading->done = true;
    });
    const bool finished = waitUntil([&] { return reading->done.load(); }, 30s);
    if (finished) {
        // The reader asks swap for its count, so it has to end before swap is destroyed.
        reader.join();
        swap.reset();
    } else {
        // Held on a pipe that may no longer be there to be written to: both are left to end with the program.
        reader.detach();
        std::ignore = swap.release();
    }
    ASSERT_TRUE(finished) << "held after " << reading->reads << " reads";
    // A read that meets the pipe may give something else, but at least one must have found the
    // real text, or the loop proved nothing.
    EXPECT_GT(reading->found, 0);
}

// Gives the permission bits together with setuid, setgid and sticky, or -1 if stat fails, which
// equals no expected mode. It follows links.
int modeOf(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Another program may swap a folder on the path for a link to another, and back, while the name is opened and looked
// at: what is opened is never the file that the link led to.
TEST(Files, OpeningExactlyTakesNoFileThroughAFolderSwappedForALink)
{
    writeInHome("race/shown/photo.png", "mine");
    writeInHome("race/secret/photo.png", "secret");
    std::filesystem::create_symlink(inHome("race/secret").toStdString(), inHome("race/away").toStdString());
    std::atomic<bool> stop = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        const QByteArray shown = QFile::encodeName(inHome("race/shown"));
        const QByteArray away = QFile::encodeName(inHome("race/away"));
        while (!stop) {
            ::renameat2(AT_FDCWD, shown.constData(), AT_FDCWD, away.constData(), RENAME_EXCHANGE);
            ++swaps;
        }
    });
    // An ASSERT returns from the test at once, and destroying a thread that is still joinable ends
    // the program. The guard stops and joins it on that way out too.
    const auto joined = qScopeGuard([&] {
        stop = true;
        swapper.join();
    });
    int opened = 0;
    for (int tries = 0; tries < 20'000 || swaps < 20'000; ++tries) {
        QFile file(inHome("race/shown/photo.png"));
        // A refusal is a fair answer while the link is in place. Only a successful open is
        // checked, and the count after the loop makes sure that there was one.
        if (!Files::openExactly(file))
            continue;
        ++opened;
        ASSERT_EQ(file.readAll(), "mine") << "opened through the link, try " << tries;
    }
    EXPECT_GT(opened, 0);
}

// The system reads a name only up to a NUL: "id_ed25519\0.html" would be the key under a page's name.
TEST(Files, ANameThatHoldsANulNamesNoFile)
{
    const QString key = writeInHome(".ssh/id_ed25519", "key");
    std::filesystem::create_symlink(key.toStdString(), inHome("link").toStdString());
    const QString cut = key + QChar(0) + ".html";
    EXPECT_FALSE(Files::exists(cut));
    EXPECT_FALSE(Files::isFile(cut));
    EXPECT_FALSE(Files::isLink(inHome("link") + QChar(0) + ".html"));
    EXPECT_EQ(Files::read(cut), std::nullopt);
    QFile file(cut);
    EXPECT_FALSE(Files::openExactly(file));
    // Cut at the NUL, this name would create authorized_keys itself, so the write must fail before
    // anything reaches the disk.
    EXPECT_THROW(Files::write(inHome(".ssh/authorized_keys") + QChar(0) + ".txt", "planted"), Failure);
    EXPECT_FALSE(Files::exists(inHome(".ssh/authorized_keys")));
}

TEST(Files, WhatLiesInTheLumvaneHomeIsTheUsersAlone)
{
    // A fixed umask makes the modes outside the Lumvane home predictable: 0777 becomes 0755 and
    // 0666 becomes 0644. It belongs to the whole process, so it is put back at the end.
    const mode_t usual = ::umask(022);
    const auto restore = qScopeGuard([=] { ::umask(usual); });
    const auto home = LumvaneHome::path;
    // As an older version left it, open to everyone.
    for (const QString& folder : {LumvaneHome::url(), home("messages")})
        ::mkdir(QFile::encodeName(folder).constData(), 0755);
    for (const QString& file : {home("old.json"), home("messages/log.jsonl")})
        QFile(file).open(QIODevice::WriteOnly);

    Files::write(home("side-chats/new.json"), "{}");
    Files::write(home("old.json"), "{}");
    Files::write(home("bin/hook"), "#!/bin/sh\n", 0755);
    Files::append(home("messages/log.jsonl"), "{}\n");
    Files::append(home("messages/inbox/s/wake"), "");
    Files::makeFolder(home("app"), 0755);
    Files::write(inHome("notes/today"), "elsewhere");

    // Inside the home the bits for group and others are dropped and the owner's kept, even where a
    // mode was asked for: 0755 for the hook gives 0700. Files and folders that were already there
    // are tightened when they are next used, as old.json goes from 0644 to 0600. The notes folder
    // lies outside and keeps the usual modes.
    const std::pair<QString, int> expected[] = {
        {LumvaneHome::url(), 0700},
        {home("side-chats"), 0700},
        {home("side-chats/new.json"), 0600},
        {home("old.json"), 0600},
        {home("bin/hook"), 0700},
        {home("messages"), 0700},
        {home("messages/log.jsonl"), 0600},
        {home("messages/inbox/s"), 0700},
        {home("messages/inbox/s/wake"), 0600},
        {home("app"), 0700},
        {inHome("notes"), 0755},
        {inHome("notes/today"), 0644},
    };
    for (const auto& [path, mode] : expected)
        EXPECT_EQ(modeOf(path), mode) << path;
}

TEST(LumvaneHome, ReadsTheMachineThatTheToolLinked)
{
    // Only a string id inside a machine object counts. A bare string, a missing id, a number and
    // text that isn't JSON each give no value rather than a failure.
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {R"({"machine":{"id":"m-1","name":"x"}})", "m-1"},
        {R"({"machine":"m-1"})", std::nullopt},
        {R"({"machine":{"name":"x"}})", std::nullopt},
        {R"({"machine":{"id":1}})", std::nullopt},
        {"not json", std::nullopt},
    };
    EXPECT_EQ(LumvaneHome::linkedMachineID(), std::nullopt);
    for (const auto& [config, id] : cases) {
        Files::write(LumvaneHome::path("config.json"), config);
        EXPECT_EQ(LumvaneHome::linkedMachineID(), id) << config.constData();
    }

    const QByteArray chosen = qgetenv("LUMVANE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("LUMVANE_HOME", chosen); });
    qputenv("LUMVANE_HOME", "");
    EXPECT_EQ(LumvaneHome::url(), inHome(".lumvane"));
    // A relative path is handed back just as it was set, neither made absolute nor tidied.
    qputenv("LUMVANE_HOME", "elsewhere/./home/");
    EXPECT_EQ(LumvaneHome::url(), "elsewhere/./home/");
}

TEST(Files, RemovingATreeFollowsNoLink)
{
    const QString kept = writeInHome("kept/file", "x");
    QFile::link(inHome("kept"), inHome("link"));
    // With a slash at its end the system would take the path as the folder behind the link. The
    // link alone must go.
    Files::removeTree(inHome("link/"));
    EXPECT_FALSE(Files::isLink(inHome("link")));
    EXPECT_TRUE(Files::exists(kept));
}

// Two that remove one tree at once both find it removed: an entry the other took first is gone, as it should be.
TEST(Files, RemovingATreeThatAnotherRemovesToo)
{
    const QString tree = inHome("tree");
    for (int round = 0; round < 20; ++round) {
        for (int folder = 0; folder < 20; ++folder) {
            // Each round plants 400 files in 20 branches, which gives the two removals many
            // entries to meet on.
            for (int file = 0; file < 20; ++file)
                plantInHome(u"tree/%1/sub/%2"_s.arg(folder).arg(file), "x");
        }
        QString otherFailure;
        std::thread other([&] { otherFailure = failureOf([&] { Files::removeTree(tree); }); });
        const QString failure = failureOf([&] { Files::removeTree(tree); });
        // The join comes before the checks: otherFailure is written by the other thread, and a
        // failed ASSERT would otherwise leave with that thread still joinable.
        other.join();
        ASSERT_EQ(failure, "") << round;
        ASSERT_EQ(otherFailure, "") << round;
        ASSERT_FALSE(Files::exists(tree)) << round;
    }
}

TEST(Files, AFullDiskKeepsTheOldFileAndCutsNoLineInTwo)
{
    const QString file = writeInHome("data/notes", "old");
    const QString log = writeInHome("data/log", "one\n");
    {
        const DiskTrouble::FullDisk full(6);
        EXPECT_EQ(failureOf([&] { Files::write(file, "a longer text"); }),
                  "Couldn't write ~/data/notes: File too large.");
        EXPECT_THROW(Files::append(log, "two, which doesn't fit\n"), Failure);
    }
    EXPECT_EQ(Files::read(file), "old");
    // The failed write left no temporary file behind.
    EXPECT_EQ(Files::list(inHome("data")), (QStringList{"log", "notes"}));
    // Any part of the refused line left in the log would now stand in front of this one.
    Files::append(log, "three\n");
    EXPECT_EQ(Files::read(log), "one\nthree\n");
}

TEST(Files, AReadOnlyFolderKeepsItsFileAndSaysWhy)
{
    const QString file = writeInHome("data/notes", "old");
    const DiskTrouble::ReadOnlyFolder readOnly(inHome("data"));
    if (!readOnly.available())
        GTEST_SKIP() << "This file system can't make a folder read-only for root.";
    EXPECT_EQ(failureOf([&] { Files::write(file, "new"); }), "Couldn't write ~/data/notes: " + readOnly.reason() + '.');
    // The folder more doesn't exist yet, so the failure here comes from making a folder, not from
    // writing a file.
    EXPECT_THROW(Files::write(inHome("data/more/file"), "new"), Failure);
    EXPECT_EQ(Files::read(file), "old");
}

TEST(Paths, OnlyAWholeLeadingHomeIsShortened)
{
    qputenv("HOME", "/home/al");
    EXPECT_EQ(Paths::abbreviatingHome("/home/al/src"), "~/src");
    // The text starts with /home/al, but no slash follows it, so this is another user's home. In
    // the same way ~ice is a plain name and not a path under the home.
    EXPECT_EQ(Paths::abbreviatingHome("/home/alice"), "/home/alice");
    EXPECT_EQ(Paths::expandingHome("~ice"), "~ice");
}

TEST(Paths, StandardizingResolvesEveryDotDot)
{
    // At the root a further .. has no effect: in /a/../../b/./c// the first one cancels a and the
    // second is dropped, which leaves /b/c. A name that merely begins with two dots is kept, and
    // so is a leading .. in a relative path, which has nothing before it to cancel.
    for (const auto& [path, standard] : std::initializer_list<std::pair<QString, QString>>{
             {"/../../z", "/z"}, {"/..", "/"}, {"/a/../../b/./c//", "/b/c"}, {"/..z/y", "/..z/y"}, {"../a", "../a"}})
        EXPECT_EQ(Paths::standardized(path), standard) << path;
}

} // namespace
} // namespace lumvane::test
