#pragma once

#include "core/cloud/BoardTask.h"
#include "core/cloud/Computer.h"
#include "ui/start/StartPage.h"

namespace lumvane {

struct CloudNeeds;
class Navigation;
namespace cloud {
class CloudStore;
}

// The page that asks a paired computer to run a session toward a goal, or toward one of its tasks.
class RunSessionView : public StartPage {
public:
    RunSessionView(const CloudNeeds& needs, const Live<cloud::Computer>& computer);

private:
    using Choice = Live<std::optional<Uuid>>;

    RunSessionView(const CloudNeeds& needs, const Live<cloud::Computer>& computer, const Choice& goal);

    Child goalCard();
    Child taskCard();
    Child taskRow(const std::optional<Uuid>& task, const Value<QString>& title);
    Stack controls();
    void listComputers(Menu& menu) const;
    void listRuntimes(Menu& menu) const;

    // The tool last chosen if the computer offers it, else its first; empty when it has none.
    QString runtime() const;
    bool supervises() const { return m_computer->supervises == true; }

    // As the page comes on screen without a goal: the one last run toward, or the only one there is.
    void takeUpGoal();
    void chooseGoal(const Uuid& goal);
    void run();
    Task<> openSession(Task<Uuid> requested);

    cloud::CloudStore& m_cloud;
    Navigation& m_navigation;
    Live<cloud::Computer> m_computer;
    Choice m_goal;
    Choice m_task;
    Live<QList<cloud::BoardTask>> m_tasks;
    Live<bool> m_supervised;
    TaskScope m_board;
    TaskScope m_request;
};

} // namespace lumvane
