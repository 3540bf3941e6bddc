#pragma once

#include <QString>

#include <optional>

namespace lumvane::AgentVoice {

// What to type to start a coding tool's own voice input, if it has one.
inline std::optional<QString> command(const QString& tool)
{
    if (tool == u"claude" || tool == u"claude-code")
        return "/voice hold";
    if (tool == u"codex")
        return "/voice";
    return std::nullopt;
}

} // namespace lumvane::AgentVoice
