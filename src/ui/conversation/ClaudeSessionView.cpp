/*
 * Assembles the page of a local session: header buttons, conversation, composer, and side columns
 * for the browser and side chats. The draft is the state that ties them together: the composer is
 * bound to it, while quoted selections and notes from the browser reach it through addToDraft. The
 * suggestion links the conversation to the composer in the same way, and the moving flag links the
 * session's actions to the step that confirms a move.
 */
#include "ui/conversation/ClaudeSessionView.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SessionWindow.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/conversation/Draft.h"
#include "platform/FileManager.h"
#include "ui/browser/BrowserButton.h"
#include "ui/browser/BrowserColumn.h"
#include "ui/conversation/ConnectMessagesCard.h"
#include "ui/conversation/SessionActions.h"
#include "ui/conversation/SessionComposer.h"
#include "ui/conversation/SessionConversation.h"
#include "ui/conversation/SideChatColumn.h"
#include "ui/kit/Kit.h"

namespace lumvane {

ClaudeSessionView::ClaudeSessionView(const SessionPageNeeds& needs, const Live<ClaudeSession>& session)
    : m_needs(needs)
    , m_session(session)
    , m_facts(*session)
{
    const auto connectCard = [&local = needs.local, &actions = needs.actions](bool connected) -> Child {
        // Once the session is connected the switcher holds an empty child, so the card takes no
        // part in the page; it comes back if the connection is lost.
        return connected ? Child() : Row{make<ConnectMessagesCard>(local, actions)}.padding(Space::cards);
    };
    title([=, &tools = needs.tools] { return Names::shown(tools.title(*session)); }, [this] { return subtitle(); },
          [this] { return m_session->cwd ? Paths::abbreviatingHome(*m_session->cwd) : QString(); });
    addActions();
    body(Column{make<Switcher>([=, &local = needs.local] { return local.connected(*session); }, connectCard),
                conversation()}
             .spacing(0));
    bottomBar(make<SessionComposer>(needs, session, m_draft, m_suggestion, m_facts.completions));
    // The draft goes with the page: a note that comes after it is kept on the clipboard.
    side(make<BrowserColumn>(needs.browser, [page = QPointer(this), needs, session](const PageNote& note) {
        const QString text = note.text(note.picture);
        // The browser column may call back after the page is destroyed, when the QPointer has
        // turned null. The lambda therefore copies needs and session, and the path below uses
        // nothing of the page.
        if (page)
            return page->addToDraft(text);
        Clipboard::copy(text);
        needs.actions.noticeHandler()(leftPageNotice(Names::shown(needs.tools.title(*session))));
    }));
    side(sideChatColumn(needs.sideChats(), session));
    confirmsMove(this, needs, session, m_moving);
}

// Joins the pieces that exist, in a fixed order: status, the parent of a side chat, tool and
// place, folder. A session with neither parent nor folder gives two pieces with one dot between
// them.
QString ClaudeSessionView::subtitle() const
{
    QStringList pieces{m_session->statusWord()};
    if (const std::optional<ClaudeSession> parent = m_needs.local.parent(*m_session))
        pieces << "Side chat about " + Names::shown(m_needs.tools.title(*parent));
    pieces << m_session->toolName() + " in " + m_session->whereLabel();
    if (m_session->cwd)
        pieces << Paths::abbreviatingHome(*m_session->cwd);
    return pieces.join("  ·  ");
}

void ClaudeSessionView::addActions()
{
    const auto showWindow = [this] {
        m_needs.actions.attempt(SessionWindow::show(*m_session, m_needs.tools.title(*m_session)));
    };
    const auto relay = [this] { m_needs.navigation.setRelayDraft(RelayDraft{m_session->sessionID}); };
    // The button is hidden without a working directory, so the home folder only serves if the
    // directory is gone by the time of the press.
    const auto showFolder = [this] { FileManager::reveal(m_session->cwd.value_or(Paths::home())); };
    actions({
        sideChatButton(m_needs.side, m_session),
        make<BrowserButton>(m_needs.browser),
        make<HeaderButton>([this] { return "Open in " + m_facts.app.value().value_or("its window"); },
                           HeaderIcon::window, showWindow)
            .help("Bring the window running this session to the front"),
        make<HeaderButton>("Relay", HeaderIcon::relay, relay)
            .help("Pass a request or its last reply to another Claude Code or Codex session"),
        make<SessionActions>(m_needs, m_session, m_facts.movable, m_moving),
        make<HeaderButton>("Show folder", HeaderIcon::folder, showFolder).visibleWhen([this] {
            return m_session->cwd.has_value();
        }),
    });
}

Child ClaudeSessionView::conversation()
{
    // The conversation receives the same draft as the composer, so what it puts there appears in
    // the composer.
    const ConversationEnvironment environment{m_session.of(&ClaudeSession::cwd), m_draft};
    const SelectionAction addToChat{"Add to chat", HeaderIcon::plus,
                                    [this](const QString& text) { addToDraft(Draft::quote(text)); }};
    // The actions are put together when asked for, not once at construction, so those for side
    // chats match the session as it is then. Adding to the chat comes first.
    return selectionActions(make<SessionConversation>(m_needs, m_session, m_suggestion, environment),
                            [=, this] { return QList{addToChat} + sideChatActions(m_needs.side, m_session); });
}

void ClaudeSessionView::addToDraft(const QString& text)
{
    // The present draft goes into the new value, because set replaces the whole text and would
    // otherwise drop what was already typed.
    m_draft.set(Draft::adding(text, *m_draft));
}

} // namespace lumvane
