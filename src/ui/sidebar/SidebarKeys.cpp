#include "ui/sidebar/SidebarKeys.h"

#include "ui/kit/ScrollArea.h"
#include "ui/kit/Widgets.h"
#include "ui/sidebar/PixelChevron.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include <ranges>

namespace lumvane {
namespace {

QRect placeIn(const QWidget* widget, const QWidget* root)
{
    return {widget->mapTo(root, QPoint()), widget->size()};
}

// The control that a line is known by: its widest, such as a row's title beside its small buttons.
QAbstractButton* mainOf(const QList<QAbstractButton*>& line)
{
    return *std::ranges::max_element(line, {}, [](const QAbstractButton* control) { return control->width(); });
}

// What folds a line: a control that shows a chevron.
QAbstractButton* foldOf(const QList<QAbstractButton*>& line)
{
    const auto found = std::ranges::find_if(
        line, [](QAbstractButton* control) { return !Widgets::descendants<PixelChevron>(control).isEmpty(); });
    return found == line.end() ? nullptr : *found;
}

bool isMenuKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

} // namespace

SidebarKeys::SidebarKeys(ScrollArea* list)
    : QObject(list)
    , m_list(list)
{
    list->setFocusPolicy(Qt::TabFocus);
    list->installEventFilter(this);
    for (QObject* child : list->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            adopt(widget);
    }
}

// Every control of the list leaves the Tab key to the list, also those of rows that are made later.
void SidebarKeys::adopt(QWidget* widget)
{
    // Qt hands the policy of a widget with a proxy, such as the list's viewport, on to the proxy.
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
    widget->installEventFilter(this);
    // A row is made with its selection, so what is heard here is a later change.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        connect(button, &QAbstractButton::toggled, this, &SidebarKeys::follow, Qt::UniqueConnection);
    for (QObject* child : widget->children()) {
        if (auto* inner = qobject_cast<QWidget*>(child))
            adopt(inner);
    }
}

void SidebarKeys::follow(bool selected)
{
    if (auto* row = qobject_cast<QAbstractButton*>(sender()); row && selected)
        moveTo(row);
}

bool SidebarKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* widget = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            adopt(widget);
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == m_list) {
            if (event->type() == QEvent::FocusIn && !m_current)
                moveTo(nullptr);
            mark(event->type() == QEvent::FocusIn);
        }
        return false;
    case QEvent::KeyPress:
        return watched == m_list && handle(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        // The keys follow a click, as they follow the arrows.
        if (auto* control = qobject_cast<QAbstractButton*>(watched);
            control && control->isEnabled() && control != m_current) {
            moveTo(control);
            m_list->setFocus(Qt::MouseFocusReason);
        }
        return false;
    default:
        return false;
    }
}

QList<SidebarKeys::Line> SidebarKeys::lines() const
{
    QList<QAbstractButton*> controls = Widgets::descendants<QAbstractButton>(m_list);
    controls.removeIf([this](const QAbstractButton* control) {
        return !control->isVisibleTo(m_list) || !control->isEnabled() || control->width() <= 0;
    });
    const auto top = [this](const QAbstractButton* control) { return placeIn(control, m_list).top(); };
    const auto left = [this](const QAbstractButton* control) { return placeIn(control, m_list).left(); };
    std::ranges::stable_sort(controls, {}, left);
    std::ranges::stable_sort(controls, {}, top);

    // Controls side by side, whose middles lie within the height of the line, are one line.
    QList<Line> all;
    QRect span;
    for (QAbstractButton* control : controls) {
        const QRect place = placeIn(control, m_list);
        if (all.isEmpty() || place.center().y() > span.bottom()) {
            all.append(Line());
            span = place;
        }
        all.last() << control;
        span = span.united(place);
    }
    for (Line& line : all)
        std::ranges::stable_sort(line, {}, left);
    return all;
}

qsizetype SidebarKeys::currentLine(const QList<Line>& all) const
{
    for (qsizetype at = 0; at < all.size(); ++at) {
        if (all[at].contains(m_current))
            return at;
    }
    // Where the keys were has scrolled away and is gone: the first line in sight.
    const int sightTop = m_list->viewport()->mapTo(m_list, QPoint()).y();
    const auto inSight =
        std::ranges::find_if(all, [&](const Line& line) { return placeIn(line.first(), m_list).bottom() >= sightTop; });
    return inSight == all.end() ? -1 : inSight - all.begin();
}

void SidebarKeys::moveTo(QAbstractButton* control)
{
    if (!control) {
        // Into the list: at the row that is selected, else the first in sight.
        const QList<Line> all = lines();
        for (const Line& line : all) {
            if (const auto chosen = std::ranges::find_if(line, &QAbstractButton::isChecked); chosen != line.end())
                control = *chosen;
        }
        if (!control && currentLine(all) >= 0)
            control = mainOf(all[currentLine(all)]);
    }
    mark(false);
    m_current = control;
    if (!control)
        return;
    m_list->reveal(control);
    mark(m_list->hasFocus());
}

void SidebarKeys::mark(bool shown)
{
    if (m_current)
        Widgets::markKeyboardPlace(m_current, shown);
}

void SidebarKeys::openMenu()
{
    const QPoint middle = m_current->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, m_current->mapToGlobal(middle));
    QApplication::sendEvent(m_current, &menu);
}

bool SidebarKeys::handle(const QKeyEvent* event)
{
    const QList<Line> all = lines();
    const qsizetype at = currentLine(all);
    if (at < 0)
        return false;
    const Line& line = all[at];
    const qsizetype inLine = line.indexOf(m_current);
    const auto toLine = [&](qsizetype index) { moveTo(mainOf(all[std::clamp<qsizetype>(index, 0, all.size() - 1)])); };

    switch (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier ? event->key() : 0) {
    case Qt::Key_Down:
        toLine(inLine < 0 ? at : at + 1);
        return true;
    case Qt::Key_Up:
        toLine(inLine < 0 ? at : at - 1);
        return true;
    case Qt::Key_Home:
        toLine(0);
        return true;
    case Qt::Key_End:
        toLine(all.size() - 1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left: {
        const qsizetype step = event->key() == Qt::Key_Right ? 1 : -1;
        moveTo(line[std::clamp<qsizetype>(std::max<qsizetype>(inLine, 0) + step, 0, line.size() - 1)]);
        return true;
    }
    case Qt::Key_Space:
        if (QAbstractButton* fold = foldOf(line))
            fold->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inLine >= 0)
            m_current->click();
        else
            toLine(at);
        return true;
    default:
        break;
    }
    if (!isMenuKey(event))
        return false;
    if (inLine < 0)
        toLine(at);
    openMenu();
    return true;
}

} // namespace lumvane
