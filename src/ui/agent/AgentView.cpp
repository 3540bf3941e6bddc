/*
 * Builds the page of a terminal: its title, header buttons, terminal pane, bottom bars and side
 * columns. The parts read a live terminal through functions, so the page follows when that changes
 * or another takes its place. Selections, page notes and spoken text all end in `type`, which
 * pastes into the terminal, or copies to the clipboard and says why. Actions on the runtime start
 * from the header buttons and run through the `attempt` of the page's actions.
 */
#include "ui/agent/AgentView.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/conversation/Draft.h"
#include "core/link/TerminalLabels.h"
#include "ui/agent/VoiceButton.h"
#include "ui/browser/BrowserButton.h"
#include "ui/browser/BrowserColumn.h"
#include "ui/conversation/SessionActions.h"
#include "ui/conversation/SideChatColumn.h"
#include "ui/conversation/TerminalMessageBar.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/AgentMenu.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

#include <QCoreApplication>

namespace lumvane {
namespace {

// An agent takes a path for an attachment only when it is pasted by itself.
constexpr auto pauseBeforePicture = 400ms;

// A coroutine, so it takes the address by value: its own copy lasts while the removal is awaited.
// The stores are references and must outlive it.
Task<> clear(RuntimeStore& runtime, Navigation& navigation, QString address)
{
    co_await runtime.remove(address);
    const QList<RuntimeTerminal> left = runtime.agents();
    // Chosen only after the removal, so that the list no longer holds the removed terminal.
    // Without any agents left, nothing is selected.
    navigation.setSelection(left.isEmpty() ? std::nullopt : std::optional(Selection::terminal(left.first().address)));
}

// A terminal that has been removed has no name left to go by, and its id means nothing to the user.
QString startedBy(const RuntimeStore& runtime, const ToolsStore& tools, const RuntimeTerminal& terminal)
{
    const auto parent = terminal.parent ? runtime.terminal(*terminal.parent) : std::nullopt;
    return parent ? "started by " + Names::shown(tools.title(*parent)) : QString();
}

// Why a text can't be pasted into the terminal now; none when it can.
std::optional<QString> whyNotTyped(const SessionPageNeeds& needs, const std::optional<RuntimeTerminal>& terminal,
                                   const QString& title)
{
    // The checks go from the terminal itself to its view and then to its state, and the first that
    // fails gives the reason. Later ones rely on earlier ones: the terminal must exist before its
    // address is used, and its view before it is asked whether it is enabled.
    if (!terminal || !terminal->live())
        return title + " has ended, so the text was copied instead.";
    const TerminalView* view = TerminalPane::viewOf(terminal->address);
    if (!view)
        return leftPageNotice(title);
    if (!view->isEnabled()) {
        const auto id = terminal->machine();
        // The machine may be unknown to the runtime, and the notice then speaks of "Its machine".
        const auto machine = id ? Lists::find(needs.runtime.machines(), &RuntimeMachine::id, *id) : std::nullopt;
        return (machine ? Names::shown(machine->name) : "Its machine") + " isn't connected, so the text for " + title
            + " was copied instead. Paste it once the machine is back.";
    }
    // A text pasted now could end up as the answer to the agent's question.
    if (needs.runtime.phase(*terminal).needsYou())
        return title + " is waiting for your answer, so the text was copied instead. Answer it, then paste.";
    return std::nullopt;
}

} // namespace

AgentView::AgentView(const SessionPageNeeds& needs, const Live<RuntimeTerminal>& terminal)
    : m_needs(needs)
    , m_terminal(terminal)
    , m_suggestion(needs.runtime, needs.local, needs.cloud)
{
    const auto address = terminal.of(&RuntimeTerminal::address);
    const auto isAgent = terminal.of(&RuntimeTerminal::isLiveAgent);
    // Reading gives the suggested text; writing anything at all dismisses it, whatever the value.
    const Binding<std::optional<QString>> suggestion([this] { return m_suggestion.text(); },
                                                     [this](const auto&) { m_suggestion.dismiss(); });
    // The lambda outlives this constructor, so it refers to the one store it needs, which must
    // outlive the page. Naming needs.local inside would copy all of `needs` instead.
    const OptionalSession session = [=, &local = needs.local] { return local.session(*terminal); };
    const auto quoting = [=, this, &side = needs.side] {
        QList<SelectionAction> offered = sideChatActions(side, session);
        // Asked when the actions are made up, so the offer to add to the chat comes and goes with
        // the live agent. It stands before the side chat's actions.
        if (isAgent())
            offered.prepend({"Add to chat", HeaderIcon::plus, [this](const QString& text) { addToChat(text); }});
        return offered;
    };

    title([=, &tools = needs.tools] { return Names::shown(tools.title(*terminal)); },
          [=, &runtime = needs.runtime, &tools = needs.tools] { return subtitle(runtime, tools, *terminal); },
          [=] { return folder(*terminal); });
    actions({sideChatButton(needs.side, session)});
    addActions();
    body(selectionActions(make<TerminalPane>(needs.runtime, address, terminal.of(&RuntimeTerminal::live)), quoting));
    bottomBar(make<TerminalMessageBar>(TerminalMessageBar::Needs{needs.runtime, needs.sendQueue, needs.tools}, terminal,
                                       suggestion)
                  .visibleWhen(isAgent));
    bottomBar(missingTool());
    // Copies of `needs` and the terminal go to the static annotate, so a note doesn't depend on
    // this view. The terminal is read when the note arrives, not when the page is built.
    side(make<BrowserColumn>(
        needs.browser, [needs, terminal](const PageNote& note) { annotate(needs, note, *terminal); }, isAgent));
    side(sideChatColumn(needs.sideChats(), session));
    // Follows the address only, so other changes of the same terminal don't start the suggestion
    // over. The initial call covers the terminal that the page opens with.
    onChange(this, address, [this](const QString&) { m_suggestion.follow(*m_terminal); }, Initially::call);
}

void AgentView::addActions()
{
    const SessionPageNeeds& needs = m_needs;
    // A local copy, so that the lambdas below hold the live terminal itself and not `this`.
    const Live<RuntimeTerminal> terminal = m_terminal;
    const auto live = terminal.of(&RuntimeTerminal::live);
    const auto ended = [=] { return !live(); };
    // Asks about resuming only once the terminal has ended.
    const auto resumable = [=] { return ended() && AgentLauncher::resume(*terminal); };

    // The sessions are fetched once, here, while the terminal is read at each click.
    const auto again = [=, sessions = needs.sessions()] { AgentMenu::startAgain(sessions, *terminal); };
    const auto interrupt = [=, &runtime = needs.runtime, &actions = needs.actions] {
        actions.attempt(runtime.interrupt(terminal->address));
    };
    const auto stop = [=, &runtime = needs.runtime, &actions = needs.actions] {
        actions.attempt(runtime.stop(terminal->address));
    };
    const auto remove = [=, &runtime = needs.runtime, &navigation = needs.navigation, &actions = needs.actions] {
        actions.attempt(clear(runtime, navigation, terminal->address));
    };
    // Interrupt and Stop show while the terminal lives, Clear once it has ended, and Start again
    // only if it can also be resumed. Spoken text gets a space at its end, so that the next piece
    // doesn't run into it.
    actions({
        make<BrowserButton>(needs.browser).visibleWhen(terminal.of(&RuntimeTerminal::isLiveAgent)),
        make<VoiceButton>(terminal.of(&RuntimeTerminal::address),
                          [needs, terminal](const QString& text) { type(needs, text + u' ', *terminal); }),
        make<HeaderButton>("Start again", HeaderIcon::again, again).titled().visibleWhen(resumable),
        make<HeaderButton>("Changes", HeaderIcon::changes,
                           [=, &navigation = needs.navigation] { navigation.changesFor = *terminal; })
            .help("What it changed in its folder")
            .keys(Command::changes)
            .now([=, &runtime = needs.runtime] { return runtime.changeSummary(*terminal); }),
        make<HeaderButton>("Interrupt", HeaderIcon::pause, interrupt)
            .titled()
            .help("Stop its current turn, not the session (" + Shortcuts::hint(Command::interrupt) + ")")
            .visibleWhen(live),
        make<HeaderButton>("Stop", HeaderIcon::stop, stop).titled().help("End the session").visibleWhen(live),
        make<HeaderButton>("Clear", HeaderIcon::trash, remove)
            .help("Remove this ended session from the list")
            .visibleWhen(ended),
    });
}

// Says so when the shell couldn't find the tool, and leads to where it is installed.
Child AgentView::missingTool()
{
    const Live<RuntimeTerminal> terminal = m_terminal;
    const Live<bool> missing;
    // Just the values that the answer depends on, so that a new status or folder doesn't ask
    // again.
    const auto ending = [=] { return std::tuple(terminal->addressKey(), terminal->live(), terminal->exitCode); };
    onChange(
        this, ending,
        [=, this](const auto&) {
            // The scope restarts before the new question runs in it, and the flag is cleared at
            // once, so that the bar of an earlier ending doesn't stay while the answer is awaited.
            m_scope.restart();
            missing.set(false);
            m_scope.run(m_needs.tools.endedForWantOfTool(*terminal), [=](bool lacking) { missing.set(lacking); });
        },
        Initially::call);

    // A function, because the page may come to show a terminal with another tool.
    const auto tool = [=] { return CodingAgent::of(terminal->tool()); };
    // The text shows for any tool that is missing, but the button only for one that CodingAgent
    // knows by its id.
    return Row{
        make<Text>([=] { return tool().title + " isn't installed on this computer."; }).fillWidth(),
        make<Button>("Open Coding Tools",
                     [&navigation = m_needs.navigation] { navigation.setMode(Navigation::Mode::tools); })
            .rigid()
            .visibleWhen([=] { return CodingAgent::withID(tool().id).has_value(); }),
    }
        .spacing(Space::group)
        .padding(Space::cards, Space::group)
        .fillColor(Theme::bar)
        .visibleWhen(missing);
}

QString AgentView::folder(const RuntimeTerminal& terminal)
{
    // The program in the foreground may have gone to another folder than the terminal's own, so
    // its folder comes first. With neither known, the text is empty and the subtitle leaves it
    // out.
    const auto folder = terminal.foreground && terminal.foreground->cwd ? terminal.foreground->cwd : terminal.cwd;
    return Paths::abbreviatingHome(folder.value_or(""));
}

QString AgentView::subtitle(const RuntimeStore& runtime, const ToolsStore& tools, const RuntimeTerminal& terminal)
{
    QStringList parts{
        statusWord(runtime.phase(terminal), terminal),
        terminal.status ? terminal.status->msg.value_or("") : "",
        terminal.address,
        Names::shown(terminal.tool()),
        folder(terminal),
        Names::shown(terminal.label(TerminalLabels::branch).value_or("")),
        startedBy(runtime, tools, terminal),
    };
    // Parts that don't apply are empty strings. A null QString equals an empty one, so this
    // removes both kinds, and no separator stands alone.
    parts.removeAll(QString());
    return parts.join("  ·  ");
}

void AgentView::addToChat(const QString& selection)
{
    // The blank line ends the quote, so that what the user types next stands apart from it.
    type(m_needs, Draft::quote(selection) + "\n\n", *m_terminal);
}

void AgentView::annotate(const PageNote& note)
{
    annotate(m_needs, note, *m_terminal);
}

void AgentView::annotate(const SessionPageNeeds& needs, const PageNote& note, const RuntimeTerminal& terminal)
{
    // With a question open, `type` copies instead of pasting. Two calls would then leave only the
    // path on the clipboard, so the text and the path go as one.
    if (!note.picture || needs.runtime.phase(terminal).needsYou())
        return type(needs, note.text(note.picture) + "\n\n", terminal);
    type(needs, note.text(std::nullopt) + u'\n', terminal);
    // The path follows also when the page has gone meanwhile; it is then kept on the clipboard.
    QTimer::singleShot(pauseBeforePicture, QCoreApplication::instance(),
                       [needs, picture = *note.picture, terminal] { type(needs, picture, terminal); });
}

void AgentView::type(const SessionPageNeeds& needs, const QString& text, const RuntimeTerminal& meant)
{
    // A text may come after the terminal's page was left, or after it ended: it goes by the terminal as it is now.
    const QString title = Names::shown(needs.tools.title(meant));
    if (const std::optional<QString> why = whyNotTyped(needs, needs.runtime.terminal(meant.address), title)) {
        // Copied before the notice, which tells the user that the text is already on the
        // clipboard.
        Clipboard::copy(text);
        return needs.actions.noticeHandler()(*why);
    }
    // whyNotTyped has just found an enabled view for this address, so there is one to paste into.
    TerminalPane::paste(meant.address, text);
}

} // namespace lumvane
