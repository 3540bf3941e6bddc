/*
 * Sorts an address into a web or mail address, handed to Links, or an existing file, shown through
 * FileManager. target() takes the file's path from path() and checks it on disk. Because of that
 * disk access, open() runs target() on a worker and does nothing if no target comes back.
 */
#include "ui/conversation/MarkdownLink.h"

#include "base/Files.h"
#include "base/Regex.h"
#include "base/ThreadRule.h"
#include "core/transcripts/AgentVisual.h"
#include "platform/FileManager.h"
#include "platform/Links.h"

namespace lumvane::MarkdownLink {
namespace {

// "main.ts:120" is a place in a file, however much it looks like an address.
QString scheme(const QString& address)
{
    // "localhost:8080/x" does have a scheme here, "localhost", since more than digits follows the
    // colon, so path() gives nothing for it.
    static const Regex start(R"(\A([A-Za-z][A-Za-z0-9+.-]*):(?![0-9]+(:[0-9]+)*\z))");
    return start.capture(address).value_or(QString()).toLower();
}

} // namespace

std::optional<QString> path(const QString& address, const std::optional<QString>& folder)
{
    static const Regex queryOrFragment("[?#]");
    const QString kind = scheme(address);
    if (!folder || (!kind.isEmpty() && kind != u"file"))
        return std::nullopt;
    // Cut before decoding, so that an encoded "#" stays in the name: "a%23b.md#top" gives
    // "a#b.md". Without a match indexOf() is -1, and left(-1) keeps the whole address.
    const QString written = kind.isEmpty()
        ? QUrl::fromPercentEncoding(address.left(address.indexOf(queryOrFragment)).toUtf8())
        : QUrl(address).path();
    return written.isEmpty() ? std::nullopt : std::optional(AgentVisual::resolve(written, folder));
}

std::optional<QUrl> target(const QString& address, const std::optional<QString>& folder)
{
    CALLED_ON(worker);
    static const Regex lineAndColumn(R"((:[0-9]+)+\z)");
    if (QStringList{"http", "https", "mailto"}.contains(scheme(address)))
        return QUrl(address);
    std::optional<QString> file = path(address, folder);
    // The name is tried as written first, so a file really called "a:1" is found; failing that,
    // "main.ts:120:4" becomes "main.ts".
    if (file && !Files::exists(*file))
        file->remove(lineAndColumn);
    return file && Files::exists(*file) ? std::optional(QUrl::fromLocalFile(*file)) : std::nullopt;
}

Task<> open(QString address, std::optional<QString> folder)
{
    const std::optional<QUrl> url = co_await background([address, folder] { return target(address, folder); });
    if (url && url->isLocalFile())
        FileManager::reveal(url->toLocalFile());
    else if (url)
        Links::open(*url);
}

} // namespace lumvane::MarkdownLink
