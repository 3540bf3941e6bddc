#pragma once

#include "core/hooks/Messages.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"
#include "ui/conversation/SessionPageNeeds.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class Completions;

// Where the person writes to an outside session: through its inbox, with the messages that still wait there; or, for a
// tool without hooks, into its terminal when that is ours, and else by way of the clipboard.
class SessionComposer : public View {
public:
    SessionComposer(const SessionPageNeeds& needs, const Live<ClaudeSession>& session, const Live<QString>& draft,
                    const Live<std::optional<QString>>& suggestion, const Value<Completions>& completions);

private:
    std::optional<RuntimeTerminal> terminal() const;
    QList<Messages::Message> queued() const;
    QString queueNote() const;
    // False when it no longer waits: it must not be sent a second time.
    bool takeBack(const QString& messageID);
    void sendNow(const QString& messageID);
    void send();
    Child queue();
    Child field(const Value<Completions>& completions);

    SessionPageNeeds m_needs;
    Live<ClaudeSession> m_session;
    Live<QString> m_draft;
    Live<std::optional<QString>> m_suggestion;
};

} // namespace lumvane
