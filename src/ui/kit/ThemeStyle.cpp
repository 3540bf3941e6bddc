/*
 * Draws Qt's stock controls over the Fusion style and tells assistive technology what the kit's
 * widgets are. `install` sets the style, the font, the accessibility factory and a palette that is
 * rebuilt when the appearance changes. The metrics, hints and sizes settle how much room a control
 * gets, and the drawing methods fill that room by the same constants, so the two sides must change
 * together. What a method does not handle goes on to Fusion, save a few elements that are left
 * undrawn. `accessibleFor` picks the interface for a widget by a series of tests whose order
 * matters.
 */
#include "ui/kit/ThemeStyle.h"

#include "ui/kit/Clickable.h"
#include "ui/kit/Icon.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/Text.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOption>

namespace lumvane {
namespace {

constexpr int scrollBarExtent = 10;
constexpr int menuRadius = 8;
constexpr int menuRowHeight = 26;
constexpr int menuInset = 10;
// The room kept for the check mark. The mark is drawn 12 wide, which leaves 6 before the text.
constexpr int menuMarkWidth = 18;

// Holds colours as they are at the moment of the call, so a change of appearance needs a new
// palette.
QPalette themePalette()
{
    const std::pair<QPalette::ColorRole, Color> roles[]{
        {QPalette::Window, Theme::night},
        {QPalette::Base, Theme::surface},
        {QPalette::AlternateBase, Theme::bar},
        {QPalette::Button, Theme::chatFace},
        {QPalette::ToolTipBase, Theme::surface},
        {QPalette::WindowText, Theme::ink},
        {QPalette::Text, Theme::ink},
        {QPalette::ButtonText, Theme::ink},
        {QPalette::ToolTipText, Theme::ink},
        {QPalette::HighlightedText, Theme::ink},
        {QPalette::PlaceholderText, Theme::placeholder},
        {QPalette::Highlight, {{0x2F5578}, {0xBBD9F7}}},
        {QPalette::Link, Theme::sky},
        {QPalette::LinkVisited, Theme::sky},
    };
    // This constructor works out the shades that the table leaves out, such as those for light and
    // dark edges, from the button and window colours.
    QPalette palette(Theme::chatFace.resolved(), Theme::night.resolved());
    for (const auto& [role, color] : roles)
        palette.setColor(role, color);
    // Has to follow the loop above: setting a colour without a group sets it for disabled widgets
    // too, and would wipe these out.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Theme::ink.opacity(disabledOpacity));
    return palette;
}

class AccessibleText : public QAccessibleWidget {
public:
    explicit AccessibleText(Text* text)
        : QAccessibleWidget(text, QAccessible::StaticText)
    {
    }

    // A name set on the widget itself wins. Only an empty name falls back to the label; an empty
    // description stays empty.
    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        const auto* shown = static_cast<Text*>(widget());
        if (kind != QAccessible::Name || !own.isEmpty())
            return own;
        return shown->label();
    }
};

// A widget without the property gives an invalid variant, which reads as false.
bool isOneElement(const QWidget* widget)
{
    return widget->property(decorate::oneElementProperty).toBool();
}

// The texts that a widget shows, in reading order, joined: what a card read as one element says.
QString shownTexts(const QWidget* widget)
{
    // The search goes through all depths in the order of the child tree, so that order is what is
    // heard. Visibility is judged relative to `widget`: a card on a hidden page still has its
    // texts, while a part hidden within the card is left out. Labels "Report", "" and "3 pages"
    // give "Report, 3 pages".
    QStringList parts;
    for (const QWidget* part : widget->findChildren<QWidget*>()) {
        const auto* text = dynamic_cast<const Text*>(part);
        if (text && text->isVisibleTo(widget) && !text->label().isEmpty())
            parts << text->label();
    }
    return parts.join(", ");
}

// A clickable row is a button named by its first text, or by all of them when it is read as one element, and then has
// no parts of its own. One that can be chosen is selected while it is, and has no other state for it: not a check box,
// whose checked and unchecked states would both be read out.
class AccessibleClickable : public QAccessibleWidget {
public:
    explicit AccessibleClickable(Clickable* clickable)
        : QAccessibleWidget(clickable, QAccessible::Button)
    {
        // Qt looks the signal up by this exact signature, to relate the button to the objects that
        // its click drives.
        addControllingSignal("clicked(bool)");
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty())
            return own;
        return isOneElement(widget()) ? shownTexts(widget()) : Mnemonics::stripped(clickable()->text());
    }

    // This and the next two overrides must agree. A client that is told of no children but can
    // still reach one would read the texts twice, once in the name and once as parts.
    int childCount() const override { return isOneElement(widget()) ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return isOneElement(widget()) ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return isOneElement(widget()) ? -1 : QAccessibleWidget::indexOfChild(child);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = clickable()->isChecked();
        state.pressed = clickable()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Pressing comes first in the list, ahead of what the base class offers, such as taking
        // the focus.
        if (clickable()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // Enabled is tested again here, since the button may have been disabled after a client
        // read the action names. A press then falls to the base class, which does nothing with it.
        if (action == pressAction() && clickable()->isEnabled())
            clickable()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    Clickable* clickable() const { return static_cast<Clickable*>(widget()); }
};

// Pixel art and the like: there for the eye only.
class AccessibleDecoration : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Reported as invisible although it is painted, so that screen readers pass over it.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// A card read as one element: the texts that it shows, in reading order, and no parts of its own.
class AccessibleWhole : public QAccessibleWidget {
public:
    explicit AccessibleWhole(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    {
    }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty())
            return own;
        return shownTexts(widget());
    }
};

// Qt owns the interface that is returned. A null answer lets Qt try its other factories, so plain
// widgets keep their stock interface. The class name goes unused because the object's own type
// decides.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    // The web engine's own objects carry no type information: dynamic_cast crashes on them.
    if (!object->isWidgetType())
        return nullptr;
    // Comes before the tests of type, so that a text or a clickable marked as decorative is hidden
    // as well.
    if (Widgets::isDecorative(object))
        return new AccessibleDecoration(static_cast<QWidget*>(object));
    if (auto* text = dynamic_cast<Text*>(object))
        return new AccessibleText(text);
    // Before the mark of one element: a clickable card stays a button.
    if (auto* clickable = dynamic_cast<Clickable*>(object))
        return new AccessibleClickable(clickable);
    if (isOneElement(static_cast<QWidget*>(object)))
        return new AccessibleWhole(static_cast<QWidget*>(object));
    if (auto* overlay = dynamic_cast<Overlay*>(object))
        return new QAccessibleWidget(overlay, QAccessible::Dialog);
    return nullptr;
}

void drawCheckBox(const QStyleOption& option, QPainter& painter)
{
    const bool on = option.state & QStyle::State_On;
    // Both flags are required: focus that came by a mouse click draws no ring.
    const bool focused = option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    painter.save();
    painter.setOpacity(option.state & QStyle::State_Enabled ? 1 : disabledOpacity);
    // Focus wins over the checked state: a checked box has no border until the keyboard reaches
    // it, then a sky one of width 2.
    const Color border = focused ? Theme::sky : on ? Theme::clear : Theme::muted.opacity(0.55);
    Decoration{on ? Theme::accent : Theme::well, border, 4, focused ? 2.0 : 1.0}.paint(painter, option.rect);
    if (on)
        Icon(Symbol::check, 12).paint(painter, option.rect, Theme::white);
    painter.restore();
}

void drawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter)
{
    QRect area = item.rect.adjusted(menuInset, 0, -menuInset, 0);
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(area.x(), area.center().y(), area.width(), 1, Theme::line.resolved());
        return;
    }
    const bool enabled = item.state & QStyle::State_Enabled;
    // The highlight takes the whole row, while the texts and marks keep to the inset `area`.
    if (enabled && item.state & QStyle::State_Selected)
        Decoration{.fill = Theme::selection, .radius = Corner::plate}.paint(painter, item.rect);

    painter.save();
    painter.setOpacity(enabled ? 1 : disabledOpacity);
    if (item.checked)
        Icon(Symbol::check, 12).paint(painter, {area.topLeft(), QSize(12, area.height())}, Theme::ink);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        Icon(Symbol::chevronRight, 11).paint(painter, area.adjusted(area.width() - 11, 0, 0, 0), Theme::muted);
    // Moves the text in each row of a menu that has any checkable item, checked or not, so that
    // the texts line up.
    if (item.menuHasCheckableItems)
        area.setLeft(area.left() + menuMarkWidth);
    constexpr int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(item.font);
    painter.setPen(Theme::ink.resolved());
    // Qt puts the shortcut after a tab: "Copy\tCtrl+C" draws "Copy" at the left and "Ctrl+C" at
    // the right. Without a tab the second part is empty.
    painter.drawText(area, flags | Qt::TextShowMnemonic, item.text.section('\t', 0, 0));
    painter.setPen(Theme::muted.resolved());
    painter.drawText(area, flags | Qt::AlignRight, item.text.section('\t', 1));
    painter.restore();
}

void drawMenuBarItem(const QStyleOptionMenuItem& item, QPainter& painter)
{
    painter.fillRect(item.rect, Theme::bar.resolved());
    if (item.state & QStyle::State_Selected)
        Decoration{.fill = Theme::selection, .radius = Corner::plate}.paint(painter, item.rect.adjusted(0, 1, 0, -1));
    painter.setPen(Theme::ink.resolved());
    painter.drawText(item.rect, Qt::AlignCenter | Qt::TextShowMnemonic, item.text);
}

// A field with its frame switched off has a line width of 0. Size, contents and painting all ask
// here, so a plain field loses the padding together with the panel. A null option, or one of
// another type, counts as unframed.
bool isFramedField(const QStyleOption* option)
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    return frame && frame->lineWidth > 0;
}

} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle("Fusion")
{
}

void ThemeStyle::install()
{
    // The application takes ownership of the style.
    QApplication::setStyle(new ThemeStyle);
    QApplication::setFont(TextStyle::body.font());
    QAccessible::installFactory(accessibleFor);
    // Sets the palette at once, then again at each change of `Theme::isDark`. It needs the
    // application object to exist.
    onChange(qApp, Theme::isDark, [](bool) { QApplication::setPalette(themePalette()); }, Initially::call);
}

Decoration ThemeStyle::field(bool focused)
{
    // Focus changes the colour of the border but not its width, so the contents stay in place.
    return {Theme::well, focused ? Theme::sky : Theme::line.opacity(1.3), 7};
}

void ThemeStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The bar paints just a translucent thumb. Were it still marked opaque, Qt would not repaint
    // what lies behind it, and old thumbs would show through.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
    // The overlap equals the bar's whole extent, so a bar lies over the content and takes no width
    // from it.
    case PM_ScrollView_ScrollBarOverlap:
        return scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return 32;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 16;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
        return 5;
    case PM_MenuBarItemSpacing:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* answer) const
{
    switch (hint) {
    case SH_ScrollBar_Transient:
    case SH_Menu_Scrollable:
    case SH_UnderlineShortcut: // the letters of the menus' titles
        return true;
    case SH_MenuBar_AltKeyNavigation: // Alt alone belongs to the terminal.
    case SH_EtchDisabledText:
    case SH_ScrollBar_ContextMenu:
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return false;
    case SH_LineEdit_PasswordCharacter:
        // The hint is an int, so the bullet goes back as its character code.
        return u'•';
    case SH_Menu_Mask:
        // A mask rounds the corners also where no compositor runs.
        if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(answer); mask && option) {
            QPainterPath outline;
            outline.addRoundedRect(option->rect, menuRadius, menuRadius);
            // A region is made of whole pixels, so the outline is rounded to integer points.
            mask->region = outline.toFillPolygon().toPolygon();
        }
        // The answer tells the menu whether to use the mask at all; on the offscreen platform it
        // keeps its square corners.
        return QGuiApplication::platformName() != "offscreen";
    default:
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    // The 12 are the 6 at each side that `subElementRect` takes off again. A content height of 16
    // gives 28, the least; one of 24 gives 32.
    if (type == CT_LineEdit && isFramedField(option))
        return {size.width() + 12, std::max(size.height() + 8, 28)};
    // An empty size stays empty, so an item with nothing to show gets no padding.
    if (type == CT_MenuBarItem)
        return size.isEmpty() ? size : QSize(size.width() + 18, menuRowHeight);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {1, 9};
    // A text 100 wide gives 100 + 20 + 36 = 156, or 174 in a menu with checkable items. The extra
    // 18 make up for the shift of the text in `drawMenuItem`.
    return {size.width() + 2 * menuInset + menuMarkWidth * (item->menuHasCheckableItems ? 3 : 2), menuRowHeight};
}

QRect ThemeStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (element == SE_LineEditContents && isFramedField(option))
        return option->rect.adjusted(6, 1, -6, -1);
    return QProxyStyle::subElementRect(element, option, widget);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (element) {
    case PE_PanelLineEdit:
        // An unframed field paints nothing here, and does not fall back to Fusion's panel.
        if (isFramedField(option))
            field(option->state & State_HasFocus).paint(*painter, option->rect);
        break;
    case PE_IndicatorCheckBox:
        drawCheckBox(*option, *painter);
        break;
    case PE_PanelMenu:
        // Fills the square corners too; the mask from `styleHint` is what cuts them round.
        painter->fillRect(option->rect, Theme::surface.resolved());
        Decoration{.border = Theme::line.opacity(1.4), .radius = menuRadius}.paint(*painter, option->rect);
        break;
    // Left undrawn: the menu's border is painted with its panel above, and focus shows in each
    // control's own border.
    case PE_FrameMenu:
    case PE_FrameFocusRect:
    case PE_PanelScrollAreaCorner:
        break;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // Null when the option is of another type; a menu element then goes to Fusion, as the casts
    // below would have nothing to draw from.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item)
        drawMenuItem(*item, *painter);
    else if (element == CE_MenuBarItem && item)
        drawMenuBarItem(*item, *painter);
    else if (element == CE_MenuBarEmptyArea)
        painter->fillRect(option->rect, Theme::bar.resolved());
    else if (element != CE_MenuEmptyArea)
        QProxyStyle::drawControl(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // A grey that shows on every ground, also on the terminal's in the light appearance.
    constexpr Color thumb(0x85888F);
    const bool active = option->state & (State_MouseOver | State_Sunken);
    // Only the thumb is drawn, without groove or arrows. Its rectangle comes from the base style,
    // which asks `pixelMetric` for the least length.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    // A slider 10 wide shows a thumb of 4, which grows to 6 under the pointer or while dragged.
    Decoration{.fill = thumb.opacity(active ? 0.85 : 0.45), .radius = Decoration::capsule}.paint(
        *painter, slider - (QMargins() + (active ? 2 : 3)));
}

} // namespace lumvane
