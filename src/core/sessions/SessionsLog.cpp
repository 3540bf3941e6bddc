/*
 * Defines the logging category that the Grok session reader uses.
 */
#include "core/sessions/SessionsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(sessionsLog, "ai.lumvane.desktop.sessions")

} // namespace lumvane
