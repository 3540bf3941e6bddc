#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace lumvane {

// Another program's SQLite database, opened so that nothing is written to it or beside it.
class Database {
public:
    using Value = std::variant<qint64, QString>;

    // NULL reads as zero or as empty.
    struct Row {
        sqlite3_stmt* statement;

        qint64 integer(int column) const;
        QString text(int column) const;
        std::optional<QString> textOrNull(int column) const; // nothing for NULL
        QJsonObject object(int column) const;
    };

    static std::optional<Database> open(const QString& path);

    // Calls `read` for each row. A query that fails, on a locked or damaged database too, has no more rows.
    void rows(const QByteArray& sql, std::initializer_list<Value> values, const std::function<void(const Row&)>& read);

private:
    struct Close {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    Database() = default;

    std::unique_ptr<sqlite3, Close> m_connection;
    std::unique_ptr<sqlite3_stmt, Close> m_statement; // the last one, for a query that is repeated
};

} // namespace lumvane
