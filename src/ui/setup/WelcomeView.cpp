/*
 * Builds the first-run page: tools, past projects, workspace and remote sessions in one column,
 * with the start buttons at its foot. Two values made by the constructor tie the parts together:
 * the chosen projects, shared by the import rows and the footer, and whether there is any history,
 * which shows or hides the projects band. Two watches do what no click asks for: one looks for
 * history again, the other installs the runtime when it is missing. Both start buttons leave the
 * page through needs.finish.
 */
#include "ui/setup/WelcomeView.h"

#include "app/cloud/RemoteSessions.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/history/ProjectScan.h"
#include "ui/kit/Kit.h"
#include "ui/setup/ImportRows.h"
#include "ui/setup/ToolRows.h"
#include "ui/sidebar/SignInButton.h"

namespace lumvane {
namespace {

using Phase = RuntimeStore::Phase;
using Chosen = Live<ImportRows::Projects>;

constexpr int columnWidth = 680;
constexpr int margin = 32;

Child heading()
{
    // With an empty host name the line reads "Setting up this computer." A long name is cut in the
    // middle, so the sentence keeps its start and end.
    const QString computer = Strings::nonEmpty(QSysInfo::machineHostName()).value_or("this computer");
    return Column{make<Text>("Welcome to Lumvane", TextStyle::display),
                  make<Text>("Setting up " + computer + u'.').muted().lines(1, Qt::ElideMiddle)}
        .spacing(Space::parts)
        .padding(0, 0, 0, Space::bands)
        .fillWidth();
}

Child signInRow(cloud::CloudStore& cloud)
{
    // The workspace can still be null after signing in, so the text says that it is loading until
    // there is a name to show.
    const auto workspace = [&cloud] {
        return cloud.workspace() ? Names::shown(cloud.workspace()->name) : "Loading your workspace";
    };
    return make<Switcher>([&cloud] { return cloud.signedIn(); },
                          [=, &cloud](bool signedIn) -> Child {
                              if (signedIn)
                                  return make<BandRow>("Signed in", workspace, make<StatusLight>(Theme::grass));
                              return make<BandRow>(
                                  "Work with your team",
                                  "Optional. Sign in to see your workspace's goals, chat and cloud agents here.",
                                  make<SignInButton>(cloud, Qt::AlignRight).maxWidth(300));
                          });
}

Child remoteAction(const WelcomeView::Needs& needs)
{
    using State = RemoteSessions::RemoteSetup::State;
    RemoteSessions& remote = needs.remote;
    // The order counts: a setup that is under way goes before remoteReady, so the green light
    // shows only when the state is neither linking nor finishing.
    if (remote.remoteSetup().state == State::linking)
        return make<Text>("Finish in your browser", TextStyle::detail);
    if (remote.remoteSetup().state == State::finishing)
        return make<Spinner>();
    if (remote.remoteReady())
        return make<StatusLight>(Theme::grass);
    return make<Button>("Set up", [&remote] { remote.setUpRemoteSessions(); }).enabledWhen([needs] {
        return needs.runtime.phase() == Phase::ready;
    });
}

Child remoteSessionsRow(const WelcomeView::Needs& needs)
{
    const RemoteSessions& remote = needs.remote;
    const auto title = [&remote] {
        return remote.remoteReady() ? "Takes sessions while plugged in" : "Work from anywhere";
    };
    const auto detail = [&remote] {
        return remote.remoteReady()
            ? "While this computer is plugged in and on Wi-Fi, your workspace can start sessions on it, with the lid "
              "open or closed. On battery it sleeps as usual."
            : "Optional. Start sessions on this computer from your phone or another computer while it's plugged in "
              "and on Wi-Fi, even with the lid closed.";
    };
    // The Switcher's pair holds the two values by which remoteAction chooses its widget; a further
    // one read there would have to join the pair, or the widget would go stale. The runtime's
    // phase can stay out, because the button follows it through enabledWhen.
    return Column{
        make<BandRow>(title, detail,
                      make<Switcher>([&remote] { return std::pair(remote.remoteSetup().state, remote.remoteReady()); },
                                     [needs](const auto&) { return remoteAction(needs); })),
        make<ErrorLine>([&remote] { return Strings::nonEmpty(remote.remoteSetup().message); }),
    };
}

void installIfMissing(RuntimeStore& runtime)
{
    // Asked again because the call comes from a timer: an install may have begun since it was
    // queued, and the phase is then no longer missing.
    if (runtime.phase() == Phase::missing)
        launch(runtime.install());
}

bool lacksTool(const ToolsStore& tools)
{
    // No tool counts as lacking before the tools have been checked, so "Start without a tool"
    // doesn't flash up while the answer is still open.
    return tools.checked() && tools.ready().isEmpty();
}

QString waiting(const WelcomeView::Needs& needs)
{
    const Phase phase = needs.runtime.phase();
    if (phase == Phase::starting)
        return "Starting the Lumvane Runtime.";
    if (phase == Phase::missing || phase == Phase::installing)
        return "Installing the Lumvane Runtime, which keeps your sessions running.";
    // The runtime's phases go first, and tools are mentioned only once it is ready. A failed phase
    // gives an empty text, since the footer has a row of its own for that.
    return phase == Phase::ready && lacksTool(needs.tools) ? "Set up one tool to start." : "";
}

Stack footer(const WelcomeView::Needs& needs, const Chosen& chosen)
{
    RuntimeStore& runtime = needs.runtime;
    const ToolsStore& tools = needs.tools;
    const auto start = [=, &tools] {
        // Read at the click and not when the footer is built, so a tool set up in the meantime
        // counts. The first ready tool is passed on, and nullopt when there is none, which lets
        // both buttons share this closure.
        const QList<CodingAgent> ready = tools.ready();
        needs.finish(*chosen, ready.isEmpty() ? std::nullopt : std::optional(ready.first().id));
    };
    const auto title = [chosen] {
        return chosen->isEmpty() ? "Start" : "Import " + ImportRows::count(chosen->size(), "project") + " and start";
    };
    // The two buttons can't be used at the same time: the first shows only while no tool is ready,
    // and the primary one needs a ready tool and a ready runtime. The second row, with the
    // runtime's message and another try, belongs to the failed phase alone.
    return Column{
        Row{
            make<Button>("Start without a tool", start).rigid().visibleWhen([&tools] { return lacksTool(tools); }),
            Spacer{},
            make<Text>([needs] { return waiting(needs); }, TextStyle::detail).alignRight(),
            make<Button>(title, start).primary().rigid().enabledWhen([&tools, &runtime] {
                return !tools.ready().isEmpty() && runtime.phase() == Phase::ready;
            }),
        }
            .spacing(Space::group)
            .fillWidth(),
        Row{make<ErrorLine>([&runtime] { return runtime.phase().message; }),
            make<Button>("Try again", [&runtime] { launch(runtime.start()); }).rigid()}
            .spacing(Space::group)
            .visibleWhen([&runtime] { return runtime.phase() == Phase::failed; }),
    }
        .alignRight()
        .spacing(Space::rows);
}

} // namespace

// The closures below keep copies of needs. Such a copy has its own finish but only references to
// the stores, which therefore have to outlive the page.
WelcomeView::WelcomeView(const Needs& needs)
{
    // The history is looked for anew whenever anything that the page shows changes: a tool that is set up here may
    // bring one along.
    const Chosen chosen;
    const Live<bool> hasHistory;
    watch(this, [this, needs, chosen, hasHistory] {
        // Reading these three is what ties the watch to them; the values themselves aren't used.
        // Without one of them, a change to it would no longer start a new search.
        std::ignore = std::tuple(needs.runtime.phase(), needs.tools.states(), *chosen);
        // The watch sets hasHistory but doesn't read it, so the answer can't start the watch
        // again.
        m_scope.run(needs.tools.hasHistory(), [hasHistory](bool found) { hasHistory.set(found); });
    });
    setContent(this,
               readingColumn(
                   Column{
                       Gap{Space::cards},
                       heading(),
                       make<Divider>(),
                       make<Band>("Coding tools", make<ToolRows>(needs.runtime, needs.tools)),
                       make<Band>("Projects", make<ImportRows>(needs.tools, chosen)).visibleWhen(hasHistory),
                       make<Band>("Workspace", signInRow(needs.cloud)),
                       make<Band>("Remote", remoteSessionsRow(needs)),
                       Gap{Space::sections},
                       footer(needs, chosen).fillWidth(),
                       Gap{Space::page},
                       make<Text>("Lumvane sends a short report when it crashes. To turn this off, use Help > Send "
                                  "Crash Reports.",
                                  TextStyle::caption),
                   }
                       .spacing(0),
                   columnWidth, margin));

    // Installing changes the phase, which a watch misses when that happens during its own run.
    RuntimeStore& runtime = needs.runtime;
    // Runs again at each change of phase, so a runtime that goes missing later is installed too.
    // The zero timer puts the install off until this run has ended, and with the view as its
    // context the call is dropped if the view is destroyed first.
    watch(this, [this, &runtime] {
        if (runtime.phase() == Phase::missing)
            QTimer::singleShot(0, this, [&runtime] { installIfMissing(runtime); });
    });
}

} // namespace lumvane
