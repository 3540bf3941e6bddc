/*
 * Shows a message field for an agent's terminal, with the messages still waiting above it. Sending
 * hands the draft to SendQueue under the terminal's address, and the waiting rows are read back by
 * that same address. Sending at once, editing and removing go through takeOut(), so a row acts
 * only while its message is still in the queue.
 */
#include "ui/conversation/TerminalMessageBar.h"

#include "app/sessions/SendQueue.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/TextArea.h"

namespace lumvane {
namespace {

using Entry = QueuedMessages::Entry;

constexpr int widestBar = 760;

// Both the rows and takeOut() go through this, so an entry can be matched to its queue item again.
Entry entryOf(const SendQueue::Item& item)
{
    return {item.id.lower(), item.text};
}

} // namespace

TerminalMessageBar::TerminalMessageBar(const Needs& needs, const Value<RuntimeTerminal>& terminal,
                                       const Binding<std::optional<QString>>& suggestion, const Live<QString>& draft)
    : m_needs(needs)
    , m_terminal(terminal)
    , m_suggestion(suggestion)
    , m_draft(draft)
{
    const auto working = [=, &runtime = needs.runtime] { return runtime.phase(terminal()) == AgentPhase::working; };
    const auto prompt = [=, &tools = needs.tools] {
        return (working() ? "Queue a message for " : "Message ") + Names::shown(tools.title(terminal()));
    };
    // While the agent works the suggestion is only held back. It is not cleared, so it can show
    // again once the turn is over.
    m_field = make<ChatField>(prompt, m_draft, [this] { send(); }).suggestion([=] {
        return working() ? std::nullopt : suggestion();
    });
    Row{Column{queued(), m_field}.padding(Space::cards, Space::rows).fillWidth().maxWidth(widestBar)}
        .alignCenter()
        .attachTo(this);
}

Child TerminalMessageBar::queued()
{
    SendQueue& queue = m_needs.sendQueue;
    const auto note = [this] {
        return m_needs.runtime.phase(m_terminal()).needsYou() ? "Goes in once you answer it"
                                                              : "Goes in when it finishes this turn";
    };
    // The message leaves the queue first, so the same text does not also wait there for its turn.
    const auto sendNow = [this, &queue](const Entry& entry) {
        if (const auto text = takeOut(entry))
            queue.sendNow(*text, address());
    };
    const auto edit = [this](const Entry& entry) {
        if (const auto text = takeOut(entry)) {
            // Setting the draft replaces all of it, so what is already in the field is passed to
            // takenBack() along with the returned text.
            m_draft.set(QueuedMessages::takenBack(*text, *m_draft));
            m_field->field()->setFocus();
        }
    };
    return make<QueuedMessages>(QueuedMessages::Content{
        .entries = [this, &queue] { return Lists::mapped(queue.queue(address()), entryOf); },
        .note = note,
        .sendNow = sendNow,
        .sendNowLabel = "Send now",
        .sendNowHelp = "Stop its current turn and send this at once",
        .edit = edit,
        .remove = [this](const Entry& entry) { takeOut(entry); },
        .failure = [this, &queue] { return queue.failure(address()); },
        .busy = [this, &queue] { return queue.sending(address()); },
    });
}

void TerminalMessageBar::send()
{
    // The draft is read before it is emptied. It and the suggestion are cleared whatever becomes
    // of the message; a failure shows in the queue's rows instead.
    m_needs.sendQueue.send(*m_draft, address());
    m_draft.set({});
    m_suggestion.set(std::nullopt);
}

// Nothing when the message has gone in meanwhile.
std::optional<QString> TerminalMessageBar::takeOut(const Entry& entry)
{
    SendQueue& queue = m_needs.sendQueue;
    // The queue is read anew, as it may have changed since the row was drawn.
    const auto item = Lists::find(queue.queue(address()), entryOf, entry);
    if (!item)
        return std::nullopt;
    queue.remove(*item, address());
    return item->text;
}

} // namespace lumvane
