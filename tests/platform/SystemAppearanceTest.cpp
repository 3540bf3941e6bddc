/*
 * Runs a small settings portal on a private bus and checks that SystemAppearance takes its first
 * values from ReadAll and later ones from SettingChanged signals. Both reach it through the event
 * loop, hence the waits.
 */
#include "platform/SystemAppearance.h"

#include "support/PrivateBus.h"
#include "support/Test.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

namespace lumvane::test {
namespace {

const QString path = "/org/freedesktop/portal/desktop";
const QString group = "org.freedesktop.appearance";

struct DarkPortal : QDBusVirtualObject {
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override
    {
        const QMap<QString, QVariantMap> groups{{group, {{"color-scheme", 1U}}}};
        // False for another call tells Qt that it wasn't handled, and Qt then answers with an
        // error.
        return call.member() == "ReadAll" && bus.send(call.createReply(QVariant::fromValue(groups)));
    }
};

TEST(SystemAppearance, ReadsThePortalAndFollowsItsChanges)
{
    const PrivateBus bus;
    DarkPortal portal;
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address(), "portal");
    // The object is in place before the service name appears, so a call to that name finds it.
    ASSERT_TRUE(desktop.registerVirtualObject(path, &portal));
    ASSERT_TRUE(desktop.registerService("org.freedesktop.portal.Desktop"));
    const auto change = [&](const QString& key, uint value) {
        // The signal carries group, key and a value wrapped in a variant, unlike the plain values
        // in the reply's map.
        desktop.send(QDBusMessage::createSignal(path, "org.freedesktop.portal.Settings", "SettingChanged")
                     << group << key << QVariant::fromValue(QDBusVariant(value)));
    };

    const SystemAppearance appearance;
    EXPECT_TRUE(waitUntil([&] { return appearance.isDark(); }));
    // The portal's reply has no "reduced-motion", so this checks the default.
    EXPECT_FALSE(appearance.reducesMotion());
    change("color-scheme", 2);
    change("reduced-motion", 1);
    EXPECT_TRUE(waitUntil([&] { return appearance.reducesMotion() && !appearance.isDark(); }));
    // Qt keeps a named connection until it is disconnected by that name.
    QDBusConnection::disconnectFromBus("portal");
}

} // namespace
} // namespace lumvane::test
