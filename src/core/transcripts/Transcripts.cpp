/*
 * Finds a session's transcript file and the last answer in it, by a different route for each
 * agent. Claude and Codex files are searched for by session id, and the one modified last wins;
 * other agents' sessions bring their own path. An answer is found by giving JsonFiles::lastLine a
 * test that returns a line's answer or nothing. OpenCode has no file here, so its reply is read
 * from its database. Nothing is remembered between calls.
 */
#include "core/transcripts/Transcripts.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonFiles.h"
#include "base/JsonLists.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/sessions/ClaudeSessions.h"
#include "core/sessions/GrokSessions.h"
#include "core/sessions/OpenCodeSessions.h"
#include "core/setup/CodingAgent.h"
#include "core/transcripts/OpenCodePages.h"
#include "core/transcripts/TranscriptLines.h"

#include <QDirIterator>

namespace lumvane::Transcripts {
namespace {

using Transcript = CodingAgent::Transcript;

// Bounds the page that openCodeReply asks for; a reply that isn't in that page isn't found.
constexpr qsizetype openCodeReplyReach = 20;

std::optional<QString> newest(const QStringList& paths)
{
    std::optional<QString> best;
    std::optional<QDateTime> latest;
    for (const QString& path : paths) {
        // An empty optional is less than any date, so the first path with a date is taken and one
        // without a date never is. On equal dates the earlier path stays.
        if (const auto date = Files::modified(path); date > latest) {
            best = path;
            latest = date;
        }
    }
    return best;
}

// An id names a file in a project's folder, or further down, but never one elsewhere.
bool staysInItsFolder(const QString& sessionID)
{
    // "a/b" passes, while "../a", "/a" and "a//b" don't, the last two because they split into an
    // empty step. An empty id is itself one empty step and fails too.
    const QStringList steps = sessionID.split(u'/');
    return std::ranges::none_of(steps,
                                [](const QString& step) { return step.isEmpty() || step == "." || step == ".."; });
}

std::optional<QString> claudeFile(const QString& sessionID)
{
    if (!staysInItsFolder(sessionID))
        return std::nullopt;
    const QString projects = Paths::join(Paths::parent(ClaudeSessions::directory()), "projects");
    // The id doesn't tell the project, so a path is built for each entry of the projects folder.
    // Many of these name no file, and newest passes over them.
    return newest(Lists::mapped(Files::list(projects), [&](const QString& project) {
        return Paths::join(projects, project + u'/' + sessionID + ".jsonl");
    }));
}

std::optional<QString> codexFile(const QString& sessionID)
{
    const QString ending = sessionID + ".jsonl";
    const QString sessions = Paths::join(Paths::parent(ClaudeSessions::codexIndexURL()), "sessions");
    QStringList candidates;
    // The iterator's fileName() speaks of the entry that next() has just moved to, so next() has
    // to come first. Only the end of the name is compared, which leaves room for more before the
    // id.
    for (QDirIterator entry(sessions, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entry.hasNext();) {
        if (const QString path = entry.next(); entry.fileName().endsWith(ending))
            candidates.append(path);
    }
    return newest(candidates);
}

std::optional<QString> antigravityFile(const QString& transcript)
{
    // The order of the list is the preference: the full transcript beside the given one, then the
    // given one, then nothing.
    return Lists::first(QStringList{Paths::join(Paths::parent(transcript), "transcript_full.jsonl"), transcript},
                        Files::exists);
}

// The texts of content blocks, one a line; of one type of block when `type` is given.
std::optional<QString> joinedTexts(const QJsonValue& content, const char* type = nullptr)
{
    QStringList texts;
    for (const QJsonObject& block : JsonLists::objects(content).value_or(QList<QJsonObject>())) {
        if (block["text"].isString() && (!type || block["type"] == type))
            texts.append(block["text"].toString());
    }
    // Nothing, rather than an empty text, says that the line holds no answer, as when its blocks
    // are all tool calls.
    return Strings::nonEmpty(texts.join(u'\n'));
}

std::optional<QString> claudeAnswer(const QJsonObject& line)
{
    return line["type"] == "assistant" ? joinedTexts(line["message"]["content"], "text") : std::nullopt;
}

std::optional<QString> antigravityAnswer(const QJsonObject& line)
{
    const auto message = TranscriptLines::antigravityMessage(line);
    return message && !message->fromPerson ? std::optional(message->text) : std::nullopt;
}

std::optional<QString> openCodeReply(const QString& sessionID)
{
    // A page that can't be had counts as an empty one and so gives no reply.
    auto page =
        OpenCodePages::page(sessionID, OpenCodeSessions::database(), openCodeReplyReach).value_or(ConversationPage());
    page.entries.removeIf([](const TranscriptEntry& entry) { return entry.fromPerson; });
    return page.entries.isEmpty() ? std::nullopt : std::optional(page.entries.last().text);
}

} // namespace

std::optional<QString> file(const ClaudeSession& session)
{
    switch (CodingAgent::of(session.tool).transcript) {
    case Transcript::claude:
        return claudeFile(session.sessionID);
    case Transcript::codex:
        return codexFile(session.sessionID);
    case Transcript::antigravity:
        return session.transcript ? antigravityFile(*session.transcript) : std::nullopt;
    case Transcript::grok:
        // The path is passed on as the session holds it, without a look at whether the file
        // exists.
        return session.transcript;
    case Transcript::opencode:
        // OpenCode sessions lie in a database, so there is no file to name.
        break;
    }
    return std::nullopt;
}

std::optional<QString> lastReply(const ClaudeSession& session)
{
    // Joins the search for the file with the reading of it: without a file there is no reply.
    const auto lastIn = [&](const JsonFiles::LineTest& answer) -> std::optional<QString> {
        const auto path = file(session);
        return path ? JsonFiles::lastLine(*path, answer) : std::nullopt;
    };
    switch (CodingAgent::of(session.tool).transcript) {
    case Transcript::claude:
        return claudeLastReply(session.sessionID);
    case Transcript::codex:
        return lastIn(codexAnswer);
    case Transcript::antigravity:
        return lastIn(antigravityAnswer);
    case Transcript::grok:
        return GrokSessions::lastReply(session);
    case Transcript::opencode:
        break;
    }
    return openCodeReply(session.sessionID);
}

std::optional<QString> claudeLastReply(const QString& sessionID)
{
    const auto path = claudeFile(sessionID);
    return path ? JsonFiles::lastLine(*path, claudeAnswer) : std::nullopt;
}

std::optional<QString> codexAnswer(const QJsonObject& line)
{
    const QJsonValue payload = line["payload"];
    if (!payload.isObject())
        return std::nullopt;
    // Two shapes of line hold an answer: an event with the message as plain text, and a response
    // item with content blocks. The blocks' texts are joined whatever their type.
    if (line["type"] == "event_msg" && payload["type"] == "agent_message")
        return Json::string(payload["message"]);
    if (line["type"] == "response_item" && payload["type"] == "message" && payload["role"] == "assistant")
        return joinedTexts(payload["content"]);
    return std::nullopt;
}

} // namespace lumvane::Transcripts
