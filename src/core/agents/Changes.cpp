/*
 * Runs git in an agent's folder and makes text of what it says. folder() picks the place, text()
 * builds the full report and throws outside a repository, and summary() makes one line or gives
 * nothing. Both compare with `base` if there is one and with HEAD otherwise.
 */
#include "core/agents/Changes.h"

#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/agents/ChangeSummary.h"
#include "core/git/Git.h"
#include "core/link/RuntimeError.h"
#include "core/link/RuntimeTerminal.h"
#include "core/link/TerminalLabels.h"

namespace lumvane::Changes {
namespace {

// The base comes from a label, which any program in the terminal can set: git must take it for a revision only.
QStringList ofRevision(const QStringList& command, const QString& revision)
{
    // With the base "main" the log command ends in `--end-of-options main..HEAD --`: what follows
    // the first marker can't be an option, even with a leading dash, and the last `--` keeps it
    // from being read as a path.
    return command + QStringList{"--end-of-options", revision, "--"};
}

} // namespace

std::optional<QString> folder(const RuntimeTerminal& terminal)
{
    if (terminal.machine())
        return std::nullopt;
    if (const auto worktree = terminal.label(TerminalLabels::worktree))
        return worktree;
    // What runs in the foreground may have changed folders since the terminal opened, so its
    // folder goes before the terminal's.
    return terminal.foreground && terminal.foreground->cwd ? terminal.foreground->cwd : terminal.cwd;
}

QString text(const QString& folder, const std::optional<QString>& base, const Environment& environment)
{
    CALLED_ON(worker);
    const Git git{folder, environment};
    const auto require = [&](const QStringList& arguments) {
        return git.require(QStringList{"--no-pager"} + arguments);
    };
    const auto outputOr = [&](const QStringList& arguments, const QString& whenEmpty) {
        return Strings::nonEmpty(require(arguments)).value_or(whenEmpty);
    };
    if (!git.output({"--no-pager", "rev-parse", "--show-toplevel"}))
        throw RuntimeError(folder + " isn't in a git repository.");

    QStringList sections{"Uncommitted\n" + outputOr({"status", "--short"}, "  nothing\n")};
    if (base) {
        sections << "Commits since it branched\n"
                + outputOr(ofRevision({"log", "--oneline"}, *base + "..HEAD"), "  none\n");
    }
    // A diff against HEAD holds staged and unstaged changes alike, where a plain `git diff` would
    // leave out the staged ones. Untracked files appear in the status section alone.
    sections << require(ofRevision({"diff", "--stat"}, base.value_or("HEAD")));
    sections << require(ofRevision({"diff"}, base.value_or("HEAD")));
    return sections.join(u'\n');
}

std::optional<QString> summary(const QString& folder, const std::optional<QString>& base,
                               const Environment& environment)
{
    CALLED_ON(worker);
    const Git git{folder, environment};
    const auto shortstat =
        git.output(ofRevision({"--no-optional-locks", "diff", "--shortstat"}, base.value_or("HEAD")));
    if (!shortstat)
        return std::nullopt;
    // `:/` starts at the top of the repository, so new files outside `folder` count too.
    const auto untracked = git.output({"--no-optional-locks", "ls-files", "--others", "--exclude-standard", ":/"});
    if (!untracked)
        return std::nullopt;
    return ChangeSummary::words(*shortstat, int(untracked->count(u'\n')));
}

} // namespace lumvane::Changes
