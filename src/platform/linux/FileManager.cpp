/*
 * Shows a file in the desktop's file manager, asking over D-Bus for the item itself and opening
 * its parent folder when that fails. The blocking call runs in the background.
 */
#include "platform/FileManager.h"

#include "base/Paths.h"
#include "base/Task.h"
#include "platform/Links.h"
#include "platform/linux/Bus.h"

#include <QDBusMessage>

namespace lumvane::FileManager {
namespace {

bool showItem(const QUrl& item)
{
    const QString service = "org.freedesktop.FileManager1";
    auto call = QDBusMessage::createMethodCall(service, "/org/freedesktop/FileManager1", service, "ShowItems");
    call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
    constexpr int timeoutMs = 5000;
    // An error, or no answer within five seconds, gives another type and so leads to the fallback.
    return Bus::session().call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

// The path is taken by value, as the coroutine may outlive the caller's reference.
Task<> showItemOrFolder(QString path)
{
    if (!co_await background([path] { return showItem(QUrl::fromLocalFile(path)); }))
        Links::open(QUrl::fromLocalFile(Paths::parent(path)));
}

} // namespace

void reveal(const QString& path)
{
    launch(showItemOrFolder(path));
}

} // namespace lumvane::FileManager
