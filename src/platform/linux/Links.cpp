/*
 * Opens links with the desktop's default program and tells, through xdg-mime, whether a link's
 * scheme has one.
 */
#include "platform/Links.h"

#include "base/Subprocess.h"
#include "base/ThreadRule.h"

#include <QDesktopServices>

namespace lumvane::Links {

bool open(const QUrl& link)
{
    return QDesktopServices::openUrl(link);
}

bool hasHandler(const QUrl& link)
{
    CALLED_ON(worker);
    const auto program = findProgram("xdg-mime", processEnvironment());
    if (!program || link.scheme().isEmpty())
        return false;
    try {
        // A "mailto:" link asks for "x-scheme-handler/mailto". xdg-mime prints nothing if no
        // program is set, so a status of 0 alone isn't enough.
        const auto output =
            Subprocess::run(*program, {"query", "default", "x-scheme-handler/" + link.scheme()}, {.timeout = 5s});
        return output.status == 0 && !output.stdout.trimmed().isEmpty();
    } catch (const Failure&) {
        return false;
    }
}

} // namespace lumvane::Links
