/*
 * Creates a database with the given schema and runs further SQL on the same connection, which is
 * closed on destruction. An SQL error is thrown as a Failure with SQLite's message.
 */
#include "support/SqliteFile.h"

#include "base/Failure.h"
#include "base/Files.h"
#include "base/Paths.h"

#include <sqlite3.h>

namespace lumvane::test {

// The columns have no types, so SQLite keeps each value as it was given.
const char* const openCodeSchema = R"(
    PRAGMA journal_mode = WAL;
    CREATE TABLE session (id, title, directory, time_updated, parent_id, time_archived);
    CREATE TABLE message (id, session_id, time_created, data);
    CREATE TABLE part (id, message_id, data);
    CREATE TABLE todo (session_id, content, status, position);)";

SqliteFile::SqliteFile(const QString& path, const QString& schema)
{
    Files::makeFolder(Paths::parent(path));
    sqlite3_open(path.toUtf8().constData(), &m_connection);
    // Commits then don't wait for the disk.
    run("PRAGMA synchronous = OFF;" + schema);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_connection);
}

void SqliteFile::run(const QString& sql)
{
    if (sqlite3_exec(m_connection, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Failure(sqlite3_errmsg(m_connection));
}

} // namespace lumvane::test
