/*
 * Lists the coding tools on this computer and those that can be added, and runs their install,
 * update and sign-in through ToolSetups. A row reads its tool's state and its setup by id: without
 * a setup it offers buttons, and with one it shows the progress and, if wanted, a terminal to
 * answer in. The buttons start setups in m_setups, and the rows change by following that object,
 * not by being told.
 */
#include "ui/setup/ToolRows.h"

#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/art/ToolFigure.h"
#include "ui/kit/Kit.h"
#include "ui/setup/AcpRegistryRows.h"
#include "ui/setup/SetupStatus.h"
#include "ui/terminal/TerminalPane.h"

namespace lumvane {
namespace {

using Status = CodingAgent::Status;
using Step = ToolSetups::Setup::Step;

constexpr int rowHeight = 40;
constexpr int pictureSide = 24;
constexpr int terminalHeight = 240 + 2 * 6; // with its inset

Child progress(const ToolSetups::Setup& setup)
{
    // The map is built once. A step without an entry here would show an empty word, as reading a
    // missing key of a constant QMap gives a default value.
    static const QMap<Step, QString> words{
        {Step::install, "Installing"}, {Step::update, "Updating"}, {Step::signIn, "Signing in"}};
    // Failure is tested before a question, so a setup with both flags set reads as failed. note()
    // below keeps the same order.
    if (setup.failed)
        return SetupStatus::light(setup.step == Step::update ? "Update failed" : "Install failed", Theme::accent);
    if (setup.asking)
        return SetupStatus::light("Needs an answer", Theme::gold);
    return SetupStatus::working(words[setup.step]);
}

} // namespace

ToolRows::ToolRows(RuntimeStore& runtime, ToolsStore& tools)
    : m_runtime(runtime)
    , m_tools(tools)
    , m_setups(m_runtime, m_tools)
{
    // Starts open, so the tools that can be added are in view until the user folds them away.
    const Live<bool> showMore(true);
    const auto checked = [this] { return m_tools.checked(); };
    Column{
        Row{make<Text>("Checking this computer").muted()}.minHeight(rowHeight).visibleWhen(std::not_fn(checked)),
        Column{
            list([this] { return m_tools.found(); }),
            expander(showMore),
            Column{list([this] { return m_tools.available(); })}.visibleWhen(showMore),
            make<AcpRegistryRows>().padding(0, Space::parts, 0, 0),
        }
            .spacing(0)
            .visibleWhen(checked),
    }
        .spacing(0)
        .attachTo(this);
    fillWidth();
}

QString ToolRows::note(const Setup& setup)
{
    const QString& title = setup.agent.title;
    const bool updates = setup.step == Step::update;
    if (setup.failed)
        return title + " didn't " + (updates ? "update" : "install") + ". What it printed is below.";
    if (setup.asking)
        return title + "'s " + (updates ? "update" : "installer") + " is asking something. Answer it below.";
    // From here on the step is signing in, where the text depends on how the terminal will close.
    if (setup.step != Step::signIn)
        return (updates ? "Updating " : "Installing ") + title + u'.';
    if (setup.agent.signInNote)
        return *setup.agent.signInNote;
    // The terminal is said to close by itself only for a tool that has a sign-in command and was
    // known to be signed out beforehand. One that was merely installed, with its sign-in state
    // unknown, gets the last text, which asks the user to close it.
    if (setup.agent.signInCommand && setup.before.status == Status::signIn)
        return "Sign in to " + title + " here. This closes once you are signed in.";
    return "Sign in to " + title + " here, then close this.";
}

Child ToolRows::list(const Value<QList<CodingAgent>>& agents)
{
    // The row is built from a copy, so its title and picture stay as they were then. What changes,
    // such as version and status, is looked up in the stores by id.
    return make<KeyedList<CodingAgent>>(agents, &CodingAgent::id,
                                        [this](Live<CodingAgent> agent) { return row(CodingAgent(*agent)); });
}

Child ToolRows::expander(const Live<bool>& showMore)
{
    // With no tool found yet, adding one is the main thing to do here, so the line gets a plainer
    // title and the stronger ink.
    const auto none = [this] { return m_tools.found().isEmpty(); };
    const auto title = [none] { return none() ? "Set up a tool" : "Add more tools"; };
    const auto ink = [none] { return none() ? Theme::ink : Theme::muted; };
    Text& sign = make<Text>([showMore] { return *showMore ? "-" : "+"; }, TextStyle::mark).centered();
    const Stack label = Row{sign.color(ink).fixedWidth(pictureSide), make<Text>(title).color(ink), Spacer{}}
                            .spacing(Space::group)
                            .minHeight(rowHeight);
    return make<Clickable>(label, [showMore] { showMore.set(!*showMore); })
        .flat()
        .named(title)
        .fillWidth()
        .visibleWhen([this] { return !m_tools.available().isEmpty(); });
}

Child ToolRows::row(const CodingAgent& agent)
{
    const QString id = agent.id;
    const auto state = [this, id] { return m_tools.states().value(id); };
    const auto setup = [this, id] { return m_setups.setup(id); };
    // A hidden terminal leaves its setup in place: the setup still counts as present for the
    // progress above, and just this value turns empty.
    const auto shownSetup = [setup] { return setup() && setup()->shown ? setup() : std::nullopt; };

    // The offers and the progress exclude each other: as soon as the tool has a setup these
    // buttons vanish, and they return when it has none.
    const Child offers =
        Row{
            button("Update", agent, Step::update)
                .help([state] { return "Version " + state().newest.value_or(QString()) + " is available"; })
                .visibleWhen([state] { return state().outdated(); }),
            make<Switcher>([state] { return state().status; },
                           [this, agent](Status now) { return status(agent, now); }),
        }
            .spacing(Space::group)
            .priority()
            .visibleWhen([setup] { return !setup(); });
    return Column{
        Row{
            ToolFigure::tile(agent, pictureSide),
            make<Text>(agent.title, TextStyle::strong).lines(1),
            make<Text>([state] { return state().version.value_or(QString()); }, TextStyle::detail).lines(1),
            Spacer{},
            offers,
            make<IfPresent<Setup>>(setup, std::bind_front(&ToolRows::working, this)).priority(),
        }
            .spacing(Space::group)
            .minHeight(rowHeight)
            .fillWidth(),
        make<ErrorLine>([this, id] { return m_setups.error(id); }).padding(0, Space::parts),
        make<IfPresent<Setup>>(shownSetup, std::bind_front(&ToolRows::terminal, this)),
    }
        .spacing(0);
}

Child ToolRows::status(const CodingAgent& agent, Status status)
{
    switch (status) {
    case Status::ready:
        return SetupStatus::light("Ready", Theme::grass);
    case Status::installed:
        return Row{button("Sign in", agent, Step::signIn), SetupStatus::light("Installed", Theme::gold)}.spacing(
            Space::group);
    case Status::signIn:
        return Row{SetupStatus::light("Signed out", Theme::gold), button("Sign in", agent, Step::signIn)}.spacing(
            Space::group);
    case Status::missing:
        // Leaves the switch for the install button below.
        break;
    }
    // Such a tool's app is already here and lacks its command line, so the button says which part
    // it adds. Both titles start the same step.
    const bool hasApp = m_tools.needsCommandLine().contains(agent);
    return button(hasApp ? "Install command line" : "Install", agent, Step::install).primary();
}

Button& ToolRows::button(const QString& title, const CodingAgent& agent, Step step)
{
    Button& made = make<Button>(title, [=, this] { m_setups.run(agent, step); });
    if (step == Step::signIn)
        made.actsAtOnce();
    // The name includes the tool, as in "Update Codex", because the same word stands on several
    // rows.
    return made.named(title + u' ' + agent.title).enabledWhen([this, id = agent.id] { return m_setups.canRun(id); });
}

Child ToolRows::working(const Live<Setup>& setup)
{
    const auto verb = [setup] { return QString(setup->shown ? "Hide" : "Show"); };
    return Row{
        make<Button>([verb] { return verb() + " terminal"; }, [=, this] { m_setups.toggleTerminal(setup->agent.id); })
            .borderless()
            .fontSize(TextStyle::compact.size)
            .tint(Theme::muted)
            .named([=] { return verb() + " the terminal for " + setup->agent.title; }),
        make<Switcher>([setup] { return std::tuple(setup->step, setup->failed, setup->asking); },
                       [setup](const auto&) { return progress(*setup); }),
    }
        .spacing(Space::group);
}

Child ToolRows::terminal(const Live<Setup>& setup)
{
    // The title and id are copied once, as they stay the same for this terminal. The note and the
    // address follow the live setup.
    const CodingAgent agent = setup->agent;
    const Stack panel =
        Column{
            Row{make<Text>(setup.of(note), TextStyle::detail).fillWidth(),
                make<Button>("Close", [=, this] { m_setups.close(agent.id); })
                    .named("Close the terminal for " + agent.title)}
                .padding(Space::items),
            // The margin keeps the terminal's square corners inside the round ones.
            Column{make<TerminalPane>(m_runtime, setup.of(&Setup::address), true)}
                .padding(Space::parts)
                .fillColor(Theme::terminal, Corner::inset)
                .fixedHeight(terminalHeight),
        }
            .spacing(0)
            .padding(Space::hairline)
            .fillColor(Theme::panel, Corner::card)
            .border(Theme::line);
    View* shown = Column{panel}.padding(0, 0, 0, Space::rows);
    // The panel has no place in the window until it has been returned and added to its row, so
    // scrolling to it waits for the next turn of the event loop. Passing the panel as context
    // drops the call if it is deleted before that.
    QTimer::singleShot(0, shown, [shown] {
        // Outside a scroll area there is nothing to scroll, and the panel simply shows.
        if (auto* area = Widgets::ancestor<ScrollArea>(shown))
            area->reveal(shown);
    });
    return shown;
}

} // namespace lumvane
