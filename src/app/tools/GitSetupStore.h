#pragma once

#include "base/TaskScope.h"
#include "core/setup/GitSetup.h"

#include <QProperty>

namespace lumvane {

// Whether git reaches GitHub over SSH, which it checks as it is made, and the set-up that makes it so. A set-up runs
// to its end also when the store goes. Getters can be watched.
class GitSetupStore {
public:
    enum class Phase { checking, needed, working, ready };

    // Without `github`, the one that git reaches, found on a worker.
    explicit GitSetupStore(cloud::SupabaseClient& client, std::optional<GitSetup::GitHub> github = std::nullopt);

    Phase phase() const { return m_phase; }
    GitSetup::Step step() const { return m_step; } // while working
    QString login() const { return m_login; } // when ready
    std::optional<QString> note() const { return m_note; } // what the last set-up did
    std::optional<QString> error() const { return m_error; }

    void run();

    // Git takes its ssh from PATH, so that is the one whose answer counts.
    static GitSetup::GitHub asGitReachesIt();
    static QString summary(const GitSetup::Done& done);

private:
    Task<GitSetup::GitHub> github() const;
    Task<> check();
    Task<> setUp();

    cloud::SupabaseClient& m_client;
    std::optional<GitSetup::GitHub> m_github;
    QProperty<Phase> m_phase{Phase::checking};
    QProperty<GitSetup::Step> m_step;
    QProperty<QString> m_login;
    QProperty<std::optional<QString>> m_note;
    QProperty<std::optional<QString>> m_error;
    TaskScope m_scope;
};

} // namespace lumvane
