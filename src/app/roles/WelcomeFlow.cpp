/*
 * Settles once between the welcome and the application. A watch on the runtime's phase and the
 * sign-in, and a wait for the sign-in to be restored, both lead to decide(), which acts only while
 * the stage is pending. finish() ends the welcome by hand.
 */
#include "app/roles/WelcomeFlow.h"

#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"

namespace lumvane {

WelcomeFlow::WelcomeFlow(RuntimeStore& runtime, cloud::CloudStore& cloud, ToolsStore& tools, SessionStarter& starter)
    : m_runtime(runtime)
    , m_cloud(cloud)
    , m_tools(tools)
    , m_starter(starter)
{
}

void WelcomeFlow::start()
{
    launch(reconsider());
    onChange(
        &m_watches, [this] { return std::pair(m_runtime.phase(), m_cloud.signedIn()); },
        [this](const auto&) { decide(); }, Initially::call);
}

void WelcomeFlow::decide()
{
    if (stage.value() != Stage::pending)
        return;
    const auto names = Lists::mapped(m_runtime.terminals().values(), &RuntimeTerminal::name);
    const bool signedIn = m_cloud.signedIn();
    stage = FirstRun::decide(settings().onboardingCompletedAt.isStored(), signedIn, m_runtime.phase(), names);
    // Marks a welcome chosen before the keyring answered, the one decision that reconsider() may
    // undo.
    m_welcomeBeforeSignIn = stage.value() == Stage::welcome && !m_signInKnown;
    // An application shown in another phase without a sign-in leaves the setting as it was.
    if (stage.value() == Stage::app && (m_runtime.phase() == RuntimeStore::Phase::ready || signedIn))
        settings().onboardingCompletedAt.setValue(Dates::now());
}

// The window doesn't wait for the keyring, which may first ask to be unlocked: a welcome shown before it answered gives
// way to the main window when it finds the user signed in.
Task<> WelcomeFlow::reconsider()
{
    co_await m_scope(m_cloud.restored());
    m_signInKnown = true;
    if (std::exchange(m_welcomeBeforeSignIn, false) && stage.value() == Stage::welcome && m_cloud.signedIn()) {
        // decide() returns at once unless the stage is pending.
        stage = Stage::pending;
        decide();
    }
}

void WelcomeFlow::finish(const QList<FoundProject>& projects, const std::optional<QString>& agent)
{
    settings().onboardingCompletedAt.setValue(Dates::now());
    // Keeps a keyring that answers late from reopening the decision.
    m_welcomeBeforeSignIn = false;
    m_tools.importProjects(projects);
    const auto folder = projects.isEmpty() ? std::nullopt : std::optional(projects.first().path);
    // With no projects chosen, the folder setting keeps its value.
    if (folder)
        settings().newAgentFolder.setValue(*folder);
    stage = Stage::app;
    if (agent) {
        // Set before the call, because the new-session page takes it from there.
        m_starter.newSessionTool = agent;
        m_starter.newSession(folder);
    }
}

} // namespace lumvane
