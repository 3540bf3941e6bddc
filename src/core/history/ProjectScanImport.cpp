/*
 * Gathers the conversations of four tools into one list of projects. find() first collects the ids
 * of side-question forks, then runs one reader for each tool on a shared Scan. A reader takes the
 * working folder from the index or the start of a file, has count() add the conversation to its
 * project, and passes recent ones to list(), which appends those that can be resumed. Counting
 * comes first because it yields the project that list() fills. result() sorts copies of what was
 * gathered.
 */
#include "core/history/ProjectScan.h"

#include "base/Dates.h"
#include "base/Files.h"
#include "base/JsonLists.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/conversation/SideChat.h"
#include "core/history/HistoryLog.h"
#include "core/history/VoreHistory.h"
#include "core/sessions/ClaudeSessions.h"

namespace lumvane::ProjectScan {
namespace {

using HistoryFiles::Conversation;
using HistoryFiles::conversations;
using HistoryFiles::entries;

// In seconds, and shorter than the counting window: a conversation from 60 days ago raises its
// project's count but isn't listed.
constexpr double listingWindow = 30 * 24 * 60 * 60;
constexpr qint64 claudeTailBytes = 64 << 10;
// Counting needs just the folder from the first record, so far less is read than for a listed
// conversation.
constexpr qint64 piCountingBytes = 4 << 10;
constexpr qint64 piTailBytes = 256 << 10;
constexpr int codexDepth = 4; // year, month, day, file
constexpr auto claudeFolder = ".claude/projects";
constexpr auto codexFolder = ".codex/sessions";

QString head(const Conversation& file, qint64 bytes = HistoryFiles::headBytes)
{
    return text(file.url, From::start, bytes).value_or(QString());
}

QString tail(const Conversation& file, qint64 bytes)
{
    return text(file.url, From::end, bytes).value_or(QString());
}

std::optional<QString> firstValue(const QStringList& keys, const QString& text)
{
    // The order of the keys decides, not their order in the text. A key whose first occurrence
    // holds no string is passed over.
    for (const QString& key : keys) {
        if (const auto found = value(key, text))
            return found;
    }
    return std::nullopt;
}

QJsonObject record(QStringView line)
{
    // A line that doesn't parse, such as one cut at the edge of what was read, becomes an empty
    // object, which fails the callers' tests of "type".
    return Json::parseObject(line.toUtf8()).value_or(QJsonObject());
}

// Only the lines that hold `mark` are parsed.
QList<QJsonObject> recordsWith(QStringView mark, const QString& text)
{
    QList<QJsonObject> records;
    for (const QStringView line : text.tokenize(u'\n')) {
        if (line.contains(mark))
            records.append(record(line));
    }
    return records;
}

std::optional<PastSession> claudeSession(const Conversation& file)
{
    const QString start = head(file);
    const auto folder = value("cwd", start);
    // The folder must still exist, as the tool is started in it to resume. Conversations whose
    // entry point starts with "sdk" are left out.
    if (!folder || !Files::exists(*folder) || value("entrypoint", start).value_or(QString()).startsWith("sdk"))
        return std::nullopt;
    const QString end = tail(file, claudeTailBytes);
    // The keys stand in order of preference, and the last occurrence of each wins, so a later
    // title replaces an earlier one. Without any of them in the tail, the conversation isn't
    // listed.
    for (const char* key : {"customTitle", "aiTitle", "lastPrompt"}) {
        if (const auto title = Strings::nonEmpty(value(key, end, From::end)))
            return PastSession{file.id, "claude", HistoryFiles::title(*title), *folder, file.date, {}};
    }
    return std::nullopt;
}

std::optional<QJsonObject> latestInfo(const QString& text)
{
    auto records = recordsWith(uR"("session_info")", text);
    std::ranges::reverse(records);
    // The mark may also stand inside some other record's text, so the type is checked. Reversing
    // the records makes the latest one win.
    return Lists::first(records, [](const QJsonObject& line) { return line["type"] == "session_info"; });
}

std::optional<QString> piPrompt(const QJsonObject& line)
{
    if (line["type"] != "message" || line["message"]["role"] != "user")
        return std::nullopt;
    const QJsonValue content = line["message"]["content"];
    // The content may be a list of blocks, of which the first text block is the prompt, or a plain
    // string, which the last line returns.
    for (const QJsonObject& block : JsonLists::objects(content).value_or(QList<QJsonObject>())) {
        if (block["type"] == "text")
            return Json::string(block["text"]);
    }
    return Json::string(content);
}

std::optional<QString> piFirstPrompt(const QString& start)
{
    for (const QJsonObject& line : recordsWith(uR"("user")", start)) {
        if (const auto prompt = piPrompt(line))
            return prompt;
    }
    // The first message may be longer than what was read, as it is with a picture.
    const qsizetype message = start.indexOf(R"("role":"user")");
    // In "content":[{"type":"text","text":"Fix it"}] no string follows "content", so "text" is
    // tried and gives "Fix it". This works on raw text, so the record needn't be complete.
    return message < 0 ? std::nullopt : firstValue({"content", "text"}, start.sliced(message));
}

std::optional<PastSession> piSession(const Conversation& file)
{
    const QString start = head(file);
    // Empty lines before the first record are skipped.
    const QJsonObject first = record(start.section(u'\n', 0, 0, QString::SectionSkipEmpty));
    const auto id = Json::string(first["id"]);
    const QString folder = first["cwd"].toString();
    if (first["type"] != "session" || !id || !Files::exists(folder))
        return std::nullopt;
    const QString prompt = piFirstPrompt(start).value_or("Pi conversation");
    // This tests the prompt and not the name, so such a conversation stays out even when it has
    // been named.
    if (prompt.startsWith("Lumvane woke you, "))
        return std::nullopt;

    // The tail is searched first because a later record overrides an earlier one; the start helps
    // when the last naming lies further back than the tail reaches.
    auto info = latestInfo(tail(file, piTailBytes));
    if (!info)
        info = latestInfo(start);
    const QString name = info ? info->value("name").toString() : QString();
    // A blank name in the latest record brings back the prompt, even if an older record holds a
    // real name.
    const QString title = Lines::trimmed(name).isEmpty() ? prompt : name;
    // The id comes from the first record, not from the file's name. The file's path is kept too,
    // since Pi resumes by it.
    return PastSession{*id, "pi", HistoryFiles::title(title.trimmed()), folder, file.date, file.url};
}

// Codex's names of its threads, read from its whole index. An index that isn't UTF-8 can't be read, and names none.
ClaudeSessions::Titles codexNames(const QString& home)
{
    const auto bytes = Files::read(Paths::join(home, ".codex/session_index.jsonl"));
    return bytes && bytes->isValidUtf8() ? ClaudeSessions::codexTitles(*bytes) : ClaudeSessions::Titles();
}

// Gathers the tools' conversations by project.
class Scan {
public:
    Scan(QString home, QDateTime now, QSet<QString> copies)
        : m_home(std::move(home))
        , m_now(std::move(now))
        , m_copies(std::move(copies))
    {
    }

    void readClaude();
    void readCodex();
    void readVore();
    void readPi(const QString& root);
    QList<FoundProject> result() const;

private:
    FoundProject* count(const std::optional<QString>& folder, const QDateTime& date, qsizetype conversations = 1);
    bool isRecent(const Conversation& file) const { return Dates::secondsBetween(file.date, m_now) < listingWindow; }
    void list(FoundProject& found, const std::optional<PastSession>& session) const;

    QString m_home;
    QDateTime m_now;
    QSet<QString> m_copies; // the forks that answered side questions
    // Failed lookups are kept as well, so a folder without a project is walked once and not for
    // each conversation.
    QHash<QString, std::optional<Project>> m_lookups;
    // Keyed by the project's resolved path, so worktrees of one repository share an entry. count()
    // returns pointers into this map, which stay valid while other projects are added.
    std::map<QString, FoundProject> m_projects;
};

// Null when the folder belongs to no project.
FoundProject* Scan::count(const std::optional<QString>& folder, const QDateTime& date, qsizetype conversations)
{
    if (!folder)
        return nullptr;
    if (!m_lookups.contains(*folder))
        m_lookups.insert(*folder, project(*folder, m_home));
    const auto owner = m_lookups.value(*folder);
    if (!owner)
        return nullptr;
    // Starts at zero conversations, as the sum below adds the first ones too. An existing entry is
    // left as it is by try_emplace.
    const FoundProject blank{owner->path, owner->isRepository, 0, date, {}};
    FoundProject& found = m_projects.try_emplace(owner->path, blank).first->second;
    found.conversations += int(conversations);
    found.lastUsed = std::max(found.lastUsed, date);
    return &found;
}

void Scan::list(FoundProject& found, const std::optional<PastSession>& session) const
{
    if (!session) {
        qCDebug(historyLog) << "Past conversations: skipped one without a folder, a title or its first record";
        return;
    }
    // The id becomes an argument of the tool, which must not take it for an option.
    if (session->id.startsWith(u'-')) {
        qCDebug(historyLog) << "Past conversations: refused an id that reads as an option";
        return;
    }
    // A fork is left out of the list, though count() has already included it in the project's
    // number.
    if (!m_copies.contains(session->id))
        found.sessions.append(*session);
}

// Claude Code has a folder for each project, so its newest conversation speaks for all in it.
void Scan::readClaude()
{
    for (const QString& entry : entries(Paths::join(m_home, claudeFolder))) {
        const auto files = conversations(entries(entry), m_now);
        // The maximum of an empty range is undefined, so a folder without recent files must be
        // skipped here.
        if (files.isEmpty())
            continue;
        const Conversation newest = std::ranges::max(files, {}, &Conversation::date);
        // Adds all files of the folder at once: with 12 files, one head is read and the count
        // grows by 12.
        FoundProject* found = count(value("cwd", head(newest)), newest.date, files.size());
        for (const Conversation& file : files) {
            if (found && isRecent(file))
                list(*found, claudeSession(file));
        }
    }
}

void Scan::readCodex()
{
    const auto names = codexNames(m_home);
    for (const Conversation& file : conversations(entries(Paths::join(m_home, codexFolder), codexDepth), m_now)) {
        const QString start = head(file);
        const auto folder = value("cwd", start);
        FoundProject* found = count(folder, file.date);
        // Runs of "codex_exec" are counted but not listed. A found project implies that `folder`
        // holds a value, which the last test relies on.
        if (!found || !isRecent(file) || value("originator", start) == "codex_exec" || !Files::exists(*folder))
            continue;
        // A thread that the index doesn't name is not listed, as it would have no title.
        if (const auto id = value("id", start); id && names.contains(*id))
            list(*found, PastSession{*id, "codex", names[*id], *folder, file.date, {}});
    }
}

void Scan::readVore()
{
    const auto index = VoreHistory::index(m_home);
    for (const Conversation& file : VoreHistory::files(m_home, index, m_now, HistoryFiles::countingWindow)) {
        // A session that the index lacks gives a blank entry, and what it misses is then taken
        // from the file.
        auto entry = index.sessions.value(file.id);
        if (entry.kind == "subagent")
            continue;
        // The file is opened just when the index lacks the title or the folder.
        const QString start = entry.title && entry.workspaceRoot ? QString() : head(file);
        const auto folder =
            entry.workspaceRoot ? entry.workspaceRoot : firstValue({"workspaceRoot", "workspace_root"}, start);
        // Tested before counting, so sessions in the app's own data folder don't make it a
        // project.
        if (!folder || !Files::exists(*folder) || Paths::isWithin(*folder, Paths::join(m_home, ".lumvane")))
            continue;
        FoundProject* found = count(folder, file.date);
        if (!found || !isRecent(file))
            continue;
        if (!entry.title)
            entry.title = firstValue({"displayText", "firstUserPrompt"}, start).value_or("Vore Code conversation");
        list(*found, PastSession{file.id, "vore", HistoryFiles::title(*entry.title), *folder, file.date, {}});
    }
}

void Scan::readPi(const QString& root)
{
    QStringList paths;
    // Conversations may lie directly in the root or one folder down. Depth 0 stands for the entry
    // itself, so a ".jsonl" file is taken as it is.
    for (const QString& entry : entries(root))
        paths += entries(entry, Paths::extension(entry) == "jsonl" ? 0 : 1);
    for (const Conversation& file : conversations(paths, m_now)) {
        FoundProject* found = count(value("cwd", head(file, piCountingBytes)), file.date);
        if (found && isRecent(file))
            list(*found, piSession(file));
    }
}

QList<FoundProject> Scan::result() const
{
    const auto newer = [](const auto& left, const auto& right) { return left.lastUsed > right.lastUsed; };
    QList<FoundProject> projects;
    // Each entry is copied, so sorting its sessions leaves the scan unchanged.
    for (auto [path, found] : m_projects) {
        found.sessions = Lists::sorted(found.sessions, newer);
        projects.append(found);
    }
    return Lists::sorted(projects, newer);
}

} // namespace

bool hasHistory(const QString& home, const Environment& environment)
{
    // The folder's existence is enough: an empty one counts as history too.
    return Files::exists(Paths::join(home, claudeFolder)) || Files::exists(Paths::join(home, codexFolder))
        || Files::exists(Paths::join(VoreHistory::home(home), "sessions"))
        || Files::exists(piSessions(home, environment));
}

QList<FoundProject> find(const QString& home, const QDateTime& now, const Environment& environment)
{
    CALLED_ON(worker);
    QSet<QString> copies;
    for (const SideChat& chat : SideChat::all(SideChat::directory()))
        copies.unite({chat.copies.begin(), chat.copies.end()});

    Scan scan(home, now, copies);
    scan.readClaude();
    scan.readCodex();
    scan.readVore();
    scan.readPi(piSessions(home, environment));
    return scan.result();
}

} // namespace lumvane::ProjectScan
