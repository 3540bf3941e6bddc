#pragma once

#include "platform/SpeechModels.h"

namespace lumvane {

// What the application knows about dictation. It records no speech itself: voice input is the agents' own.
struct VoiceStore {
    const bool downloaded = SpeechModels::present();
};

} // namespace lumvane
