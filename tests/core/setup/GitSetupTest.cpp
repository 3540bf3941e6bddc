/*
 * Runs the Git setup with the system's ssh, ssh-keygen and git, while a local server lists the
 * host keys, a script answers the login check, and a local backend and browser carry the sign-in.
 * A run first prepares the key and the known hosts, then sends the user to the browser, and checks
 * the login once the callback has arrived. The fixture's meta and greetFromAttempt set what the
 * server and the script answer, so a test changes them before the step that reads them. The
 * resulting files are compared byte for byte, and ssh itself is asked what a configuration means.
 */
#include "core/setup/GitSetup.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Subprocess.h"
#include "base/Url.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/WebAuth.h"
#include "support/StandInBackend.h"
#include "support/StandInBrowser.h"
#include "support/Test.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

using GitSetup::Done;
using GitSetup::Step;
using testing::ElementsAre;

// Returns the type and Base64 of the new key.
QByteArray makeKey(const QString& relative, const QString& passphrase = "")
{
    const QString path = inHome(relative);
    Files::makeFolder(Paths::parent(path));
    // The empty comment (-C) leaves only type and Base64 in the public file once it is trimmed, so
    // the result can go straight into a known_hosts line or the server's list.
    Subprocess::run("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", passphrase, "-C", "", "-f", path});
    return Files::read(path + ".pub").value().trimmed();
}

int modeOf(const QString& path)
{
    // The result compares with octal literals such as 0640. A missing file gives perms::unknown,
    // which equals none of them.
    return int(std::filesystem::status(path.toStdString()).permissions());
}

// Members are initialised in the order in which they are declared: trusted and meta are built from
// the two keys, so the keys have to stay above them.
struct SetUpGit : testing::Test {
    const QByteArray firstKey = makeKey("hosts/first");
    const QByteArray secondKey = makeKey("hosts/second");
    const QByteArray trusted = "github.com " + firstKey + "\ngithub.com " + secondKey + '\n';
    const QString knownHosts = inHome(".ssh/known_hosts");
    const QString config = inHome(".ssh/config");

    // The middle entry contains a line break once the JSON is decoded, and written out as it is it
    // would add a second line that holds for every host. The expected text in trusted has neither
    // line, so such an entry has to be dropped.
    QByteArray meta = R"({"ssh_keys":[")" + firstKey + R"(","ssh-rsa AAAA\n* ssh-rsa BBBB",")" + secondKey + "\"]}";
    QTcpServer api;
    GitSetup::GitHub github{.pauseBetweenChecks = 1ms, .home = Paths::home()};
    StandInBackend backend;
    StandInBrowser browser;
    cloud::SupabaseClient client;
    QList<Step> steps;

    SetUpGit()
    {
        api.listen(QHostAddress::LocalHost);
        QObject::connect(&api, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = api.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                // The answer is the same whatever was asked, and meta is read at this moment, so a
                // test can change it between calls. No length is sent: closing the connection
                // marks the end of the body.
                socket->write("HTTP/1.0 200 OK\r\n\r\n" + meta);
                socket->disconnectFromHost();
            });
        });
        github.meta = QUrl("http://127.0.0.1:" + QString::number(api.serverPort()));
        greetFromAttempt(1);
        backend.use();
    }

    void greetFromAttempt(int attempt)
    {
        // Each run of the script adds a dot to ~/attempts and greets once there are enough of
        // them: with 3, the first two runs print nothing. Removing the file starts the count
        // again. The script exits with 1 even when it greets, as GitHub does because it offers no
        // shell, so the greeting has to decide.
        Files::remove(inHome("attempts"));
        github.ssh = scriptProgram("ssh",
                                   "printf . >>~/attempts; [ $(wc -c <~/attempts) -ge " + QByteArray::number(attempt)
                                       + R"( ] && echo "Hi ada! You've successfully authenticated." >&2; exit 1)");
    }

    void signIn() { await(client.signInWithPassword(StandInBackend::email, StandInBackend::password)); }

    Task<Done> start()
    {
        // Clearing the list first lets a test that starts several runs see the steps of the latest
        // one only.
        steps.clear();
        return GitSetup::setUp(client, [this](Step step) { steps.append(step); }, {}, github);
    }

    Task<Done> authorized()
    {
        // The run has to be under way before the browser can follow its address and the callback
        // can reach it.
        auto flow = start();
        cloud::WebAuth::handle(browser.follow());
        return flow;
    }

    QString optionsFor(const QString& host) const
    {
        // With -G, ssh prints the options that it would use for the host, with names in lower
        // case, and connects to nothing. With -F it reads this file and leaves out the system's
        // configuration.
        return Subprocess::run("/usr/bin/ssh", {"-F", config, "-G", host}).stdout;
    }
};

TEST_F(SetUpGit, BesideAProtectedKeyMakesItsOwnAndASecondRunChangesNothing)
{
    // A key with a passphrase can't be used unattended, so the run makes another one under its own
    // name and leaves this one alone.
    makeKey(".ssh/id_ed25519", "a passphrase");
    // The byte \xe9 isn't valid UTF-8 here, so the file has to be handled as bytes to survive.
    // "User everywhere" stands above any Host line and therefore holds for every host, which an
    // insertion must not change.
    const QByteArray own =
        "# caf\xe9\nUser everywhere\nInclude " + writeInHome("more", "Host work\nPort 2222\n").toUtf8();
    Files::write(config, own, 0640);
    const QString before = optionsFor("work");
    ASSERT_TRUE(before.contains("port 2222\n") && before.contains("user everywhere\n"));
    signIn();
    // The first two checks get no greeting, so the run has to try again before it succeeds.
    greetFromAttempt(3);

    const QString key = inHome(".ssh/id_ed25519_lumvane");
    EXPECT_EQ(await(authorized()), (Done{"ada", true, {"name", "email"}, key}));
    EXPECT_THAT(steps, ElementsAre(Step::key, Step::github, Step::checking));
    const QJsonObject sent{{"code", "granted"},
                           {"public_key", Files::readText(key + ".pub")->trimmed()},
                           {"title", "Lumvane: " + GitSetup::computerName()}};
    EXPECT_EQ(backend.requests("api/app/git/ssh-key").at(0).body, sent);
    EXPECT_EQ(optionsFor("work"), before);
    EXPECT_TRUE(optionsFor("github.com").contains("identityfile ~/.ssh/id_ed25519_lumvane\n"));
    // For an option such as User, ssh keeps the first value that it finds, so the addition stands
    // above the user's text, which stays whole at the end.
    EXPECT_TRUE(Files::read(config)->endsWith(own));
    EXPECT_EQ(modeOf(config), 0640);
    EXPECT_EQ(Files::read(config + ".before-lumvane"), own);
    EXPECT_EQ(git(Paths::home(), {"config", "--global", "user.email"}), "1815+ada@users.noreply.github.com");

    // The key is part of the snapshot because a second run has to take up the key of the first.
    // Its result names no filled fields, as name and email are set by then.
    const auto snapshot = [&] {
        return QList{Files::read(config), Files::read(knownHosts), Files::read(key), Files::read(inHome(".gitconfig"))};
    };
    const auto first = snapshot();
    EXPECT_EQ(await(authorized()), (Done{"ada", true, {}, key}));
    EXPECT_EQ(snapshot(), first);
}

TEST_F(SetUpGit, SaysWhereItStopped)
{
    // Nobody is signed in, so the run fails at its second step. The key and the host keys are
    // written by then and stay.
    EXPECT_EQ(failureOf(start()), "Signed out.");
    EXPECT_THAT(steps, ElementsAre(Step::key, Step::github));
    EXPECT_EQ(modeOf(inHome(".ssh")), 0700);
    EXPECT_THAT(Files::list(inHome(".ssh")), ElementsAre("id_ed25519", "id_ed25519.pub", "known_hosts"));
    EXPECT_EQ(modeOf(knownHosts), 0644);

    signIn();
    // An address that isn't a web page is refused instead of being opened.
    backend.answer("api/app/git/ssh-key/start", 200, R"({"url":"file:///etc/passwd"})");
    EXPECT_EQ(failureOf(start()), "127.0.0.1 sent back no GitHub page.");

    // Only the exact word "denied" means that the user cancelled. An error with another value,
    // even an empty one, ends the run although a code is there, and a code without a value is no
    // code. "error" without "=" counts as absent, so the last case goes on to the login check and
    // fails there.
    const std::pair<QString, QString> callbacks[] = {
        {"code=a&error=denied", "GitHub sign-in was cancelled."},
        {"code=a&error=Denied", "GitHub sign-in didn't finish. Try again."},
        {"code", "GitHub sign-in didn't finish. Try again."},
        {"error=&code=a", "GitHub sign-in didn't finish. Try again."},
        {"code=a&error",
         "The key is on GitHub as ada, but this computer still can't connect. "
         "Check ~/.ssh/config for a github.com entry that picks another key."},
    };
    // Five is one more than the checks that a run makes. The four dots at the end show that only
    // the last callback got as far as checking.
    greetFromAttempt(5);
    for (const auto& [query, sentence] : callbacks) {
        auto flow = start();
        // The state comes from the address that this run opened, so the callback belongs to it.
        cloud::WebAuth::handle(QUrl("lumvane://git?" + query + "&state=" + *Url::queryValue(browser.take(), "state")));
        EXPECT_EQ(failureOf(std::move(flow)), sentence);
    }
    EXPECT_EQ(Files::read(inHome("attempts")), "....");
}

TEST_F(SetUpGit, AddsMissingHostKeysAndReplacesStaleOnesKeepingTheModeAndTheFirstBackup)
{
    const QByteArray others = "# caf\xe9\nwork " + firstKey + '\n';
    // The last line has no line break. The first key is already there, so only the second is
    // added, and it has to start on a line of its own.
    const QByteArray original = others + "github.com " + firstKey;
    Files::write(knownHosts, original, 0600);
    await(GitSetup::trustGitHub(github));
    EXPECT_EQ(Files::read(knownHosts), others + trusted);
    EXPECT_EQ(modeOf(knownHosts), 0600);

    // An entry with a key that GitHub no longer lists makes the github.com lines stale: they are
    // taken out, and the current keys go to the end, below the other hosts.
    Files::write(knownHosts, "github.com " + makeKey("hosts/old") + '\n' + trusted + others);
    await(GitSetup::trustGitHub(github));
    EXPECT_EQ(Files::read(knownHosts), others + trusted);
    EXPECT_EQ(modeOf(knownHosts), 0600);
    // The second change must not replace the backup, which still holds the text from before the
    // first one.
    EXPECT_EQ(Files::read(knownHosts + ".before-lumvane"), original);
    EXPECT_EQ(modeOf(knownHosts + ".before-lumvane"), 0600);

    // In capitals this is no key type, so the list has no usable entry and must not pass for an
    // empty but valid one. A page without the list fails earlier, in decoding.
    meta = R"({"ssh_keys":["SSH-RSA AAAA"]})";
    EXPECT_EQ(failureOf(GitSetup::trustGitHub(github)), "GitHub didn't list its host keys. Try again.");
    for (const QByteArray page : {"<html>rate limited</html>", R"({"message":"Not Found"})"}) {
        meta = page;
        EXPECT_THROW(await(GitSetup::trustGitHub(github)), Json::DecodingError) << page.constData();
    }
}

// ssh-keygen lists a marked line among GitHub's entries but never removes it.
TEST_F(SetUpGit, TakesAMarkedEntryForAStaleOneAndAddsEveryKeyAfterTheRemoval)
{
    const QByteArray others = "work " + firstKey + '\n';
    const QByteArray revoked = "@revoked github.com " + firstKey + '\n';
    Files::write(knownHosts, trusted + revoked + others);
    await(GitSetup::trustGitHub(github));
    // The plain entries are removed before the keys are added again, so they move below the other
    // host, while the marked line keeps its place.
    EXPECT_EQ(Files::read(knownHosts), revoked + others + trusted);
}

TEST_F(SetUpGit, AddsAKeyWhoseOnlyEntryCarriesMoreAfterIt)
{
    const QByteArray others = "work " + firstKey + '\n';
    // A line with more text after the key doesn't count as having that key, so a plain line is
    // added. Nothing is stale, so nothing is removed.
    Files::write(knownHosts, others + "github.com " + firstKey + " mine\ngithub.com " + secondKey + '\n');
    await(GitSetup::trustGitHub(github));
    EXPECT_EQ(Files::read(knownHosts),
              others + "github.com " + firstKey + " mine\ngithub.com " + secondKey + "\ngithub.com " + firstKey + '\n');
}

TEST_F(SetUpGit, LeavesTheUsersOwnGitHubBlockInForceAndSaysWhatToAdd)
{
    const QString key = inHome(".ssh/id_ed25519_lumvane");
    // Each text makes ssh offer another key to github.com: by name, by a pattern (git*.com matches
    // it, and !example.com shuts out only that host), by a Match line, and through a file that an
    // Include finds by wildcard.
    const QByteArray mine[] = {
        "Host github.com\n  IdentityFile ~/.ssh/work\n  IdentitiesOnly yes",
        "User everywhere\nHost=gist.github.com git*.com !example.com\n\tIdentityFile ~/.ssh/work\n",
        "Match host github.com,example.com\n  IdentityFile ~/.ssh/work\n",
        "Include \"none\" conf.d/*.conf\n",
    };
    writeInHome(".ssh/conf.d/work.conf", "Host github.com\n  IdentityFile ~/.ssh/work\n");
    const auto identities = [&] {
        return Lists::filtered(optionsFor("github.com").split(u'\n'),
                               [](const QString& line) { return line.startsWith("identityfile "); });
    };
    for (const QByteArray& own : mine) {
        Files::write(config, own, 0644);
        EXPECT_EQ(failureOf([&] { GitSetup::nameKeyForGitHub(key, Paths::home()); }),
                  "~/.ssh/config has its own entry for github.com, which Lumvane leaves as it is. Add \"IdentityFile "
                  "~/.ssh/id_ed25519_lumvane\" to it to use the new key, then set up Git again.");
        EXPECT_EQ(identities(), QStringList{"identityfile ~/.ssh/work"}) << own.constData();
        // A refusal leaves no trace: same text, same mode and no backup.
        EXPECT_EQ(Files::read(config), own);
        EXPECT_FALSE(Files::exists(config + ".before-lumvane"));
        EXPECT_EQ(modeOf(config), 0644);
    }

    writeInHome(".ssh/conf.d/work.conf",
                "Host github.com\n  IdentityFile ~/.ssh/work\nHost example.com\n  IdentityFile " + key.toUtf8() + '\n');
    EXPECT_NE(failureOf([&] { GitSetup::nameKeyForGitHub(key, Paths::home()); }), "")
        << "the key is named for another host";
    // As the user follows that advice.
    writeInHome(".ssh/conf.d/work.conf", "Host github.com\n  IdentityFile %d/.ssh/id_ed25519_lumvane\n");
    // ssh replaces %d with the home folder, so this entry names the new key, and the call returns
    // without touching the configuration.
    GitSetup::nameKeyForGitHub(key, Paths::home());
    EXPECT_EQ(Files::read(config), mine[3]);

    // A block for every host isn't an entry for github.com, and a Host line with only a negated
    // pattern matches nothing. The new key can therefore be named, and as ssh collects identity
    // files in order, it comes before the user's.
    Files::write(config, "Host *\n  IdentityFile ~/.ssh/work\nHost !github.com\n  Port 22\n");
    GitSetup::nameKeyForGitHub(key, Paths::home());
    EXPECT_EQ(identities(), QStringList({"identityfile ~/.ssh/id_ed25519_lumvane", "identityfile ~/.ssh/work"}));
}

TEST_F(SetUpGit, WhatTheUserSetsForEveryHostStaysInForceForGitHub)
{
    const QString key = inHome(".ssh/id_ed25519_lumvane");
    // ssh finds a relative Include in the home that the system names, not in HOME.
    const QByteArray included = writeInHome(".ssh/agent.conf", "AddKeysToAgent no\n").toUtf8();
    // The same option is set in four places that reach every host: above any block, under a
    // wildcard, in an included file and behind a command that succeeds.
    const QByteArray mine[] = {
        "AddKeysToAgent no\n",
        "Host *\n  AddKeysToAgent confirm\n",
        "Include " + included + '\n',
        "Match exec true\n  AddKeysToAgent no\n",
    };
    const auto agentFor = [&](const QString& host) {
        return Lists::filtered(optionsFor(host).split(u'\n'),
                               [](const QString& line) { return line.startsWith("addkeystoagent "); });
    };
    for (const QByteArray& own : mine) {
        Files::write(config, own);
        const auto before = agentFor("github.com");
        GitSetup::nameKeyForGitHub(key, Paths::home());
        // The first value wins in ssh, so setting this option in a block above the user's text
        // would override theirs.
        EXPECT_EQ(agentFor("github.com"), before) << own.constData();
        EXPECT_EQ(agentFor("example.com"), before) << own.constData();
        EXPECT_TRUE(optionsFor("github.com").contains("identityfile ~/.ssh/id_ed25519_lumvane")) << own.constData();
    }

    // Here the user's value holds for another host only, so github.com gets the option from the
    // new block. ssh prints yes and no as true and false.
    Files::write(config, "Host example.com\n  AddKeysToAgent no\n");
    GitSetup::nameKeyForGitHub(key, Paths::home());
    EXPECT_EQ(agentFor("github.com"), QStringList{"addkeystoagent true"});
    EXPECT_EQ(agentFor("example.com"), QStringList{"addkeystoagent false"});
}

// ssh takes its files from the home folder of the password file, whatever $HOME says.
TEST_F(SetUpGit, WorksInTheAccountsHomeFolder)
{
    EXPECT_EQ(GitSetup::GitHub().home, QFile::decodeName(::getpwuid(::getuid())->pw_dir));
    // This home differs from HOME, so a file written under the wrong one would show.
    github.home = inHome("account");
    await(GitSetup::trustGitHub(github));
    EXPECT_EQ(Files::read(inHome("account/.ssh/known_hosts")), trusted);
    EXPECT_FALSE(Files::exists(inHome(".ssh")));
}

TEST_F(SetUpGit, OverwritesNothingThatItCannotRead)
{
    // A folder in the file's place makes reading fail, even for root. That must not be taken for a
    // missing file, which could simply be created.
    Files::makeFolder(knownHosts);
    Files::makeFolder(config);
    EXPECT_EQ(failureOf(GitSetup::trustGitHub(github)), "Couldn't read ~/.ssh/known_hosts, so it was left as it is.");
    EXPECT_EQ(failureOf([] { GitSetup::nameKeyForGitHub("key", Paths::home()); }),
              "Couldn't read ~/.ssh/config, so it was left as it is.");

    // The first key is unusable, and the name for a new one is taken by another damaged file.
    writeInHome(".ssh/id_ed25519", "damaged");
    const QString own = writeInHome(".ssh/id_ed25519_lumvane", "damaged");
    // ssh-keygen asks on standard output whether to overwrite the file, and says nothing on standard error.
    EXPECT_THAT(failureOf([] { GitSetup::prepareKey(Paths::home()); }).toStdString(),
                testing::MatchesRegex("Couldn't make an SSH key: .*already exists.*"));
    EXPECT_EQ(Files::read(own), "damaged");
}

TEST(GitSetupKey, AUsableKeyIsTakenEvenWithoutItsPublicFile)
{
    // The protected key is passed over for the next one, whose public half has to be worked out
    // from the private file. ssh tries id_rsa by default, so no configuration is written.
    makeKey(".ssh/id_ed25519", "a passphrase");
    const QString line = makeKey(".ssh/id_rsa");
    Files::remove(inHome(".ssh/id_rsa.pub"));
    const auto key = GitSetup::prepareKey(Paths::home());
    EXPECT_EQ(key.path, inHome(".ssh/id_rsa"));
    EXPECT_EQ(key.publicKey, line);
    EXPECT_FALSE(Files::exists(inHome(".ssh/config")));
}

TEST(GitSetupLogin, IsReadFromTheGreeting)
{
    EXPECT_EQ(GitSetup::login("Note\nHi a-b/c.d! You've successfully authenticated, but no!"), "a-b/c.d");
    // The greeting is matched by case, so "hi" gives no login.
    EXPECT_EQ(GitSetup::login("hi ada! You've successfully authenticated"), std::nullopt);
    // An ssh that can't be started means no login and not an error.
    EXPECT_EQ(GitSetup::githubLogin({.ssh = inHome("missing")}), std::nullopt);
}

TEST(GitSetupIdentity, KeepsWhatTheUserHasAlsoInAnIncludedFile)
{
    writeInHome("identity", "[user]\nname = Grace\n");
    // An email of blanks counts as not set, while the name in the included file counts as set, so
    // only the email is filled in.
    writeInHome(".gitconfig", "[include]\npath = identity\n[user]\nemail = \"  \"\n");
    EXPECT_THAT(GitSetup::fillIdentity("Ada", "a@example.com"), ElementsAre("email"));
    // With --global, git doesn't follow includes unless it is told to.
    EXPECT_EQ(git(Paths::home(), {"config", "--global", "--includes", "user.name"}), "Grace");
}

} // namespace
} // namespace lumvane::test
