/*
 * Builds all the settings at the first call and keeps them.
 */
#include "base/Settings.h"

#include "base/ThreadRule.h"

namespace lumvane {

Settings& settings()
{
    CALLED_ON(main);
    static Settings instance;
    return instance;
}

} // namespace lumvane
