#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;
class FolderMenu;
class ScrollArea;
class TextArea;

// The page on which the user says what to start and where, and types its first task.
class NewSessionView : public Page {
public:
    explicit NewSessionView(AppModel& model);

private:
    ScrollArea& cards(const Child& error);
    Child computerCard();
    Child projectCard();
    Child waitingCard();
    Child composer();
    Child controls();
    void listMachines(Menu& menu) const;
    void listTools(Menu& menu) const;

    // The chosen machine while the runtime knows it; empty for this computer.
    QString machine() const;
    bool isLocal() const { return machine().isEmpty(); }

    void start();
    void setStarting(bool starting);

    AppModel& m_model;
    Live<QString> m_task;
    Live<bool> m_starting;
    Live<std::optional<QString>> m_error;
    TextArea* m_field;
    FolderMenu* m_folderMenu;
    TaskScope m_scope;
};

} // namespace lumvane
