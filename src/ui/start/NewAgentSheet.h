#pragma once

#include "base/Deferred.h"
#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class AppModel;
struct NewAgentForm;

// Starts one agent or command, with the options that the new-session page leaves out.
class NewAgentSheet : public Sheet {
public:
    explicit NewAgentSheet(AppModel& model);

private:
    Child toolRows();
    Child placeRows();
    Child keyRow();
    void listTools(Menu& menu) const;

    NewAgentForm form() const;
    void readKeyLabels();
    void start();
    void launch();

    AppModel& m_model;
    Live<QString> m_command;
    Live<QString> m_name;
    Live<QString> m_machine;
    Live<QString> m_remoteFolder;
    Live<QStringList> m_keyLabels;
    Deferred<> m_keyLabelsRead;
    Live<bool> m_starting;
    Live<std::optional<QString>> m_error;
    TaskScope m_scope;
};

} // namespace lumvane
