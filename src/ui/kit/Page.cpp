#include "ui/kit/Page.h"

#include "ui/kit/Button.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/StatusParts.h"
#include "ui/kit/TabOrder.h"

#include <QMouseEvent>

namespace lumvane {
namespace {

// Beside a side column the page keeps this much, the column's hairline included.
constexpr int narrowestBody = 279;
constexpr int lineWidth = 1;
// Centred on the hairline.
constexpr int handleWidth = 9;
const QString programName = "Lumvane";

} // namespace

Page::Page()
{
    HeaderButton& settings =
        make<HeaderButton>("Settings", HeaderIcon::settings, [this] { Shortcuts::trigger(Command::settings, this); });
    Column{
        Row{m_titles.spacing(Space::hairline).fillWidth(), m_actions.spacing(Space::stacked).priority(),
            settings.keys(Command::settings)}
            .spacing(Space::parts)
            .padding(Space::sections, 0, Space::group, 0)
            .fixedHeight(headerHeight),
        make<Divider>(),
        Row{Column{m_body.fill(), m_bottom.fillWidth()}.spacing(0).minWidth(narrowestBody),
            m_sides.spacing(0).priority()}
            .spacing(0),
    }
        .spacing(0)
        .attachTo(this);
}

Page& Page::title(const Value<QString>& title, const Value<QString>& subtitle, const Value<QString>& cutFirst)
{
    m_titles.add(make<Text>(title, TextStyle::heading).lines(1))
        .add(make<Text>(subtitle, TextStyle::caption).lines(1, Qt::ElideMiddle).cutFirst(cutFirst));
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

void Page::enter(QWidget* window)
{
    for (Page* page : Widgets::descendants<Page>(window)) {
        if (page->isVisible() && !Overlay::topmost(page)) {
            if (!page->isAncestorOf(window->focusWidget()))
                TabOrder::focusFirst(page);
            return;
        }
    }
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
    , m_edge(edge)
{
    const bool trailing = edge == Edge::trailing;
    View* handle = make<View>();
    m_handle = handle;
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
    (trailing ? Row{line, body} : Row{body, line}).spacing(0).attachTo(this);
    // Maximum: it may shrink, but never grows beyond the width that the user chose.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    priority().minWidth(narrowest + lineWidth).maxWidth(widest == QWIDGETSIZE_MAX ? widest : widest + lineWidth);
    onChange(this, width, [this](double) { updateGeometry(); });
    Widgets::onEvent(this, [this](QEvent* event) {
        static const QSet<QEvent::Type> moves{QEvent::Move, QEvent::Resize, QEvent::Show, QEvent::Hide,
                                              QEvent::ParentChange};
        if (moves.contains(event->type()))
            placeHandle();
        return false;
    });
}

SideColumn::~SideColumn()
{
    delete m_handle;
}

QSize SideColumn::sizeHint() const
{
    return {qRound(m_width()) + lineWidth, View::sizeHint().height()};
}

// Half of the handle lies over the neighbour, so it belongs to the first widget that holds both.
void SideColumn::placeHandle()
{
    if (!m_handle)
        return;
    const int line = m_edge == Edge::trailing ? 0 : width() - lineWidth;
    QRect handle(line - (handleWidth - lineWidth) / 2, 0, handleWidth, height());
    QWidget* holder = this;
    while (holder->parentWidget() && !holder->rect().contains(handle)) {
        handle.translate(holder->pos());
        holder = holder->parentWidget();
    }
    if (m_handle->parentWidget() != holder)
        m_handle->setParent(holder);
    m_handle->setGeometry(handle);
    m_handle->setVisible(isVisible());
    m_handle->raise();

    if (m_followsAncestors || !isVisible())
        return;
    m_followsAncestors = true;
    for (QWidget* ancestor = parentWidget(); ancestor && ancestor != window(); ancestor = ancestor->parentWidget()) {
        Widgets::onEvent(ancestor, [column = QPointer(this)](QEvent* event) {
            if (column && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
                column->placeHandle();
            return false;
        });
    }
}

} // namespace lumvane
