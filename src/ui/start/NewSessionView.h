#pragma once

#include "ui/sidebar/SessionNeeds.h"
#include "ui/start/StartPage.h"

namespace lumvane {

class FolderMenu;

// The page on which the user says what to start and where, and types its first task.
class NewSessionView : public StartPage {
public:
    // What the page offers, and where it starts the session.
    using Needs = SessionAndWorkspaceNeeds;

    explicit NewSessionView(const Needs& needs);

private:
    Child computerCard();
    Child projectCard();
    Child waitingCard();
    Stack controls();
    void listMachines(Menu& menu) const;
    void listTools(Menu& menu) const;

    // The chosen machine while the runtime knows it; empty for this computer.
    QString machine() const;
    bool isLocal() const { return machine().isEmpty(); }

    void start();

    Needs m_needs;
    FolderMenu* m_folderMenu;
};

} // namespace lumvane
