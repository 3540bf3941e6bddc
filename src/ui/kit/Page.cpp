#include "ui/kit/Page.h"

#include "ui/kit/Button.h"
#include "ui/kit/StatusParts.h"

#include <QMouseEvent>

namespace lumvane {
namespace {

constexpr int narrowestBody = 280;
constexpr int handleWidth = 6;
const QString programName = "Lumvane";

} // namespace

Page::Page()
{
    HeaderButton& settings =
        make<HeaderButton>("Settings", HeaderIcon::settings, [this] { Shortcuts::trigger(Command::settings, this); });
    Column{
        Row{m_titles.spacing(1).fillWidth(), m_actions.spacing(2).priority(), settings.keys(Command::settings)}
            .spacing(6)
            .padding(20, 0, 12, 0)
            .fixedHeight(headerHeight),
        make<Divider>(),
        Row{Column{m_body.fill(), m_bottom.fillWidth()}.spacing(0).minWidth(narrowestBody),
            m_sides.spacing(0).priority()}
            .spacing(0),
    }
        .spacing(0)
        .attachTo(this);
}

Page& Page::title(const Value<QString>& title, const Value<QString>& subtitle)
{
    m_titles.add(make<Text>(title, TextStyle::heading).lines(1)).add(make<Text>(subtitle, TextStyle::caption).lines(1));
    title.follow(this, [this](const QString& now) {
        setAccessibleName(now);
        if (isVisible())
            nameWindow();
    });
    return *this;
}

Page& Page::actions(std::initializer_list<Child> actions)
{
    for (const Child& action : actions)
        m_actions.add(action);
    return *this;
}

Page& Page::body(const Child& content)
{
    m_body.add(content);
    return *this;
}

Page& Page::bottomBar(const Child& bar)
{
    m_bottom.add(bar);
    return *this;
}

Page& Page::side(const Child& column)
{
    m_sides.add(column);
    return *this;
}

void Page::showEvent(QShowEvent*)
{
    nameWindow();
}

void Page::nameWindow()
{
    // Taskbars and window switchers show only the title, so it names the program too.
    const QString page = accessibleName();
    const QString title = page.isEmpty() || page == programName ? programName : page + " — " + programName;
    // Qt reads "[*]" as the place of a "modified" mark, unless it is doubled.
    window()->setWindowTitle(QString(title).replace("[*]", "[*][*]"));
}

SideColumn::SideColumn(const Child& content, const Binding<double>& width, int narrowest, int widest, Edge edge)
    : m_width(width)
{
    const bool trailing = edge == Edge::trailing;
    View* handle = make<View>().fixedWidth(handleWidth).fillHeight();
    handle->setCursor(Qt::SplitHCursor);
    // A drag starts from the width that the user chose, which a narrow window may be showing less of, and only once
    // the pointer has gone some way, so that a click on the divider changes nothing.
    Widgets::onEvent(handle, [=, this, start = QPointF(), startWidth = 0.0, dragging = false](QEvent* event) mutable {
        constexpr double leastDrag = 10;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
            return false;
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (event->type() == QEvent::MouseButtonPress) {
            std::tie(start, startWidth, dragging) = std::tuple(at, m_width(), false);
            return true;
        }
        dragging = dragging || QLineF(start, at).length() >= leastDrag;
        if (dragging) {
            const double moved = trailing ? start.x() - at.x() : at.x() - start.x();
            width.set(std::clamp(startWidth + qRound(moved), double(narrowest), double(widest)));
        }
        return true;
    });

    const Child line = make<Divider>(Qt::Vertical);
    const Child body = Column{content}.fill();
    Layers((trailing ? Row{line, body} : Row{body, line}).spacing(0))
        .over(handle, trailing ? Qt::AlignLeft : Qt::AlignRight)
        .attachTo(this);
    // Maximum: it may shrink, but never grows beyond the width that the user chose.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    priority().minWidth(narrowest).maxWidth(widest);
    onChange(this, width, [this](double) { updateGeometry(); });
}

QSize SideColumn::sizeHint() const
{
    return {qRound(m_width()), View::sizeHint().height()};
}

} // namespace lumvane
