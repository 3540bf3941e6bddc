/*
 * Keeps one widget per key, or, for a lazy list inside a scroll area, just those near the
 * viewport. New keys, scrolling, showing and resizing lead, mostly through realize(), to a range
 * of indices, and showRange() alone creates and drops rows to match it. Lines that are not built
 * are replaced by layout margins, whose size comes from remembered heights or an estimate. m_range
 * always indexes m_keys, so the two have to change together.
 */
#include "ui/kit/RowList.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/GridLayout.h"
#include "ui/kit/ScrollArea.h"

#include <QScopedValueRollback>
#include <QScrollBar>

namespace lumvane {
namespace {

// The height assumed for rows before any was shown.
constexpr int firstGuess = 30;
// How far beyond the viewport rows are kept ready.
constexpr int reserve = 300;

} // namespace

RowList::RowList()
{
    use(new StackLayout(Qt::Vertical));
    // A timer rather than a posted call, which would come before the page is drawn.
    m_soonAhead.setSingleShot(true);
    m_soonAhead.setInterval(0);
    m_soonAhead.callOnTimeout(this, [this] {
        m_ahead = true;
        realize();
    });
}

RowList& RowList::use(ItemLayout* layout)
{
    layout->setSpacing(m_layout ? m_layout->spacing() : 0);
    // Qt refuses a second layout on a widget that still has one, so the old one is deleted before
    // setLayout(). The rows in range then move to the new layout.
    delete std::exchange(m_layout, layout);
    setLayout(layout);
    for (qsizetype index = m_range.first; index < m_range.end; ++index)
        layout->append(m_rows.value(m_keys[index]));
    return *this;
}

RowList& RowList::spacing(int points)
{
    m_layout->setSpacing(points);
    return *this;
}

RowList& RowList::horizontal()
{
    return use(new StackLayout(Qt::Horizontal));
}

RowList& RowList::flow()
{
    return use(new FlowLayout);
}

RowList& RowList::grid(int narrowestColumn, int mostColumns)
{
    return use(new GridLayout(narrowestColumn, mostColumns));
}

RowList& RowList::lazy()
{
    m_lazy = true;
    return fillWidth();
}

void RowList::setKeys(const QStringList& keys)
{
    if (m_lazy) {
        // Heights are read while m_range still fits the old keys, then carried over by key: a row
        // 48 high that moves from index 2 to 7 keeps its 48, and a key with no known height gets
        // 0.
        noteHeights();
        QHash<QString, int> known;
        for (qsizetype index = 0; index < m_heights.size(); ++index) {
            if (m_heights[index] > 0)
                known.insert(m_keys[index], m_heights[index]);
        }
        m_heights.clear();
        for (const QString& key : keys)
            m_heights << known.value(key);
    }
    // Rows that arrive above the ones in sight must not push those out of a lazy list's range.
    const bool scrolled = m_area && m_area->verticalScrollBar()->value() > 0 && m_range.first < m_range.end;
    const qsizetype moved = scrolled && keys.size() > m_keys.size() ? keys.indexOf(m_keys[m_range.first]) : -1;
    // Emptied because its indices mean nothing among the new keys: noteHeights() would look up
    // rows that may not exist and use the null it gets.
    const Range old = std::exchange(m_range, {});
    m_keys = keys;
    // In one column with rows 10 to 19 built and five keys added above, moved is 15 and rows 15 to
    // 24 are shown, so the same widgets survive. If the first built key is gone, moved is -1 and
    // the usual path runs.
    if (moved > old.first)
        showRange(rangeBetween(topOf(moved), topOf(std::min(moved + old.end - old.first, keys.size()))));
    else
        realize();
}

bool RowList::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // Emptied before it runs, so that an event it causes cannot start it again.
    if (m_start && (type == QEvent::ParentChange || type == QEvent::Polish))
        std::exchange(m_start, {})();
    if (m_lazy && type == QEvent::Show && !m_area) {
        m_area = Widgets::ancestor<ScrollArea>(this);
        if (m_area)
            m_area->onViewChanged(this, [this] { realize(); });
    }
    if (m_lazy && (type == QEvent::Show || type == QEvent::Resize))
        realizeSoon();
    return Widget::event(event);
}

void RowList::realizeSoon()
{
    // Shows and resizes in the same turn of the event loop share one queued call. The flag is
    // cleared before realize(), so a resize caused there can queue another.
    if (std::exchange(m_pending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            realize();
        },
        Qt::QueuedConnection);
}

void RowList::realize()
{
    // Adding or dropping rows can change the view, which leads back here through onViewChanged().
    // The flag that showRange() sets breaks that circle.
    if (m_realizing)
        return;
    if (!m_lazy || (isVisible() && !m_area)) {
        showRange({0, m_keys.size()});
        return;
    }
    noteHeights();
    // The viewport's top in the list's own coordinates: a list that begins 500 above the viewport
    // gives 500. Until a scroll area is found both ends are 0, so a hidden lazy list builds its
    // first line only.
    const int top = m_area ? -mapTo(m_area->viewport(), contentsRect().topLeft()).y() : 0;
    const int bottom = top + (m_area ? m_area->viewport()->height() : 0);
    // A list that comes into sight makes the rows in it first, and those around it a turn of the event loop later, so
    // that the page that holds it is drawn sooner.
    const int margin = m_ahead ? reserve : 0;
    showRange(rangeBetween(top - margin, bottom + margin));
    if (m_area && !m_ahead && !m_soonAhead.isActive())
        m_soonAhead.start();
}

void RowList::noteHeights()
{
    m_heights.resize(m_keys.size());
    for (qsizetype index = m_range.first; index < m_range.end && isVisible(); ++index) {
        const QWidget* shown = m_rows.value(m_keys[index]);
        if (!shown->testAttribute(Qt::WA_Moved)) // Not laid out yet.
            continue;
        m_heights[index] = shown->height();
        if (m_estimate == 0)
            m_estimate = shown->height();
    }
}

int RowList::lineHeight(qsizetype index) const
{
    const int known = m_heights.value(index);
    return (known > 0 ? known : m_estimate > 0 ? m_estimate : firstGuess) + m_layout->lineGap();
}

int RowList::topOf(qsizetype index) const
{
    const int columns = m_layout->columns(contentsRect().width());
    int y = 0;
    for (qsizetype line = 0; line + columns <= index; line += columns)
        y += lineHeight(line);
    return y;
}

RowList::Range RowList::rangeBetween(int top, int bottom) const
{
    const int columns = m_layout->columns(contentsRect().width());
    Range range;
    int y = 0;
    // With 30 rows of height 30, one column and no gap, a view from 300 to 600 skips rows 0 to 9,
    // takes 10 to 19 and leaves 300 before and after. The last line is never skipped, even if the
    // view lies below it. Without keys the range stays empty.
    for (qsizetype index = 0; index < m_keys.size(); index += columns) {
        const int height = lineHeight(index);
        // One line always exists, so that the list takes its room wherever it lies.
        if (y + height <= top && index + columns < m_keys.size()) {
            range.first = range.end = index + columns;
            range.before += height;
        } else if (y < bottom || range.end == range.first) {
            range.end = std::min(index + columns, m_keys.size());
        } else {
            range.after += height;
        }
        y += height;
    }
    return range;
}

QWidget* RowList::rowAt(qsizetype index)
{
    if (QWidget* existing = m_rows.value(m_keys[index]))
        return existing;
    QWidget* created = nullptr;
    untracked([&] { created = createRow(index); });
    m_rows.insert(m_keys[index], created);
    m_layout->append(created);
    return created;
}

void RowList::showRange(const Range& range)
{
    const QScopedValueRollback busy(m_realizing, true);
    QList<QWidget*> wanted;
    for (qsizetype index = range.first; index < range.end; ++index)
        wanted << rowAt(index);

    const QSet<QWidget*> kept(wanted.begin(), wanted.end());
    // A dropped row leaves the hash and the layout at once, while its widget lives until the event
    // loop deletes it. A key that returns before then gets a new widget.
    m_rows.removeIf([&](QHash<QString, QWidget*>::iterator entry) {
        if (kept.contains(*entry))
            return false;
        forgetRow(entry.key());
        m_layout->removeWidget(*entry);
        (*entry)->hide();
        (*entry)->deleteLater(); // Its own click may be what removed it.
        return true;
    });
    m_range = range;
    if (m_layout->setOrder(wanted))
        keepTabOrder(wanted);
    m_layout->setContentsMargins(0, range.before, 0, range.after);
}

void RowList::keepTabOrder(const QList<QWidget*>& rows)
{
    QWidget* previous = nullptr;
    for (QWidget* row : rows) {
        for (QWidget* control : Widgets::descendants<QWidget>(row)) {
            if (!(control->focusPolicy() & Qt::TabFocus))
                continue;
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    }
}

void RowList::reveal(const QString& key)
{
    const qsizetype index = m_keys.indexOf(key);
    auto* area = Widgets::ancestor<ScrollArea>(this);
    if (index < 0 || !area)
        return;
    if (QWidget* shown = row(key)) {
        area->reveal(shown);
        return;
    }
    // A row that is not built is scrolled to by its estimated place. The scroll reports a changed
    // view, and realize() then builds the row there.
    area->reveal(this, {0, contentsRect().top() + topOf(index), 1, lineHeight(index)});
}

} // namespace lumvane
