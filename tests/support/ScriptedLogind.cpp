/*
 * Grants inhibitor locks over D-Bus and keeps track of them: a cookie for the screen saver, a pipe
 * for logind. handleMessage() passes each call to answer(), which records the request and then
 * refuses or grants it. held() works out from the cookies and pipes what is still in force.
 */
#include "support/ScriptedLogind.h"

#include "base/Failure.h"

#include <QDBusMessage>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace lumvane::test {
namespace {

const QMap<QString, QString> services{
    {"org.freedesktop.login1", "/org/freedesktop/login1"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
};

QDBusUnixFileDescriptor owning(int descriptor)
{
    // giveFileDescriptor() takes over the descriptor itself; the constructor that takes an int
    // would duplicate it and leave the first one open.
    QDBusUnixFileDescriptor owner;
    owner.giveFileDescriptor(descriptor);
    return owner;
}

} // namespace

ScriptedLogind::ScriptedLogind()
    : m_bus(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "scripted-logind"))
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
    for (const auto& [name, path] : services.asKeyValueRange()) {
        if (!m_bus.registerVirtualObject(path, this) || !m_bus.registerService(name))
            throw Failure("There is no private bus for " + name + ".");
    }
}

ScriptedLogind::~ScriptedLogind()
{
    for (const QString& path : services)
        m_bus.unregisterObject(path);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

QStringList ScriptedLogind::held() const
{
    QStringList words(m_cookies.size(), "display");
    for (const auto& [what, readEnd] : m_pipes) {
        // No events are asked for, since poll() reports a hang-up anyway. It gives 0 while a write
        // end is still open, so the lock counts as held until its last copy is closed.
        pollfd hangUp{readEnd.fileDescriptor(), 0, 0};
        if (::poll(&hangUp, 1, 0) == 0)
            words.append(what);
    }
    words.sort();
    return words;
}

bool ScriptedLogind::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // The answer is made in this object's thread, which owns the lists. True tells Qt that the
    // message is dealt with, so it sends no error of its own.
    QMetaObject::invokeMethod(this, [this, message] { m_bus.send(answer(message)); });
    return true;
}

QDBusMessage ScriptedLogind::answer(const QDBusMessage& call)
{
    const QString method = call.interface() + '.' + call.member() + '(' + call.signature() + ')';
    const QVariantList values = call.arguments();
    if (method == "org.freedesktop.ScreenSaver.UnInhibit(u)") {
        m_cookies.remove(values[0].toUInt());
        return call.createReply();
    }
    const bool display = method == "org.freedesktop.ScreenSaver.Inhibit(ss)";
    // The signature in `method` ensures that there are four strings before values[3] is read.
    if (!display && (method != "org.freedesktop.login1.Manager.Inhibit(ssss)" || values[3] != "block"))
        return call.createErrorReply(QDBusError::UnknownMethod, method);

    const QString what = display ? "display" : values[0].toString();
    // Noted before the refusal, so refused requests have their reason here too.
    reasons.append(values[display ? 1 : 2].toString());
    if (refused.contains(what))
        return call.createErrorReply(QDBusError::AccessDenied, "Access denied");
    // The count of reasons serves as the cookie: a display request that follows one for "sleep"
    // gets 2. It stays unique as long as a test doesn't shorten `reasons`.
    if (display)
        return call.createReply(*m_cookies.insert(uint(reasons.size())));

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return call.createErrorReply(QDBusError::Failed, "No pipe");
    m_pipes.append({what, owning(ends[0])});
    return call.createReply(QVariant::fromValue(owning(ends[1])));
}

} // namespace lumvane::test
