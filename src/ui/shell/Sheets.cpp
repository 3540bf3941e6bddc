/*
 * Connects the window's sheets and alerts to the state that calls for them. Nobody opens a sheet
 * directly: other code sets a property, mostly one of Navigation, and the presenter set up here
 * builds the sheet from the model. A flag serves for a sheet that needs nothing more, and an
 * optional value for one that is about something. The callbacks refer to the model, so it must
 * outlive the root widget.
 */
#include "ui/shell/Sheets.h"

#include "app/AppModel.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "core/cloud/Config.h"
#include "ui/agent/ChangesSheet.h"
#include "ui/cloud/AddAgentsSheet.h"
#include "ui/conversation/CodexHooksSheet.h"
#include "ui/kit/Kit.h"
#include "ui/shell/Parts.h"
#include "ui/shell/UpdateResult.h"
#include "ui/start/AddMachineSheet.h"
#include "ui/start/NewAgentSheet.h"
#include "ui/start/ReportProblemSheet.h"

#include <QApplication>

namespace lumvane::Sheets {
namespace {

// A sheet that is constructed with its parts of the model alone and shows while a flag of the window is set.
template <class SheetType, QProperty<bool> Navigation::* flag, auto parts>
void whileSet(QWidget* root, AppModel& model)
{
    // The sheet is made by the callback, not at attachment, so each showing gets the parts as they
    // are then.
    presentWhile(root, model.navigation().*flag,
                 [&model]() -> Overlay& { return make<SheetType>(std::invoke(parts, model)); });
}

// What `build` makes of the model and the window's property's value, while there is one.
template <auto property, auto build>
void whileHeld(QWidget* root, AppModel& model)
{
    // The three callbacks read the value, build the sheet from it and empty the property again.
    // The last is needed so that a closed sheet isn't still asked for and can be asked for again.
    Navigation& navigation = model.navigation();
    presentFor(
        root, [&navigation] { return (navigation.*property).value(); },
        [&model](const auto& value) -> Overlay& { return build(model, value); },
        [&navigation] { (navigation.*property).setValue(std::nullopt); });
}

Overlay& noticeAlert(AppModel&, const QString& text)
{
    return make<Alert>("That didn't work", text).button("OK");
}

// A notice is said where the user is: in Settings while they work there, which raised it, and not behind it.
void notices(QWidget* root, AppModel& model)
{
    // The notice belongs to the user actions, not to Navigation, so whileHeld can't serve it. The
    // fourth callback chooses the window to show it on.
    presentFor(
        root, [&model] { return model.actions().notice.value(); },
        [&model](const QString& text) -> Overlay& { return noticeAlert(model, text); },
        [&model] { model.actions().notice = std::nullopt; },
        [root]() -> QWidget* {
            // No window is active while the user is in another application, and the main window
            // takes the notice then.
            QWidget* front = QApplication::activeWindow();
            return front && !front->isHidden() ? front : root;
        });
}

Overlay& renameAlert(AppModel& model, const Navigation::Renaming& session)
{
    // The field and the button share this value: the field writes what is typed, and the button
    // reads it when pressed. The button's action has its own copy of the session, as the parameter
    // is only a reference.
    const Live<QString> name(session.title);
    TextField& field = make<TextField>("Name", name);
    field.selectAll();
    return make<Alert>("Rename session")
        .field(field)
        .button("Rename", [=, &model] { model.tools().rename(session.key, *name); })
        .cancel();
}

// The path is copied into the action and handed to signIn, so that the sign-in knows what the user
// wanted to open.
Overlay& signInAlert(AppModel& model, const QString& path)
{
    return make<Alert>("Sign in to open this",
                       "This opens on " + cloud::Config::siteName()
                           + ", in your workspace. Signing in also shows your cloud agents and computers here.")
        .button("Sign in with Google", [=, &model] { model.navigation().signIn(path); })
        .cancel();
}

// The buttons depend on the updater's state, so each state has an alert of its own.
void updateAlert(QWidget* root, AppModel& model)
{
    presentFor(
        root,
        [&model] {
            // The flag decides whether there is an alert, and the state which one. As the state is
            // the presented value, a change from one state to another while the flag is set asks
            // for another alert.
            return model.navigation().showUpdateResult.value() ? std::optional(model.updater().state()) : std::nullopt;
        },
        std::bind_front(UpdateResult::alert, std::ref(model)),
        [&model] { model.navigation().showUpdateResult = false; });
}

// Used for agents in the runtime and for Claude sessions, each held by a Navigation property of
// its own type.
template <class Agent>
Overlay& changesSheet(AppModel& model, const Agent& agent)
{
    return make<ChangesSheet>(model.runtime(), model.tools(), agent);
}

// The sheet's constructor takes two arguments and not one bundle, so whileSet doesn't fit.
void codexHooks(QWidget* root, AppModel& model)
{
    presentWhile(root, model.navigation().showCodexApproval,
                 [&model]() -> Overlay& { return make<CodexHooksSheet>(model.local(), model.actions()); });
}

} // namespace

// To be called once per root, since each call adds a full set of presenters. A new sheet needs a
// property and a line here. Setting showSearch, for example, builds a SessionSearch from
// Parts::sessions.
void attach(QWidget* root, AppModel& model)
{
    whileSet<NewAgentSheet, &Navigation::showNewAgent, Parts::newAgent>(root, model);
    whileSet<AddAgentsSheet, &Navigation::showAddAgents, Parts::addAgents>(root, model);
    whileSet<CommandPalette, &Navigation::showPalette, Parts::palette>(root, model);
    whileSet<SessionSearch, &Navigation::showSearch, Parts::sessions>(root, model);
    codexHooks(root, model);
    whileSet<AddMachineSheet, &Navigation::showAddMachine, &AppModel::runtime>(root, model);
    whileSet<ReportProblemSheet, &Navigation::showReportProblem, &AppModel::cloud>(root, model);
    whileHeld<&Navigation::changesFor, changesSheet<RuntimeTerminal>>(root, model);
    whileHeld<&Navigation::changesIn, changesSheet<ClaudeSession>>(root, model);
    updateAlert(root, model);
    notices(root, model);
    whileHeld<&Navigation::renaming, renameAlert>(root, model);
    whileHeld<&Navigation::signInFor, signInAlert>(root, model);
}

} // namespace lumvane::Sheets
