#pragma once

#include "app/cloud/CloudNeeds.h"
#include "app/cloud/ComputerReport.h"
#include "base/Uuid.h"
#include "core/cloud/ComputerTools.h"

namespace lumvane {

// The coding tools of one paired computer: updating them, signing them in and choosing their models.
class ComputerToolsStore {
public:
    using Tool = cloud::ComputerTools::Tool;

    ComputerToolsStore(const CloudNeeds& needs, const Uuid& computer);

    ComputerReport<cloud::ComputerTools> report;
    QProperty<QString> note; // what came of the last action
    QProperty<QString> query; // of the model picker

    // Observable. The first two are ids of tools: the one being changed, and the one whose picker is open.
    std::optional<QString> busy() const { return m_busy; }
    std::optional<QString> choosing() const { return m_choosing; }
    std::optional<cloud::ToolModelList> models(const QString& tool) const;
    std::optional<QString> modelsError() const { return m_modelsError; }
    bool isThisMac() const { return m_isThisMac; }

    void update(const Tool& tool);
    // Opens a terminal that runs the sign-in command.
    void signInHere(const cloud::SignIn& signIn);

    void openModels(const Tool& tool);
    void closeModels() { m_choosing = std::nullopt; }
    // An empty `model` stands for the tool's own default.
    void choose(const Tool& tool, const QString& model, const QString& computerName);

private:
    void changed(const QString& outcome);

    cloud::CloudStore& m_cloud;
    SessionStarter& m_starter;
    UserActions& m_actions;
    const Uuid m_computer;
    QProperty<bool> m_isThisMac;
    QProperty<std::optional<QString>> m_busy;
    QProperty<std::optional<QString>> m_choosing;
    QProperty<std::optional<cloud::ToolModelList>> m_models;
    QProperty<std::optional<QString>> m_modelsError;
    TaskScope m_listing; // the request for the models of the picker that was opened last
    TaskScope m_scope;
};

} // namespace lumvane
