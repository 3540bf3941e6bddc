/*
 * Keeps a text per pair of sender and recipient and relays it through LocalSessionStore. While a
 * relay is under way its draft stands in m_sending, which makes canSend() refuse it. Lookups and
 * relays run in m_scope, and their failures end up in error.
 */
#include "app/relays/RelayComposer.h"

#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Watch.h"
#include "core/transcripts/Transcripts.h"

namespace lumvane {

RelayComposer::RelayComposer(LocalSessionStore& local, ToolsStore& tools)
    : m_local(local)
    , m_tools(tools)
{
}

QString RelayComposer::text(const RelayDraft& draft) const
{
    return m_texts.value().value({draft.from, draft.to});
}

void RelayComposer::setText(const RelayDraft& draft, const QString& text)
{
    modify(m_texts, [&](auto& texts) { texts.insert({draft.from, draft.to}, text); });
}

void RelayComposer::addLastReply(const RelayDraft& draft)
{
    const std::optional<ClaudeSession> source = m_local.session(draft.from);
    if (!source)
        return;
    // Reads the text only once the reply is there, so what was typed meanwhile is kept and the
    // reply follows after a blank line.
    const auto add = [=, this](const std::optional<QString>& reply) {
        if (!reply)
            error = "No reply from " + Names::shown(m_tools.title(*source)) + " yet.";
        else
            setText(draft, text(draft).isEmpty() ? *reply : text(draft) + "\n\n" + *reply);
    };
    m_scope.run(background([source] { return Transcripts::lastReply(*source); }), add);
}

bool RelayComposer::canSend(const RelayDraft& draft) const
{
    return !text(draft).trimmed().isEmpty() && !m_sending.value().contains(draft);
}

void RelayComposer::send(const RelayDraft& draft)
{
    LocalSessionStore& local = m_local;
    const std::optional<ClaudeSession> source = local.session(draft.from);
    const std::optional<ClaudeSession> target = draft.to ? local.session(*draft.to) : std::nullopt;
    // A sender without a session passes only if it is Messages::person; the relay then gets an
    // empty source.
    if (!canSend(draft) || !target || (!source && draft.from != Messages::person))
        return;
    const QString relayed = text(draft);
    // Ends both outcomes: success passes nullopt, which clears an earlier error, and a failure
    // leaves the text in place.
    const auto finish = [this, draft](const std::optional<QString>& failure) {
        modify(m_sending, [&](auto& drafts) { drafts.removeAll(draft); });
        error = failure;
    };
    modify(m_sending, [&](auto& drafts) { drafts.append(draft); });
    // If "Hello" was relayed and the text is "Hello there" by then, " there" remains; a text that
    // no longer begins with "Hello" is left whole.
    m_scope.run(
        local.relay(source, *target, relayed),
        [=, this] {
            // What was typed while the message was on its way stays.
            if (text(draft).startsWith(relayed))
                setText(draft, text(draft).mid(relayed.size()));
            finish(std::nullopt);
        },
        finish);
}

} // namespace lumvane
