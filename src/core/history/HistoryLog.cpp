/*
 * Defines the logging category that the history readers write debug lines to.
 */
#include "core/history/HistoryLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(historyLog, "ai.lumvane.desktop.history")

} // namespace lumvane
