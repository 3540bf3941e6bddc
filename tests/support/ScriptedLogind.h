#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>

namespace lumvane::test {

// logind and the screen saver, on the PrivateBus that was made before; it serves as the system bus too.
// They answer as the event loop runs.
class ScriptedLogind : public QDBusVirtualObject {
public:
    ScriptedLogind();
    ~ScriptedLogind() override;

    // What is held now, sorted: "display", "handle-lid-switch", "sleep".
    QStringList held() const;

    QStringList refused; // of the same words
    QStringList reasons; // one for each request so far

private:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override;
    QDBusMessage answer(const QDBusMessage& call);

    QDBusConnection m_bus;
    QList<std::pair<QString, QDBusUnixFileDescriptor>> m_pipes;
    QSet<uint> m_cookies;
};

} // namespace lumvane::test
