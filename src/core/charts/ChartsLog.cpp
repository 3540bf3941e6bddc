/*
 * Defines the logging category under which the chart code reports skipped input.
 */
#include "core/charts/ChartsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(chartsLog, "ai.lumvane.desktop.charts")

} // namespace lumvane
