/*
 * Leads the user through bringing a newly created agent in: hand its setup prompt to an app,
 * approve a code if the agent pairs, and watch it check in. m_delivery holds how the prompt was
 * handed over and decides the title, text and buttons of the first step; opening the app again
 * replaces it. m_checkIn tells the last step whether the agent has arrived. Work that answers
 * later runs in m_scope and reports back through the panel's live fields.
 */
#include "ui/cloud/JoinPanel.h"

#include "base/Names.h"

#include "app/cloud/AgentConnect.h"
#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "ui/art/SpriteView.h"
#include "ui/cloud/PairingSteps.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using Kind = Delivery::Kind;

// A step's content starts under its title, past its number.
constexpr int stepIndent = 26;

Child step(int number, const Value<QString>& title, const Child& content)
{
    const Child square = Row{make<Text>(QString::number(number), TextStyle::badge).color(Theme::night)}
                             .alignCenter()
                             .fixedSize(18, 18)
                             .fillColor(Theme::ink);
    return Column{Row{square, make<Text>(title).semibold()}, Column{content}.padding(stepIndent, 0, 0, 0)};
}

} // namespace

// m_checkIn is made from m_created, and members are initialised in the order of their declaration,
// so m_created has to be declared before it.
JoinPanel::JoinPanel(const Needs& needs, const Joined& joined, Action close)
    : m_needs(needs)
    , m_app(joined.app)
    , m_created(joined.created)
    , m_close(std::move(close))
    , m_delivery(joined.delivery)
    , m_checkIn(needs.cloud, m_created.workspaceId, m_created.agentId)
{
    const QString& name = m_created.name;
    // Counted up as steps are added, so the numbers have no gap: an agent that pairs gets steps 1,
    // 2 and 3, and for any other agent watching is step 2.
    int number = 0;
    Column steps{step(++number, [this] { return handedTitle(); }, promptStep())};
    if (m_created.pairs())
        steps.add(step(++number, "Approve the code " + name + " shows you",
                       make<PairingSteps>(needs.cloud, needs.actions, m_created.agentId, name)));
    steps.add(step(++number, "Watch " + name + " join", watchStep()));
    setContent(this, make<ScrollArea>(steps.spacing(Space::cards).padding(Space::sections)));
}

Child JoinPanel::promptStep()
{
    // The text and its colour are functions and change with m_delivery, whereas the key notice is
    // worked out once, since it depends only on the created agent.
    return Column{
        make<Text>([this] { return handedText(); }, TextStyle::detail).color([this] {
            return m_delivery->kind == Kind::failed ? Theme::coral : Theme::muted;
        }),
        promptButtons(),
        make<Text>(m_note, TextStyle::detail),
        make<Text>(m_created.prompt, TextStyle::fine)
            .mono()
            .selectable()
            .padding(Space::rows)
            .card()
            .fillWidth()
            .visibleWhen(m_showsPrompt),
        make<Text>(keyNotice(), TextStyle::caption),
    };
}

Child JoinPanel::promptButtons()
{
    // A started delivery has a terminal to show and type into again. Otherwise an app that isn't a
    // tool can be opened again, provided it has a prefill or a home to open. Copying and showing
    // the prompt are offered in every case, so the user can still paste it by hand when a delivery
    // failed.
    Row buttons{};
    if (m_delivery->kind == Kind::started) {
        buttons.add(make<Button>("Show " + m_app.title, [this] { showTerminal(); }).primary());
        buttons.add(make<Button>("Type it again", [this] { retype(); }));
    } else if (!m_app.tool && (m_app.appPrefill || m_app.webPrefill || m_app.home)) {
        buttons.add(make<Button>("Open " + m_app.title + " again", [this] { reopen(); }));
    }
    // Nothing here sets m_copied back, so the button goes on saying "Copied".
    const auto copy = [this] {
        Clipboard::copy(m_created.prompt);
        m_copied.set(true);
    };
    return buttons.add(make<Button>([this] { return *m_copied ? "Copied" : "Copy prompt"; }, copy))
        .add(make<Button>([this] { return *m_showsPrompt ? "Hide prompt" : "Show prompt"; },
                          [this] { m_showsPrompt.set(!*m_showsPrompt); }));
}

Child JoinPanel::watchStep()
{
    const auto waiting = [this] { return !m_checkIn.checkedIn(); };
    // Until the agent itself can be read, the sprite is drawn from its id in upper case; after
    // that its own seed is used.
    const auto seed = [this] {
        const auto agent = m_checkIn.agent();
        return agent ? agent->spriteSeed : m_created.agentId.upper();
    };
    // The name is captured by value, because this function is called after watchStep() has
    // returned.
    const auto state = [=, name = Names::shown(m_created.name)] {
        return waiting() ? QString("Waiting for " + name + " to check in.") : QString(name + " checked in.");
    };
    return Column{
        Row{make<SpriteView>(seed, m_created.runtime, 36),
            make<StatusLight>([=] { return waiting() ? Theme::gold : Theme::grass; }), make<Text>(state).semibold(),
            Spacer{}, make<Spinner>().visibleWhen(waiting)}
            .spacing(Space::rows)
            .fillWidth(),
        make<Text>("You don't have to wait here. It shows in the sidebar when it joins.", TextStyle::caption),
    };
}

// Pasted and failed deliveries share the last title, because in both the user has to paste the
// prompt.
QString JoinPanel::handedTitle() const
{
    if (m_delivery->kind == Kind::started)
        return m_app.title + " started with the setup prompt";
    if (m_delivery->kind == Kind::prefilled)
        return m_app.title + " opened with the setup prompt";
    return "Paste the setup prompt into " + m_app.title;
}

QString JoinPanel::handedText() const
{
    // Every case returns. A new kind needs a case of its own here, because reaching Q_UNREACHABLE
    // is undefined behaviour.
    switch (m_delivery->kind) {
    case Kind::started:
        return "The prompt is typed in once " + m_app.title
            + " is ready. If it is waiting on a question of its own, answer that, then press Type it again.";
    case Kind::failed:
        return m_delivery->failure + " The agent is added: copy the prompt and paste it in yourself.";
    case Kind::prefilled:
        return "Send it there. If the prompt isn't filled in, paste it: it is on your clipboard.";
    // The prompt is on the clipboard either way; `opened` only decides whether the app is said to
    // be open already.
    case Kind::pasted:
        if (m_delivery->opened)
            return m_app.title + " is open and the prompt is on your clipboard. Paste it in as one message.";
        return "The prompt is on your clipboard. Paste it into " + m_app.title + " as one message.";
    }
    Q_UNREACHABLE();
}

// Depends on pairs(), as the approval step in the constructor does. The two must stay in
// agreement, because "approve it below" points at that step.
QString JoinPanel::keyNotice() const
{
    if (m_created.pairs())
        return "It has no key in it: " + Names::shown(m_created.name)
            + "'s computer asks for one and you approve it below.";
    return "It carries " + Names::shown(m_created.name)
        + "'s key, shown this once. Lost it? Issue a new one from the agent's page on " + cloud::Config::siteName()
        + '.';
}

void JoinPanel::showTerminal()
{
    // The terminal is looked up at the click and may no longer exist; then nothing is selected,
    // but the panel closes all the same. Closing comes last, in case it ends the life of the panel
    // whose members are used before it.
    if (const auto terminal = m_needs.runtime.terminal(m_delivery->address))
        m_needs.navigation.select(*terminal);
    m_close();
}

void JoinPanel::retype()
{
    // There are three outcomes: true means the prompt was typed, false that the input line already
    // held something and was left alone, and a failure comes with its reason. Each overwrites the
    // note, so the note tells of the latest try.
    m_scope.run(
        m_needs.runtime.sendOntoEmptyLine(m_delivery->address, m_created.prompt),
        [this](bool typed) {
            m_note.set(typed ? "Typed."
                             : "Its input line holds something, so nothing was typed. Clear it and try again.");
        },
        [this](const QString& failure) { m_note.set("It can't take text yet: " + failure); });
}

void JoinPanel::reopen()
{
    // The clipboard function is handed over so that opening can also copy the prompt. The new
    // delivery takes the place of the old one, which updates the title and text of the first step.
    m_scope.run(AgentConnect::open(m_app, m_created.prompt, Clipboard::copy),
                [this](const Delivery& delivery) { m_delivery.set(delivery); });
}

} // namespace lumvane
