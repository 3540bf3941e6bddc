/*
 * Turns a plain text edit into a read-only diff viewer. The constructor cuts and marks the text
 * once; after that each paint colours the blocks in sight by how they begin, then lets the base
 * class draw them.
 */
#include "ui/agent/DiffText.h"

#include "base/Marks.h"
#include "base/Strings.h"
#include "ui/kit/Shortcuts.h"
#include "ui/kit/TextStyle.h"

#include <QTextBlock>

namespace lumvane {

DiffText::DiffText(const QString& text)
{
    setAccessibleName("Changes");
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // The paint below also counts on this: one block is one row on screen.
    setLineWrapMode(NoWrap);
    setFont(TextStyle::diff.font());
    setTabStopDistance(4 * QFontMetricsF(font()).horizontalAdvance(u' '));
    document()->setDocumentMargin(12);
    viewport()->setAutoFillBackground(false);
    // Each line reads left to right, and what would hide in it is marked.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    // Cutting comes before marking, so that only the lines and columns that are kept have to be
    // marked.
    setPlainText(Marks::shown(Strings::head(text, text.size(), mostLines, mostColumns).text));
}

Color DiffText::color(QStringView line)
{
    // The first match wins, so the longer starts must stay ahead of the single signs: "+++
    // b/main.cpp" would otherwise be green like an added line. "+int x;" passes the first three
    // and stops at "+".
    static constexpr std::pair<QStringView, Color> starts[]{
        {u"+++", Theme::muted}, {u"---", Theme::muted}, {u"diff ", Theme::muted},
        {u"+", Theme::grass},   {u"-", Theme::coral},   {u"@@", Theme::sky},
    };
    const auto found = std::ranges::find_if(starts, [&](const auto& start) { return line.startsWith(start.first); });
    return found == std::end(starts) ? Theme::ink : found->second;
}

void DiffText::paintEvent(QPaintEvent* event)
{
    // Only the lines in sight get their colour: giving it to all as the sheet opens would lay them all out.
    const int lines = viewport()->height() / fontMetrics().height() + 2;
    QTextBlock block = firstVisibleBlock();
    // The two lines on top of the whole ones cover those cut off at the top and bottom edge: 600
    // pixels at 17 a line give 35 + 2 = 37.
    for (int line = 0; line < lines && block.isValid(); ++line, block = block.next()) {
        QTextCharFormat format;
        format.setForeground(color(block.text()).resolved());
        const QList<QTextLayout::FormatRange> formats{{0, block.length(), format}};
        // Setting formats tells the document that the block has changed, which must not happen
        // anew on every paint.
        if (block.layout()->formats() != formats)
            block.layout()->setFormats(formats);
    }
    QPlainTextEdit::paintEvent(event);
}

void DiffText::keyPressEvent(QKeyEvent* event)
{
    // The application's own copy command is tried first; other keys, such as those that scroll, go
    // on to the base class.
    if (Shortcuts::matches(Command::copy, event))
        copy();
    else
        QPlainTextEdit::keyPressEvent(event);
}

} // namespace lumvane
