#include "base/Names.h"

#include "base/Marks.h"
#include "base/Strings.h"

namespace lumvane::Names {
namespace {

// First strong isolate and pop directional isolate: the name takes the direction of its own first letter, and the
// text around it goes on as if the name were one neutral character.
constexpr QChar isolate = QChar(0x2068);
constexpr QChar isolateEnd = QChar(0x2069);

} // namespace

QString shown(const QString& name)
{
    if (name.isEmpty())
        return name;
    return isolate + marked(name) + isolateEnd;
}

QString marked(const QString& name)
{
    return Marks::shownOnOneLine(Strings::truncatedEach(name, longest));
}

} // namespace lumvane::Names
