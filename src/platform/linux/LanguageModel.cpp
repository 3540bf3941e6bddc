/*
 * Reports that this platform offers no language model of its own.
 */
#include "platform/LanguageModel.h"

namespace lumvane::LanguageModel {

std::optional<Respond> system()
{
    return std::nullopt;
}

} // namespace lumvane::LanguageModel
