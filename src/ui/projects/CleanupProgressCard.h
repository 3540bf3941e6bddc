#pragma once

#include "app/projects/ProjectCleanupStore.h"
#include "base/Dates.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// The running cleanup: what it does, how far it has come, and for how long it has run.
class CleanupProgressCard : public View {
public:
    explicit CleanupProgressCard(const Live<ProjectCleanupStore::Work>& work, Clock clock = Dates::now,
                                 BeatClock& beats = BeatClock::events());

    // The colour of one of the bar's cells at a tick of the animation.
    static Color cellColor(const ProjectCleanupStore::Work& work, qint64 tick, int index, int cells);

private:
    Poller m_clock;
};

} // namespace lumvane
