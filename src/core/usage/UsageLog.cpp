/*
 * Defines the logging category that the usage code writes to.
 */
#include "core/usage/UsageLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(usageLog, "ai.lumvane.desktop.usage")

} // namespace lumvane
