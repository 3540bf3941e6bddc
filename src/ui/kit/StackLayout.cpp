/*
 * Shares out the length of a row or column among its children and places them across it. Both ways
 * of arranging start each child at a small size, then call `pour` in rounds, each with a higher
 * limit or for other children, and pass on the room left. What remains at the end moves the whole
 * group by the main alignment. A row finds its widths first, because heights depend on them; a
 * column settles each child's width before it shares the height.
 */
#include "ui/kit/StackLayout.h"

#include "ui/kit/LayerLayout.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextArea.h"

namespace lumvane {
namespace {

// One child's extent along the axis.
struct Share {
    // What the child has so far. It starts at the least and only grows.
    int size = 0;
    int natural = 0;
    int most = 0;
    // Reaches its natural size before the others get anything.
    bool first = false;
    bool spacer = false;
};

// Grows the shares towards their `limit` like water in a basin, smallest first, and gives the room left.
template <class Limit>
int pour(QList<Share>& shares, int room, Limit limit)
{
    // Room is negative when the smallest sizes already overflow. They stay as they are, and
    // `offset` later treats the shortage as no spare room.
    if (room <= 0)
        return room;
    const auto sizeAt = [&](const Share& share, int level) {
        return std::max(share.size, std::min(level, std::invoke(limit, share)));
    };
    // What it takes to raise the shares to `level`. It is summed in 64 bits, since many shares at
    // QWIDGETSIZE_MAX would overflow an int.
    const auto cost = [&](int level) {
        qint64 sum = 0;
        for (const Share& share : std::as_const(shares))
            sum += sizeAt(share, level) - share.size;
        return sum;
    };
    int level = cost(QWIDGETSIZE_MAX) <= room ? QWIDGETSIZE_MAX : 0;
    // Halves the range while `level` is affordable and `above` is not. Limits of 50, 100 and 200,
    // grown from 0 with a room of 240, end at level 95: 50 + 95 + 95.
    for (int above = QWIDGETSIZE_MAX; above - level > 1;) {
        const int middle = level + (above - level) / 2;
        (cost(middle) <= room ? level : above) = middle;
    }
    room -= static_cast<int>(cost(level));
    for (Share& share : shares) {
        share.size = sizeAt(share, level);
        // Whole points that don't divide evenly go one each to the first shares that can still
        // grow. With a room of 241 in the example above, the second share gets 96.
        if (room > 0 && sizeAt(share, level + 1) > share.size) {
            ++share.size;
            --room;
        }
    }
    return room;
}

int pourSpare(QList<Share>& shares, int room)
{
    // Spacers stay put in this round, so they grow only by what the others can't take.
    room = pour(shares, room, [](const Share& share) { return share.spacer ? 0 : share.most; });
    return pour(shares, room, &Share::most);
}

int offset(StackLayout::Align align, int spare)
{
    switch (align) {
    case StackLayout::Align::center:
        return std::max(spare, 0) / 2;
    case StackLayout::Align::end:
        return std::max(spare, 0);
    default:
        return 0;
    }
}

} // namespace

StackLayout::StackLayout(Qt::Orientation axis)
    : m_axis(axis)
    , m_cross(axis == Qt::Horizontal ? Align::center : Align::start)
{
}

void StackLayout::setCrossAlign(Align align)
{
    m_cross = align;
    invalidate();
}

void StackLayout::setMainAlign(Align align)
{
    m_main = align;
    invalidate();
}

int StackLayout::gaps(const Items& items) const
{
    return spacing() * std::max(static_cast<int>(items.size()) - 1, 0);
}

ItemLayout::Measures StackLayout::measure(const Items& items) const
{
    const bool row = m_axis == Qt::Horizontal;
    const auto join = [row](QSize sum, QSize next) {
        return row ? QSize(sum.width() + next.width(), std::max(sum.height(), next.height()))
                   : QSize(std::max(sum.width(), next.width()), sum.height() + next.height());
    };
    // The gaps go into the totals first, so `join` only has to add up along the axis and take the
    // largest across it.
    const QSize between = row ? QSize(gaps(items), 0) : QSize(0, gaps(items));
    Measures total{between, between, {}};
    for (const QLayoutItem* item : items) {
        total.hint = join(total.hint, item->sizeHint());
        total.minimum = join(total.minimum, item->minimumSize());
        total.growth |= growth(item);
    }
    return total;
}

QList<QRect> StackLayout::arrange(const Items& items, int width, std::optional<int> height) const
{
    return m_axis == Qt::Horizontal ? arrangeRow(items, width, height) : arrangeColumn(items, width, height);
}

QList<QRect> StackLayout::arrangeRow(const Items& items, int width, std::optional<int> height) const
{
    QList<Share> shares;
    int room = width - gaps(items);
    for (const QLayoutItem* item : items) {
        const QWidget* widget = item->widget();
        shares << Share{item->minimumSize().width(), item->sizeHint().width(), widthIn(item, QWIDGETSIZE_MAX),
                        widget && widget->sizePolicy().horizontalStretch() > 0, !widget};
        room -= shares.last().size;
    }
    // Children with a horizontal stretch are served first. The limit of 0 leaves the rest at their
    // minimum, as `pour` never shrinks a share.
    room = pour(shares, room, [](const Share& share) { return share.first ? share.natural : 0; });
    room = pourSpare(shares, room);

    QList<QRect> rects;
    int x = offset(m_main, room);
    int tallest = 0;
    int lowestBaseline = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        rects << QRect(x, 0, shares[i].size, heightAt(items[i], shares[i].size));
        x += shares[i].size + spacing();
        tallest = std::max(tallest, rects[i].height());
        // The child whose first line lies deepest sets the line for the row: baselines at 12 and
        // 17 put the tops at 5 and 0.
        if (m_cross == Align::baseline)
            lowestBaseline = std::max(lowestBaseline, baseline(items[i], rects[i].height()));
    }
    // Without a given height, the row is as tall as its tallest child.
    const int across = height.value_or(tallest);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int wanted = growth(items[i]) & Qt::Vertical ? items[i]->maximumSize().height() : rects[i].height();
        // The height has to be final before the top is set, because both the alignment and some
        // baselines depend on it.
        rects[i].setHeight(std::min(wanted, across));
        rects[i].moveTop(m_cross == Align::baseline ? lowestBaseline - baseline(items[i], rects[i].height())
                                                    : offset(m_cross, across - rects[i].height()));
    }
    return rects;
}

QList<QRect> StackLayout::arrangeColumn(const Items& items, int width, std::optional<int> height) const
{
    QList<QRect> rects;
    QList<Share> shares;
    int room = height.value_or(0) - gaps(items);
    for (const QLayoutItem* item : items) {
        const int taken = widthIn(item, width);
        const int natural = heightAt(item, taken);
        const bool grows = growth(item) & Qt::Vertical;
        rects << QRect(offset(m_cross, width - taken), 0, taken, 0);
        // Without a height, each child simply keeps its natural one. With a height it starts at
        // its minimum, and those that don't grow come first. In a height of 100, a fixed child of
        // 30 with a minimum of 0 gets its 30, and a growing one with a minimum of 20 and a natural
        // 80 gets 70.
        shares << Share{height ? std::min(natural, item->minimumSize().height()) : natural, natural,
                        grows ? item->maximumSize().height() : natural, !grows, !item->widget()};
        room -= shares.last().size;
    }
    int y = 0;
    if (height) {
        room = pour(shares, room, [](const Share& share) { return share.first ? share.natural : 0; });
        // Growing children are first brought up to their natural height; only then is spare room
        // given out. `y` stays 0 unless some room is left after that.
        y = offset(m_main, pourSpare(shares, pour(shares, room, &Share::natural)));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        rects[i].setRect(rects[i].x(), y, rects[i].width(), shares[i].size);
        y += shares[i].size + spacing();
    }
    return rects;
}

// How far below the item's top its first line of text stands. It looks into nested layouts until
// it meets text or a widget that it can't look into.
int StackLayout::baseline(const QLayoutItem* item, int height)
{
    const QWidget* widget = item->widget();
    if (!widget)
        return 0;
    if (const auto* text = dynamic_cast<const Text*>(widget))
        return text->baseline();
    if (const auto* edit = dynamic_cast<const TextArea*>(widget))
        return edit->viewport()->y() + int(edit->document()->documentMargin()) + edit->fontMetrics().ascent();
    const auto* inner = dynamic_cast<const StackLayout*>(widget->layout());
    // The first child lies at the top only in a column or in a row that isn't centred. A centred
    // row falls through to the estimate at the end.
    if (inner && !inner->present().isEmpty() && (inner->m_axis == Qt::Vertical || inner->m_cross != Align::center)) {
        const QLayoutItem* first = inner->present().first();
        return widget->contentsMargins().top() + baseline(first, first->sizeHint().height());
    }
    // A view that only wraps its content, or floats things above it, has the content's line.
    const auto* layers = dynamic_cast<const LayerLayout*>(widget->layout());
    if (const QLayoutItem* base = layers ? layers->itemAt(0) : nullptr; base && !base->isEmpty()) {
        return widget->contentsMargins().top() + baseline(base, base->sizeHint().height());
    }
    // Anything else is centred on the capitals of a line of body text.
    constexpr int halfCapital = 5;
    // A height of 20 gives 15: the middle at 10, and half a capital below it.
    return height / 2 + halfCapital;
}

} // namespace lumvane
