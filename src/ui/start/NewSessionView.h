#pragma once

#include "ui/start/StartPage.h"

namespace lumvane {

class AppModel;
class FolderMenu;

// The page on which the user says what to start and where, and types its first task.
class NewSessionView : public StartPage {
public:
    explicit NewSessionView(AppModel& model);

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

    AppModel& m_model;
    FolderMenu* m_folderMenu;
};

} // namespace lumvane
