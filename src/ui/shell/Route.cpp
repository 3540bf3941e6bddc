/*
 * Works out from the model's state which page the window shows, and finds the object that the page
 * is about. Route::current goes through the cases in a fixed order: modes that work without the
 * runtime, the chat, the runtime's setup, modes that need the runtime, and last the selection. The
 * finders serve twice: here they test that a selected object exists, and later they feed the built
 * page with its newest value. Routes are compared by page and key, so whatever should rebuild a
 * page must be part of its key.
 */
#include "ui/shell/Route.h"

#include "app/AppModel.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"
#include "core/cloud/CloudStore.h"

namespace lumvane {
namespace {

using Mode = Navigation::Mode;

// A selection whose object is gone stays selected: its page returns when the object does.
Route ofSelection(const AppModel& model)
{
    const auto selection = model.navigation().selection();
    if (!selection)
        return {};
    // Falls back to the default route, the home page, when the finder returns nothing. That also
    // keeps the promise that a page built around an object finds it there at the start.
    const auto ifFound = [&](const Route& route, auto find) { return (route.*find)(model) ? route : Route(); };
    switch (selection->kind) {
    case Selection::Kind::terminal:
        return ifFound({PageID::terminal}, &Route::terminal);
    case Selection::Kind::agent:
        return ifFound({PageID::agent, selection->key}, &Route::agent);
    case Selection::Kind::computer:
        return ifFound({PageID::computer, selection->key}, &Route::computer);
    case Selection::Kind::session:
        // This one isn't looked up first: the page opens for any selected session, found or not.
        return {PageID::session, selection->key};
    case Selection::Kind::claudeSession:
        return ifFound({PageID::claudeSession, selection->key}, &Route::claudeSession);
    case Selection::Kind::project:
        return ifFound({PageID::project, selection->key}, &Route::project);
    }
    // A new kind of selection needs a case above, since reaching this line is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

Route Route::current(const AppModel& model)
{
    static const std::map<Mode, PageID> withoutRuntime{
        {Mode::usage, PageID::usage},   {Mode::tools, PageID::tools},         {Mode::relays, PageID::relays},
        {Mode::skills, PageID::skills}, {Mode::worktrees, PageID::worktrees}, {Mode::org, PageID::org},
    };
    static const std::map<Mode, PageID> onRuntime{
        {Mode::map, PageID::map}, {Mode::newSession, PageID::newSession}, {Mode::grid, PageID::grid}};

    const Mode mode = model.navigation().mode();
    // This comes before the look at the runtime's phase, so these pages stay open while the
    // runtime is missing or installing.
    if (withoutRuntime.contains(mode))
        return {withoutRuntime.at(mode)};
    // With the workspace's id as the key, switching workspaces changes the route and so rebuilds
    // the chat. Without a workspace, a default Uuid stands in.
    if (mode == Mode::chat)
        return {PageID::chat, model.cloud().workspaceID().value_or(Uuid()).lower()};

    const auto phase = model.runtime().phase();
    // From here on everything needs the runtime, so every remaining mode and any selection gives
    // way to the setup page.
    if (phase == RuntimeStore::Phase::missing || phase == RuntimeStore::Phase::installing)
        return {PageID::runtimeSetup};
    if (onRuntime.contains(mode))
        return {onRuntime.at(mode)};
    // Without a computer to run on, this mode falls through to the selection.
    if (const auto target = model.navigation().runOn(); target && mode == Mode::runSession)
        return {PageID::runSession, target->id.lower()};
    return ofSelection(model);
}

std::optional<RuntimeTerminal> Route::terminal(const AppModel& model) const
{
    // The key plays no part: the navigation knows which terminal is selected.
    return model.navigation().selectedTerminal();
}

std::optional<ClaudeSession> Route::claudeSession(const AppModel& model) const
{
    return model.local().session(key);
}

std::optional<ProjectSessions> Route::project(const AppModel& model) const
{
    return Lists::find(model.starter().projects(), &ProjectSessions::path, key);
}

// An ended session leaves the lists as they were, but their pages go with it.
std::optional<cloud::CloudAgent> Route::agent(const AppModel& model) const
{
    if (!model.cloud().signedIn())
        return std::nullopt;
    return Lists::find(model.cloud().agents(), &cloud::CloudAgent::id, Uuid::parse(key));
}

std::optional<cloud::Computer> Route::computer(const AppModel& model) const
{
    if (!model.cloud().signedIn())
        return std::nullopt;
    return Lists::find(model.cloud().computers(), &cloud::Computer::id, Uuid::parse(key));
}

std::optional<cloud::Computer> Route::runTarget(const AppModel& model) const
{
    const auto stored = model.navigation().runOn();
    // A page made for one computer must not be handed another when the target changes. A route
    // with key "a" finds nothing once the target is "b", and its page keeps "a" until it is
    // replaced.
    if (!stored || stored->id.lower() != key)
        return std::nullopt;
    // The entry in the cloud's list is the fresher one. If the list lacks the computer, the stored
    // copy keeps the page going.
    return Lists::find(model.cloud().computers(), &cloud::Computer::id, stored->id).value_or(*stored);
}

} // namespace lumvane
