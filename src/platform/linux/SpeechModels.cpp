/*
 * Answers that no speech models are present, whatever the machine holds.
 */
#include "platform/SpeechModels.h"

namespace lumvane::SpeechModels {

bool present()
{
    return false;
}

} // namespace lumvane::SpeechModels
