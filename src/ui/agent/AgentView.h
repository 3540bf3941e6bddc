#pragma once

#include "app/sessions/SuggestedPrompt.h"
#include "base/TaskScope.h"
#include "ui/conversation/SessionPageNeeds.h"
#include "ui/kit/Page.h"

namespace lumvane {

struct PageNote;

// The page of one of the runtime's terminals: its pane, and for an agent the message bar. The page stays when it is
// given another terminal.
class AgentView : public Page {
public:
    AgentView(const SessionPageNeeds& needs, const Live<RuntimeTerminal>& terminal);

    // The header's second line: its state, then where it runs.
    static QString subtitle(const RuntimeStore& runtime, const ToolsStore& tools, const RuntimeTerminal& terminal);
    // The folder that it names, with the home folder as "~".
    static QString folder(const RuntimeTerminal& terminal);

    // These two paste into the agent's prompt. Where that can't be, as it waits for an answer, its page has been left
    // or it has ended, they copy the text instead, and say why.
    void addToChat(const QString& selection);
    void annotate(const PageNote& note);

private:
    void addActions();
    Child missingTool();
    // Also once the page has gone.
    static void annotate(const SessionPageNeeds& needs, const PageNote& note, const RuntimeTerminal& terminal);
    static void type(const SessionPageNeeds& needs, const QString& text, const RuntimeTerminal& meant);

    SessionPageNeeds m_needs;
    Live<RuntimeTerminal> m_terminal;
    SuggestedPrompt m_suggestion;
    TaskScope m_scope;
};

} // namespace lumvane
