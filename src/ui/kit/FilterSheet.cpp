#include "ui/kit/FilterSheet.h"

#include "base/Names.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/KeyedList.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/TextField.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <numeric>

namespace lumvane {
namespace {

// A title names a session or an agent more often than not.
QString shownTitle(const FilterSheet::Entry& entry)
{
    return Names::shown(entry.title);
}

} // namespace

bool FilterSheet::Entry::operator==(const Entry& other) const
{
    return std::tie(id, title, subtitle, detail, dot)
        == std::tie(other.id, other.title, other.subtitle, other.detail, other.dot);
}

FilterSheet::FilterSheet(const Options& options)
    : m_options(options)
{
    watch(this, [this] { refill(); });

    // A row stands for a position, so that typing only changes its texts.
    const auto positions = [this] {
        QList<qsizetype> all(m_entries->size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    };
    const auto row = [this](const Live<qsizetype>& position) { return entryRow(*position); };
    const bool apart = options.followsPointer;
    RowList* list =
        make<KeyedList<qsizetype>>(positions, std::identity(), row).lazy().spacing(apart ? Space::stacked : 0);
    const auto heading = [this] {
        return m_options.heading ? m_options.heading(*m_query, m_entries->size()) : QString();
    };
    ScrollArea* area =
        make<ScrollArea>(apart ? Column{make<Text>(heading, TextStyle::label)
                                            .padding(Space::rows, Space::items, Space::rows, Space::beside),
                                        list}
                                     .spacing(Space::stacked)
                                     .padding(Space::parts)
                               : Column{list}.spacing(0));
    TextField& field = make<TextField>(options.placeholder, m_query).plain().fontSize(TextStyle::query.size);
    setAccessibleName(options.placeholder);
    // Where nothing matches, the list goes: a heading that says so stays in its place, and without one the field is
    // all that is left.
    const auto none = [this] { return m_entries->isEmpty(); };
    const auto some = [none] { return !none(); };
    Stack body = Column{
        options.icon.isNull()
            ? Row{field}.padding(Space::group)
            : Row{make<IconView>(options.icon), field}.spacing(Space::rows).padding(Space::block, Space::group),
        m_divider = &make<Divider>().visibleWhen([apart, some] { return apart || some(); }),
        area->fixedHeight(options.listHeight).visibleWhen(some),
    };
    if (apart) {
        Text& nothing =
            make<Text>(heading, TextStyle::label).padding(Space::cards, Space::block, Space::cards, Space::group);
        body.add(nothing.visibleWhen(none));
        m_nothing = &nothing;
    }
    setBody(body.spacing(0).fixedWidth(options.width));

    onChange(this, m_query, [area](const QString&) { area->verticalScrollBar()->setValue(0); });
    if (apart) {
        onChange(this, m_index, [=, this](qsizetype index) {
            if (index == 0)
                area->verticalScrollBar()->setValue(0);
            else if (index < m_entries->size())
                list->reveal(QString::number(index));
        });
    }
}

Child FilterSheet::entryRow(qsizetype position)
{
    const Live<Entry> entry(m_entries->value(position));
    const auto isHighlighted = [=, this] { return position == *m_index; };
    const bool apart = m_options.followsPointer;
    const Stack content = apart ? Row{
            Row{}.fixedSize(6, 6).capsule([entry] { return entry->dot.value_or(Theme::clear); }).visibleWhen([entry] {
                return entry->dot.has_value();
            }),
            Column{make<Text>(entry.of(shownTitle)).lines(1),
                   make<Text>(entry.of(&Entry::subtitle), TextStyle::caption).lines(1)}
                .spacing(Space::stacked),
            Spacer{Space::items},
            make<Text>(entry.of(&Entry::detail), TextStyle::caption).lines(1, Qt::ElideMiddle),
        }
                                      .spacing(Space::rows)
                                      .padding(Space::rows, Space::barInset)
                                : Row{
                                      make<Text>(entry.of(shownTitle)).lines(1),
                                      Spacer{},
                                      make<Text>(entry.of(&Entry::detail), TextStyle::caption).lines(1, Qt::ElideMiddle),
                                  }
                                      .padding(Space::group, Space::barInset);
    watch(content.widget(), [=, this] { entry.set(m_entries->value(position)); });
    // Only the highlighted row has a fill: one under a resting pointer has none of its own.
    const Color fill = apart ? Theme::selection : Theme::raised;
    Clickable& row =
        make<Clickable>(content, [=, this] { run(position); }).selected(isHighlighted).flat().fillColor([=] {
            return isHighlighted() ? fill : Theme::clear;
        });
    if (!apart)
        return row.rounded(0);
    return row.onHover([=, this](bool inside) {
        if (inside)
            pointAt(position);
    });
}

QPoint FilterSheet::place(QSize size) const
{
    // The list's height, and the divider above it where that goes too.
    if (m_entries->isEmpty())
        size.rheight() +=
            m_options.listHeight - (m_nothing ? m_nothing->sizeHint().height() : -m_divider->maximumHeight());
    return Sheet::place(size);
}

void FilterSheet::refill()
{
    m_entries.set(m_options.entries(*m_query));
    if (std::exchange(m_listedQuery, *m_query) != *m_query)
        m_index.set(0);
}

// A row that comes to lie under a resting pointer must not take the highlight from the keyboard.
void FilterSheet::pointAt(qsizetype position)
{
    if (std::exchange(m_pointer, QCursor::pos()) != QCursor::pos())
        m_index.set(position);
}

void FilterSheet::run(qsizetype position)
{
    if (position >= 0 && position < m_entries->size())
        dismissing(m_entries->at(position).run)();
}

void FilterSheet::keyPressEvent(QKeyEvent* event)
{
    // A key may come in the same turn as the typing before it.
    if (m_listedQuery != *m_query)
        refill();
    // The highlight keeps its place when the list shrinks under it: it may then lie past the end, where Return does
    // nothing until an arrow brings it back.
    const qsizetype last = std::max<qsizetype>(m_entries->size() - 1, 0);
    if (event->key() == Qt::Key_Down)
        m_index.set(std::min(*m_index + 1, last));
    else if (event->key() == Qt::Key_Up)
        m_index.set(std::max<qsizetype>(*m_index - 1, 0));
    else if (Widgets::isReturn(event))
        run(*m_index);
    else
        Sheet::keyPressEvent(event);
}

} // namespace lumvane
