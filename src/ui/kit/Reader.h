#pragma once

#include "base/Marks.h"
#include "ui/kit/Modifiers.h"
#include "ui/kit/Sight.h"
#include "ui/kit/TextStyle.h"

#include <QAbstractScrollArea>
#include <QTextLayout>

namespace lumvane {

// A text of any length read whole: it lays out only the rows in sight, marks what would hide or reorder what is read
// and the letters that imitate others, and lays out each line left to right. A long line is broken into rows the layout
// can afford; its scroll bar moves by rows, and its keys and wheel by the lines that the rows wrap into, so that a row
// taller than the view is read through as well. A gutter numbers the lines and marks each row that a line wraps or was
// broken onto.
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

    // Once every line that each row wraps into has been wholly in sight, in a window that can be seen. Called at most
    // once.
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
    void wheelEvent(QWheelEvent* event) override;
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
    // Moves the view by lines of the wrapped text: down for a positive count.
    void stepLines(qsizetype count);
    void scrollTo(qsizetype row, int line);
    bool endInSightFrom(qsizetype row, int line);
    // The lines of a row that were wholly in sight.
    void see(qsizetype row, int from, int to, int count);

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
    int m_topLine = 0; // of the first row in sight, the first of its lines in sight
    bool m_settingTop = false;
    int m_wheel = 0; // of a turn of the wheel, what has not yet moved a line
    std::pair<qsizetype, qsizetype> m_shown; // the rows that were in sight at the last paint
    QRect m_sight; // of the view, as last seen
    SightWatch* m_sightWatch = nullptr; // of the viewport
    SeenSpans m_seenRows; // of which every line has been in sight
    std::map<qsizetype, SeenSpans> m_seenLines; // of rows seen in part, at the width of the layouts
};

} // namespace lumvane
