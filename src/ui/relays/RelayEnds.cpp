/*
 * Works out which end of a relay sends and which receives, and puts both into words for pickers,
 * bubbles and captions. The functions keep no state: each reads the stores, sessions or links it
 * is handed, so callers must ask again when those change.
 */
#include "ui/relays/RelayEnds.h"

#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "core/setup/CodingAgent.h"

namespace lumvane::RelayEnds {

RelayDraft between(const QString& from, const QString& to)
{
    return to == Messages::person ? RelayDraft{to, from} : RelayDraft{from, to};
}

// Takes the last message's sender as the sender, or end a when nothing was said. If b spoke last,
// the draft runs from b to a, unless a is the person, in which case between() turns it round.
RelayDraft reading(const RelayMap::Link& link)
{
    const QString sender = link.messages.isEmpty() ? link.a : link.messages.last().from;
    return between(sender, sender == link.a ? link.b : link.a);
}

std::optional<ClaudeSession> defaultTarget(const QList<ClaudeSession>& sessions,
                                           const std::optional<ClaudeSession>& source)
{
    const auto others = Lists::filtered(
        sessions, [&](const ClaudeSession& session) { return !source || session.sessionID != source->sessionID; });
    if (others.isEmpty())
        return std::nullopt;
    // Another tool in the source's folder scores 2, another tool elsewhere 1, the same tool 0.
    // max_element returns the first of equals, so ties go to the earlier session, and without a
    // source the first one wins.
    const auto fit = [&](const ClaudeSession& session) {
        return !source || session.tool == source->tool ? 0 : session.cwd == source->cwd ? 2 : 1;
    };
    return *std::ranges::max_element(others, {}, fit);
}

QString name(const LocalSessionStore& local, const ToolsStore& tools, const QList<RelayMap::Link>& links,
             const QString& id)
{
    if (id == Messages::person)
        return "You";
    if (const std::optional<ClaudeSession> session = local.session(id))
        return Names::shown(tools.title(*session));
    // Any link with this end will do, as only the name is wanted. An id that no link knows is cut
    // to its first 8 characters.
    const auto link = Lists::first(links, [&](const RelayMap::Link& each) { return each.a == id || each.b == id; });
    return link ? Names::shown(link->name(id)) : Strings::prefix(id, 8);
}

QString menuTitle(const ToolsStore& tools, const ClaudeSession& session)
{
    return Names::shown(tools.title(session)) + "  ·  " + session.toolName();
}

QString delivery(const LocalSessionStore& local, const ToolsStore& tools, const ClaudeSession& target,
                 const std::optional<ClaudeSession>& source)
{
    const QString title = Names::shown(tools.title(target));
    const QString now = title + " starts on it now.";
    const QString nextStep = title + " gets it on its next step.";
    const bool idle = target.activity() == ClaudeSession::Activity::idle;
    // Tools woken by turn depend on the wakeCodex setting, and only they get the sentence on where
    // the answer goes. The others start at once only when idle and woken by the store. What
    // neither branch settles depends on whether the target is working.
    const bool byTurn = CodingAgent::of(target.tool).wokenByTurn;
    if (byTurn && local.wakeCodex()) {
        return (idle ? now : nextStep)
            + (source ? " The answer goes back to " + Names::shown(tools.title(*source)) + '.'
                      : " The answer shows here.");
    }
    if (!byTurn && idle && local.wakes(target))
        return now;
    if (target.activity() == ClaudeSession::Activity::working)
        return nextStep;
    return title + " is idle and gets it the next time it works.";
}

} // namespace lumvane::RelayEnds
