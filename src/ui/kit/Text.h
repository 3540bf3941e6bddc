#pragma once

#include "base/Strings.h"
#include "ui/kit/Modifiers.h"
#include "ui/kit/TextStyle.h"

#include <QTextLayout>

namespace lumvane {

// A run of text that differs from the style around it.
struct Span {
    QString text;
    bool bold = false;
    bool italic = false;
    bool code = false;
    bool struck = false;
    QString link = {};
    std::optional<Color> color = {};

    bool operator==(const Span&) const = default;
};

// Text that is shown exactly as given, never read as markup. It wraps unless limited, and takes no room while empty.
// Of a long text it lays out a head, which a frame can afford, says how much is left out and copies it whole.
class Text : public Widget<Text> {
public:
    static constexpr qsizetype mostShown = 16'384;
    static constexpr qsizetype widestLine = 2'000;
    // The most that a literal text lays out whole, within a frame.
    static constexpr qsizetype mostWhole = 4'096;
    // A literal line is broken after so many units: Qt takes a time that grows with the square of a line's length.
    static constexpr qsizetype widestPiece = 1'000;

    explicit Text(const Value<QString>& text, TextStyle style = TextStyle::body);
    explicit Text(TextStyle style = TextStyle::body);

    Text& color(const Value<Color>& color) { return paintWith(m_style.color, color); }
    Text& muted() { return color(Theme::muted); }
    Text& fontSize(double points);
    Text& weight(const Value<QFont::Weight>& weight);
    Text& medium() { return weight(QFont::Medium); }
    Text& semibold() { return weight(QFont::DemiBold); }
    Text& mono() { return face(TextStyle::Face::mono); }
    Text& pixel() { return face(TextStyle::Face::pixel); }
    Text& kerning(double points);
    // Each digit as wide as the widest, so that a changing number keeps its width.
    Text& equalDigits();
    Text& lineSpacing(int points);
    // At most so many lines (0 for any number); the last one is cut at `elide`.
    Text& lines(const Value<int>& most, Qt::TextElideMode elide = Qt::ElideRight);
    // Where the lines are cut, this part of the text, such as a path among other words, is cut first, in its middle; a
    // path keeps its last folder whole where it can.
    Text& cutFirst(const Value<QString>& part);
    // As tall as this many lines, also when the text needs fewer.
    Text& keepLines(int count);
    Text& centered() { return align(Qt::AlignHCenter); }
    Text& alignRight() { return align(Qt::AlignRight); }
    Text& selectable();
    // For what someone decides on: the whole text, each character that would hide or reorder what is read and each
    // letter that imitates one of another script shown as a mark that names it, each line left to right, and in a
    // gutter the number of each line and a continuation mark on each row that a line wraps onto, so that no wrap
    // passes for a line. A text longer than `mostWhole` is cut all the same.
    Text& literal();
    // The same for a field of one line, such as a path: a line feed in it is a mark too.
    Text& literalLine();
    // The same for fields of one line each, each on a line of its own; the text is the fields, a line each.
    Text& literalFields(const Value<QStringList>& fields);
    // Of a literal text: whether it is read word by word, as a command is, each word laid out apart from its
    // neighbours so that the words keep the order in which they run whatever their script. A line or the fields always
    // are; a text of prose is not, and reads as its script does.
    Text& byWord(const Value<bool>& on);
    // Replaces the text by runs with styles of their own.
    Text& spans(const Value<QList<Span>>& spans);
    // Struck runs are crossed by a line of this colour and opacity rather than the font's own, in the text's colour.
    Text& strikeLine(Color color, double opacity);
    Text& onLink(std::function<void(const QString&)> open);

    // The whole text, however much of it is shown.
    QString text() const;
    void setText(const QString& text);
    // What fits at the current width.
    QString shownText() const;
    // What a screen reader or a button reads of it: of a cut text, what is shown.
    QString label() const;
    bool isCut() const { return m_head.left > 0; }
    // How many characters a literal text shows as marks.
    qsizetype marks() const { return m_marks; }
    // What the gutter of a literal text shows beside each row at the current width: the number of the line that it
    // begins where the text has several, "↪" where a line wraps or was broken onto, else nothing.
    QStringList gutter() const;
    // Whether its lines are cut short at `elide` to fit the current width.
    bool isElided() const { return currentLines().elided; }
    QString selectedText() const;
    int baseline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Lines {
        QTextLayout layout;
        QSize size;
        int width = 0;
        bool dark = false;
        bool elided = false;
    };

    Text& face(TextStyle::Face face);
    Text& align(Qt::Alignment alignment);
    Text& changed();
    void setSpans(const QList<Span>& spans);
    // `start` is the whole text, or as much of a text of `total` units as the head can hold.
    void take(const QString& start, qsizetype total);
    void takeFields(const QStringList& fields);
    void markLiterally(const QString& text);
    int gutterWidth() const;
    void paintGutter(QPainter& painter) const;
    QFont shownFont() const;
    qsizetype headWindow() const { return m_literal != Literal::no ? mostWhole : mostShown; }
    bool isColored() const { return !m_spans.isEmpty() || isCut() || m_marks > 0; }
    QString laidOutText() const;
    QList<QTextLayout::FormatRange> formats() const;
    void paintStrikeLines(QPainter& painter) const;
    std::unique_ptr<Lines> breakLines(const QString& text, int width) const;
    const Lines& linesAt(int width) const;
    const Lines& currentLines() const { return linesAt(contentsRect().width()); }
    QString cut(const QString& rest, const QFontMetricsF& metrics, int room) const;
    QSize naturalSize() const;
    QPoint origin() const;
    int positionAt(QPoint point, QTextLine::CursorPosition rounding = QTextLine::CursorBetweenCharacters) const;
    QString linkAt(QPoint point) const;
    bool isOnCopyAll(QPoint point) const;
    void select(int anchor, int cursor);

    QString m_text; // of spans, only their start when they are long
    bool m_startOnly = false;
    mutable std::optional<QString> m_whole; // joined when asked for
    Strings::Head m_head;
    QList<Span> m_spans;
    TextStyle m_style;
    double m_kerning = 0;
    bool m_equalDigits = false;
    std::optional<std::pair<Color, double>> m_strikeLine;
    int m_lineSpacing = 0;
    int m_mostLines = 0;
    int m_keptLines = 0;
    Qt::TextElideMode m_elide = Qt::ElideRight;
    QString m_cutFirst;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_selectable = false;
    enum class Literal { no, lines, line, fields };
    Literal m_literal = Literal::no;
    bool m_byWord = false;
    qsizetype m_total = 0; // units of the whole text
    QStringList m_fields;
    qsizetype m_marks = 0;
    bool m_broken = false; // a literal line was broken into pieces
    // Of a literal text: how many lines it holds, and where a row begins that a line was broken onto.
    qsizetype m_lineCount = 0;
    QList<qsizetype> m_breaks;
    int m_anchor = 0;
    int m_cursor = 0;
    std::function<void(const QString&)> m_openLink;
    mutable std::unique_ptr<Lines> m_lines;
    mutable std::optional<QSize> m_naturalSize;
};

// For a tip: each of the texts whole, a line each, while any of them is elided; else nothing.
QString wholeWhenElided(const QList<const Text*>& texts);

} // namespace lumvane
