/*
 * Logs presses and releases of the left mouse button, with the widgets under the pointer and the
 * state of the window at that moment. The constructor puts the filter on the application, so it
 * sees events before the objects they are meant for. eventFilter returns false on every path,
 * which lets each event go on as if nobody had looked.
 */
#include "ui/shell/ClickLog.h"

#include "app/roles/Navigation.h"
#include "ui/kit/Overlay.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QWindow>

#include <cxxabi.h>

namespace lumvane {
namespace {

Q_LOGGING_CATEGORY(clicks, "ai.lumvane.desktop.clicks")

constexpr int mostNames = 5;
constexpr int longestName = 40;

// Most of our widgets have no meta-object of their own.
QString typeName(const QWidget& widget)
{
    // __cxa_demangle allocates with malloc, hence free as the deleter. If it fails, the pointer is
    // null and fromUtf8 makes an empty name of it.
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, nullptr), std::free);
    return QString::fromUtf8(name.get()).remove("lumvane::").left(longestName);
}

const char* said(bool value)
{
    return value ? "true" : "false";
}

} // namespace

ClickLog::ClickLog(const Navigation& navigation)
    : m_navigation(navigation)
{
    qApp->installEventFilter(this);
}

bool ClickLog::eventFilter(QObject* watched, QEvent* event)
{
    const bool down = event->type() == QEvent::MouseButtonPress;
    // A click reaches its window once, and then any number of widgets.
    if (!watched->isWindowType() || (!down && event->type() != QEvent::MouseButtonRelease))
        return false;
    const auto* click = static_cast<QMouseEvent*>(event);
    const QWidget* window = QWidget::find(static_cast<QWindow*>(watched)->winId());
    if (!window || click->button() != Qt::LeftButton)
        return false;

    // A click on the window's own ground hits the window.
    const QWidget* target = window->childAt(click->pos());
    QStringList hit;
    // Goes from the innermost widget outwards and stops after five names, so the log reads child <
    // parent < grandparent.
    for (const QWidget* view = target ? target : window; view && hit.size() < mostNames; view = view->parentWidget())
        hit << typeName(*view);
    // The filter runs before the click takes effect, so a press that closes a sheet is still
    // logged with sheet=true.
    qCInfo(clicks, "%s x=%d fromTop=%d window=%s key=%s sheet=%s newAgent=%s hit=%s", down ? "down" : "up",
           int(click->position().x()), int(click->position().y()), qPrintable(typeName(*window)),
           said(window->isActiveWindow()), said(Overlay::topmost(window) != nullptr),
           said(m_navigation.showNewAgent.value()), qPrintable(hit.join(" < ")));
    return false;
}

} // namespace lumvane
