#pragma once

#include <QString>

struct sqlite3;

namespace lumvane::test {

// A database that stays open for writing, as the program that owns it would keep it.
class SqliteFile {
public:
    SqliteFile(const QString& path, const QString& schema);
    ~SqliteFile();
    Q_DISABLE_COPY_MOVE(SqliteFile)

    void run(const QString& sql);

private:
    sqlite3* m_connection = nullptr;
};

// The tables of opencode, with a write-ahead log.
extern const char* const openCodeSchema;

} // namespace lumvane::test
