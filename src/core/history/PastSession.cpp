#include "core/history/PastSession.h"

namespace lumvane {
namespace {

QStringList resumeCommand(const PastSession& session)
{
    if (session.tool == "claude")
        return {"claude", "--resume", session.id};
    if (session.tool == "pi")
        return {"pi", "--session", session.file.value_or(session.id)};
    return {session.tool == "vore" ? "vore" : "codex", "resume", session.id};
}

} // namespace

NewAgent PastSession::agent() const
{
    return {.argv = resumeCommand(*this), .cwd = folder, .taskLabel = title};
}

} // namespace lumvane
