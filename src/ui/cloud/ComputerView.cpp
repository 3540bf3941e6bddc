/*
 * Puts together the page of one computer: a title with its state, a button to run a session, and a
 * column of blocks that ends with the sessions. The blocks share the same live computer and follow
 * its changes by themselves. The functions before the constructor turn a computer or a session
 * into lines of text, with ages measured against MinuteClock. Running or opening a session goes
 * through navigation.
 */
#include "ui/cloud/ComputerView.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Runtimes.h"
#include "core/cloud/ShortAgo.h"
#include "ui/cloud/CloudText.h"
#include "ui/cloud/ComputerDiagnosticsBlock.h"
#include "ui/cloud/ComputerHealthBlock.h"
#include "ui/cloud/ComputerParts.h"
#include "ui/cloud/ComputerToolsBlock.h"
#include "ui/cloud/LiveAgentsBlock.h"
#include "ui/cloud/SessionColors.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"

namespace lumvane {
namespace {

using cloud::Computer;

// Caps the width of the column of blocks; in a wider window the rest stays empty.
constexpr int widest = 860;

QString subtitle(const Computer& computer)
{
    const QString runtimes = Lists::mapped(computer.runtimes, cloud::Runtimes::label).join(", ");
    // Without runtimes the joined string is empty, and nonEmpty turns it into an absent part, so
    // the subtitle is the state alone with no separator after it.
    return CloudText::subtitle({computer.stateLine(MinuteClock::now()), Strings::nonEmpty(runtimes)});
}

QString noSessions(const Computer& computer)
{
    // With sessions to list there is nothing to explain, so the text is empty.
    if (!computer.sessions.isEmpty())
        return {};
    return computer.online
        ? "No sessions yet. A session works on a goal's task in its own git worktree on this computer."
        : "This computer is offline. Sessions you start wait until lumvane up runs there again.";
}

// Picks the first that is present of progress, summary and error, and falls back on the note. The
// order matters: a session with both progress and an error shows the progress. Only presence
// counts, so a field that holds an empty string still wins.
QString latestWord(const cloud::SessionRow& session)
{
    return session.lastProgress.value_or(session.summary.value_or(session.error.value_or(session.note)));
}

QString runtimeAndAge(const cloud::SessionRow& session)
{
    return CloudText::detail(
        {cloud::Runtimes::label(session.runtime), cloud::shortAgo(session.createdAt, MinuteClock::now())});
}

Child sessions(const CloudNeeds& needs, const Live<Computer>& computer)
{
    // Captures a copy of `needs`, because rows are made whenever sessions turn up, which can be
    // long after this function and the page's constructor have returned.
    const auto row = [needs](Live<cloud::SessionRow> session) -> Child {
        return ComputerParts::cardButton(
            ComputerParts::statusLine([=] { return SessionColors::color(session->status); },
                                      session.of(&cloud::SessionRow::title), session.of(latestWord),
                                      [=] { return session->status == cloud::SessionRow::Status::running; })
                .add(make<Text>(session.of(runtimeAndAge), TextStyle::caption).lines(1).rigid()),
            [=] { needs.navigation.setSelection(Selection::session(session->id)); });
    };
    return Column{
        make<SectionLabel>("Sessions"),
        make<Text>(computer.of(noSessions), TextStyle::detail),
        make<KeyedList<cloud::SessionRow>>(computer.of(&Computer::sessions), &cloud::SessionRow::id, row)
            .spacing(Space::parts)
            .lazy(),
    };
}

} // namespace

ComputerView::ComputerView(const CloudNeeds& needs, const Live<Computer>& computer)
{
    title([computer] { return Names::shown(computer->name); }, computer.of(subtitle));
    // Needs at least one runtime, but not a computer that is online: sessions started for an
    // offline one wait, as noSessions tells the user. The computer is read at the click, so the
    // state passed on is the current one.
    actions({make<HeaderButton>("Run a session", HeaderIcon::play, [=] { needs.navigation.setRunOn(*computer); })
                 .titled()
                 .enabledWhen([=] { return !computer->runtimes.isEmpty(); })});
    body(make<ScrollArea>(Column{
        Column{
            make<ComputerHealthBlock>(computer),
            make<ComputerDiagnosticsBlock>(computer),
            make<ComputerToolsBlock>(needs, computer),
            make<LiveAgentsBlock>(needs.cloud, computer),
            sessions(needs, computer),
        }
            .spacing(Space::cards)
            .padding(Space::cards)
            .maxWidth(widest),
    }));
}

} // namespace lumvane
