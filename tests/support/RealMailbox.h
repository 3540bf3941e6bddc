#pragma once

#include <QStringList>

namespace lumvane::test {

// What became of messages that waited for a real Claude Code, in the agents' rig, once it had taken them all.
struct FloodResult {
    int sent = 0;
    int arrived = 0; // reached the model
    int twice = 0; // reached it more than once
    int counted = 0; // no longer waiting, as the window counts them
    int handOvers = 0;
    double seconds = 0; // from the first message sent to the last one handed over
};

// Fills the inbox of an idle Claude Code with these messages, or `count` short ones, and prompts it whenever it rests
// while some wait.
FloodResult floodRealClaude(const QStringList& bodies);
FloodResult floodRealClaude(int count);

} // namespace lumvane::test
