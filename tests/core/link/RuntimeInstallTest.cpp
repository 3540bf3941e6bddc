/*
 * Checks how the runtime program is found, downloaded, unpacked and installed, and which message
 * comes back when a step fails. Small helpers pack a shell script into an archive in the test's
 * home folder and pair it with the SHA-256 of its bytes, so that it gets past the checksum and
 * reaches the later steps. The archive then goes through the install call, and its failure text is
 * compared. That same path looks into the temporary folder, so a leftover fails the test whether
 * the install worked or not.
 */
#include "core/link/RuntimeInstall.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "support/PrivateRuntime.h"
#include "support/Test.h"

#include <QCryptographicHash>
#include <QDir>

#include <httplib.h>

namespace lumvane::test {
namespace {

using RuntimeInstall::Archive;

// The digest comes from the same bytes as the file, so the checksum step passes; a test that needs
// a mismatch joins this URL to another digest. The file name is the same for each call, so install
// one archive before building the next.
Archive archiveOf(const QByteArray& body)
{
    return {QUrl::fromLocalFile(writeInHome("archive.tar.gz", body)),
            QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()};
}

Archive archiveWith(const QString& name, const QByteArray& script)
{
    // Packing from inside "stage" gives the archive a member with the bare name, without leading
    // folders.
    Files::write(inHome("stage/" + name), "#!/bin/sh\n" + script, 0755);
    Subprocess::run("/usr/bin/tar", {"-czf", "../packed", name}, {.cwd = inHome("stage")});
    return archiveOf(*Files::read(inHome("packed")));
}

// Gives an empty string when the install succeeds, which is how the tests below assert success.
QString failureInstalling(const Archive& archive)
{
    const QString failure = failureOf(RuntimeInstall::install(processEnvironment(), archive));
    EXPECT_THAT(Files::list(QDir::tempPath()), testing::IsEmpty());
    return failure;
}

TEST(RuntimeInstallTest, FindsTheChosenProgramThenPathThenTheInstallFolder)
{
    const QString chosen = scriptProgram("chosen", "");
    const QString onPath = scriptProgram("lumvane-runtime", "");
    const QString installed = inHome(".local/bin/lumvane-runtime");
    // Both scripts already exist in "bin", but without a PATH or a chosen program nothing points
    // there.
    EXPECT_EQ(RuntimeInstall::find({}), std::nullopt);
    Files::write(installed, "", 0755);
    // An empty install folder counts as unset, so the default ".local/bin" is used.
    EXPECT_EQ(RuntimeInstall::find({{"QX_INSTALL_DIR", ""}}), installed);
    EXPECT_EQ(RuntimeInstall::find({{"QX_INSTALL_DIR", inHome("bin")}}), onPath);
    // The chosen program names a folder here, which is passed over in favour of PATH.
    EXPECT_EQ(RuntimeInstall::find({{"LUMVANE_RUNTIME", inHome("bin")}, {"PATH", inHome("bin")}}), onPath);
    EXPECT_EQ(RuntimeInstall::find({{"LUMVANE_RUNTIME", chosen}, {"PATH", inHome("bin")}}), chosen);
}

// A relative folder is looked for where the application runs, as a shell would; an empty piece names no folder.
TEST(RuntimeInstallTest, FindsTheProgramInARelativePathFolder)
{
    const QString onPath = scriptProgram("lumvane-runtime", "");
    Files::write(inHome("lumvane-runtime"), "", 0755);
    const QString before = QDir::currentPath();
    QDir::setCurrent(inHome(""));
    // The current folder does hold a matching program, so reading an empty piece as "here" would
    // find it. The missing install folder keeps the last fallback from answering instead.
    const auto inEmptyPieces = RuntimeInstall::find({{"PATH", "::"}, {"QX_INSTALL_DIR", inHome("none")}});
    const auto inRelative = RuntimeInstall::find({{"PATH", ":bin"}});
    QDir::setCurrent(before);
    EXPECT_EQ(inEmptyPieces, std::nullopt);
    EXPECT_EQ(inRelative, onPath);
}

TEST(RuntimeInstallTest, ReadsAndComparesVersions)
{
    EXPECT_EQ(RuntimeInstall::installedVersion(PrivateRuntime::program()), RuntimeInstall::version());
    // A foreign name, a missing version and a failing exit code each give no version, even when
    // the printed line looks right.
    for (const char* script : {"echo other 1.0", "echo lumvane-runtime", "echo lumvane-runtime 1.0; exit 1"})
        EXPECT_EQ(RuntimeInstall::installedVersion(scriptProgram("runtime", script)), std::nullopt) << script;
    // Parts compare as numbers: 9 is below 23, though as text "9" would sort after "2". A version
    // without a suffix is older than the same one with "-1".
    for (const char* older : {"0.1.9", "0.1.23"})
        EXPECT_TRUE(RuntimeInstall::isOutdated(older, "0.1.23-1")) << older;
    for (const char* current : {"0.1.23-1", "0.1.23-2", "0.2.0"})
        EXPECT_FALSE(RuntimeInstall::isOutdated(current, "0.1.23-1")) << current;
}

TEST(RuntimeInstallTest, InstallsTheArchiveOfThisBuild)
{
    const QString program = await(RuntimeInstall::install(processEnvironment(), PrivateRuntime::archive()));
    EXPECT_EQ(program, inHome(".local/bin/lumvane-runtime"));
    EXPECT_EQ(RuntimeInstall::installedVersion(program), RuntimeInstall::version());
    EXPECT_THAT(Files::list(QDir::tempPath()), testing::IsEmpty());
}

TEST(RuntimeInstallTest, DownloadsFromTheSiteWhenThereIsOne)
{
    const QString shipped = PrivateRuntime::archive().url.toLocalFile();
    httplib::Server site;
    // One request per connection, so no idle connection holds up the server when it stops.
    site.set_keep_alive_max_count(1);
    site.set_mount_point("/runtime/core/" + RuntimeInstall::version().toStdString(),
                         Paths::parent(shipped).toStdString());
    const QString address = "http://127.0.0.1:" + QString::number(site.bind_to_any_port("127.0.0.1"));
    const std::jthread serving([&] { site.listen_after_bind(); });
    // Declared after the thread, so it runs first on leaving: stop() ends the listening, and only
    // then can the thread's destructor join.
    const auto stopping = qScopeGuard([&] { site.stop(); });

    settings().siteURL.setValue(address);
    // Read after the site's address is set, since the archive's URL depends on it.
    const Archive archive = RuntimeInstall::pinnedArchive();
    EXPECT_EQ(failureInstalling({QUrl(address + "/moved"), archive.sha256}),
              "Couldn't download the Lumvane Runtime. Check your connection and try again.");
    EXPECT_EQ(failureInstalling(archive), "");
}

TEST(RuntimeInstallTest, OneFlippedByteLeavesNoFiles)
{
    const Archive pinned = PrivateRuntime::archive();
    QByteArray body = *Files::read(pinned.url.toLocalFile());
    // Flips the lowest bit of the middle byte; the size stays the same, so only the digest can
    // tell.
    body[body.size() / 2] ^= 1;
    EXPECT_EQ(failureInstalling({archiveOf(body).url, pinned.sha256}),
              "The Lumvane Runtime download is damaged. Try again.");
    EXPECT_THAT(Files::list(Paths::home()), testing::ElementsAre("archive.tar.gz"));
}

TEST(RuntimeInstallTest, SaysWhichStepFailed)
{
    EXPECT_EQ(failureInstalling({}), "The Lumvane Runtime isn't available for this computer yet.");
    // The digest of this text is right, so the failure comes from unpacking, before the install
    // folder is made.
    EXPECT_TRUE(failureInstalling(archiveOf("no archive")).startsWith("Couldn't unpack the Lumvane Runtime: "));
    EXPECT_FALSE(Files::exists(inHome(".local/bin")));
    EXPECT_EQ(failureInstalling(archiveWith("other", "")), "The Lumvane Runtime download has no app in it.");
    EXPECT_TRUE(Files::isFolder(inHome(".local/bin"))); // made ready before the archive was looked into
    // The script's error output comes first in the message, then its standard output.
    EXPECT_EQ(failureInstalling(archiveWith("lumvane-runtime", "echo out; echo full >&2; exit 1")),
              "Installing the Lumvane Runtime failed: full\nout\n");
    EXPECT_THAT(
        failureInstalling(archiveWith("lumvane-runtime", R"(echo "$2" >&2; exit 1)")).toStdString(),
        testing::MatchesRegex(".*/lumvane-runtime-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}/lumvane-runtime\n"));

    // Only an update restarts the server.
    const Archive stubborn = archiveWith("lumvane-runtime", R"(case $1 in
        --version) echo lumvane-runtime 1 ;;
        server) printf busy >&2; exit 1 ;;
        *) cp "$2" "$3" ;;
        esac)");
    // The first run finds no installed program and just copies the script into place. The second
    // finds it there, asks the server to restart, and gets "busy".
    EXPECT_EQ(failureInstalling(stubborn), "");
    EXPECT_EQ(failureInstalling(stubborn), "The Lumvane Runtime didn't restart: busy");
}

} // namespace
} // namespace lumvane::test
