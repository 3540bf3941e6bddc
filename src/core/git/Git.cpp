/*
 * Runs git and offers its result in several forms: require() throws on a nonzero status, output()
 * turns that Failure into nothing, and query() adds an option to output().
 */
#include "core/git/Git.h"

#include "base/ThreadRule.h"

namespace lumvane {

Subprocess::Output Git::run(const QStringList& arguments) const
{
    CALLED_ON(worker);
    // Git takes -C only before the subcommand, so callers' arguments come after it.
    const auto place = folder.isEmpty() ? QStringList() : QStringList{"-C", folder};
    return Subprocess::run(program, place + arguments, {.environment = environment, .timeout = timeout});
}

std::optional<QString> Git::output(const QStringList& arguments) const
{
    try {
        return require(arguments);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

std::optional<QString> Git::query(const QStringList& arguments) const
{
    // This too must precede the subcommand.
    return output(QStringList{"--no-optional-locks"} + arguments);
}

QString Git::require(const QStringList& arguments) const
{
    const auto result = run(arguments);
    if (result.status == 0)
        return result.stdout;
    const auto reason = result.stderr.trimmed();
    throw Failure(reason.isEmpty() ? "git ended with status " + QString::number(result.status) + "." : reason);
}

} // namespace lumvane
