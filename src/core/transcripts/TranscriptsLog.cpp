/*
 * Defines the logging category for messages about reading transcripts.
 */
#include "core/transcripts/TranscriptsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(transcriptsLog, "ai.lumvane.desktop.transcripts")

} // namespace lumvane
