/*
 * Puts a view into a real window and drives it by the names and texts that a person would see.
 * Lookups start from frontOf(), which gives the topmost overlay or else the window, and go through
 * findNamed(); the actions get their widget that way, send it Qt events and settle afterwards.
 * Menus are separate popups, so their functions ask the application for the active one. Waiting
 * and settling run events that can delete widgets, which is why pointers held across them are
 * QPointers.
 */
#include "support/ui/Screen.h"

#include "base/Files.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextArea.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace lumvane::test {
namespace {

QString withoutEscapes(const QString& label)
{
    return Mnemonics::stripped(label);
}

QString textOf(const QWidget* widget)
{
    if (const auto* text = dynamic_cast<const Text*>(widget))
        return withoutIsolates(text->text());
    // displayText is what the field shows, so a masked password reads as its mask.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->displayText();
    if (const auto* area = dynamic_cast<const TextArea*>(widget))
        return area->text();
    // A button with content of its own takes its title from that.
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    // The labels inside a button with a layout are widgets too and are read by themselves, so its
    // own text is left out here.
    return button && !button->layout() ? withoutIsolates(withoutEscapes(button->text())) : QString();
}

QMenu* openMenu()
{
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        throw std::runtime_error("No menu is open.");
    return menu;
}

} // namespace

Screen::Screen(const Child& content, QSize size)
    : m_window(std::make_unique<QWidget>())
{
    Column{content}.attachTo(window());
    m_window->resize(size);
    m_window->show();
    m_window->activateWindow();
    // A failed expectation is recorded but does not stop the test.
    EXPECT_TRUE(waitUntil([this] { return m_window->isActiveWindow(); }));
    settle();
}

Screen::~Screen()
{
    // The window goes first, so that settling can finish what its end has set off before the next
    // test starts.
    m_window.reset();
    settle();
}

QStringList Screen::texts() const
{
    return visibleTexts(frontOf(window()));
}

QWidget* Screen::find(const QString& name) const
{
    return findNamed(frontOf(window()), name);
}

QWidget* findNamed(QWidget* root, const QString& name)
{
    QList<QWidget*> named = Widgets::descendants<QWidget>(root);
    // Keeps widgets whose accessible name or text matches. A button is compared by its own text
    // even if it has a layout, where textOf would give nothing.
    named.removeIf([&](QWidget* widget) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return withoutIsolates(widget->accessibleName()) != name
            && (button ? withoutIsolates(withoutEscapes(button->text())) : textOf(widget)) != name;
    });
    // A control that Tab can reach wins over a label with the same words: of a text "Name" and a
    // field named "Name", the field is returned. Next comes a widget that shows the text, then the
    // first that merely carries the name, or null.
    const auto control =
        std::ranges::find_if(named, [](QWidget* widget) { return widget->focusPolicy() & Qt::TabFocus; });
    const auto text = std::ranges::find(named, name, textOf);
    return control != named.end() ? *control : text != named.end() ? *text : named.value(0);
}

QWidget* Screen::get(const QString& name) const
{
    if (QWidget* found = find(name))
        return found;
    throw std::runtime_error(QString("No \"%1\" among: %2").arg(name, texts().join(" | ")).toStdString());
}

void waitToDecide(const QWidget* control)
{
    if (!dynamic_cast<const DecideButton*>(control))
        return;
    // A poll may take the button away meanwhile; whoever clicks next is told.
    const QPointer<const QWidget> held = control;
    // Ends when the button is enabled or gone, or after twice the hold time. The outcome is
    // ignored, because click() checks for itself.
    std::ignore = waitUntil([&] { return !held || held->isEnabled(); }, 2 * DecideButton::hold);
}

void Screen::click(const QString& name) const
{
    const QPointer<QWidget> control = get(name);
    waitToDecide(control);
    if (!control)
        throw std::runtime_error(QString("\"%1\" went away before it took clicks.").arg(name).toStdString());
    QTest::mouseClick(control, Qt::LeftButton);
    settle();
}

void Screen::hover(const QString& name) const
{
    const QWidget* widget = get(name);
    const QPoint middle = widget->mapTo(window(), widget->rect().center());
    // Moves the real pointer as well, so that code which asks QCursor for its position agrees with
    // the events sent below.
    QCursor::setPos(m_window->mapToGlobal(middle));
    // In two steps, since Qt drops a move to where the pointer already is.
    for (const QPoint point : {middle + QPoint(1, 0), middle})
        QTest::mouseMove(m_window->windowHandle(), point);
    settle();
}

void Screen::type(const QString& field, const QString& text) const
{
    QWidget* widget = get(field);
    widget->setFocus();
    // Each character travels as the text of a key event without a known key code, so no keyboard
    // layout is involved.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    settle();
}

void Screen::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    settle();
    // Keys go to the widget with the focus, or to the window when none has it.
    QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : window(), key, modifiers);
    settle();
}

void Screen::openContextMenu(const QString& name) const
{
    QWidget* widget = get(name);
    const QPoint middle = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &event);
    settle();
}

QStringList Screen::menuTitles()
{
    QStringList titles;
    for (const QAction* action : openMenu()->actions()) {
        if (!action->isSeparator())
            titles << withoutIsolates(withoutEscapes(action->text()));
    }
    return titles;
}

void Screen::choose(const QString& title)
{
    QMenu* menu = openMenu();
    for (QAction* action : menu->findChildren<QAction*>()) {
        // A disabled entry does not count as found, so choosing one throws although its title is
        // among those listed.
        if (withoutIsolates(withoutEscapes(action->text())) == withoutIsolates(title) && action->isEnabled()) {
            // The menu closes before the action runs, so that whatever the action opens does not
            // meet a popup still in front.
            menu->close();
            action->trigger();
            settle();
            return;
        }
    }
    throw std::runtime_error(QString("No \"%1\" among: %2").arg(title, menuTitles().join(" | ")).toStdString());
}

QString withoutIsolates(QString text)
{
    // U+2066 to U+2069 are the three marks that open a directional isolate and the one that closes
    // it.
    return text.removeIf([](QChar unit) { return unit.unicode() >= 0x2066 && unit.unicode() <= 0x2069; });
}

QWidget* frontOf(QWidget* window)
{
    settle();
    Overlay* overlay = Overlay::topmost(window);
    return overlay ? overlay : window;
}

QStringList visibleTexts(QWidget* root)
{
    // A sheet that was on its way out may be gone once the events have run.
    const QPointer<QWidget> alive(root);
    settle();
    if (!alive)
        return {};
    QStringList texts;
    for (const QWidget* widget : Widgets::descendants<QWidget>(root))
        texts << textOf(widget);
    texts.removeAll(QString());
    return texts;
}

void saveScreenshots(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMVANE_TEST_SHOTS");
    if (folder.isEmpty())
        return;
    Files::makeFolder(folder);
    const bool wasDark = Theme::isDark();
    // The other theme comes first and the current one last, so the loop ends with the theme it
    // found: starting from light, it saves dark and then light.
    for (const bool dark : {!wasDark, wasDark}) {
        Theme::setDark(dark);
        settle();
        widget->grab().save(folder + '/' + name + (dark ? "-dark.png" : "-light.png"));
    }
}

} // namespace lumvane::test
