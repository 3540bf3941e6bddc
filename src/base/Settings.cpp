#include "base/Settings.h"

namespace lumvane {

Settings& settings()
{
    static Settings instance;
    return instance;
}

} // namespace lumvane
