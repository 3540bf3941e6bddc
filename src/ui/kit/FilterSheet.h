#pragma once

#include "ui/kit/Sheet.h"

namespace lumvane {

// A field over a list that it narrows. The arrows move the highlight, and Return or a click runs an entry.
class FilterSheet : public Sheet {
public:
    struct Entry {
        QString id;
        QString title;
        // Below the title, and at the end of the row.
        QString subtitle = {};
        QString detail = {};
        std::optional<Color> dot = {};
        // Runs after the sheet has closed.
        Action run = {};

        bool operator==(const Entry& other) const;
    };

    struct Options {
        QString placeholder;
        Icon icon = {};
        int width = 520;
        int listHeight = 300;
        // Runs again whenever the query, or a property that it reads, changes.
        std::function<QList<Entry>(const QString& query)> entries;
        std::function<QString(const QString& query, qsizetype count)> heading = {};
        // The highlight moves to the entry that the pointer is moved to, and the list scrolls to show it.
        // Otherwise the rows lie edge to edge under a square highlight, and the list stays where it is.
        bool followsPointer = false;
    };

    explicit FilterSheet(const Options& options);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void clickedOutside() override { dismiss(); }
    // Where the list would be, so that the field stays put when nothing matches.
    QPoint place(QSize size) const override;

private:
    Child entryRow(qsizetype position);
    void refill();
    void pointAt(qsizetype position);
    void run(qsizetype position);

    Options m_options;
    Live<QString> m_query;
    QString m_listedQuery;
    QPoint m_pointer = QCursor::pos();
    Live<QList<Entry>> m_entries;
    Live<qsizetype> m_index;
    QWidget* m_divider = nullptr;
    // The heading in place of the list, where there is one.
    QWidget* m_nothing = nullptr;
};

} // namespace lumvane
