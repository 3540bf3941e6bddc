/*
 * Checks the words shown for an agent's phase and for the way its terminal ended.
 */
#include "core/agents/StatusWord.h"

#include "core/link/RuntimeTerminal.h"
#include "support/Test.h"

namespace lumvane::test {
namespace {

TEST(StatusWord, TellsWhatIsNeededAndHowAnAgentEnded)
{
    EXPECT_EQ(statusWord({AgentPhase::needs, AgentPhase::question}), "Has a question");
    // The capital letter makes this a need that isn't known, which falls back to asking for
    // approval.
    EXPECT_EQ(statusWord({AgentPhase::needs, Word<AgentPhase::Need>("Question")}), "Needs approval");

    RuntimeTerminal terminal;
    terminal.exitCode = 0;
    EXPECT_EQ(statusWord(AgentPhase::ended, terminal), "Ended");
    terminal.exitCode = -15;
    EXPECT_EQ(statusWord(AgentPhase::ended, terminal), "Exited (-15)");
    // The exit code is still -15, so the reason outranks it.
    terminal.reason = RuntimeTerminal::Ending::killed;
    EXPECT_EQ(statusWord(AgentPhase::ended, terminal), "Stopped");
    EXPECT_EQ(statusWord(AgentPhase::working, terminal), "Working");
}

} // namespace
} // namespace lumvane::test
