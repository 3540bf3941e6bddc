/*
 * Looks through the ancestors of the session's process for one that has a window, then names that
 * window's application or brings it forward. The search runs in the background, and show() opens
 * the conversation's link once that work is back.
 */
#include "app/sessions/SessionWindow.h"

#include "base/Names.h"
#include "base/Regex.h"
#include "core/sessions/ClaudeApp.h"
#include "platform/Links.h"
#include "platform/OtherWindows.h"
#include "platform/Processes.h"

namespace lumvane::SessionWindow {
namespace {

constexpr int mostAncestors = 32;

std::optional<OtherWindows::Window> host(const ClaudeSession& session)
{
    return OtherWindows::ofFirst(Processes::ancestors(session.pid, mostAncestors).mid(1));
}

std::optional<QUrl> conversationLink(const ClaudeSession& session, const QString& application)
{
    // The ID becomes part of a link, so it has to match in full: "ab-12" gives a link, "ab/12"
    // gives none.
    static const Regex threadID("[A-Za-z0-9-]{1,64}");
    if (application.compare("Codex", Qt::CaseInsensitive) == 0 && threadID.matchesWhole(session.sessionID))
        return QUrl("codex://threads/" + session.sessionID);
    if (application.compare("Claude", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The app has its own ID for the conversation; if none is found, the window is merely raised.
    const auto id = ClaudeApp::appSessionID(session.sessionID, ClaudeApp::sessionsDirectory());
    return id ? ClaudeApp::link(*id) : std::nullopt;
}

// Gives the link that is still to be opened, if there is one.
std::optional<QUrl> raise(const ClaudeSession& session, const QString& title)
{
    const QString name = Names::shown(title);
    if (!Processes::isAlive(session.pid))
        throw Failure(name + " has stopped.");
    const auto window = host(session);
    if (!window)
        throw Failure("Couldn't find the window running " + name
                      + ". It may run in tmux, over SSH or in the background.");
    // Done before a link is looked for, so the window comes forward even when there is no link or
    // nothing that handles it.
    OtherWindows::activate(*window);
    const auto link = conversationLink(session, window->application);
    return link && Links::hasHandler(*link) ? link : std::nullopt;
}

} // namespace

Task<std::optional<QString>> app(ClaudeSession session)
{
    return background([session] {
        const auto window = host(session);
        // A window without an application name counts as none found.
        return window && !window->application.isEmpty() ? std::optional(window->application) : std::nullopt;
    });
}

Task<> show(ClaudeSession session, QString name)
{
    if (const auto link = co_await background([session, name] { return raise(session, name); }))
        Links::open(*link);
}

Task<> showToPaste(ClaudeSession session, QString name)
{
    try {
        co_await show(session, name);
    } catch (const Failure& failure) {
        throw Failure(describe(failure) + " What you wrote is on the clipboard.");
    }
}

} // namespace lumvane::SessionWindow
