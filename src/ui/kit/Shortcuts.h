#pragma once

#include <QKeySequence>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace lumvane {

// Everything that has a key.
enum class Command {
    newSession,
    openProject,
    newShell,
    addAgents,
    settings,
    quit,
    goTo,
    search,
    needsYou,
    nextSession,
    previousSession,
    map,
    oneSession,
    allSessions,
    orgChart,
    chat,
    relays,
    worktrees,
    codingTools,
    usage,
    skills,
    interrupt,
    sideChat,
    browser,
    sessionWindow,
    changes,
    biggerText,
    smallerText,
    actualSize,
    send,
    allow,
    copy,
    paste,
};

// The one table of keys, for the bindings and for every hint that names one. Plain Ctrl+letter and Alt+letter
// belong to the terminal.
namespace Shortcuts {

QList<QKeySequence> keys(Command command);
// "Ctrl+Shift+N".
QString hint(Command command);
bool matches(Command command, const QKeyEvent* event);
// The command of a key press, which a terminal must leave to the window.
std::optional<Command> command(const QKeyEvent* event);

// The action that owns the command's keys in the window of `owner`. Add it to a menu to show it.
QAction* action(Command command, const QString& title, QWidget* owner, std::function<void()> run);
// Runs the command's action in the window of `from`.
void trigger(Command command, const QWidget* from);

} // namespace Shortcuts
} // namespace lumvane
