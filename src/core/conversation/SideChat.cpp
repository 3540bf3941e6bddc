#include "core/conversation/SideChat.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/JsonFiles.h"
#include "base/Lines.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/conversation/ConversationLog.h"
#include "core/conversation/SideAnswer.h"
#include "core/sessions/ClaudeSession.h"
#include "core/setup/CodingAgent.h"

namespace lumvane {
namespace {

constexpr Json::Style fileStyle{.dates = Json::Style::Dates::secondsSince2001};
constexpr qsizetype longestTitle = 60;

// Folders that are there already keep their permissions.
void makePrivateFolders(const QString& folder)
{
    if (folder.isEmpty() || Files::isFolder(folder))
        return;
    makePrivateFolders(Paths::parent(folder));
    Files::makeFolder(folder, 0700);
}

qint64 lastActive(const SideChat& chat)
{
    return chat.messages.isEmpty() ? std::numeric_limits<qint64>::min() : chat.messages.last().at.toMSecsSinceEpoch();
}

} // namespace

SideChat SideChat::about(const ClaudeSession& session)
{
    return {Uuid::random(), session.sessionID, session.tool, {}, {}, {}};
}

bool SideChat::supports(const ClaudeSession& session)
{
    return CodingAgent::of(session.tool).sideChats;
}

QStringList SideChat::commands()
{
    return {"/btw", "/side"};
}

std::optional<QString> SideChat::question(const QString& typed)
{
    const QString text = typed.trimmed();
    const qsizetype wordLength = std::ranges::find_if(text, [](QChar each) { return each.isSpace(); }) - text.begin();
    if (!commands().contains(text.first(wordLength).toLower()))
        return std::nullopt;
    return text.sliced(wordLength).trimmed();
}

QString SideChat::title() const
{
    const QString line = Lines::split(messages.value(0).text).value(0, "New side chat");
    return Strings::count(line) > longestTitle ? Strings::truncated(line, longestTitle - 1) : line;
}

void SideChat::addQuestion(const QString& text)
{
    messages.append({Uuid::random(), true, text, Dates::now()});
}

void SideChat::addAnswer(const SideAnswer& answer)
{
    if (answer.thread && !copies.contains(*answer.thread))
        copies.append(*answer.thread);
    // A copy that said nothing may never have been written down, so it is not resumed.
    if (answer.text.isEmpty())
        return;
    if (answer.thread)
        thread = answer.thread;
    messages.append({Uuid::random(), false, answer.text, Dates::now()});
}

QString SideChat::directory()
{
    return LumvaneHome::path("side-chats");
}

void SideChat::save(const QString& folder) const
{
    makePrivateFolders(folder);
    // With slashes escaped, as other copies of Lumvane write these files; a "/" stands only inside strings.
    Files::write(Paths::join(folder, id.upper() + ".json"),
                 Json::compact(Json::encode(*this, fileStyle)).replace("/", R"(\/)"));
}

QList<SideChat> SideChat::all(const QString& folder)
{
    QList<SideChat> chats;
    for (const QString& name : Files::list(folder)) {
        if (Paths::extension(name) != "json")
            continue;
        if (const auto chat = Json::tryDecode<SideChat>(JsonFiles::read(Paths::join(folder, name)), fileStyle))
            chats.append(*chat);
        else
            qCDebug(conversationLog) << "Side chats: skipped a file that doesn't read:" << name;
    }
    std::ranges::stable_sort(chats, std::greater(), lastActive);
    return chats;
}

QStringList SideChat::arguments() const
{
    const QString target = thread.value_or(session);
    if (tool == "codex")
        return {"exec", "--json", "-s", "read-only", "--skip-git-repo-check", thread ? "resume" : "fork", target, "-"};
    QStringList words{"-p", "--resume", target};
    if (!thread)
        words << "--fork-session";
    return words << "--tools" << "Read,Grep,Glob" << "--permission-mode" << "dontAsk" << "--strict-mcp-config"
                 << "--settings" << R"({"disableAllHooks":true})" << "--output-format" << "stream-json"
                 << "--include-partial-messages" << "--verbose";
}

Environment SideChat::environment(Environment login, bool signedIn)
{
    // With a key in its environment Claude Code would bill that instead of the account.
    static const QStringList keyVariables{"ANTHROPIC_API_KEY", "ANTHROPIC_AUTH_TOKEN", "ANTHROPIC_BASE_URL"};
    login.removeIf([&](Environment::iterator variable) {
        const QString& name = variable.key();
        return name.startsWith("CLAUDE_CODE_") || name == "CLAUDECODE" || (signedIn && keyVariables.contains(name));
    });
    login.insert("LUMVANE_SIDE_CHAT", "1"); // keeps the message hook from listing the run as a session
    return login;
}

bool SideChat::signedInToClaude(const Environment& environment)
{
    const QString folder = Strings::nonEmpty(environment.value("CLAUDE_CONFIG_DIR")).value_or(Paths::home());
    return JsonFiles::read(Paths::join(folder, ".claude.json"))["oauthAccount"].isObject();
}

} // namespace lumvane
