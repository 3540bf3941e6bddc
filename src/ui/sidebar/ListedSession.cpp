/*
 * Tests the variant in turn; once terminal and outside session are ruled out, the past session can
 * be dereferenced unchecked.
 */
#include "ui/sidebar/ListedSession.h"

namespace lumvane {

QString ListedSession::id() const
{
    if (terminal())
        return "t:" + terminal()->address;
    if (outside())
        return "s:" + outside()->sessionID;
    return "p:" + past()->id;
}

QString ListedSession::tool() const
{
    if (terminal())
        return terminal()->tool();
    return outside() ? outside()->tool : past()->tool;
}

} // namespace lumvane
