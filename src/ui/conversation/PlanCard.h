#pragma once

#include "core/sessions/ClaudeSession.h"
#include "core/transcripts/SessionPlan.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class Unfolding;

// The to-do list that an agent keeps, with its person at the step under way. It folds itself up when all is done.
class PlanCard : public View {
public:
    PlanCard(const Value<SessionPlan>& plan, const Value<ClaudeSession>& session);

private:
    struct Line;

    Child header();
    Child stepRow(const Live<Line>& line);
    Child marker(SessionPlan::Status status);
    // Whether the steps show, which is kept apart for a finished plan.
    const Live<bool>& expanded() const { return m_plan().finished() ? m_unfolded : m_open; }

    Value<SessionPlan> m_plan;
    Value<ClaudeSession> m_session;
    Live<bool> m_open{true};
    Live<bool> m_unfolded;
    Unfolding* m_steps = nullptr;
};

} // namespace lumvane
