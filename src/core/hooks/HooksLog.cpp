/*
 * Defines the logging category that the hook code writes to.
 */
#include "core/hooks/HooksLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(hooksLog, "ai.lumvane.desktop.hooks")

} // namespace lumvane
