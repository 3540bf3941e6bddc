/*
 * Builds a conversation page from database rows instead of transcript lines. Message rows joined
 * with their parts are folded into entries, oldest first, and cut to the limit; the to-do rows
 * then become the page's plan. Nothing is kept between calls, so each call opens the database and
 * reads afresh.
 */
#include "core/transcripts/OpenCodePages.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "core/sessions/Database.h"
#include "core/transcripts/TranscriptLines.h"

namespace lumvane::OpenCodePages {
namespace {

QString shownText(const QJsonObject& part, bool fromPerson)
{
    if (part["type"] != "text" || part["synthetic"].toBool() || part["ignored"].toBool())
        return {};
    const QString text = part["text"].toString().trimmed();
    return fromPerson ? TranscriptLines::typed(text).value_or("") : text;
}

QList<TranscriptEntry> newestEntries(Database& database, const QString& sessionID, qint64 messages)
{
    // The inner SELECT picks the newest messages and the outer one puts them back in order of age.
    // LIMIT counts messages, not parts, so a message never loses some of its parts to it.
    constexpr auto query =
        "SELECT m.time_created, m.data, p.data FROM message m LEFT JOIN part p ON p.message_id = m.id\n"
        "WHERE m.id IN (SELECT id FROM message WHERE session_id = ? ORDER BY time_created DESC LIMIT ?)\n"
        "ORDER BY m.time_created, m.id, p.id";
    QList<TranscriptEntry> entries;
    database.rows(query, {sessionID, messages}, [&](const Database::Row& row) {
        // The time is the entry's id, so messages of the same millisecond make one entry.
        const qint64 created = row.integer(0);
        if (entries.isEmpty() || entries.last().id != quint64(created)) {
            const bool fromPerson = row.object(1).value("role") == "user";
            entries.append({quint64(created), Dates::fromMilliseconds(double(created)), fromPerson, {}, std::nullopt});
        }
        TranscriptEntry& entry = entries.last();
        const QString text = shownText(row.object(2), entry.fromPerson);
        // A blank line goes only between two texts that both have words: parts "a", "" and "b"
        // give "a", a blank line and "b".
        entry.text += entry.text.isEmpty() || text.isEmpty() ? text : QString("\n\n" + text);
    });
    // This waits until all rows are folded, since a later part can still give words to an entry
    // that began empty.
    entries.removeIf([](const TranscriptEntry& entry) { return entry.text.isEmpty(); });
    return entries;
}

std::optional<SessionPlan> plan(Database& database, const QString& sessionID)
{
    QJsonArray todos;
    database.rows("SELECT content, status FROM todo WHERE session_id = ? ORDER BY position", {sessionID},
                  [&](const Database::Row& row) {
                      todos.append(QJsonObject{{"content", row.text(0)}, {"status", row.text(1)}});
                  });
    return todos.isEmpty() ? std::nullopt : SessionPlan::applying("TodoWrite", {{"todos", todos}}, std::nullopt);
}

} // namespace

std::optional<ConversationPage> page(const QString& sessionID, const QString& file, qsizetype most)
{
    auto database = Database::open(file);
    if (!database)
        return std::nullopt;
    ConversationPage result;
    // The one message beyond the limit lets keepNewest notice that there is more and set
    // hasEarlier.
    result.entries = newestEntries(*database, sessionID, most + 1);
    result.keepNewest(most);
    result.plan = plan(*database, sessionID);
    return result;
}

} // namespace lumvane::OpenCodePages
