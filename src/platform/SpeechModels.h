#pragma once

// The models that recognise speech on this computer.
namespace lumvane::SpeechModels {

bool present();

} // namespace lumvane::SpeechModels
