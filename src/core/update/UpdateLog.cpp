/*
 * Defines the logging category for messages about updates and bundles.
 */
#include "core/update/UpdateLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(updateLog, "ai.lumvane.desktop.update")

} // namespace lumvane
