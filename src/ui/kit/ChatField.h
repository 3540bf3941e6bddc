#pragma once

#include "core/conversation/Completions.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class TextArea;

// The message composer: a growing field, a send button, completions above it, and a suggested reply that Tab takes.
// The page owns the draft, and decides in `send` whether a blank one is sent.
class ChatField : public View {
public:
    ChatField(const Value<QString>& prompt, const Binding<QString>& text, const Action& send);

    ChatField& suggestion(const Value<std::optional<QString>>& suggestion);
    ChatField& completions(const Value<Completions>& completions);
    // Turns off the field and the send button; the rows above them can still be chosen.
    ChatField& disabled(const Value<bool>& disabled);

    TextArea* field() const { return m_field; }

private:
    void sendNow();
    QStringList matches() const;
    bool isBlank() const { return m_text().trimmed().isEmpty(); }
    bool pressed(const QKeyEvent* event);
    void finish(const QString& row);
    void writeOn();
    Child completionList();
    Child sendButton(const Action& send);

    Binding<QString> m_text;
    Live<std::optional<QString>> m_suggestion;
    Live<Completions> m_completions;
    Live<std::optional<QString>> m_closedFor;
    Live<QStringList> m_rows;
    Live<qsizetype> m_picked;
    Live<bool> m_disabled;
    TextArea* m_field;
    Action m_send;
};

} // namespace lumvane
