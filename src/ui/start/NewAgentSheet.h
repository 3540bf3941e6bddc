#pragma once

#include "app/tools/APIKeysStore.h"
#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class SessionStarter;
class RuntimeStore;
class ToolsStore;
struct NewAgentForm;

// Starts one agent or command, with the options that the new-session page leaves out.
class NewAgentSheet : public Sheet {
public:
    // What the sheet offers, and where it starts the agent. It takes and clears the tool and the folder that the
    // window set for it.
    struct Needs {
        RuntimeStore& runtime;
        ToolsStore& tools;
        SessionStarter& starter;
        std::optional<QString>& tool;
        std::optional<QString>& folder;
    };

    explicit NewAgentSheet(const Needs& needs);

private:
    Child toolRows();
    Child placeRows();
    Child keyRow();
    void listTools(Menu& menu) const;

    NewAgentForm form() const;
    void start();
    void launch();

    RuntimeStore& m_runtime;
    ToolsStore& m_tools;
    SessionStarter& m_starter;
    Live<QString> m_command;
    Live<QString> m_name;
    Live<QString> m_machine;
    Live<QString> m_remoteFolder;
    APIKeysStore m_keys;
    Live<bool> m_starting;
    Live<std::optional<QString>> m_error;
    TaskScope m_scope;
};

} // namespace lumvane
