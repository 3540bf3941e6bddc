#include "core/history/PastSession.h"

#include "core/setup/CodingAgent.h"

namespace lumvane {
namespace {

// A tool that resumes no conversation of its own is taken for Codex.
QStringList resumeCommand(const PastSession& session)
{
    const auto own = CodingAgent::of(session.tool);
    const auto agent = own.resume ? own : *CodingAgent::withID("codex");
    return {agent.id, *agent.resume, session.file.value_or(session.id)};
}

} // namespace

NewAgent PastSession::agent() const
{
    return {.argv = resumeCommand(*this), .cwd = folder, .taskLabel = title};
}

} // namespace lumvane
