/*
 * Holds the keys of every command in one table and derives the rest from it: the sequences for
 * actions, the hints, and a reverse map from key presses to commands. A command's hint is also the
 * object name of its action, by which trigger() finds it, so no two commands may share their first
 * key.
 */
#include "ui/kit/Shortcuts.h"

#include "ui/kit/Widgets.h"

#include <QAction>
#include <QKeyEvent>

#include <map>

namespace lumvane::Shortcuts {
namespace {

// Hints name the first key of each command.
const std::map<Command, QStringList>& table()
{
    // Every Command needs an entry here with at least one key: at() throws for a missing command,
    // and hint() takes the first key without a check.
    static const std::map<Command, QStringList> keys{
        {Command::newSession, {"Ctrl+Shift+N"}},
        {Command::openProject, {"Ctrl+Shift+O"}},
        {Command::newShell, {"Ctrl+Shift+T"}},
        {Command::addAgents, {"Ctrl+Shift+A"}},
        {Command::settings, {"Ctrl+,"}},
        {Command::quit, {"Ctrl+Shift+Q"}},
        {Command::goTo, {"Ctrl+Shift+K"}},
        {Command::search, {"Ctrl+Shift+F"}},
        {Command::needsYou, {"Ctrl+Shift+J"}},
        {Command::nextSession, {"Ctrl+PgDown"}},
        {Command::previousSession, {"Ctrl+PgUp"}},
        {Command::map, {"Alt+1"}},
        {Command::oneSession, {"Alt+2"}},
        {Command::allSessions, {"Alt+3"}},
        {Command::orgChart, {"Alt+4"}},
        {Command::chat, {"Alt+5"}},
        {Command::relays, {"Alt+6"}},
        {Command::worktrees, {"Alt+7"}},
        {Command::codingTools, {"Alt+8"}},
        {Command::usage, {"Alt+9"}},
        {Command::skills, {"Ctrl+Shift+S"}},
        {Command::interrupt, {"Ctrl+Shift+I"}},
        {Command::sideChat, {"Ctrl+Shift+B"}},
        {Command::browser, {"Ctrl+Shift+L"}},
        {Command::sessionWindow, {"Ctrl+Shift+G"}},
        {Command::changes, {"Ctrl+Shift+D"}},
        {Command::biggerText, {"Ctrl++", "Ctrl+=", "Ctrl+Shift++"}},
        {Command::smallerText, {"Ctrl+-"}},
        {Command::actualSize, {"Ctrl+0"}},
        {Command::send, {"Ctrl+Return", "Ctrl+Enter"}},
        {Command::allow, {"Ctrl+Shift+Return", "Ctrl+Shift+Enter"}},
        {Command::copy, {"Ctrl+Shift+C"}},
        {Command::paste, {"Ctrl+Shift+V"}},
    };
    return keys;
}

} // namespace

QList<QKeySequence> keys(Command command)
{
    QList<QKeySequence> sequences;
    for (const QString& key : table().at(command))
        sequences << QKeySequence(key, QKeySequence::PortableText);
    return sequences;
}

QString hint(Command command)
{
    return table().at(command).first();
}

bool matches(Command wanted, const QKeyEvent* event)
{
    return command(event) == wanted;
}

std::optional<Command> command(const QKeyEvent* event)
{
    // Built once, on the first call. If two commands had the same key, emplace() would keep the
    // one declared earlier in the enum.
    static const auto byKey = [] {
        std::map<QKeySequence, Command> commands;
        for (const auto& entry : table()) {
            for (const QKeySequence& key : keys(entry.first))
                commands.emplace(key, entry.first);
        }
        return commands;
    }();
    // The keypad flag is removed because the table's sequences do not carry it. Ctrl with the
    // keypad's Enter arrives with that flag and still matches Ctrl+Enter.
    const auto found = byKey.find(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    return found == byKey.end() ? std::nullopt : std::optional(found->second);
}

QAction* action(Command command, const QString& title, QWidget* owner, std::function<void()> run)
{
    auto* action = new QAction(Widgets::literalLabel(title), owner);
    action->setObjectName(hint(command));
    action->setShortcuts(keys(command));
    // A key that is held down must not allow the next request as well.
    action->setAutoRepeat(command != Command::allow);
    QObject::connect(action, &QAction::triggered, owner, std::move(run));
    // Qt acts on an action's shortcuts only once it has been added to a widget; having the widget
    // as its parent is not enough.
    owner->addAction(action);
    return action;
}

void trigger(Command command, const QWidget* from)
{
    // Searches the whole window below its top widget, and does nothing if no action for the
    // command was made there.
    if (auto* found = from->window()->findChild<QAction*>(hint(command)))
        found->trigger();
}

} // namespace lumvane::Shortcuts
