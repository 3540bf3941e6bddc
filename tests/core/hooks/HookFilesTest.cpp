/*
 * Checks how Lumvane's hook entries are put into and taken out of the settings files of Claude
 * Code, Codex and Antigravity. The tests write a settings file under the test home, run the
 * connect, disconnect or update functions of Messages and Approvals on it, and then compare the
 * file with what the user had. Messages and Approvals edit the same file one after the other, so
 * each has to leave the other's entries and the user's in place. Content is compared as parsed
 * JSON where layout doesn't matter, and as raw bytes where the user's own text has to survive.
 */
#include "base/Files.h"
#include "core/hooks/Approvals.h"
#include "core/hooks/Messages.h"
#include "support/Test.h"

#include <QFile>

namespace lumvane::test {
namespace {

// A missing file fails the test here, as `value()` on an empty optional throws.
QJsonObject contentOf(const QString& file)
{
    return Json::read<QJsonObject>(Files::read(file).value());
}

TEST(HookFiles, ConnectingTwiceKeepsTheUsersHooksLinkModeAndFirstBackup)
{
    // One group holds the user's command beside an outdated Lumvane command at another path, so
    // connecting has to take the second out of a group that it must otherwise keep.
    const QByteArray original = R"({"model": "x", "hooks": {"Stop": [{"hooks": [
        {"type": "command", "command": "mine"}, {"type": "command", "command": "/old/lumvane-message hook Stop"}]}]}})";
    const QString settings = Messages::claudeSettingsURL();
    Files::write(inHome("dotfiles/claude.json"), original, 0600);
    Files::makeFolder(inHome(".claude"));
    QFile::link(inHome("dotfiles/claude.json"), settings);

    // The second round would show entries added twice, or a backup overwritten with a file that
    // already holds Lumvane's entries.
    for (int time = 0; time < 2; ++time) {
        Messages::connect(settings, Messages::codexHooksURL());
        Approvals::connect(settings, std::nullopt);
    }

    const QJsonValue hooks = contentOf(settings).value("hooks");
    const QJsonArray stop = hooks["Stop"].toArray();
    // These are the user's group without the old command, the message hook and the entry with
    // `asyncRewake`. Had the second round added its two again, there would be five.
    ASSERT_EQ(stop.size(), 3);
    EXPECT_EQ(Json::compact(stop[0]), R"({"hooks":[{"command":"mine","type":"command"}]})");
    EXPECT_EQ(stop[1]["hooks"][0]["command"].toString(), "'" + Messages::scriptURL() + "' hook Stop");
    EXPECT_EQ(stop[2]["hooks"][0]["asyncRewake"], true);
    EXPECT_EQ(hooks["PostToolUse"][0]["matcher"].toString(), "*");
    EXPECT_EQ(hooks["PermissionRequest"].toArray().size(), 1);
    EXPECT_EQ(contentOf(Messages::codexHooksURL()).value("hooks")["Stop"].toArray().size(), 1);
    EXPECT_TRUE(Messages::connected() && Messages::codexConnected() && Approvals::connected());

    // Replacing the path itself instead of the file it points to would leave a plain file here and
    // the one in the dotfiles folder unchanged.
    EXPECT_TRUE(Files::isLink(settings));
    EXPECT_EQ(Files::read(settings + ".before-lumvane"), original);
    for (const QString& file : QStringList{settings, settings + ".before-lumvane"})
        EXPECT_FALSE(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther)) << file;

    Messages::disconnect(settings, Messages::codexHooksURL());
    // A file that doesn't exist has nothing to remove, and disconnecting must not create it.
    Approvals::disconnect(settings, inHome("missing.json"));
    EXPECT_EQ(Json::compact(contentOf(settings)),
              R"({"hooks":{"Stop":[{"hooks":[{"command":"mine","type":"command"}]}]},"model":"x"})");
    EXPECT_TRUE(contentOf(Messages::codexHooksURL()).isEmpty());
    EXPECT_FALSE(Files::exists(inHome("missing.json")));
}

TEST(HookFiles, AnEditChangesOnlyOurEntriesAndUndoingItGivesBackTheUsersBytes)
{
    // Parsing this and writing it out again would change it: 12345678901234567890 doesn't fit a
    // double exactly, and number spellings, escapes and the order of the keys could be lost too.
    const QByteArray original = "{\n"
                                "    \"z\": 12345678901234567890,\n"
                                "    \"ratio\": 1.0, \"limit\": 1e3,\n"
                                "    \"name\": \"caf\\u00e9 \\/\",\n"
                                "    \"hooks\": {\n"
                                "        \"Stop\": [{\"hooks\": [{\"type\": \"command\", \"command\": \"mine\", "
                                "\"timeout\": 12345678901234567890}]}]\n"
                                "    },\n"
                                "    \"a\": []\n"
                                "}\n";
    const QString settings = writeInHome(".claude/settings.json", original);
    const QString codex = writeInHome(".codex/hooks.json", original);
    Messages::connect(settings, codex);
    Approvals::connect(settings, codex);

    for (const QString& file : {settings, codex}) {
        const QByteArray connected = Files::read(file).value();
        // `}]}]` ends the user's Stop list. Its first three characters stay where they were, and
        // the new group follows them, so the closing bracket moves behind it.
        EXPECT_TRUE(connected.startsWith(original.first(original.indexOf("}]}]") + 3) + ", {\"hooks\": [{")) << file;
        EXPECT_TRUE(connected.contains("}]}],\n        \"")) << file;
        EXPECT_TRUE(connected.contains(": [\n            {\n                \"hooks\": [\n")) << file;
        EXPECT_TRUE(connected.endsWith("\n        ]\n    },\n    \"a\": []\n}\n")) << file;
    }
    EXPECT_TRUE(Messages::connected() && Messages::codexConnected() && Approvals::connected());

    Messages::disconnect(settings, codex);
    Approvals::disconnect(settings, codex);
    EXPECT_EQ(Files::read(settings), original);
    EXPECT_EQ(Files::read(codex), original);
}

TEST(HookFiles, TheBackupHoldsWhatTheUserHadBeforeTheFirstEdit)
{
    const std::pair<std::optional<QByteArray>, std::optional<QByteArray>> cases[] = {
        {R"({"model": "x"})", R"({"model": "x"})"},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [before, backup] : cases) {
        // The folder is named by the distance from the first case, counted in optionals. A pair
        // holds two, so the folders are 0, 2 and 4, and no case meets another's backup.
        const QString settings = inHome(QString::number(&before - &cases[0].first) + "/settings.json");
        if (before)
            Files::write(settings, *before);
        Messages::connect(settings, std::nullopt);
        Approvals::connect(settings, std::nullopt);
        Messages::disconnect(settings, std::nullopt);
        // By now the file holds the approval entries, so a backup made at this point would keep
        // Lumvane's content as if it were the user's. Where the file was empty or missing there
        // must still be none.
        Messages::connect(settings, std::nullopt);
        EXPECT_EQ(Files::read(settings + ".before-lumvane"), backup) << before.value_or("missing").constData();
    }
}

TEST(HookFiles, WhatIsNotUnderstoodIsLeftAlone)
{
    // 1e400 overflows a double and -1e-400 underflows to zero, so neither could be written back. A
    // syntax error is reported before such a number, as the fourth case has both.
    const std::pair<QByteArray, QString> cases[] = {
        {"\n", "isn't valid JSON"},
        {"[]", "isn't valid JSON"},
        {R"({"a": 1e400, "b": -1e-400})", "holds 1e400, a number too large or too small to keep exactly"},
        {R"({"a": 1e400,})", "isn't valid JSON"},
        {R"({"a": 1e})", "isn't valid JSON"},
        {R"({"hooks": "none"})", R"(holds something unexpected under "hooks")"},
        {R"({"hooks": {"Stop": {"command": "mine"}}})", R"(holds something unexpected under "Stop")"},
    };
    for (const auto& [content, problem] : cases) {
        const QString file = writeInHome("settings.json", content);
        EXPECT_EQ(failureOf([&] { Messages::connect(file, std::nullopt); }),
                  file + " " + problem + ", so Lumvane left it alone. Fix it, then try again.");
        EXPECT_EQ(Files::read(file), content);
    }
}

TEST(HookFiles, CodexIsThereWhenItsConfigurationFolderIs)
{
    writeInHome(".codex", "a file where the folder goes");
    EXPECT_FALSE(Messages::codexInstalled());
    Files::remove(inHome(".codex"));
    Files::makeFolder(inHome(".codex"));
    EXPECT_TRUE(Messages::codexInstalled());
}

TEST(HookFiles, TheMailboxReachesClaudeCodeAndEachOtherToolWithHooksThatIsInstalled)
{
    // Looks at the disk again at each call, since the test makes folders between the calls.
    const auto toolNames = [] {
        return Messages::toolNames(Messages::codexInstalled(), Messages::antigravityInstalled());
    };
    EXPECT_EQ(toolNames(), QStringList{"Claude Code"});
    Files::makeFolder(inHome(".gemini/antigravity-cli"));
    EXPECT_EQ(toolNames(), (QStringList{"Claude Code", "Antigravity"}));
    // Codex appears last here but is listed before Antigravity: the order doesn't depend on which
    // came first.
    Files::makeFolder(inHome(".codex"));
    EXPECT_EQ(toolNames(), (QStringList{"Claude Code", "Codex", "Antigravity"}));
}

TEST(HookFiles, OnlyAFileOfTextCanHoldOurHooks)
{
    Messages::installScript();
    const QByteArray entries = R"({"hooks": {"Stop": [{"hooks": [{"command": "lumvane-message lumvane-approve"}]}]}})";
    // The byte 0xFF never occurs in UTF-8. The same entries count without it and don't with it,
    // for both checks.
    for (const QByteArray& stray : {QByteArray(), QByteArray("\xff", 1)}) {
        writeInHome(".claude/settings.json", entries + stray);
        EXPECT_EQ(Messages::connected(), stray.isEmpty());
        EXPECT_EQ(Approvals::connected(), stray.isEmpty());
    }
}

TEST(HookFiles, UpdatingAddsTheWaiterOnlyToAnOlderInstallation)
{
    const QString settings = writeInHome(".claude/settings.json", "{}");
    // Without an entry of ours there is no installation to bring up to date, so the file keeps its
    // two bytes.
    Messages::update(settings);
    EXPECT_EQ(Files::read(settings), "{}");

    Files::write(settings, R"({"hooks": {"Stop": [{"hooks": [{"command": "lumvane-message hook Stop"}]}]}})");
    Messages::update(settings);
    EXPECT_TRUE(Files::readText(settings)->contains(Messages::waitCommand()));

    // The user's own command that runs the waiter is as good as ours.
    const QByteArray own = R"({"hooks": {"Stop": [{"hooks": [{"command": ")"
        + Json::compact(Messages::waitCommand() + " 2>>/tmp/log").mid(1).chopped(1) + R"("}]}]}})";
    // The command was escaped as a JSON string, and its outer quotes were cut off because the
    // surrounding literal brings its own.
    Files::write(settings, own);
    Messages::update(settings);
    EXPECT_EQ(Files::read(settings), own);
}

TEST(HookFiles, AntigravitysEntriesComeAndGoAsOneMember)
{
    // The user's member is a plain number, not a group of hooks, and must be passed over on the
    // way in and out.
    const QString file = writeInHome(".gemini/config/hooks.json", R"({"mine": 1})");
    Messages::connectAntigravity(file);
    EXPECT_TRUE(contentOf(file).value("lumvane")["PreInvocation"][0]["command"].toString().endsWith(
        " hook PreInvocation antigravity"));
    Messages::disconnectAntigravity(file);
    EXPECT_EQ(Json::compact(contentOf(file)), R"({"mine":1})");
}

} // namespace
} // namespace lumvane::test
