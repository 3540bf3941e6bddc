/*
 * Polls a terminal's text, keeps its last lines and paints them against the bottom edge. Each poll
 * first checks whether the widget can be seen and, if not, skips the read and notes that. The next
 * paint clears the note and asks for a poll at once instead of waiting for the timer.
 */
#include "ui/agent/ScreenTail.h"

#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/TextStyle.h"

namespace lumvane {
namespace {

constexpr int shownLines = 18;
constexpr int shownColumns = 110;

bool isBlank(const QString& row)
{
    // True for an empty row as well, which the trimming of the tail needs.
    return std::ranges::all_of(row, [](QChar unit) { return unit == u' ' || unit == u'\t'; });
}

} // namespace

ScreenTail::ScreenTail(RuntimeStore& runtime, QString address)
    : m_runtime(runtime)
    , m_address(std::move(address))
{
    setFont(TextStyle::miniature.font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_poller.start(1s, [this] { return read(); });
}

QString ScreenTail::tail(const QString& text, int lines, int width)
{
    QStringList rows = text.split(u'\n');
    for (QString& row : rows)
        row = Strings::prefix(row, width);
    // Trailing blanks go before the count, or a mostly empty screen would show nothing. For one
    // line of "a\nb\n \n", the last two rows are dropped and "b" is left; a blank text gives an
    // empty string.
    while (!rows.isEmpty() && isBlank(rows.last()))
        rows.removeLast();
    return rows.last(std::min<qsizetype>(lines, rows.size())).join(u'\n');
}

QSize ScreenTail::sizeHint() const
{
    // The height is fixed at 18 lines however few there are; the width is left to the layout.
    return QSize(1, shownLines * fontMetrics().height()).grownBy(contentsMargins());
}

Task<> ScreenTail::read()
{
    m_outOfSight = visibleRegion().isEmpty();
    if (m_outOfSight)
        co_return;
    const auto text = co_await m_scope(attempt(m_runtime.read(m_address)));
    // A failed read keeps the last screen in place.
    if (!text)
        co_return;
    const QString screen = tail(*text, shownLines, shownColumns);
    if (std::exchange(m_screen, screen) != screen)
        update();
}

void ScreenTail::paintEvent(QPaintEvent* event)
{
    // Being painted is how it learns that it has come into sight.
    if (std::exchange(m_outOfSight, false))
        QTimer::singleShot(0, this, [this] { m_poller.trigger(); });

    Widget::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    painter.setClipRect(area);
    painter.setPen(Theme::terminalInk.opacity(0.9).resolved());
    const QStringList rows = m_screen.split(u'\n');
    // Rows are stacked up from the bottom: 5 rows of 9 pixels in an area of 162 start 117 down. In
    // a lower area the start is negative and the clip cuts the oldest rows.
    int top = area.top() + area.height() - int(rows.size()) * metrics.height();
    for (const QString& row : rows) {
        painter.drawText(area.left(), top + metrics.ascent(), row);
        top += metrics.height();
    }
}

} // namespace lumvane
