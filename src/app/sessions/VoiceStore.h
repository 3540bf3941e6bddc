#pragma once

#include "platform/SpeechModels.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace lumvane {

// What a dictation would record: the samples and their rate, filled from the audio input under the lock.
struct VoiceRecorder {
    std::mutex lock;
    QList<float> samples;
    double sampleRate = 0;
};

// What the application knows about dictation. It records no speech itself: voice input is the agents' own, so the
// phase stays idle and nothing has a target; `report` is where a problem would reach the user.
struct VoiceStore {
    enum class Phase { downloading, idle, starting, listening, writing };

    QProperty<Phase> phase{Phase::idle};
    QProperty<int> progress{0}; // of downloading
    QProperty<std::optional<QString>> target; // the address of the terminal that dictated text would go to
    QProperty<bool> downloaded{SpeechModels::present()}; // looked at once, as the application starts
    std::function<void(const QString&)> report = [](const QString&) { };
    std::function<void(const QString&)> insert = [](const QString&) { }; // where recognised text would go
    std::unique_ptr<VoiceRecorder> recorder; // none while nothing is recorded
    int turn = 0; // counts the dictations
};

} // namespace lumvane
