#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// How far an agent's own computer has come in pairing with the workspace.
struct Pairing {
    struct Request {
        Uuid id;
        QString device;
        QDateTime expiresAt;
        qint64 triesLeft = 0;
        LUMVANE_RECORD(Request, id, device, expiresAt, triesLeft)
    };

    struct Device {
        QString device;
        std::optional<QDateTime> at;
        LUMVANE_RECORD(Device, device, at)
    };

    struct WakeTest {
        // In the backend's words, which it may add to.
        enum class State { scheduled, sent, heard, passed, not_heard, not_answered };

        Word<State> state;
        LUMVANE_RECORD(WakeTest, state)
    };

    QList<Request> requests;
    std::optional<Device> paired;
    std::optional<Device> approved; // has yet to collect the agent's key
    std::optional<WakeTest> wakeTest;
    LUMVANE_RECORD(Pairing, requests, paired, approved, wakeTest)

    // The letters and digits of what was typed, when they are as many as a code has.
    static std::optional<QString> code(const QString& typed);
    static std::optional<QString> wakeTestText(const Word<WakeTest::State>& state);
};

LUMVANE_ENUM(Pairing::WakeTest::State, scheduled, sent, heard, passed, not_heard, not_answered)

// The backend's answer to a pairing code.
struct PairApproval {
    bool ok = false;
    std::optional<QString> error;
    std::optional<QString> device;
    std::optional<qint64> triesLeft;
    LUMVANE_RECORD(PairApproval, ok, error, device, triesLeft)

    std::optional<QString> problem() const;
};

} // namespace lumvane::cloud
