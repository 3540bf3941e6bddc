/*
 * Gives each composer a Sender as a child, which waits until the composer is shown and then sees
 * that its window has one shared action for the send key. The action knows only the window: on
 * each press sendFrom() gathers the senders in sight there and chooses one, so composers can come
 * and go freely.
 */
#include "ui/kit/SendKey.h"

#include "base/Lists.h"
#include "ui/kit/Shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace lumvane::SendKey {
namespace {

// Rides on its composer, and gives the window its action once the composer is shown there.
class Sender : public QObject {
public:
    Sender(QWidget* composer, Action send)
        : QObject(composer)
        , m_composer(composer)
        , m_send(std::move(send))
    {
        composer->installEventFilter(this);
    }

    QWidget* composer() const { return m_composer; }
    bool inSight() const { return m_composer->isVisible() && m_composer->isEnabled(); }
    void send() const { m_send(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_composer;
    Action m_send;
};

// Shared by all windows, and null once its sender is destroyed. sendFrom() therefore uses it only
// if it is among the senders in sight in its own window.
QPointer<Sender> lastWritten;

void sendFrom(QWidget* window)
{
    QList<Sender*> inSight;
    // Sender has no Q_OBJECT macro, so the cast, not findChildren(), tells it from other objects.
    for (QObject* object : window->findChildren<QObject*>()) {
        if (auto* sender = dynamic_cast<Sender*>(object); sender && sender->inSight())
            inSight << sender;
    }
    const QWidget* focused = window->focusWidget();
    Sender* chosen = Lists::first(inSight, [&](const Sender* sender) {
                         return focused && sender->composer()->isAncestorOf(focused);
                     }).value_or(nullptr);
    if (!chosen && inSight.contains(lastWritten.data()))
        chosen = lastWritten;
    if (!chosen && inSight.size() == 1)
        chosen = inSight.first();
    if (chosen)
        chosen->send();
}

bool Sender::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_composer && event->type() == QEvent::Show) {
        QWidget* window = m_composer->window();
        // Shortcuts::action() names the action by its hint, which shows whether another composer
        // already brought it. Two actions with the same keys would be ambiguous to Qt, and neither
        // would be triggered.
        if (!window->findChild<QAction*>(Shortcuts::hint(Command::send), Qt::FindDirectChildrenOnly))
            Shortcuts::action(Command::send, "Send", window, [window] { sendFrom(window); });
    }
    return false;
}

} // namespace

void attach(QWidget* composer, QWidget* field, Action send)
{
    auto* sender = new Sender(composer, std::move(send));
    // Focus moves while a window is torn down, so the handler touches this sender only when its field gains it.
    QObject::connect(qApp, &QApplication::focusChanged, field, [field, sender](QWidget*, QWidget* now) {
        if (now == field)
            lastWritten = sender;
    });
}

} // namespace lumvane::SendKey
