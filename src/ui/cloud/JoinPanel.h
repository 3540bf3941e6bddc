#pragma once

#include "app/cloud/CheckInWatch.h"
#include "app/cloud/Joined.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class Navigation;
class RuntimeStore;
class UserActions;
namespace cloud {
class CloudStore;
}

// The numbered steps between adding an agent and its first check-in: its prompt, its pairing, and the wait.
class JoinPanel : public View {
public:
    // Where the agent is watched and paired, and the terminal that it may be typed into.
    struct Needs {
        cloud::CloudStore& cloud;
        RuntimeStore& runtime;
        Navigation& navigation;
        UserActions& actions;
    };

    JoinPanel(const Needs& needs, const Joined& joined, Action close);

private:
    Child promptStep();
    Child promptButtons();
    Child watchStep();

    QString handedTitle() const;
    QString handedText() const;
    QString keyNotice() const;

    void showTerminal();
    void retype();
    void reopen();

    Needs m_needs;
    cloud::ConnectApp m_app;
    cloud::CreatedAgent m_created;
    Action m_close;
    Live<Delivery> m_delivery;
    Live<bool> m_copied;
    Live<bool> m_showsPrompt;
    Live<QString> m_note;
    CheckInWatch m_checkIn;
    TaskScope m_scope;
};

} // namespace lumvane
