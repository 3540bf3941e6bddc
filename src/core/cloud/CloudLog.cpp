/*
 * Defines the two logging categories, each switched by its own name.
 */
#include "core/cloud/CloudLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(cloudLog, "ai.lumvane.desktop.cloud")
Q_LOGGING_CATEGORY(signinLog, "ai.lumvane.desktop.signin")

} // namespace lumvane
