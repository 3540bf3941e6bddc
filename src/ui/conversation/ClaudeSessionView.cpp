#include "ui/conversation/ClaudeSessionView.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "app/SessionWindow.h"
#include "app/ToolsStore.h"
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

ClaudeSessionView::ClaudeSessionView(AppModel& model, const Live<ClaudeSession>& session)
    : m_model(model)
    , m_session(session)
    , m_facts(*session)
{
    const auto connectCard = [&model](bool connected) -> Child {
        return connected ? Child() : Row{make<ConnectMessagesCard>(model.local(), model)}.padding(16);
    };
    title([=, &model] { return model.tools().title(*session); }, [this] { return subtitle(); });
    addActions();
    body(Column{make<Switcher>([=, &model] { return model.local().connected(*session); }, connectCard), conversation()}
             .spacing(0));
    bottomBar(make<SessionComposer>(model, session, m_draft, m_suggestion, m_facts.completions));
    side(make<BrowserColumn>(model.browser(), [this](const PageNote& note) { addToDraft(note.text(note.picture)); }));
    side(sideChatColumn(model, session));
    confirmsMove(this, model, session, m_moving);
}

QString ClaudeSessionView::subtitle() const
{
    QStringList pieces{m_session->statusWord()};
    if (const std::optional<ClaudeSession> parent = m_model.local().parent(*m_session))
        pieces << "Side chat about " + m_model.tools().title(*parent);
    pieces << m_session->toolName() + " in " + m_session->whereLabel();
    if (m_session->cwd)
        pieces << Paths::abbreviatingHome(*m_session->cwd);
    return pieces.join("  ·  ");
}

void ClaudeSessionView::addActions()
{
    const auto showWindow = [this] {
        m_model.attempt(SessionWindow::show(*m_session, m_model.tools().title(*m_session)));
    };
    const auto relay = [this] { m_model.setRelayDraft(RelayDraft{m_session->sessionID}); };
    const auto showFolder = [this] { FileManager::reveal(m_session->cwd.value_or(Paths::home())); };
    actions({
        sideChatButton(m_model, m_session),
        make<BrowserButton>(m_model.browser()),
        make<HeaderButton>([this] { return "Open in " + m_facts.app.value().value_or("its window"); },
                           HeaderIcon::window, showWindow)
            .help("Bring the window running this session to the front"),
        make<HeaderButton>("Relay", HeaderIcon::relay, relay)
            .help("Pass a request or its last reply to another Claude Code or Codex session"),
        make<SessionActions>(m_model, m_session, m_facts.movable, m_moving),
        make<HeaderButton>("Show folder", HeaderIcon::folder, showFolder).visibleWhen([this] {
            return m_session->cwd.has_value();
        }),
    });
}

Child ClaudeSessionView::conversation()
{
    const ConversationEnvironment environment{m_session.of(&ClaudeSession::cwd), m_draft};
    const SelectionAction addToChat{"Add to chat", HeaderIcon::plus,
                                    [this](const QString& text) { addToDraft(Draft::quote(text)); }};
    return selectionActions(make<SessionConversation>(m_model, m_session, m_suggestion, environment),
                            [=, this] { return QList{addToChat} + sideChatActions(m_model, m_session); });
}

void ClaudeSessionView::addToDraft(const QString& text)
{
    m_draft.set(Draft::adding(text, *m_draft));
}

} // namespace lumvane
