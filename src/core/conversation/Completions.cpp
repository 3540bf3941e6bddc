/*
 * Gathers the words that can complete a prompt and ranks them against the one being typed.
 * Building from a session does the slow part: commands and skills come from its transcript, from
 * skill folders or from a file of announced commands, and files come from git or a folder listing.
 * The constructor turns them into candidates sorted once, so matches only walks that list and
 * touches no disk. finish then puts the chosen word into the text.
 */
#include "core/conversation/Completions.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/LumvaneHome.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/conversation/ConversationLog.h"
#include "core/conversation/SideChat.h"
#include "core/git/Git.h"
#include "core/setup/CodingAgent.h"
#include "core/transcripts/Transcripts.h"

#include <array>

namespace lumvane {
namespace {

// 4 MiB from the start of the file. A listing cut off at that point no longer parses and is
// skipped.
constexpr qint64 mostTranscriptBytes = 4 << 20;
constexpr qsizetype mostFiles = 50'000;
// What names are made of: letters, marks, digits and joiners, as "\w" means elsewhere. PCRE's own "\w" leaves
// out the marks, so a name whose accents are written apart would end at its first one.
const QString wordCharacters = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})";

// In code-point order, which QString's own puts wrong beyond U+FFFF.
QStringList sorted(QStringList words)
{
    std::ranges::sort(words, Strings::plainlyBefore);
    return words;
}

QStringList sortedUnique(QStringList words)
{
    words.removeDuplicates();
    return sorted(words);
}

QStringList prefixed(const QString& trigger, QStringList names)
{
    for (QString& name : names)
        name.prepend(trigger);
    return names;
}

// The skills in each of `homeFolders` and in the session's own `projectFolder`.
QStringList skillsNamedIn(const QStringList& homeFolders, const ClaudeSession& session, const QString& projectFolder)
{
    // Home is put directly before each entry, so the entries must begin with "/".
    QStringList folders = prefixed(Paths::home(), homeFolders);
    if (session.cwd)
        folders << *session.cwd + projectFolder;
    QStringList names;
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& name : Files::list(folder)) {
            // A folder counts as a skill only when it holds a SKILL.md; other entries are passed
            // over.
            if (Files::exists(folder + '/' + name + "/SKILL.md"))
                names << name;
        }
    }
    return sortedUnique(names);
}

QStringList skillsListedIn(const std::optional<QString>& transcript)
{
    if (!transcript)
        return {};
    QStringList names;
    for (const QByteArray& line : Files::read(*transcript, 0, mostTranscriptBytes).value_or(QByteArray()).split('\n')) {
        // A cheap look at the bytes spares most lines the JSON parser. The words may also occur in
        // ordinary text, so the attachment's type decides below.
        if (!line.contains("\"skill_listing\""))
            continue;
        const auto parsed = Json::parseObject(line);
        if (!parsed)
            qCDebug(conversationLog) << "Skill completions: skipped a transcript line that doesn't parse";
        const QJsonValue attachment = parsed.value_or(QJsonObject()).value("attachment");
        if (attachment["type"] == "skill_listing")
            names << Completions::names(attachment["content"].toString());
    }
    return sortedUnique(names);
}

QStringList skillsOf(const ClaudeSession& session)
{
    switch (CodingAgent::of(session.tool).skillWords) {
    case CodingAgent::SkillWords::antigravity:
        return prefixed("/", Completions::acpCommands("antigravity", Completions::acpCommandsFile()));
    case CodingAgent::SkillWords::codex:
        return prefixed("$", skillsNamedIn({"/.codex/skills", "/.agents/skills"}, session, "/.agents/skills"));
    case CodingAgent::SkillWords::claude:
        break;
    }
    // What the transcript lists goes before the folders, which are read only when it lists
    // nothing.
    const QStringList listed = skillsListedIn(Transcripts::file(session));
    return prefixed("/", listed.isEmpty() ? skillsNamedIn({"/.claude/skills"}, session, "/.claude/skills") : listed);
}

QStringList sideChatCommands(const ClaudeSession& session)
{
    return SideChat::supports(session) ? SideChat::commands() : QStringList();
}

QStringList filesIn(const QString& folder)
{
    // Without -z git quotes every name that is not ASCII.
    if (const auto listed =
            Git{.folder = folder, .timeout = 10s}.output({"ls-files", "-co", "--exclude-standard", "-z"}))
        return listed->split(QChar::Null, Qt::SkipEmptyParts).mid(0, mostFiles);
    // Reached when git gives no output, as outside a repository. Names with a leading dot are left
    // out here.
    QStringList entries = Files::list(folder);
    entries.removeIf([](const QString& name) { return name.startsWith('.'); });
    return sorted(entries);
}

QString lastWord(const QString& text)
{
    // Counts back from the end to the last blank: "fix @sr" gives "@sr", and text that ends in a
    // blank gives an empty word.
    return text.right(std::find_if(text.crbegin(), text.crend(), [](QChar c) { return c.isSpace(); }) - text.crbegin());
}

// Of its pieces between "/" and ":"; empty when it has none.
QString lastPiece(const QString& name)
{
    const auto separates = [](QChar c) { return c == '/' || c == ':'; };
    // Separators at the end are skipped first. For "review/pr:" the piece runs back from "r" to
    // the "/", and the reverse positions become index 7 and length 2, which is "pr".
    const auto end = std::find_if_not(name.crbegin(), name.crend(), separates);
    const auto start = std::find_if(end, name.crend(), separates);
    return name.sliced(name.crend() - start, start - end);
}

} // namespace

Completions::Completions(const QStringList& skills, const QStringList& files)
    : m_skills(skills)
    , m_files(files)
{
    QStringList words = skills + prefixed("@", files);
    words.removeDuplicates();
    for (const QString& word : std::as_const(words)) {
        // The word keeps its trigger for display, the name loses it for matching: "@src/Main.cpp"
        // has the name "src/main.cpp" and the last piece "main.cpp".
        const QString name = word.mid(1).toLower();
        m_candidates.append({word, name, lastPiece(name), Strings::count(word)});
    }
    // Shorter words come first, and code-point order settles equal lengths. matches keeps this
    // order within each rank, so it needs no sorting of its own.
    std::ranges::sort(m_candidates, [](const Candidate& left, const Candidate& right) {
        return left.length != right.length ? left.length < right.length : Strings::plainlyBefore(left.word, right.word);
    });
}

Completions::Completions(const ClaudeSession& session)
    : Completions(sideChatCommands(session) + skillsOf(session), session.cwd ? filesIn(*session.cwd) : QStringList())
{
    CALLED_ON(worker);
}

QStringList Completions::matches(const QString& text, qsizetype limit) const
{
    const QString word = lastWord(text);
    // "$" and "@" work at any word, but "/" only when it is the whole text: "/re" gets offers,
    // "see /re" none.
    if (!word.startsWith('$') && !word.startsWith('@') && !(word.startsWith('/') && word == text))
        return {};
    const QString query = word.mid(1).toLower();

    // Names that begin with the query, then those whose last piece does, then those that contain
    // it. For "ma" that puts "@main.c" before "@src/main.cpp" and "@format.c" last, whatever their
    // lengths.
    std::array<QStringList, 3> ranks;
    for (const Candidate& candidate : m_candidates) {
        // Once the first rank alone fills the limit, no later candidate can enter the result.
        if (ranks[0].size() >= limit)
            break;
        if (!candidate.word.startsWith(word.front()))
            continue;
        if (candidate.name.startsWith(query))
            ranks[0] << candidate.word;
        else if (candidate.lastPiece.startsWith(query))
            ranks[1] << candidate.word;
        else if (ranks[2].size() < limit && candidate.name.contains(query))
            ranks[2] << candidate.word;
    }
    QStringList best = (ranks[0] + ranks[1] + ranks[2]).mid(0, limit);
    // A word already typed in full isn't offered again. It goes after the cut, so the list may be
    // one shorter than the limit.
    best.removeAll(word);
    return best;
}

QString Completions::finish(const QString& text, const QString& completion)
{
    // "fix @sr" with "@src/a.c" becomes "fix @src/a.c ". The closing blank leaves an empty last
    // word, so matches offers nothing until the next one is begun.
    return text.chopped(lastWord(text).size()) + completion + ' ';
}

QStringList Completions::acpCommands(const QString& tool, const QString& file)
{
    // An ASCII letter or digit and at most 63 further characters, so 64 in all.
    static const Regex validName(R"([A-Za-z0-9][)" + wordCharacters + R"(.:-]{0,63})");
    const auto text = Files::read(file);
    const auto parsed = Json::parseObject(text.value_or(QByteArray()));
    if (text && !parsed)
        qCDebug(conversationLog) << "Command completions: found none in a file that doesn't parse:"
                                 << Paths::lastComponent(file);
    const QJsonObject agents = parsed.value_or(QJsonObject());
    const QJsonArray commands = agents[tool]["commands"].toArray();
    QStringList names;
    for (const QJsonValue command : commands) {
        // One entry that is no object discards the agent's whole list, while an object with an
        // unfit name is merely skipped.
        if (!command.isObject())
            return {};
        if (const QString name = command["name"].toString(); validName.matchesWhole(name))
            names << name;
    }
    return sortedUnique(names);
}

QString Completions::acpCommandsFile()
{
    return LumvaneHome::path("acp-commands.json");
}

QStringList Completions::names(const QString& listing)
{
    // A line may end in a carriage return or another break that is no line feed; the name still ends there.
    static const Regex entry(R"(^- ([A-Za-z0-9][)" + wordCharacters + R"(.:-]*?)(?: \([)" + wordCharacters
                             + R"(-]+\))?(?:: |[\x0B\x0C\r\x{85}\x{2028}\x{2029}]?$))");
    // Keeps the listing's order and its duplicates; skillsListedIn sorts and removes them.
    QStringList found;
    for (const QString& line : listing.split('\n')) {
        if (const auto name = entry.capture(line))
            found << *name;
    }
    return found;
}

} // namespace lumvane
