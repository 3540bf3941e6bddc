/*
 * Defines the logging category that setup messages can be filtered by.
 */
#include "core/setup/SetupLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(setupLog, "ai.lumvane.desktop.setup")

} // namespace lumvane
