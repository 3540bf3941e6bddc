/*
 * Follows the desktop's colour scheme and motion settings over the session bus. The constructor
 * subscribes to changes and then asks for all current values without waiting; both the signal and
 * the reply end up in take(), which keeps the settings it knows and ignores the rest.
 */
#include "platform/SystemAppearance.h"

#include "platform/linux/Bus.h"

#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace lumvane {
namespace {

using Groups = QMap<QString, QVariantMap>;

const QString service = "org.freedesktop.portal.Desktop";
const QString path = "/org/freedesktop/portal/desktop";
const QString interface = "org.freedesktop.portal.Settings";
const QString appearance = "org.freedesktop.appearance";
const QString gnome = "org.gnome.desktop.interface";

} // namespace

SystemAppearance::SystemAppearance()
{
    // Without this Qt can't unpack the reply, a map of groups that each map keys to values.
    qDBusRegisterMetaType<Groups>();
    qRegisterMetaType<QDBusVariant>(); // the slot is matched by the names of its types
    QDBusConnection bus = Bus::session();
    // From any sender: naming one makes Qt look it up, which blocks.
    bus.connect({}, path, interface, "SettingChanged", this, SLOT(take(QString, QString, QDBusVariant)));

    // Asked after subscribing, so that a change made in between isn't lost.
    QDBusMessage readAll = QDBusMessage::createMethodCall(service, path, interface, "ReadAll");
    readAll << QStringList{appearance, gnome};
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(readAll), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, call] {
        const QDBusPendingReply<Groups> reply = *call;
        // Without a portal the reply is invalid, and the members keep the values they had.
        const Groups groups = reply.isValid() ? reply.value() : Groups();
        for (const auto& [group, values] : groups.asKeyValueRange()) {
            for (const auto& [key, value] : values.asKeyValueRange())
                take(group, key, QDBusVariant(value));
        }
    });
}

// The portal's numbers mean a preference only when they are 1; 0 and 2 both leave the dark scheme
// off. The GNOME key says the opposite of its member, hence the negation.
void SystemAppearance::take(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == appearance && key == "color-scheme")
        m_dark = value.variant().toUInt() == 1;
    else if (group == appearance && key == "reduced-motion")
        m_reducedMotion = value.variant().toUInt() == 1;
    else if (group == gnome && key == "enable-animations")
        m_withoutAnimations = !value.variant().toBool();
}

} // namespace lumvane

#include "platform/moc_SystemAppearance.cpp"
