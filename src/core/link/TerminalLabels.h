#pragma once

// The labels that the application sets on the terminals it starts, through its own link: the roster keeps them in
// place of what a program inside may write, and terminal-labels.json keeps them while the terminals outlive us.
namespace lumvane::TerminalLabels {

inline constexpr auto prefix = "lumvane."; // every one of them

inline constexpr auto argv = "lumvane.argv"; // the command it was started with
inline constexpr auto base = "lumvane.base"; // the commit that its worktree was made from
inline constexpr auto branch = "lumvane.branch";
inline constexpr auto role = "lumvane.role"; // "up" for the terminal that keeps `lumvane up` going
inline constexpr auto session = "lumvane.session"; // the session that it hosts
inline constexpr auto setup = "lumvane.setup"; // a file that is there while its worktree is being set up
inline constexpr auto task = "lumvane.task";
inline constexpr auto tool = "lumvane.tool";
inline constexpr auto worktree = "lumvane.worktree";

} // namespace lumvane::TerminalLabels
