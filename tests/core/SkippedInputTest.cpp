/*
 * Gives broken input to readers all over the application and checks that they fall back to an
 * empty or default result, or fail with a plain message, and log exactly one debug line. Each
 * entry of a table plants its damage, calls its reader and checks the result. The loop at the end
 * wraps each entry in a fresh DebugLog and then checks the line's category, that the secret is
 * absent and, where one is given, that the file is named. The entries run in order in one test
 * home, so what one leaves there stays for the next.
 */
#include "base/Dates.h"
#include "base/Files.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "core/agents/AgentLauncher.h"
#include "core/agents/BackgroundUp.h"
#include "core/charts/ChartData.h"
#include "core/cloud/APIError.h"
#include "core/cloud/SupabaseClient.h"
#include "core/conversation/Completions.h"
#include "core/conversation/SideAnswer.h"
#include "core/conversation/SideChat.h"
#include "core/history/VoreHistory.h"
#include "core/hooks/Approvals.h"
#include "core/hooks/CodexHooks.h"
#include "core/hooks/HookFiles.h"
#include "core/hooks/Messages.h"
#include "core/link/RuntimeTerminal.h"
#include "core/resources/KeepAwakePolicy.h"
#include "core/sessions/ClaudeApp.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/GrokSessions.h"
#include "core/skills/Skills.h"
#include "core/transcripts/TranscriptLines.h"
#include "core/transcripts/TranscriptParser.h"
#include "core/update/Bundle.h"
#include "core/usage/ToolUsage.h"
#include "core/usage/UsageHistory.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/Keychain.h"
#include "support/PrivateBus.h"
#include "support/StandInBackend.h"
#include "support/Test.h"

#include <QLoggingCategory>

namespace lumvane::test {
namespace {

// What the damaged files hold; it must never reach the log.
constexpr auto secret = "sk-private-words";
// Breaks off inside a key whose quote never closes, so no JSON parser accepts it. The secret
// stands right where parsing fails, the spot an error message would be most likely to quote.
const QByteArray damaged = QByteArray(R"({"type":"user","pid":1,")") + secret;

struct Line {
    QString category;
    QString text;
};

// The debug lines of our categories while it lives.
class DebugLog {
public:
    // The list is static and outlives each log, so it has to be emptied first. Debug output of a
    // category can be off by default, so the rule turns it on before anything is read.
    DebugLog()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules("ai.lumvane.desktop.*.debug=true");
        // Qt takes a plain function pointer here, so the lambda can't capture, which is why the
        // lines are kept in a static list. Messages of other levels or categories are dropped and
        // not handed to the previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtDebugMsg && QLatin1String(context.category).startsWith(QLatin1String("ai.lumvane.desktop.")))
                s_lines.append({context.category, text});
        });
    }
    ~DebugLog()
    {
        // Puts back what the constructor replaced. The collected lines stay until the next log is
        // made.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules({});
    }
    // A copy would put the previous handler back when it died, while the first log still relied on
    // its own.
    Q_DISABLE_COPY_MOVE(DebugLog)

    static QList<Line> lines() { return s_lines; }

private:
    static inline QList<Line> s_lines;
    QtMessageHandler m_previous = nullptr;
};

struct Reader {
    // Labels a failure and also names the entry's folder in the test home, so two entries with the
    // same name would share their files.
    const char* name;
    const char* category;
    QString fileName; // empty where the line names none
    std::function<void(const QString& folder)> read; // plants the damage, reads, and checks its result
};

TEST(SkippedInput, EachReaderLogsOneLineThatNamesTheFileButNotWhatItHolds)
{
    // Counts every process as running, so that a session can't be left out merely because its
    // process is gone.
    const auto alive = [](qint32) { return true; };
    const QList<Reader> readers = {
        {"sessions", "sessions", "broken.json",
         [&](const QString& folder) {
             Files::write(folder + "/broken.json", damaged);
             EXPECT_TRUE(ClaudeSessions::running(folder, alive).isEmpty());
         }},
        {"Grok's sessions", "sessions", "active_sessions.json",
         [&](const QString& folder) {
             Files::write(folder + "/active_sessions.json", damaged);
             EXPECT_TRUE(GrokSessions::running(folder, alive).isEmpty());
         }},
        {"a Grok session's summary", "sessions", "summary.json",
         [](const QString& folder) {
             Files::write(folder + "/summary.json", damaged);
             EXPECT_EQ(GrokSessions::title(folder), std::nullopt);
         }},
        {"Codex's titles",
         "sessions",
         {},
         [&](const QString& folder) {
             // The line break makes this a finished line of the file, so the fault lies in its
             // content and not in a missing end.
             Files::write(folder + "/index.jsonl", damaged + '\n');
             EXPECT_TRUE(ClaudeSessions::codexTitles(folder + "/index.jsonl", 1000).isEmpty());
         }},
        {"the Claude app's sessions", "sessions", "local_broken.json",
         [](const QString& folder) {
             // The file lies two folders down, by account and organisation, and the reader gets
             // only the top one.
             Files::write(folder + "/account/org/local_broken.json", damaged);
             EXPECT_EQ(ClaudeApp::appSessionID("pid", folder), std::nullopt);
         }},
        {"the Claude app's side chats", "sessions", "local_side.json",
         [](const QString& folder) {
             Files::write(folder + "/account/org/local_side.json", damaged);
             // The ID asked for is the file's name without its ending.
             EXPECT_TRUE(ClaudeApp::sideChatParents({"local_side"}, folder).isEmpty());
         }},
        {"the background runner's configuration", "agents", "config.json",
         [](const QString& folder) {
             Files::write(folder + "/config.json", damaged);
             EXPECT_EQ(BackgroundUp::read(folder, {}), BackgroundUp::Check());
         }},
        {"a transcript",
         "transcripts",
         {},
         [](const QString&) {
             // Takes the bytes directly, with no file involved, so the log line has no name to
             // give.
             TranscriptParser parser("claude");
             parser.take(damaged, 0);
             EXPECT_EQ(parser.page(), ConversationPage());
         }},
        {"Codex's plan",
         "transcripts",
         {},
         [](const QString&) {
             // The call itself is well formed. Its arguments are JSON held as text inside JSON, so
             // the damage shows only when that text is parsed in turn.
             const QJsonObject call{{"type", "response_item"},
                                    {"payload",
                                     QJsonObject{{"type", "function_call"},
                                                 {"name", "update_plan"},
                                                 {"arguments", QString::fromUtf8(damaged)}}}};
             EXPECT_TRUE(TranscriptLines::codexPlanCall(call).isEmpty());
         }},
        {"Vore's index", "history", "vore-sessions.json",
         [](const QString&) {
             // Goes where the reader looks below the home folder, so the entry's own folder isn't
             // used.
             Files::write(VoreHistory::indexURL(Paths::home()), damaged);
             EXPECT_EQ(VoreHistory::index(Paths::home()), VoreHistory::Index());
         }},
        {"the message log",
         "hooks",
         {},
         [&](const QString& folder) {
             Files::write(folder + "/messages.jsonl", damaged + '\n');
             EXPECT_TRUE(Messages::log(10, folder + "/messages.jsonl").isEmpty());
         }},
        {"an approval request", "hooks", "broken.json",
         [](const QString& folder) {
             Files::write(folder + "/broken.json", damaged);
             EXPECT_TRUE(Approvals::pending(folder).isEmpty());
             // Skipping a request must leave its file as it was, byte for byte.
             EXPECT_EQ(Files::read(folder + "/broken.json"), damaged);
         }},
        {"Codex's hooks", "hooks", "hooks.json",
         [](const QString& folder) {
             Files::write(folder + "/hooks.json", damaged);
             EXPECT_TRUE(CodexHooks::ours(QJsonArray{}, folder + "/hooks.json").isEmpty());
         }},
        {"a hook settings file", "hooks", "settings.json",
         [&](const QString& folder) {
             Files::write(folder + "/settings.json", damaged);
             // An edit has to fail rather than start from an empty object, since writing that back
             // would wipe out the user's other settings. The check after it confirms that the file
             // is untouched.
             EXPECT_NE(failureOf([&] { HookFiles::editJSON(folder + "/settings.json", [](QJsonObject&) { }); }), "");
             EXPECT_EQ(Files::read(folder + "/settings.json"), damaged);
         }},
        {"side chats", "conversation", "broken.json",
         [&](const QString& folder) {
             Files::write(folder + "/broken.json", damaged);
             EXPECT_TRUE(SideChat::all(folder).isEmpty());
         }},
        {"a side answer",
         "conversation",
         {},
         [](const QString&) {
             SideAnswer answer;
             answer.read(damaged);
             EXPECT_EQ(answer, SideAnswer());
         }},
        {"command completions", "conversation", "agents.json",
         [](const QString& folder) {
             Files::write(folder + "/agents.json", damaged);
             EXPECT_TRUE(Completions::acpCommands("claude", folder + "/agents.json").isEmpty());
         }},
        {"resuming a terminal",
         "link",
         {},
         [](const QString&) {
             // The label holds a bare word instead of a list of arguments, so there is nothing to
             // resume with.
             const RuntimeTerminal terminal{.address = "t1",
                                            .labels = RuntimeTerminal::Labels{{"lumvane.argv", secret}}};
             EXPECT_FALSE(AgentLauncher::resume(terminal));
         }},
        {"a terminal's conversation",
         "link",
         {},
         [](const QString&) {
             const RuntimeTerminal terminal{.address = "t1",
                                            .labels = RuntimeTerminal::Labels{{"lumvane.argv", secret}}};
             EXPECT_EQ(terminal.conversationID(), std::nullopt);
         }},
        {"the usage history", "usage", "plan-usage.json",
         [&](const QString& folder) {
             Files::write(folder + "/plan-usage.json", damaged);
             EXPECT_EQ(UsageHistory::load(folder + "/plan-usage.json"), UsageHistory());
         }},
        {"Antigravity's usage",
         "usage",
         {},
         [](const QString&) { EXPECT_TRUE(ToolUsage::parseAntigravity(damaged, Dates::now()).isEmpty()); }},
        {"Codex's live limits",
         "usage",
         {},
         [](const QString&) {
             // Valid JSON of the wrong shape: the field holds text, so no parser complains and the
             // reader itself has to notice.
             const QJsonObject answer{{"rateLimitsByLimitId", secret}};
             EXPECT_TRUE(ToolUsage::parseCodex(answer, Dates::now()).isEmpty());
         }},
        {"Codex's app server",
         "usage",
         {},
         [](const QString&) {
             // Puts a program in Codex's place that quits at once with status 1. It needs the
             // executable bits to start at all, and it's removed below so that later entries don't
             // find it.
             Files::write(inHome(".local/bin/codex"), "#!/bin/sh\nexit 1\n", 0755);
             const auto report = ToolUsage::codexPlanAndLimits({});
             EXPECT_FALSE(report.plan);
             EXPECT_TRUE(report.limits.isEmpty());
             Files::remove(inHome(".local/bin/codex"));
         }},
        {"a skill's manifest",
         "skills",
         {},
         [](const QString&) { EXPECT_EQ(Skills::summary(QString::fromUtf8(damaged)), ""); }},
        {"a chart table whose header repeats",
         "charts",
         {},
         [](const QString&) { EXPECT_TRUE(ChartData::table(QString("day,day\n1,") + secret + "\n").isEmpty()); }},
        {"a chart table's ragged rows",
         "charts",
         {},
         [](const QString&) {
             // The last row has three cells under two headings. Only that row is dropped, and the
             // good one before it stays.
             const ChartData::Rows rows = ChartData::table(QString("day,count\n1,2\n3,4,") + secret + "\n");
             EXPECT_EQ(rows, ChartData::Rows({{{"day", "1"}, {"count", "2"}}}));
         }},
        {"the service's error reply",
         "cloud",
         {},
         [](const QString&) { EXPECT_EQ(cloud::APIError::fromReply(500, damaged).message, "Request failed (500)."); }},
        {"the service's reply",
         "cloud",
         {},
         [](const QString&) {
             StandInBackend backend;
             backend.use();
             cloud::SupabaseClient client;
             // Lets the client finish restoring its session before the request is made.
             await(client.restored());
             // The status is 200, so the failure can only come from the body.
             backend.answer("api/bugs", 200, damaged);
             EXPECT_EQ(failureOf(client.site<QJsonObject>("api/bugs", {}, cloud::SupabaseClient::Access::anyone)),
                       "The data is not JSON.");
         }},
        {"the stored session",
         "cloud",
         {},
         [](const QString&) {
             const StandInBackend backend;
             backend.use();
             PrivateBus bus;
             // The keyring has to run before anything is saved to it, and the damaged session has
             // to be there before the client is made, so that restoring finds it.
             bus.startKeyring();
             await(Keychain::save("ai.lumvane.desktop.session", "session", damaged));
             cloud::SupabaseClient client;
             await(client.restored());
             EXPECT_FALSE(client.currentSession());
             // The client counts as signed out, but the stored entry must stay as it was.
             EXPECT_EQ(await(Keychain::load("ai.lumvane.desktop.session", "session")), damaged);
         }},
        {"the configuration", "worktrees", "config.json",
         [](const QString&) {
             Files::write(LumvaneHome::path("config.json"), damaged);
             EXPECT_TRUE(WorktreeInventory::configuredPaths().isEmpty());
         }},
        {"a bundle without its program",
         "update",
         {},
         [](const QString& folder) {
             // The program is missing and the manifest is damaged as well, yet only one line may
             // be logged for both.
             Files::write(folder + "/manifest.json", damaged);
             EXPECT_EQ(Bundle::manifest(folder), std::nullopt);
         }},
        {"a bundle's manifest",
         "update",
         {},
         [](const QString& folder) {
             // With the program in place, the damaged manifest is the only thing left to complain
             // about.
             Files::write(Bundle::program(folder), "#!/bin/sh\n", 0755);
             Files::write(folder + "/manifest.json", damaged);
             EXPECT_EQ(Bundle::manifest(folder), std::nullopt);
         }},
        {"the keep-awake policy",
         "resources",
         {},
         [](const QString&) {
             // The object is well formed, but its mode is a word the policy doesn't know, so
             // loading gives the default policy.
             settings().keepAwakePolicy.setValue(QJsonObject{{"mode", QString(secret)}});
             EXPECT_EQ(KeepAwakePolicy::load(), KeepAwakePolicy());
         }},
    };
    for (const Reader& reader : readers) {
        // Must exist before the reader runs, and a new one for each entry keeps the count of lines
        // its own.
        const DebugLog log;
        reader.read(inHome(reader.name));
        const auto lines = DebugLog::lines();
        // Asserts rather than expects, because the lines below read the first element, which an
        // empty list doesn't have. The test then stops at this entry, and the log's destructor
        // still puts the handler back.
        ASSERT_EQ(lines.size(), 1) << reader.name;
        EXPECT_EQ(lines[0].category, QString("ai.lumvane.desktop.") + reader.category) << reader.name;
        EXPECT_FALSE(lines[0].text.contains(secret)) << reader.name << ": " << lines[0].text;
        if (!reader.fileName.isEmpty())
            EXPECT_TRUE(lines[0].text.contains(reader.fileName)) << reader.name << ": " << lines[0].text;
    }
}

} // namespace
} // namespace lumvane::test
