/*
 * Sums up a repository from the text of several git queries. read() first settles on one reference
 * and uses it for both logs, so that the daily counts, the authors and the last commit describe
 * the same branch. If the first log fails there is no result, while a later query that fails
 * leaves its fields at their defaults.
 */
#include "core/worktrees/RepoActivity.h"

#include "base/Dates.h"
#include "base/Regex.h"
#include "base/ThreadRule.h"
#include "core/git/Git.h"

#include <QSet>

#include <numeric>

namespace lumvane {
namespace {

// A line of the log: the commit's time, a tab and some text.
struct Commit {
    QDateTime at;
    QString text;
};

std::optional<Commit> parseCommit(const QString& line)
{
    bool valid = false;
    const double seconds = line.section(u'\t', 0, 0).toDouble(&valid);
    // Only the first tab separates, so a subject that contains tabs stays whole.
    return valid ? std::optional(Commit{Dates::fromSeconds(seconds), line.section(u'\t', 1)}) : std::nullopt;
}

// Over HTTP a token also stands in the user's place; over SSH the user is part of the address.
QString withoutCredentials(QString address)
{
    static const Regex credentials(R"((?<=://)[^/]*@)");
    static const Regex sshUser(R"(\A[a-z+]*ssh[a-z+]*://[^/:]*@)");
    // An SSH address with just a user is left alone. One with a password after the user doesn't
    // match that pattern, and loses both.
    return sshUser.foundIn(address) ? address : address.remove(credentials);
}

} // namespace

std::optional<RepoActivity> RepoActivity::read(const QString& folder, int days, const QDateTime& now,
                                               const QTimeZone& zone)
{
    CALLED_ON(worker);
    const Git git{.folder = folder, .timeout = 30s};
    const QString remoteDefault = "refs/remotes/origin/HEAD";
    const QString reference = git.query({"rev-parse", "--verify", "--quiet", remoteDefault}) ? remoteDefault : "HEAD";
    const auto log = [&](const QString& limit, const QString& text) {
        // The closing dashes make git take the reference as a revision and not as a path.
        return git.query({"log", reference, limit, "--no-show-signature", "--format=%ct%x09" + text, "--"});
    };

    const auto window = log("--since=" + QString::number(days) + ".days", "%ae");
    if (!window)
        return {};

    RepoActivity activity{.perDay = QList<int>(days, 0)};
    const QDate today = now.toTimeZone(zone).date();
    QSet<QString> authors;
    for (const QString& line : window->split(u'\n', Qt::SkipEmptyParts)) {
        const auto commit = parseCommit(line);
        if (!commit)
            continue;
        if (!commit->text.isEmpty())
            authors.insert(commit->text.toLower());
        // With 30 days, today goes to index 29 and yesterday to 28. The log can reach into a day
        // that is `days` old, and a commit can be dated in the future; neither has a place in the
        // list.
        if (const qint64 age = commit->at.toTimeZone(zone).date().daysTo(today); age >= 0 && age < days)
            ++activity.perDay[days - 1 - age];
    }
    activity.authors = int(authors.size());
    // Git prints one x for each branch, so counting them counts the branches.
    activity.branches = int(git.query({"for-each-ref", "--format=x", "refs/heads"}).value_or("").count(u'x'));

    // This log has no time limit, so the last commit can be older than the window.
    if (const auto last = parseCommit(log("-1", "%s").value_or("").section(u'\n', 0, 0))) {
        activity.lastCommit = last->at;
        activity.lastSubject = last->text;
    }
    if (const auto address = git.query({"remote", "get-url", "origin"}))
        activity.remote = withoutCredentials(address->trimmed());
    return activity;
}

int RepoActivity::week() const
{
    // The minimum keeps the start within the list when fewer than seven days were read.
    return std::accumulate(perDay.end() - std::min<qsizetype>(perDay.size(), 7), perDay.end(), 0);
}

int RepoActivity::month() const
{
    return std::accumulate(perDay.begin(), perDay.end(), 0);
}

} // namespace lumvane
