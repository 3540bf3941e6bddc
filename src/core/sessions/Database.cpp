/*
 * Reads SQLite databases through a read-only connection. open() makes the connection; rows()
 * prepares a query or takes up the last one, binds the values and hands each row to a callback. A
 * Row only points at the statement's current row, so it must not be kept after the callback
 * returns.
 */
#include "core/sessions/Database.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "core/sessions/SessionsLog.h"

#include <sqlite3.h>

namespace lumvane {
namespace {

// How long a query waits for another program's lock before it fails, which rows() treats as the
// end of the rows.
constexpr int lockWaitMilliseconds = 200;

QByteArray columnBytes(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The bytes aren't copied: they belong to SQLite and last only until the statement moves on,
    // so callers convert them at once. The text is fetched before its length, because fetching may
    // convert the value. NULL gives no bytes.
    return QByteArray::fromRawData(text, sqlite3_column_bytes(statement, column));
}

void bind(sqlite3_stmt* statement, int parameter, const Database::Value& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the UTF-8 bytes are
    // gone after the call.
    if (const auto* text = std::get_if<QString>(&value))
        sqlite3_bind_text(statement, parameter, text->toUtf8().constData(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(statement, parameter, std::get<qint64>(value));
}

} // namespace

qint64 Database::Row::integer(int column) const
{
    return sqlite3_column_int64(statement, column);
}

QString Database::Row::text(int column) const
{
    return QString::fromUtf8(columnBytes(statement, column));
}

std::optional<QString> Database::Row::textOrNull(int column) const
{
    // The type is asked for first, since it is no longer defined once SQLite has converted the
    // value.
    return sqlite3_column_type(statement, column) == SQLITE_NULL ? std::nullopt : std::optional(text(column));
}

QJsonObject Database::Row::object(int column) const
{
    const QByteArray bytes = columnBytes(statement, column);
    const auto object = Json::parseObject(bytes);
    if (!object && !bytes.isEmpty())
        qCDebug(sessionsLog) << "Database: took a column that doesn't parse as empty";
    return object.value_or(QJsonObject());
}

void Database::Close::operator()(sqlite3* connection) const
{
    // This variant accepts a statement that is still open and frees the connection when that is
    // finalized.
    sqlite3_close_v2(connection);
}

void Database::Close::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

std::optional<Database> Database::open(const QString& path)
{
    if (!Files::isFile(path))
        return std::nullopt;
    // Even a read-only connection would create a missing write-ahead log, and leave it behind.
    const char* access = Files::exists(Paths::resolved(path) + "-wal") ? "?mode=ro" : "?immutable=1";
    // Encoding the path keeps a "?" or "#" in a folder's name from being read as part of the URI's
    // syntax.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + access;
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(uri.constData(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database database;
    // SQLite can hand out a connection even when opening fails. Taking it over before the result
    // is checked closes it in both cases.
    database.m_connection.reset(connection);
    if (result != SQLITE_OK)
        return std::nullopt;
    sqlite3_busy_timeout(connection, lockWaitMilliseconds);
    return database;
}

void Database::rows(const QByteArray& sql, std::initializer_list<Value> values,
                    const std::function<void(const Row&)>& read)
{
    sqlite3_stmt* statement = m_statement.get();
    // The same SQL keeps its prepared statement, as when AntigravityTitles asks for one id after
    // another.
    if (!statement || sql != sqlite3_sql(statement)) {
        sqlite3_prepare_v2(m_connection.get(), sql.constData(), -1, &statement, nullptr);
        // This finalizes the previous statement. If preparing failed, the new one is null and the
        // query gives no rows.
        m_statement.reset(statement);
    }
    if (!statement)
        return;
    // SQLite counts parameters from 1, hence the increment before use.
    for (int parameter = 0; const Value& value : values)
        bind(statement, ++parameter, value);
    // `read` must not call rows() on the same Database, as that would reset or replace the
    // statement in mid-loop.
    while (sqlite3_step(statement) == SQLITE_ROW)
        read({statement});
    // Ends the read, so that no lock is held between queries, and readies the statement for new
    // values.
    sqlite3_reset(statement);
}

} // namespace lumvane
