#include "platform/Trash.h"

#include "base/Failure.h"
#include "base/Files.h"
#include "base/Paths.h"

#include <QFile>

namespace lumvane::Trash {

void take(const QString& path)
{
    Files::makeFolder(Paths::dataHome()); // Qt makes the Trash, but not the folder that holds it
    if (QFile file(path); !file.moveToTrash())
        throw Failure("Couldn't move " + Paths::abbreviatingHome(path) + " to the Trash: " + file.errorString() + u'.');
}

} // namespace lumvane::Trash
