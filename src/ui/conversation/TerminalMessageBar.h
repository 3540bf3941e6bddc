#pragma once

#include "core/link/RuntimeTerminal.h"
#include "ui/conversation/QueuedMessages.h"

namespace lumvane {

class ChatField;
class RuntimeStore;
class SendQueue;
class ToolsStore;

// The composer under an agent's terminal, with the messages that wait for the agent to finish its turn.
class TerminalMessageBar : public View {
public:
    struct Needs {
        RuntimeStore& runtime;
        SendQueue& sendQueue;
        ToolsStore& tools;
    };

    // Sending sets the suggestion to nothing.
    TerminalMessageBar(const Needs& needs, const Value<RuntimeTerminal>& terminal,
                       const Binding<std::optional<QString>>& suggestion, const Live<QString>& draft = {});

private:
    Child queued();
    void send();
    std::optional<QString> takeOut(const QueuedMessages::Entry& entry);
    QString address() const { return m_terminal().address; }

    Needs m_needs;
    Value<RuntimeTerminal> m_terminal;
    Binding<std::optional<QString>> m_suggestion;
    Live<QString> m_draft;
    ChatField* m_field;
};

} // namespace lumvane
