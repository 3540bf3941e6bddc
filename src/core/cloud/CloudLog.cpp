#include "core/cloud/CloudLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(cloudLog, "ai.lumvane.desktop.cloud")

} // namespace lumvane
