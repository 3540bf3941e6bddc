#include "app/cloud/ComputerToolsStore.h"

#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "base/LumvaneHome.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/NewAgent.h"
#include "core/cloud/CloudStore.h"

namespace lumvane {

ComputerToolsStore::ComputerToolsStore(const CloudNeeds& needs, const Uuid& computer)
    : report([&cloud = needs.cloud, computer](CancelToken token) { return cloud.computerTools(computer, token); })
    , m_cloud(needs.cloud)
    , m_starter(needs.starter)
    , m_actions(needs.actions)
    , m_computer(computer)
{
    m_scope.run(background(LumvaneHome::linkedMachineID), [this](const std::optional<QString>& linked) {
        m_isThisMac = linked && linked->toLower() == m_computer.lower();
    });
}

std::optional<cloud::ToolModelList> ComputerToolsStore::models(const QString& tool) const
{
    const auto& held = m_models.value();
    return held && held->id == tool ? held : std::nullopt;
}

void ComputerToolsStore::update(const Tool& tool)
{
    if (busy())
        return;
    m_busy = tool.id;
    note = QString();
    m_scope.run(
        m_cloud.updateTool(m_computer, tool.id, m_scope.token()),
        [=, this](const cloud::ToolUpdated& updated) {
            const QString from = updated.before ? ", from " + *updated.before : QString();
            changed(Names::shown(tool.label) + " is now " + updated.version.value_or("updated") + from + '.');
        },
        [this](const QString& failure) {
            report.error = failure;
            m_busy = std::nullopt;
        });
}

void ComputerToolsStore::changed(const QString& outcome)
{
    note = outcome;
    m_scope.run(report.load(), [this] { m_busy = std::nullopt; });
}

void ComputerToolsStore::signInHere(const cloud::SignIn& signIn)
{
    // A terminal that fails to start says so in the app's notice; the instruction stays.
    m_actions.attempt(m_starter.startAgent({.argv = signIn.command.split(u' ', Qt::SkipEmptyParts),
                                            .name = signIn.label + " sign-in",
                                            .cwd = Paths::home()}));
    note = "Paste the key from " + signIn.url + " in the terminal that opened, then press Refresh here.";
}

void ComputerToolsStore::openModels(const Tool& tool)
{
    m_listing.restart();
    m_choosing = tool.id;
    query = QString();
    m_modelsError = std::nullopt;
    if (models(tool.id))
        return;
    m_models = std::nullopt;
    m_listing.run(
        m_cloud.toolModels(m_computer, tool.id, m_listing.token()),
        [this](const cloud::ToolModelList& list) { m_models = list; },
        [this](const QString& failure) { m_modelsError = failure; });
}

void ComputerToolsStore::choose(const Tool& tool, const QString& model, const QString& computerName)
{
    if (busy())
        return;
    m_busy = tool.id;
    m_scope.run(
        m_cloud.setToolModel(m_computer, tool.id, model, m_scope.token()),
        [=, this](const cloud::ToolModelChoice& choice) {
            closeModels();
            changed("New " + Names::shown(tool.label) + " sessions on " + Names::shown(computerName) + " run with "
                    + choice.model.value_or("its own default model") + '.');
        },
        [this](const QString& failure) {
            // Shown by whichever picker is open, as the tools stay in view.
            m_modelsError = failure;
            m_busy = std::nullopt;
        });
}

} // namespace lumvane
