/*
 * Builds the side panel for one session: a header, a body that switches between an explanation and
 * the open chat, and a composer. What stands in it is read from the side chat store, where chat()
 * looks up the current chat by the session's ID. The New button and the menu change that choice
 * with setOpen(), and the body follows since its key is read from chat(). A question goes from the
 * shared draft to ask(), and its answer comes back through the store's answers until it is no
 * longer under way.
 */
#include "ui/conversation/SideChatPanel.h"

#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "ui/conversation/MarkdownView.h"
#include "ui/conversation/OwnText.h"
#include "ui/conversation/SelectionBar.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/Kit.h"

namespace lumvane {

// The panel keeps no draft of its own: the text lives in the store under the session's ID, which
// is copied here once. A session without a draft reads as an empty string.
SideChatPanel::SideChatPanel(const Needs& needs, const Live<ClaudeSession>& session)
    : m_needs(needs)
    , m_session(session)
    , m_sessionID(session->sessionID)
    , m_draft([this] { return m_needs.side.drafts.value().value(m_sessionID); },
              [this](const QString& text) { m_needs.side.setDraft(m_sessionID, text); })
{
    // The key is the chat's ID and not the chat, so a message added to the same chat leaves the
    // key as it was.
    const auto openID = [this] { return chat() ? std::optional(chat()->id) : std::nullopt; };
    const auto shown = [this](const std::optional<Uuid>& id) { return id ? conversation(*id) : explanation(); };
    const SelectionAction quote{"Add to side chat", HeaderIcon::chat,
                                [this](const QString& text) { m_needs.side.quote(text, *m_session); }};
    Column{header(), make<Divider>(), selectionActions(make<Switcher>(openID, shown), QList{quote}), composer()}
        .spacing(0)
        .attachTo(this);
}

std::optional<SideChat> SideChatPanel::chat() const
{
    return m_needs.side.current(m_sessionID);
}

Child SideChatPanel::header()
{
    SideChatStore& side = m_needs.side;
    // These are the same two lists that listChats() fills the menu from, so the title can be
    // pressed only when its menu would have a row.
    const auto hasOthers = [this, &side] {
        return !side.chatsAbout(m_sessionID).isEmpty() || !m_needs.local.sideSessions(*m_session).isEmpty();
    };
    return Row{
        make<Button>([this] { return chat() ? chat()->title() : "Side chat"; })
            .borderless()
            .fontSize(TextStyle::body.size)
            .semibold()
            .tint(Theme::ink)
            .menu([this](Menu& menu) { listChats(menu); })
            .enabledWhen(hasOthers),
        Spacer{},
        make<Button>("New", [this, &side] { side.setOpen(m_sessionID, std::nullopt); })
            .small()
            .rigid()
            .help("Start another side chat")
            .enabledWhen([this] { return chat().has_value(); }),
        make<Button>("Close", [&side] { side.shown = false; })
            .small()
            .rigid()
            .help("Close the side chat (" + Shortcuts::hint(Command::sideChat) + u')'),
    }
        .fillWidth()
        .padding(Space::group, Space::items);
}

void SideChatPanel::listChats(Menu& menu) const
{
    // Each row copies the ID, because it is used on a later click, when the loop's reference is
    // gone.
    for (const SideChat& saved : m_needs.side.chatsAbout(m_sessionID)) {
        menu.item(saved.title(), [this, id = saved.id] { m_needs.side.setOpen(m_sessionID, id); });
    }
    const QList<ClaudeSession> others = m_needs.local.sideSessions(*m_session);
    if (!others.isEmpty())
        menu.separator().note("In " + m_session->whereLabel());
    // Unlike the rows above, these leave the session: they select another one in the navigation
    // and do not touch the open chat.
    for (const ClaudeSession& other : others) {
        menu.item(Names::shown(m_needs.tools.title(other)), [&navigation = m_needs.navigation, id = other.sessionID] {
            navigation.setSelection(Selection::claudeSession(id));
        });
    }
}

Child SideChatPanel::explanation()
{
    // The title is looked up inside the lambda, so the sentence takes the session's present name
    // whenever it is read.
    const auto text = [this] {
        return "Ask about " + Names::shown(m_needs.tools.title(*m_session))
            + " while it keeps working. The answer comes from a copy of its conversation, which can read files but "
              "not change them, and the session never sees it.";
    };
    return make<ScrollArea>(make<Text>(text).muted().padding(Space::block));
}

Child SideChatPanel::conversation(const Uuid& chatID)
{
    using Message = SideChat::Message;
    SideChatStore& side = m_needs.side;
    const ConversationEnvironment environment{m_session.of(&ClaudeSession::cwd), m_draft};
    // Gives nothing once another chat is current, so a view built for chatID cannot show the
    // messages of a different chat.
    const auto messages = [=, this] { return chat() && chat()->id == chatID ? chat()->messages : QList<Message>(); };
    const auto sideMessage = [=, this](Live<Message> message) -> Child {
        if (message->fromPerson)
            return make<OwnText>(m_needs.cloud, message.of(&Message::text), 40);
        return make<MarkdownView>(message.of(&Message::text), environment);
    };
    // The answer under way is kept apart from the finished messages and stands below them. With no
    // entry for chatID the lookup gives a default one, and the row with Stop is hidden by the same
    // test.
    const Stack column =
        Column{
            make<KeyedList<Message>>(messages, &Message::id, sideMessage).spacing(Space::block),
            make<MarkdownView>([=, &side] { return side.answers.value().value(chatID).text; }, environment),
            Row{make<Spinner>(),
                make<Button>("Stop", [=, &side] { side.stop(chatID); }).link().fontSize(TextStyle::compact.size)}
                .visibleWhen([=, &side] { return side.answers.value().contains(chatID); }),
            make<ErrorLine>([=, &side] { return side.failures.value().value(chatID); }),
        }
            .spacing(Space::block)
            .padding(Space::block);
    ScrollArea* scroll = make<ScrollArea>(column).followsEnd();
    // A new question comes into sight, wherever the user was reading.
    onChange(
        scroll, [=, &side] { return side.answers.value().contains(chatID); },
        [scroll](bool answering) {
            // This runs when an answer starts and again when it ends; the end leaves the reader's
            // place alone.
            if (answering)
                scroll->scrollToEnd();
        });
    return scroll;
}

Child SideChatPanel::composer()
{
    // The draft is cleared only when ask() returns true, so a question that is not taken stays in
    // the field.
    const auto send = [this] {
        if (m_needs.side.ask(m_draft(), *m_session))
            m_draft.set({});
    };
    ChatField& field =
        make<ChatField>([this] { return chat() ? "Ask a follow-up" : "Ask a side question"; }, m_draft, send);
    // Opened by its keys or its button, the side chat takes the keys at once.
    field.field()->focused();
    return field.padding(Space::group);
}

} // namespace lumvane
