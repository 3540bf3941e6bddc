#include "e2e/RealWindow.h"

#include "base/Dates.h"
#include "base/Preferences.h"
#include "base/Settings.h"
#include "base/Subprocess.h"
#include "support/ui/Screen.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/Unfolding.h"
#include "ui/shell/LumvaneApp.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

namespace lumvane::test {
namespace {

void require(const std::function<bool()>& condition, const std::function<QString()>& complaint)
{
    if (waitUntil(condition))
        return;
    // What the whole screen showed, for the one who reads the failure.
    if (const QString folder = qEnvironmentVariable("LUMVANE_TEST_SHOTS"); !folder.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/failure.png");
    throw std::runtime_error(complaint().toStdString());
}

// Counts the mouse buttons released over the application's windows.
class Releases : public QObject {
public:
    Releases() { qApp->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += watched->isWindowType() && event->type() == QEvent::MouseButtonRelease;
        return false;
    }
};

void moveTo(QPoint point)
{
    xdotool(QStringList{"mousemove"} + inScreenPixels(point));
}

// Where the X server has the window, which Qt learns only from the window manager's later word.
std::optional<QPoint> placeOnScreen(const QWindow* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto cookie = xcb_translate_coordinates(connection, xcb_window_t(window->winId()), root, 0, 0);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
    return reply ? std::optional(QPoint(reply->dst_x, reply->dst_y)) : std::nullopt;
}

// Windows that have been shown but not yet activated by the window manager. Until then the active window is the one
// before, in which a test would look for what the new one holds.
class Arrivals : public QObject {
public:
    Arrivals() { qApp->installEventFilter(this); }

    bool pending()
    {
        m_waiting.removeIf([](const QPointer<QWidget>& window) { return !window || !window->isVisible(); });
        return !m_waiting.isEmpty();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        const Qt::WindowType type = widget->windowType();
        if (event->type() == QEvent::Show && (type == Qt::Window || type == Qt::Dialog) && !widget->isActiveWindow())
            m_waiting << widget;
        else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide)
            m_waiting.removeAll(widget);
        return false;
    }

private:
    QList<QPointer<QWidget>> m_waiting;
};

Arrivals& arrivals()
{
    static Arrivals instance;
    return instance;
}

// A window that was just shown is placed by the window manager first: a click aimed before then lands elsewhere.
bool isReadyForInput(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed())
        return false;
    const Qt::WindowType type = window->windowType();
    const bool active = type == Qt::Popup || type == Qt::ToolTip || window->isActiveWindow();
    // At a scale factor Qt's place is the screen's, rounded.
    const double scale = handle->devicePixelRatio();
    const QPoint expected = (QPointF(handle->mapToGlobal(QPoint())) * scale).toPoint();
    return active && (placeOnScreen(handle).value_or(expected) - expected).manhattanLength() <= 2 * scale;
}

// Whether the point of the widget lies within every widget around it, which would cut it off.
bool showsThrough(const QWidget* widget, QPoint point)
{
    for (const QWidget* around = widget; around != nullptr; around = around->parentWidget()) {
        if (!around->rect().contains(widget->mapTo(around, point)))
            return false;
        if (around->isWindow())
            break;
    }
    return widget->isVisible();
}

QAction* titled(const QWidget* menu, const QString& title)
{
    for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
        if (withoutIsolates(Mnemonics::stripped(action->text())) == title && action->isEnabled())
            return action;
    }
    return nullptr;
}

} // namespace

void xdotool(const QStringList& arguments)
{
    const auto output = await(Subprocess::runAsync("/usr/bin/xdotool", arguments));
    if (output.status != 0)
        throw Failure("xdotool " + arguments.join(u' ') + " failed: " + output.stderr);
    QGuiApplication::sync();
    settle();
}

void clickHere(Qt::MouseButton button, int times)
{
    Releases releases;
    xdotool({"click", "--repeat", QString::number(times), "--delay", "20", button == Qt::RightButton ? "3" : "1"});
    require([&] { return releases.count >= times; }, [] { return "The click didn't arrive."; });
    settle();
}

QStringList inScreenPixels(QPoint point)
{
    const QPoint native = (QPointF(point) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    return {QString::number(native.x()), QString::number(native.y())};
}

RealWindow::RealWindow()
    : RealWindow(Options())
{
}

RealWindow::RealWindow(Options options)
    : m_options(std::move(options))
{
    if (!m_options.firstRun)
        settings().onboardingCompletedAt.setValue(Dates::now());
    if (!m_options.runtimeInstalled)
        qunsetenv("LUMVANE_RUNTIME");
    // Pages ask ssh about GitHub and npm about its registry. The machine's own would read its settings and go online.
    for (const char* program : {"ssh", "npm"}) {
        if (findProgram(program, processEnvironment()).value_or("").startsWith("/usr/"))
            scriptProgram(program, "exit 255");
    }
    moveTo({0, 0});
    arrivals();
    launch();
}

RealWindow::~RealWindow()
{
    quit();
}

void RealWindow::launch()
{
    m_app = std::make_unique<LumvaneApp>(m_options.runtime, m_options.updater);
    require([this] { return window()->isActiveWindow() && model().runtime().phase() != RuntimeStore::Phase::starting; },
            [] { return "The application didn't come up."; });
    settle();
}

void RealWindow::quit()
{
    model().stop();
    m_app.reset();
    settle();
}

void RealWindow::restart()
{
    quit();
    Preferences::shared().reload();
    launch();
}

AppModel& RealWindow::model() const
{
    return m_app->model();
}

QWidget* RealWindow::window() const
{
    return &m_app->window();
}

QWidget* RealWindow::activeWindow() const
{
    // Not every window is activated (the window manager may refuse), so this waits only a while.
    std::ignore = waitUntil([] { return !arrivals().pending(); }, 5s);
    return QApplication::activeWindow() ? QApplication::activeWindow() : window();
}

void RealWindow::resize(int width, int height) const
{
    QWidget* resized = activeWindow();
    resized->resize(width, height);
    require([&] { return resized->windowHandle()->size() == resized->size(); }, [] { return "It kept its size."; });
    settle();
}

QStringList RealWindow::texts() const
{
    return visibleTexts(frontOf(activeWindow()));
}

testing::AssertionResult RealWindow::comesTo(bool shown, const QString& text) const
{
    if (waitUntil([&] { return shows(text) == shown; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "The window shows: " << texts().join(" | ").toStdString();
}

testing::AssertionResult RealWindow::comesToShow(const QString& text) const
{
    return comesTo(true, text);
}

testing::AssertionResult RealWindow::comesToHide(const QString& text) const
{
    return comesTo(false, text);
}

QWidget* RealWindow::find(const QString& name) const
{
    return findNamed(frontOf(activeWindow()), name);
}

QWidget* RealWindow::get(const QString& name) const
{
    QWidget* found = nullptr;
    require([&] { return (found = find(name)) != nullptr; },
            [&] { return QString("No \"%1\" among: %2").arg(name, texts().join(" | ")); });
    return found;
}

// A poll may move the widget while the pointer is on its way, also out of the sight that it was scrolled into: the
// pointer follows it until it rests on the widget's middle, in sight.
void RealWindow::hover(QWidget* widget) const
{
    if (!widget)
        throw std::runtime_error("There is no widget to point at: it went away.");
    const QPointer<QWidget> target = widget;
    const auto alive = [&] {
        if (!target)
            throw std::runtime_error("The widget went away under the pointer.");
        return target.data();
    };
    const auto middle = [&] { return alive()->mapToGlobal(alive()->rect().center()); };
    const auto inSight = [&](QPoint point) { return showsThrough(alive(), alive()->mapFromGlobal(point)); };
    require([&] { return isReadyForInput(alive()->window()); },
            [&] { return QString("The window of the widget to click didn't come up."); });
    // What lies in a list that slides open is cut off until it has. The lists are looked up anew on every look, as a
    // poll may rebuild them.
    require(
        [&] {
            const Unfolding* list = Widgets::ancestor<Unfolding>(alive());
            while (list != nullptr && list->share() == 1)
                list = Widgets::ancestor<Unfolding>(list);
            return list == nullptr;
        },
        [] { return QString("A list didn't finish sliding open."); });
    QPoint aim;
    const auto revealed = [&] {
        if (auto* area = Widgets::ancestor<ScrollArea>(alive()))
            area->reveal(target);
        settle();
        return inSight(aim = middle());
    };
    for (;;) {
        require(revealed, [] { return QString("The widget to click didn't come into sight."); });
        moveTo(aim);
        if (aim == middle() && inSight(aim))
            return;
    }
}

void RealWindow::click(QWidget* widget, Qt::MouseButton button) const
{
    const QPointer<QWidget> target = widget;
    hover(widget);
    waitToDecide(target);
    if (!target)
        throw std::runtime_error("The widget to click went away before it took clicks.");
    clickHere(button);
}

void RealWindow::doubleClick(const QString& name) const
{
    hover(name);
    clickHere(Qt::LeftButton, 2);
}

void RealWindow::type(const QString& text) const
{
    xdotool({"type", "--delay", "4", "--", text});
}

void RealWindow::press(const QString& keys) const
{
    xdotool(QStringList{"key"} + keys.split(u' '));
}

void RealWindow::press(Command command) const
{
    static const QHash<QString, QString> names{
        {"PgDown", "Next"}, {"PgUp", "Prior"}, {",", "comma"}, {"+", "plus"}, {"-", "minus"}};
    const QString hint = Shortcuts::hint(command);
    const qsizetype split = hint.lastIndexOf(u'+', -2) + 1;
    const QString key = hint.mid(split);
    press(hint.left(split).toLower() + names.value(key, key.size() == 1 ? key.toLower() : key));
}

void RealWindow::openMenu(const QString& title) const
{
    const QMenuBar* bar = m_app->window().menuBar();
    moveTo(bar->mapToGlobal(bar->actionGeometry(titled(bar, title)).center()));
    clickHere();
    require([] { return QApplication::activePopupWidget(); }, [&] { return "No menu \"" + title + "\" opened."; });
}

void RealWindow::choose(const QString& title) const
{
    const auto menu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    require([&] { return titled(menu(), title) && menu()->windowHandle()->isExposed(); },
            [&] { return QString("No \"%1\" among: %2").arg(title, Screen::menuTitles().join(" | ")); });
    moveTo(menu()->mapToGlobal(menu()->actionGeometry(titled(menu(), title)).center()));
    clickHere();
}

void RealWindow::saveScreenshots(const QString& name) const
{
    test::saveScreenshots(activeWindow(), name);
}

} // namespace lumvane::test
