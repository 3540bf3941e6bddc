/*
 * Looks conversation ids up in as many as three SQLite databases under `home`, one folder after
 * the other, and collects their titles. A database that can't be opened is passed over.
 */
#include "core/sessions/AntigravityTitles.h"

#include "base/Paths.h"
#include "core/sessions/Database.h"

namespace lumvane::AntigravityTitles {

Entries of(const QStringList& ids, const QString& home)
{
    constexpr auto query = "SELECT title, parent_conversation_id FROM conversation_summaries WHERE conversation_id = ?";
    Entries entries;
    for (const QString folder : {"antigravity", "antigravity-cli", "antigravity-ide"}) {
        // Once each id has an entry, the remaining databases needn't be opened.
        if (entries.size() == ids.size())
            break;
        auto database = Database::open(Paths::join(home, folder + "/conversation_summaries.db"));
        if (!database)
            continue;
        for (const QString& id : ids) {
            database->rows(query, {id}, [&](const Database::Row& row) {
                // The first database that knows an id wins, so the order of the folders matters.
                if (!entries.contains(id))
                    entries.insert(id, {row.text(0), !row.text(1).isEmpty()});
            });
        }
    }
    return entries;
}

} // namespace lumvane::AntigravityTitles
