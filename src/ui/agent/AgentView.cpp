#include "ui/agent/AgentView.h"
#include "ui/sidebar/SessionNeeds.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/agents/StatusWord.h"
#include "core/conversation/Draft.h"
#include "ui/agent/TerminalMessageBar.h"
#include "ui/browser/BrowserButton.h"
#include "ui/browser/BrowserColumn.h"
#include "ui/conversation/SideChatColumn.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/AgentMenu.h"
#include "ui/terminal/TerminalPane.h"
#include "ui/terminal/TerminalView.h"

namespace lumvane {
namespace {

// An agent takes a path for an attachment only when it is pasted by itself.
constexpr auto pauseBeforePicture = 400ms;

Task<> clear(AppModel& model, QString address)
{
    co_await model.runtime().remove(address);
    const QList<RuntimeTerminal> left = model.runtime().agents();
    model.setSelection(left.isEmpty() ? std::nullopt : std::optional(Selection::terminal(left.first().address)));
}

// A terminal that has been removed has no name left to go by, and its id means nothing to the user.
QString startedBy(const AppModel& model, const RuntimeTerminal& terminal)
{
    const auto parent = terminal.parent ? model.runtime().terminal(*terminal.parent) : std::nullopt;
    return parent ? "started by " + model.tools().title(*parent) : QString();
}

} // namespace

AgentView::AgentView(AppModel& model, const Live<RuntimeTerminal>& terminal)
    : m_model(model)
    , m_terminal(terminal)
    , m_suggestion(model)
{
    const auto address = terminal.of(&RuntimeTerminal::address);
    const auto isAgent = terminal.of(&RuntimeTerminal::isLiveAgent);
    const Binding<std::optional<QString>> suggestion([this] { return m_suggestion.text(); },
                                                     [this](const auto&) { m_suggestion.dismiss(); });
    const OptionalSession session = [=, &model] { return model.local().session(*terminal); };
    const auto quoting = [=, this, &model] {
        QList<SelectionAction> offered = sideChatActions(model.side(), session);
        if (isAgent())
            offered.prepend({"Add to chat", HeaderIcon::plus, [this](const QString& text) { addToChat(text); }});
        return offered;
    };

    title([=, &model] { return model.tools().title(*terminal); }, [=, &model] { return subtitle(model, *terminal); });
    actions({sideChatButton(model.side(), session)});
    addActions();
    body(selectionActions(make<TerminalPane>(model.runtime(), address, terminal.of(&RuntimeTerminal::live)), quoting));
    bottomBar(make<TerminalMessageBar>(TerminalMessageBar::Needs{model.runtime(), model.sendQueue(), model.tools()},
                                       terminal, suggestion)
                  .visibleWhen(isAgent));
    side(make<BrowserColumn>(model.browser(), [this](const PageNote& note) { annotate(note); }, isAgent));
    side(sideChatColumn({.side = model.side(),
                         .local = model.local(),
                         .tools = model.tools(),
                         .cloud = model.cloud(),
                         .navigation = model},
                        session));
    onChange(this, address, [this](const QString&) { m_suggestion.follow(*m_terminal); }, Initially::call);
}

void AgentView::addActions()
{
    AppModel& model = m_model;
    const Live<RuntimeTerminal> terminal = m_terminal;
    const auto live = terminal.of(&RuntimeTerminal::live);
    const auto ended = [=] { return !live(); };
    const auto resumable = [=] { return ended() && AgentLauncher::resume(*terminal); };

    const auto again = [=, &model] {
        AgentMenu::startAgain(SessionNeeds{model.runtime(), model.tools(), model.local(), model, model}, *terminal);
    };
    const auto interrupt = [=, &model] { model.attempt(model.runtime().interrupt(terminal->address)); };
    const auto stop = [=, &model] { model.attempt(model.runtime().stop(terminal->address)); };
    const auto remove = [=, &model] { model.attempt(clear(model, terminal->address)); };
    actions({
        make<BrowserButton>(model.browser()).visibleWhen(terminal.of(&RuntimeTerminal::isLiveAgent)),
        make<HeaderButton>("Start again", HeaderIcon::again, again).titled().visibleWhen(resumable),
        make<HeaderButton>("Changes", HeaderIcon::changes, [=, &model] { model.changesFor = *terminal; })
            .help("What it changed in its folder")
            .keys(Command::changes)
            .now([=, &model] { return model.runtime().changeSummary(*terminal); }),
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

QString AgentView::subtitle(const AppModel& model, const RuntimeTerminal& terminal)
{
    const auto folder = terminal.foreground && terminal.foreground->cwd ? terminal.foreground->cwd : terminal.cwd;
    QStringList parts{
        statusWord(model.runtime().phase(terminal), terminal),
        terminal.status ? terminal.status->msg.value_or("") : "",
        terminal.address,
        terminal.tool(),
        Paths::abbreviatingHome(folder.value_or("")),
        terminal.label("lumvane.branch").value_or(""),
        startedBy(model, terminal),
    };
    parts.removeAll(QString());
    return parts.join("  ·  ");
}

void AgentView::addToChat(const QString& selection)
{
    type(Draft::quote(selection) + "\n\n", *m_terminal);
}

void AgentView::annotate(const PageNote& note)
{
    const RuntimeTerminal terminal = *m_terminal;
    if (!note.picture || m_model.runtime().phase(terminal).needsYou())
        return type(note.text(note.picture) + "\n\n", terminal);
    type(note.text(std::nullopt) + u'\n', terminal);
    QTimer::singleShot(pauseBeforePicture, this, [=, this] { type(*note.picture, terminal); });
}

void AgentView::type(const QString& text, const RuntimeTerminal& terminal)
{
    const TerminalView* view = TerminalPane::viewOf(terminal.address);
    const bool outOfReach = view && !view->isEnabled();
    const bool waits = m_model.runtime().phase(terminal).needsYou();
    if (!outOfReach && !waits)
        return TerminalPane::paste(terminal.address, text);
    Clipboard::copy(text);
    const QString title = m_model.tools().title(terminal);
    if (!outOfReach) {
        m_model.notice = title + " is waiting for your answer, so the text was copied instead. Answer it, then paste.";
        return;
    }
    const auto id = terminal.machine();
    const auto machine = id ? Lists::find(m_model.runtime().machines(), &RuntimeMachine::id, *id) : std::nullopt;
    m_model.notice = (machine ? machine->name : "Its machine") + " isn't connected, so the text for " + title
        + " was copied instead. Paste it once the machine is back.";
}

} // namespace lumvane
