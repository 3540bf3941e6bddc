#pragma once

#include "platform/SpeechModels.h"

#include <QProperty>
#include <QString>

#include <functional>
#include <optional>

namespace lumvane {

// What the application knows about dictation. It records no speech itself: voice input is the agents' own, so the
// phase stays idle and nothing has a target; `report` is where a problem would reach the user.
struct VoiceStore {
    enum class Phase { downloading, idle, starting, listening, writing };

    QProperty<Phase> phase{Phase::idle};
    QProperty<int> progress{0}; // of downloading
    QProperty<std::optional<QString>> target; // the address of the terminal that dictated text would go to
    const bool downloaded = SpeechModels::present();
    std::function<void(const QString&)> report = [](const QString&) { };
};

} // namespace lumvane
