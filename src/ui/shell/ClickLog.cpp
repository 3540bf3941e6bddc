#include "ui/shell/ClickLog.h"

#include "app/AppModel.h"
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
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, nullptr), std::free);
    return QString::fromUtf8(name.get()).remove("lumvane::").left(longestName);
}

} // namespace

ClickLog::ClickLog(const AppModel& model)
    : m_model(model)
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

    QStringList hit;
    for (QWidget* view = window->childAt(click->pos()); view && hit.size() < mostNames; view = view->parentWidget())
        hit << typeName(*view);
    qCInfo(clicks, "%s x=%d fromTop=%d window=%s key=%d sheet=%d newAgent=%d hit=%s", down ? "down" : "up",
           click->pos().x(), click->pos().y(), qPrintable(typeName(*window)), window->isActiveWindow(),
           Overlay::topmost(window) != nullptr, m_model.showNewAgent.value(), qPrintable(hit.join(" < ")));
    return false;
}

} // namespace lumvane
