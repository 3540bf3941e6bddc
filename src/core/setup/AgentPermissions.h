#pragma once

#include "base/Environment.h"

#include <array>

namespace lumvane {

// What the desktop lets the agents do. They run inside the runtime, so it is the runtime that is asked about.
struct AgentPermissions {
    enum class Kind { screen, accessibility };
    static constexpr std::array allKinds{Kind::screen, Kind::accessibility};

    bool screen = false;
    bool accessibility = false;

    bool allows(Kind kind) const { return kind == Kind::screen ? screen : accessibility; }
    bool operator==(const AgentPermissions&) const = default;

    static QString id(Kind kind); // the helper's word for it
    static QString title(Kind kind);
    static QString detail(Kind kind);

    // The program lumvane-permissions, which lies beside the application.
    static std::optional<QString> helper();
    static std::optional<AgentPermissions> parse(const QString& output);

    // Has the runtime run the helper, first asking for a permission if one is given. Blocks for up to 15 s.
    static std::optional<AgentPermissions> read(std::optional<Kind> asking, const Environment& environment,
                                                const std::optional<QString>& program = helper());
};

} // namespace lumvane
