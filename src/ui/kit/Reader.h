#pragma once

#include "base/Marks.h"
#include "ui/kit/Modifiers.h"
#include "ui/kit/TextStyle.h"

#include <QAbstractScrollArea>
#include <QTextLayout>

namespace lumvane {

// A text of any length read whole: it lays out only the rows in sight, marks what would hide or reorder what is read
// and the letters that imitate others, and lays out each line left to right. It scrolls by rows; a long line is broken
// into rows the layout can afford. A gutter numbers the lines and marks each row that a line wraps or was broken onto.
class Reader : public Widget<Reader, QAbstractScrollArea> {
public:
    static constexpr qsizetype widestRow = 1'000;

    struct Part {
        QString text;
        // A field of one line, such as a path: its line feeds are marks.
        bool oneLine = false;
        // Read word by word, as a command is; a field of one line always is.
        bool byWord = false;
    };

    // The parts are read as lines of their own, joined by nothing more than their line feeds: a part of megabytes is
    // not copied to be joined with the rest.
    explicit Reader(QList<Part> parts, TextStyle style = TextStyle::code);
    ~Reader() override;

    // Once the last row has been in sight. Called at most once.
    Reader& onReadToEnd(Action read);
    bool isReadToEnd() const { return m_readToEnd; }
    // Rows found so far; the text is read through a slice at a time.
    qsizetype rows() const { return qsizetype(m_rows.size()); }
    bool isIndexed() const { return isSplit() && m_counted == rows(); }
    // Once the whole text has been read through, when `marks` counts its marks.
    Reader& onIndexed(Action indexed);
    Marks::Tally marks() const { return m_marks; }
    // The lines found so far.
    qsizetype lines() const { return m_lines; }
    // What the rows in sight show, marks and all.
    QString shownText() const;
    // The parts joined, as Copy all copies them.
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Row {
        qsizetype part = 0;
        qsizetype from = 0;
        qsizetype length = 0;
        qsizetype line = 0; // the number of the line that it begins; 0 for a row that a long line was broken onto
    };

    void indexSome();
    bool isSplit() const { return m_part >= m_parts.size(); }
    QTextLayout& layoutOf(qsizetype row);
    int gutter() const;
    void updateRange();

    QList<Part> m_parts;
    TextStyle m_style;
    std::vector<Row> m_rows;
    qsizetype m_part = 0; // the one being indexed
    qsizetype m_indexed = 0; // of that part
    Marks::Tally m_marks;
    qsizetype m_counted = 0; // rows whose marks are in `m_marks`
    qsizetype m_lines = 0;
    Action m_onIndexed;
    bool m_readToEnd = false;
    Action m_onReadToEnd;
    std::map<qsizetype, std::unique_ptr<QTextLayout>> m_layouts; // of the rows near those in sight
    int m_layoutWidth = -1;
    qsizetype m_lastTop = -1; // the first row in sight at the end, once known
};

} // namespace lumvane
