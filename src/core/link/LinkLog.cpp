/*
 * Defines the logging category that messages about the runtime link use.
 */
#include "core/link/LinkLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(linkLog, "ai.lumvane.desktop.link")

} // namespace lumvane
