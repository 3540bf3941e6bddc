/*
 * Defines the logging category of the resources code.
 */
#include "core/resources/ResourcesLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(resourcesLog, "ai.lumvane.desktop.resources")

} // namespace lumvane
