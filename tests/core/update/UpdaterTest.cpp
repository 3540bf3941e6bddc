/*
 * Runs the updater against a test release site and compares the state it ends in, and the version
 * left installed, with what the published release should lead to. A test publishes a version, then
 * changes the feed, the archive, the key or the installed folder. Most go through update, which
 * also runs the quit step, so a refusal has to hold for the install as well as for the check. The
 * ReleaseTest cases need no site: they test version order and the signed message directly.
 */
#include "core/update/Updater.h"

#include "base/Files.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "core/update/Bundle.h"
#include "core/update/Release.h"
#include "support/ReleaseSite.h"
#include "support/Test.h"

#include <QProcess>

namespace lumvane::test {
namespace {

using Kind = Updater::State::Kind;
using State = Updater::State;

const QString badSignature = "The update's signature didn't check out, so it wasn't installed.";
const QString wrongVersion = "The download wasn't the Lumvane version it said it was.";

struct UpdaterTest : testing::Test {
    // Checks and quits.
    State update(const Updater::Options& options)
    {
        Updater updater(options);
        await(updater.check());
        // Called after a failed check too: had the check staged anything, this would install it
        // and expectRefused would see the version change.
        updater.installOnQuit();
        return updater.state();
    }

    void expectRefused(const QString& sentence)
    {
        const State state = update(site.options());
        EXPECT_EQ(state.kind, Kind::failed);
        EXPECT_EQ(state.text, sentence);
        EXPECT_EQ(site.installedVersion(), "1.2.9");
    }

    // Writes the feed back without signing it again, so a changed version no longer fits its
    // signature. Publish first: the read is dereferenced.
    void editFeed(const std::function<void(Release&)>& edit)
    {
        auto release = Json::read<Release>(*Files::read(site.file("latest.json")));
        edit(release);
        Files::write(site.file("latest.json"), Json::compact(Json::encode(release)));
    }

    ReleaseSite site;
};

TEST_F(UpdaterTest, StagesANewerReleaseAtStartAndInstallsItOnceAtQuit)
{
    site.publish("1.2.10");
    // The signature covers the digest in lower case, so this feed still has to verify and the
    // archive still has to match.
    editFeed([](Release& release) { release.sha256 = release.sha256.toUpper(); });
    Updater updater(site.options());
    updater.start();
    ASSERT_TRUE(waitUntil([&] { return updater.state() == State{Kind::ready, "1.2.10"}; })) << updater.state().text;
    EXPECT_EQ(site.installedVersion(), "1.2.9");
    updater.installOnQuit();
    updater.installOnQuit();
    EXPECT_EQ(site.installedVersion(), "1.2.10");

    const QString workArea = inHome(".cache/ai.lumvane.desktop/Update");
    EXPECT_EQ(Files::list(workArea), QStringList{"1.2.10"});
    // With automatic updates off, start still clears the work area but makes no check, so the
    // state stays idle.
    settings().updateAutomatically.setValue(false);
    Updater next(site.options());
    next.start();
    settle();
    EXPECT_FALSE(Files::exists(workArea));
    EXPECT_EQ(next.state().kind, Kind::idle);
    // Switching it on starts a check by itself; the site still offers 1.2.10, which is now the
    // installed version.
    next.setAutomatic(true);
    EXPECT_TRUE(waitUntil([&] { return next.state().kind == Kind::upToDate; }));
}

TEST_F(UpdaterTest, ARestartStartsTheNewCopyOnceTheOldHasGone)
{
    site.publish("1.2.10");
    QProcess application;
    // cat plays the running application: it lives until its input closes, which is what
    // options.quit does.
    application.start("/bin/cat", QStringList());
    ASSERT_TRUE(application.waitForStarted());
    Updater::Options options = site.options();
    options.process = application.processId();
    options.quit = [&] { application.closeWriteChannel(); };
    Updater updater(options);
    await(updater.check());
    updater.restartToUpdate();
    updater.installOnQuit();
    EXPECT_TRUE(waitUntil([] { return Files::read(inHome("started")) == "1.2.10\n"; }));
    EXPECT_EQ(application.state(), QProcess::NotRunning);
}

TEST_F(UpdaterTest, RefusesAFeedThatIsNotOursOrNotNewer)
{
    expectRefused("127.0.0.1 answered 404.");
    site.publish("1.2.8");
    EXPECT_EQ(update(site.options()).kind, Kind::upToDate);
    // Signed as 1.2.8 and relabelled 1.2.10: the number is now newer than 1.2.9, so only the
    // signature stops it.
    editFeed([](Release& release) { release.version = "1.2.10"; });
    expectRefused(badSignature);

    site.publish("1.2.10");
    editFeed([](Release& release) { release.signature.reset(); });
    expectRefused(badSignature);
    // Replaces the signing key before publishing, so the feed is properly signed, but not by the
    // key the updater knows.
    Subprocess::run("/usr/bin/openssl", {"genpkey", "-algorithm", "ed25519", "-out", inHome("key.pem")});
    site.publish("1.2.10");
    expectRefused(badSignature);
    // The decoder's own words.
    const std::pair<QByteArray, QString> unreadable[] = {
        {R"({"version": 2})", R"(The field "version" is not text.)"},
        {R"({"version": "1.2.10", "url": "", "sha256": "ab"})", R"(The field "url" is not a URL.)"},
        {"<html>", "The data is not JSON."},
    };
    // None of these has a signature, yet the decoder's sentence comes out, so decoding fails
    // before the signature is looked at.
    for (const auto& [feed, sentence] : unreadable) {
        Files::write(site.file("latest.json"), feed);
        expectRefused(sentence);
    }
}

TEST_F(UpdaterTest, LogsAFailedCheckAsAnError)
{
    // Static because a message handler is a plain function pointer, and a lambda with captures
    // can't become one.
    static QList<std::pair<QtMsgType, QString>> logged;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (QLatin1String(context.category) == QLatin1String("ai.lumvane.desktop.update"))
                logged.append({type, text});
        });
    update(site.options());
    // Restored before the comparison, since this handler keeps messages to itself and would
    // swallow those of later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged, (QList{std::pair{QtCriticalMsg, QString("Update check failed: 127.0.0.1 answered 404.")}}));
}

TEST_F(UpdaterTest, RefusesADamagedOrForeignDownload)
{
    site.publish("1.2.10");
    site.cutsDownloads = true;
    expectRefused("The network connection was lost.");
    site.cutsDownloads = false;

    const QString archive = site.file("Lumvane-1.2.10.tar.gz");
    QByteArray bytes = *Files::read(archive);
    // Inverting one byte keeps the archive's length, so the checksum has to catch it.
    bytes[bytes.size() / 2] = char(~bytes[bytes.size() / 2]);
    Files::write(archive, bytes);
    expectRefused("The download didn't match its checksum.");
    Files::remove(archive);
    expectRefused("The download answered 404.");

    // The edit is made before packing and signing, so signature and checksum both fit and only the
    // identifier is wrong.
    site.publish("1.2.10", [](const QString& bundle) {
        Files::write(bundle + "/manifest.json", R"({"identifier": "other", "version": "1.2.10"})");
    });
    expectRefused(wrongVersion);
}

TEST_F(UpdaterTest, ASignedArchiveCannotWriteOutsideItsFolder)
{
    const QByteArray outside = "../../../../My Applications/Lumvane/manifest.json";
    // Packs the file extra under a path that climbs out of the unpacking folder; -P keeps tar from
    // objecting to such names while it packs.
    scriptProgram("tar", "exec /usr/bin/tar -P --transform 's,.*/extra," + outside + ",' \"$@\"");
    site.publish("1.2.10", [](const QString& bundle) { Files::write(bundle + "/extra", "spoilt"); });
    // Without -P, tar refuses a member with \"..\" in its name and ends with status 2, which fails
    // the whole update.
    expectRefused("/usr/bin/tar failed (2).");

    EXPECT_EQ(failureOf(Release::download({.version = "2./../.."}, inHome("work"))), wrongVersion);
}

TEST_F(UpdaterTest, OnlyAReleasedCopyWithAKeyUpdatesItself)
{
    site.publish("1.2.10");
    Updater::Options keyless = site.options();
    keyless.publicKey.clear();
    Updater::Options built = site.options();
    built.bundle = inHome("built");
    for (const auto& options : {keyless, built})
        EXPECT_EQ(update(options).text, "This copy of Lumvane was built from source, so it doesn't update itself.");
    EXPECT_EQ(Bundle::installBlocker("/proc/none/Lumvane"),
              "Lumvane can't replace itself in /proc/none. Download the new version instead.");

    settings().updateFeed.setValue("");
    expectRefused("No site is set up for this copy of Lumvane.");
    // The feed's address is now built from the site's by adding desktop/linux/latest.json. It is
    // only compared, not fetched.
    settings().siteURL.setValue("https://example.com");
    EXPECT_EQ(Updater::feedURL(), QUrl("https://example.com/desktop/linux/latest.json"));
}

TEST_F(UpdaterTest, NeverReplacesAFolderThatHoldsOtherFiles)
{
    site.publish("1.2.10");
    Updater updater(site.options());
    await(updater.check());
    // Added after the check, so the folder has to be looked at again at the moment of installing.
    Files::write(site.installed() + "/share/notes/todo.txt", "mine");
    const QString reason = "it would delete ~/My Applications/Lumvane/share/notes/todo.txt";
    updater.restartToUpdate();
    EXPECT_EQ(updater.state().text, "Couldn't install the update (" + reason + ").");

    // A new check ends at available, not ready: the release is announced, but it can't be
    // installed over this folder.
    EXPECT_EQ(update(site.options()), (State{Kind::available, "1.2.10"}));
    EXPECT_TRUE(updater.installBlocker().value_or("").contains(reason));
    EXPECT_EQ(site.installedVersion(), "1.2.9");

    // A file added to the real bundle under another name would end all updates.
    EXPECT_EQ(Bundle::installBlocker(buildPath("Lumvane")), std::nullopt);
}

TEST_F(UpdaterTest, SwapsOnlyBundlesAndAlsoAcrossVolumes)
{
    site.publish("1.2.10");
    const QString notes = writeInHome("Documents/notes", "mine");
    EXPECT_NE(failureOf([] { Bundle::exchange(inHome("built"), inHome("Documents")); }), "");
    EXPECT_TRUE(Files::exists(notes));

    // /dev/shm is normally a file system of its own, where a rename from the home folder fails and
    // the bundle has to be copied.
    const QTemporaryDir otherVolume("/dev/shm/lumvane-XXXXXX");
    if (!otherVolume.isValid())
        GTEST_SKIP() << "No second volume.";
    Subprocess::run("/bin/cp", {"-a", site.installed(), otherVolume.path()});
    Bundle::exchange(inHome("built"), otherVolume.filePath("Lumvane"));
    EXPECT_THAT(Files::read(otherVolume.filePath("Lumvane/manifest.json"))->toStdString(),
                testing::HasSubstr("1.2.10"));
    EXPECT_EQ(Files::list(otherVolume.path()), QStringList{"Lumvane"});

    // A copy that fails says so in its own words, and leaves nothing beside the bundle.
    Subprocess::run("/usr/bin/mkfifo", {inHome("built/lumvane-pipe")});
    const QString failure = failureOf([&] { Bundle::exchange(inHome("built"), otherVolume.filePath("Lumvane")); });
    EXPECT_THAT(failure.toStdString(), testing::StartsWith("Couldn't copy ~/built: "));
    EXPECT_EQ(Files::list(otherVolume.path()), QStringList{"Lumvane"});
}

TEST(ReleaseTest, ComparesVersionsByTheirNumbers)
{
    // As text, 1.2.9 would sort after 1.2.10. A missing part counts as 0, so 0.1 beats 0, and so
    // does a part that doesn't start with a digit, so 1.0 beats v2.
    for (const auto& [newer, older] : {std::pair("1.2.10", "1.2.9"), {"1.3", "1.2.9"}, {"0.1", "0"}, {"1.0", "v2"}}) {
        EXPECT_TRUE(Release::isNewer(newer, older)) << newer;
        EXPECT_FALSE(Release::isNewer(older, newer)) << newer;
    }
    // What follows a part's digits is ignored, and empty parts are dropped: 1..2 reads as 1.2, not
    // 1.0.2.
    for (const auto& [one, same] : {std::pair("1.2", "1.2.0"), {"2.0-beta", "2.0"}, {"1..2", "1.2"}})
        EXPECT_FALSE(Release::isNewer(one, same) || Release::isNewer(same, one)) << one;
}

// Signs `message` with a fresh key; gives the key and the signature in Base64.
std::pair<QString, QString> signedWithNewKey(const QByteArray& message)
{
    Files::write(inHome("message"), message);
    // The raw Ed25519 key is the last 32 bytes of its DER form. base64 -w 0 ends without a line
    // feed, so echo puts the key and the signature on separate lines.
    const auto output =
        Subprocess::run("/bin/sh",
                        {"-c",
                         "openssl genpkey -algorithm ed25519 -out key.pem && "
                         "openssl pkey -in key.pem -pubout -outform DER | tail -c 32 | base64 -w 0 && echo && "
                         "openssl pkeyutl -sign -inkey key.pem -rawin -in message | base64 -w 0"},
                        {.cwd = inHome("")});
    const QStringList lines = output.stdout.split(u'\n');
    return {lines.value(0), lines.value(1)};
}

TEST(ReleaseTest, TheSignatureCoversTagVersionAndLowerCaseDigestAndNothingMore)
{
    const QString digest = QString(64, u'a');
    const auto [key, signature] = signedWithNewKey("lumvane-release-v1\n1.2.10\n" + digest.toUtf8());
    Release release{"1.2.10", QUrl("https://example.com/Lumvane.tar.gz"), digest.toUpper(), signature};
    EXPECT_TRUE(release.verify(key));

    // This signature is valid for its own key and message; it fails only because verify builds the
    // message without a final line feed.
    const auto withLineFeed = signedWithNewKey("lumvane-release-v1\n1.2.10\n" + digest.toUtf8() + '\n');
    EXPECT_FALSE((Release{release.version, release.url, digest, withLineFeed.second}.verify(withLineFeed.first)));
    // Base64 has to be exact: a lenient decoder would skip the line feeds and do without the
    // padding that chopped removes, and would accept those rows.
    for (const auto& [proof, publicKey] : {std::pair<std::optional<QString>, QString>(std::nullopt, key),
                                           {signature.left(40) + '\n' + signature.mid(40), key},
                                           {signature.chopped(2), key},
                                           {signature, key.chopped(1)},
                                           {signature, key.left(20) + '\n' + key.mid(20)},
                                           {signature, "AAAA"}})
        EXPECT_FALSE((Release{release.version, release.url, digest, proof}.verify(publicKey))) << publicKey;
}

} // namespace
} // namespace lumvane::test
