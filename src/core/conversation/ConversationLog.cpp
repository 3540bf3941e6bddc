/*
 * Defines the logging category that the conversation code writes to.
 */
#include "core/conversation/ConversationLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(conversationLog, "ai.lumvane.desktop.conversation")

} // namespace lumvane
