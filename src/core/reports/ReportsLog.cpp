/*
 * Defines the logging category that messages about reports go to.
 */
#include "core/reports/ReportsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(reportsLog, "ai.lumvane.desktop.reports")

} // namespace lumvane
