/*
 * Defines the logging category that skills messages can be filtered by.
 */
#include "core/skills/SkillsLog.h"

namespace lumvane {

Q_LOGGING_CATEGORY(skillsLog, "ai.lumvane.desktop.skills")

} // namespace lumvane
