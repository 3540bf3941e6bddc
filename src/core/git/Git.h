#pragma once

#include "base/Subprocess.h"

namespace lumvane {

// Runs git in a folder. Every call blocks, so make them through background().
//
//   const Git git{.folder = repository, .timeout = 30s};
//   const auto branch = git.output({"symbolic-ref", "--short", "HEAD"});
struct Git {
    static constexpr auto program = "/usr/bin/git";

    QString folder = {}; // empty for commands that need none, such as `config --global`
    std::optional<Environment> environment = {}; // complete; ours when absent
    Duration timeout = 60s;

    // Fails only when git can't be started.
    Subprocess::Output run(const QStringList& arguments) const;

    // The standard output as it is, or nothing unless git ran and succeeded.
    std::optional<QString> output(const QStringList& arguments) const;

    // The same without git's optional locks, which would get in the way of an agent at work there.
    std::optional<QString> query(const QStringList& arguments) const;

    // The standard output as it is, or a Failure in git's own words.
    QString require(const QStringList& arguments) const;
};

} // namespace lumvane
