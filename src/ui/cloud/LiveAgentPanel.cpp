/*
 * Shows the screen text of one agent above the controls that act on it, all of them going through
 * the one m_store. Labels, visibility and enabled states are functions that read the store again,
 * so nothing here keeps a copy of its state. While the store says that the agent waits, the quick
 * answers appear and the text field asks for an answer instead of a follow-up.
 */
#include "ui/cloud/LiveAgentPanel.h"

#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

constexpr int screenHeight = 320;
constexpr Color screenFill{0x141414};
constexpr TextStyle screenStyle{11, Color(0xEBEBEB), QFont::Normal, TextStyle::Face::mono};

} // namespace

LiveAgentPanel::LiveAgentPanel(cloud::CloudStore& cloud, const Uuid& machine, const Live<cloud::LiveAgent>& agent,
                               Action onEnded)
    : m_store(cloud, machine, agent, std::move(onEnded))
{
    const auto send = [this] { m_store.send(); };
    const auto prompt = [this] { return m_store.waiting() ? "Type an answer" : "Send a follow-up message"; };
    Column{
        screenArea(),
        quickAnswers(),
        Row{
            make<TextArea>(prompt, m_store.text).lines(1, 5).onSubmit(send),
            make<Button>("Send", send).actsAtOnce().primary().enabledWhen([this] { return m_store.canSend(); }),
        }
            .alignBottom(),
        Row{
            actionButton("Stop", [this] { m_store.interrupt(); })
                .help("Stop what it is doing now; it stays open for your next message"),
            actionButton("End", [this] { m_store.end(); }).help("End this agent on the computer"),
            make<Text>([this] { return m_store.note(); }, TextStyle::detail),
        },
    }
        .padding(Space::rows)
        .card()
        .attachTo(this);
}

Child LiveAgentPanel::screenArea()
{
    // The text and the scrolling below share this function, so the change from the placeholder to
    // the first real screen counts as a change too.
    const auto text = [this] { return m_store.screen().isEmpty() ? "Reading its screen…" : m_store.screen(); };
    ScrollArea* area =
        make<ScrollArea>(Column{make<Text>(text, screenStyle).selectable().fillWidth()}.padding(Space::rows));
    onChange(this, text, [area](const QString&) { area->scrollToEnd(); });
    return Column{area->followsEnd()}.fixedHeight(screenHeight).fillColor(screenFill, Corner::control);
}

Child LiveAgentPanel::quickAnswers()
{
    Row row{make<Text>("It is waiting on you. Answer:", TextStyle::detail)};
    // The handler captures by value, so each button keeps its own copy of the answer after the
    // loop has moved on.
    for (const auto& answer : cloud::LiveAgents::answers())
        row.add(actionButton(answer.label, [=, this] { m_store.press(answer); }));
    return row.spacing(Space::parts).visibleWhen([this] { return m_store.waiting(); });
}

// Buttons made here are disabled while the store is busy, so a second press can't overlap the
// first. Send is built apart because it goes by canSend() instead.
Button& LiveAgentPanel::actionButton(const QString& title, Action action)
{
    return make<Button>(title, std::move(action)).rigid().enabledWhen([this] { return !m_store.busy(); });
}

} // namespace lumvane
