/*
 * Builds titled bands, rows with a control, and form sections out of the kit's stacks. A Band ends
 * in a Divider of its own, while a form section's card paints its lines itself, from where its
 * rows stand at that moment.
 */
#include "ui/kit/Band.h"

#include "ui/kit/StatusParts.h"

namespace lumvane {
namespace {

// Draws a hairline above each row but the first, so that a hidden row takes its line with it.
class RuledRows : public View {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        QPainter painter(this);
        // The card's first layout item must be the column that formSection() attaches, as its
        // direct children are taken for the rows.
        const QWidget* column = layout()->itemAt(0)->widget();
        for (const QWidget* row : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Rows are placed within the column, so its own position is added. A row at 30 has its
            // line at 29; the one at 0 has none.
            if (row->isVisible() && row->height() > 0 && row->y() > 0)
                painter.fillRect(column->x(), column->y() + row->y() - 1, column->width(), 1,
                                 Theme::line.opacity(0.7).resolved());
        }
    }
};

} // namespace

Band::Band(const Value<QString>& title, const Child& content)
{
    // The title's size is fixed, so the rows of bands below one another start at the same left
    // edge.
    Column{
        Row{make<Text>(title).muted().lines(2).fixedSize(88, 40), Column{content}.fillWidth()}
            .alignTop()
            .spacing(Space::bands)
            .padding(0, Space::block),
        make<Divider>(),
    }
        .spacing(0)
        .attachTo(this);
}

BandRow::BandRow(const Value<QString>& title, const Value<QString>& detail, const Child& action)
    : m_title(make<Text>(title, TextStyle::strong))
    , m_detail(make<Text>(detail, TextStyle::detail))
{
    Row{
        Column{m_title, m_detail}.spacing(Space::stacked).fillWidth(),
        Row{action}.priority(),
    }
        .spacing(Space::group)
        .minHeight(Height::band)
        .attachTo(this);
}

BandRow& BandRow::oneLine()
{
    m_title->lines(1);
    m_detail->lines(1, Qt::ElideMiddle);
    // Whether a label is cut depends on its width, so the tip is worked out when it is read and
    // not here.
    help([title = m_title, detail = m_detail] { return wholeWhenElided({title, detail}); });
    return *this;
}

Stack formSection(const Value<QString>& title, std::initializer_list<Child> rows)
{
    View* card = make<RuledRows>().card(Theme::panel).padding(formCardPadding, Space::stacked).fillWidth();
    Column(rows).spacing(Space::hairline).attachTo(card);
    return Column{make<Text>(title).semibold().padding(formCardPadding, 0), card};
}

} // namespace lumvane
