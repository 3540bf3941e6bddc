#pragma once

// As the first line of a test: the rest of it runs offline, in a process of its own, with the real Claude Code, Codex
// and opencode on PATH and a home whose folder "project" they trust. See agents/README.md for the prompts that their
// scripted model knows. The test is skipped unless LUMVANE_TEST_AGENTS names the folder that they are installed in.
#define WITH_REAL_AGENTS()                                                                                             \
    if (!lumvane::test::insideAgentRig())                                                                              \
    return lumvane::test::rerunInsideAgentRig()

#include "base/Subprocess.h"

namespace lumvane::test {

bool insideAgentRig();

// Runs the current test again in the rig, and takes over its outcome.
void rerunInsideAgentRig();

// Runs this program again in the rig with these arguments; nothing when the agents aren't installed.
std::optional<Subprocess::Output> runInsideAgentRig(const QStringList& arguments, Duration timeout);

} // namespace lumvane::test
