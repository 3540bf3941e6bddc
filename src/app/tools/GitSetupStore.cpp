/*
 * Finds out whether GitHub knows this computer's login over SSH, and runs the set-up when asked.
 * `check` moves the phase from checking to ready or needed; `run` moves it to working, and `setUp`
 * ends in ready or, when it fails, goes back through `check`.
 */
#include "app/tools/GitSetupStore.h"

#include "base/Environment.h"
#include "base/Paths.h"

namespace lumvane {

GitSetup::GitHub GitSetupStore::asGitReachesIt()
{
    GitSetup::GitHub github;
    // Without an ssh on PATH, the default of `GitHub` stays.
    github.ssh = findProgram("ssh", processEnvironment()).value_or(github.ssh);
    return github;
}

GitSetupStore::GitSetupStore(cloud::SupabaseClient& client, std::optional<GitSetup::GitHub> github)
    : m_client(client)
    , m_github(std::move(github))
{
    launch(check());
}

void GitSetupStore::run()
{
    if (phase() == Phase::working)
        return;
    m_error = std::nullopt;
    m_note = std::nullopt;
    m_step = GitSetup::Step::key;
    m_phase = Phase::working;
    launch(setUp());
}

QString GitSetupStore::summary(const GitSetup::Done& done)
{
    // With `added` false and an identity of a and b this gives "GitHub already had this computer's
    // key. Set Git's a and b."
    QStringList sentences{done.added ? "Added " + Paths::abbreviatingHome(done.keyPath) + ".pub to GitHub."
                                     : QString("GitHub already had this computer's key.")};
    if (!done.identity.isEmpty())
        sentences << "Set Git's " + done.identity.join(" and ") + u'.';
    return sentences.join(u' ');
}

Task<GitSetup::GitHub> GitSetupStore::github() const
{
    if (m_github)
        co_return *m_github;
    co_return co_await background(asGitReachesIt);
}

Task<> GitSetupStore::check()
{
    const GitSetup::GitHub reached = co_await m_scope(github());
    const auto login = co_await m_scope(background([reached] { return GitSetup::githubLogin(reached); }));
    // `run` is allowed while checking, so a set-up may have begun during the waits; this older
    // answer is then dropped.
    if (phase() != Phase::checking)
        co_return;
    m_login = login.value_or(QString());
    m_phase = login ? Phase::ready : Phase::needed;
}

Task<> GitSetupStore::setUp()
{
    const CancelToken gone = m_scope.token();
    const auto progress = [this, gone](GitSetup::Step step) {
        // The set-up can outlive the store, so the copied token is looked at before `this` is
        // used.
        if (!gone.cancelled())
            m_step = step;
    };
    try {
        const GitSetup::GitHub reached = co_await m_scope(github());
        const GitSetup::Done done = co_await m_scope(GitSetup::setUp(m_client, progress, {}, reached));
        m_note = summary(done);
        m_login = done.login;
        m_phase = Phase::ready;
        co_return;
    } catch (const Cancelled&) {
        // Thrown on if the store is gone. A cancellation from elsewhere goes on to a new check,
        // with no error shown.
        gone.throwIfCancelled();
    } catch (const std::exception& failure) {
        m_error = describe(failure);
    }
    // Needed before `check`, which drops its answer in any other phase and would leave the store
    // working for good.
    m_phase = Phase::checking;
    co_await check();
}

} // namespace lumvane
