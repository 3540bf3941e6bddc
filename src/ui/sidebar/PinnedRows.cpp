/*
 * Turns the stored pin keys into rows. The kind in a key picks a finder, which looks the thing up
 * in the stores and returns a Pinned: what to draw and what a click opens. Each PinRow reruns its
 * finder in a watch and keeps the result in `m_pin`, from which its picture, texts, selection and
 * click are all taken. A pin whose thing can't be found keeps a dimmed row, so that it can still
 * be moved or unpinned.
 */
#include "ui/sidebar/PinnedRows.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"
#include "ui/art/KinnSprite.h"
#include "ui/art/PixelIcon.h"
#include "ui/art/ProjectIcon.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/kit/StatusColor.h"
#include "ui/sidebar/LetterBadge.h"
#include "ui/sidebar/PastSessionRow.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

using PinNeeds = SessionAndWorkspaceNeeds;

// What a pin stands for at the moment.
struct Pinned {
    // `missing` also marks a failed lookup: findSession() and the row's opacity test for it, so a
    // finder that succeeds must set another picture.
    enum class Picture { missing, house, person, sprite, screen, letter };

    QString title;
    QString detail = {};
    Color color = Theme::muted;
    Picture picture = Picture::missing;
    QString seed = {}; // picks the picture among those of its kind
    QString tool = {};
    double opacity = 1;
    // A page to show, a session to continue, or a workspace whose chat to open.
    std::variant<std::monostate, Selection, PastSession, Uuid> target = {};

    bool operator==(const Pinned&) const = default;
};

using enum Pinned::Picture;

Pinned notFound(const QString& word, bool signedOut = false)
{
    // "Agent" becomes "Agent not found", or "Agent (sign in to see it)" when signed out. The
    // target stays empty, so a click does nothing.
    return {.title = word + (signedOut ? " (sign in to see it)" : " not found")};
}

Pinned findProject(const PinNeeds&, const QString& key)
{
    // The key holds the path itself, so nothing is looked up and a project's pin is never missing.
    const QString path = Pins::id(key);
    return {.title = Paths::lastComponent(path),
            .detail = Paths::abbreviatingHome(path),
            .picture = house,
            .seed = path,
            .target = Selection::project(path)};
}

Pinned findTerminal(const PinNeeds& needs, const QString& key)
{
    const auto found = Lists::filtered(needs.runtime.agents(),
                                       [&](const RuntimeTerminal& agent) { return Pins::terminal(agent) == key; });
    if (found.isEmpty())
        return notFound("Session");
    // Several terminals can match one key, such as an ended one and its successor. A live one is
    // preferred, else the first, which exists because the empty case has returned.
    const RuntimeTerminal terminal = Lists::first(found, &RuntimeTerminal::live).value_or(found.first());
    const AgentPhase phase = needs.runtime.phase(terminal);
    return {.title = needs.tools.title(terminal),
            .detail = statusWord(phase, terminal),
            .color = statusColor(phase),
            .picture = person,
            .seed = terminal.displayName(),
            .tool = terminal.tool(),
            .target = Selection::terminal(terminal.address)};
}

Pinned findSession(const PinNeeds& needs, const QString& key)
{
    // The order matters when an id is known in several places: a terminal of ours comes first,
    // then a session running outside, and last the history, where a click would start a new
    // terminal.
    if (const Pinned terminal = findTerminal(needs, key); terminal.picture != missing)
        return terminal;
    const QString id = Pins::id(key);
    if (const auto session = needs.local.session(id)) {
        return {.title = needs.tools.title(*session),
                .detail = session->statusWord(),
                .color = statusColor(session->activity()),
                .picture = person,
                .seed = session->displayName(),
                .tool = session->tool,
                .target = Selection::claudeSession(id)};
    }
    // The target holds the whole past session, since continuing it needs more than its id.
    if (const auto past = Lists::find(needs.tools.sessions(), &PastSession::id, id)) {
        return {.title = needs.tools.title(*past),
                .detail = "Continue",
                .picture = person,
                .seed = id,
                .tool = past->tool,
                .opacity = 0.6,
                .target = *past};
    }
    return notFound("Session");
}

// The record whose id in lower case is exactly the key's id.
template <class Record>
std::optional<Record> byPinnedID(const QList<Record>& records, const QString& key)
{
    const QString id = Pins::id(key);
    // Only the record's side is lowered. A record "AB" matches the key's id "ab", but the id "AB"
    // would match nothing.
    return Lists::first(records, [&](const Record& record) { return record.id.lower() == id; });
}

Pinned findAgent(const PinNeeds& needs, const QString& key)
{
    const auto agent = byPinnedID(needs.cloud.agents(), key);
    // Signed out, the record may be absent just because the account isn't there, so the text asks
    // for that first.
    if (!agent)
        return notFound("Agent", !needs.cloud.signedIn());
    return {.title = agent->name,
            .detail = agent->stateLabel(),
            .picture = sprite,
            .seed = agent->spriteSeed,
            .tool = agent->runtime,
            .target = Selection::agent(agent->id)};
}

Pinned findComputer(const PinNeeds& needs, const QString& key)
{
    const auto computer = byPinnedID(needs.cloud.computers(), key);
    if (!computer)
        return notFound("Computer", !needs.cloud.signedIn());
    return {.title = computer->name,
            .detail = computer->stateLine(MinuteClock::now()),
            .picture = screen,
            .opacity = computer->online ? 1 : 0.5,
            .target = Selection::computer(computer->id)};
}

Pinned findWorkspace(const PinNeeds& needs, const QString& key)
{
    const auto workspace = byPinnedID(needs.cloud.workspaces(), key);
    if (!workspace)
        return notFound("Workspace", !needs.cloud.signedIn());
    // The target is the bare id, not a Selection, which is how the row knows to open the
    // workspace's chat.
    return {.title = workspace->label(),
            .detail = workspace->isGroupChat() ? "Group chat" : "Chat",
            .picture = letter,
            .seed = LetterBadge::initial(workspace->name),
            .target = workspace->id};
}

using Finder = Pinned (*)(const PinNeeds& needs, const QString& key);

// Null for a kind that this version doesn't know.
Finder finderOf(const QString& key)
{
    // Built once, on first use. A new kind of pin needs an entry here, or its keys get no row.
    static const QHash<QString, Finder> finders{
        {"project", findProject}, {"terminal", findTerminal}, {"session", findSession},
        {"agent", findAgent},     {"computer", findComputer}, {"workspace", findWorkspace},
    };
    // For an unknown kind, value() returns a default-constructed pointer, which is null.
    return finders.value(Pins::kind(key));
}

Child pictureOf(Pinned::Picture picture, const Live<Pinned>& pin)
{
    // Passed on as values tied to the pin, so a new seed or tool reaches the existing picture; the
    // switcher calls this again when the kind of picture changes.
    const auto seed = pin.of(&Pinned::seed);
    const auto tool = pin.of(&Pinned::tool);
    switch (picture) {
    case house:
        return make<ProjectIcon>(seed, 0.5);
    case person:
        return make<KinnSprite>(seed, tool, 0.8, KinnMotion::still).opacity(pin.of(&Pinned::opacity));
    case sprite:
        return make<SpriteView>(seed, tool, 20);
    case screen:
        return make<PixelIcon>("screen", 1).opacity(pin.of(&Pinned::opacity));
    case letter:
        // For a letter the seed is the very text to draw.
        return make<LetterBadge>(seed, 18, true, 9);
    case missing:
        break;
    }
    // The row keeps the picture's 20-wide place even when empty, so the titles stay aligned.
    return nullptr;
}

void fillMenu(Menu& menu, const QString& key)
{
    const QStringList keys = Pins::keys();
    // On a string list startsWith() and endsWith() compare whole entries, here the first and last
    // pin. A sole pin is both, so it gets neither move.
    if (!keys.startsWith(key))
        menu.item("Move Up", [key] { Pins::move(key, -1); });
    if (!keys.endsWith(key))
        menu.item("Move Down", [key] { Pins::move(key, 1); });
    PinButton::addTo(menu.separator(), key);
}

class PinRow : public Clickable {
public:
    // The finder is called without a check, so it must not be null.
    PinRow(const PinNeeds& needs, const QString& key, Finder find)
        : Clickable([this] { open(); })
        , m_needs(needs)
    {
        // A second handle to the same value, so that the lambdas can capture it without going
        // through `this`.
        const Live<Pinned> pin = m_pin;
        // Runs the finder again when something it read changes, so a pin can go from missing to
        // found while its row stands.
        watch(this, [=] { pin.set(find(needs, key)); });
        Row{
            Row{make<Switcher>(pin.of(&Pinned::picture),
                               [pin](Pinned::Picture picture) { return pictureOf(picture, pin); })}
                .alignCenter()
                .fixedWidth(20),
            make<Text>([pin] { return Names::shown(pin->title); }).lines(1).fillWidth(),
            Spacer{Space::beside},
            make<Text>(pin.of(&Pinned::detail), TextStyle::caption).color(pin.of(&Pinned::color)).lines(1),
        }
            .attachTo(this);
        selected([this] { return isShown(); })
            .listRow()
            .padding(Space::items, 0)
            .minHeight(Height::listRow)
            .fillWidth();
        opacity([pin] { return pin->picture == missing ? 0.6 : 1.0; });
        help([pin] { return Names::shown(pin->title); }).contextMenu([key](Menu& menu) { fillMenu(menu, key); });
    }

private:
    bool isShown() const
    {
        // A workspace counts as shown by its chat. Past sessions and missing things are neither
        // case, so their rows are never selected.
        if (const auto* workspace = std::get_if<Uuid>(&m_pin->target))
            return m_needs.navigation.showsChat(*workspace);
        const auto* selection = std::get_if<Selection>(&m_pin->target);
        return selection && m_needs.navigation.shows(*selection);
    }

    void open() const
    {
        // A copy, because navigating may change what the watch reads and so replace `m_pin` while
        // the pointers below still point into the target.
        const auto target = m_pin->target;
        if (const auto* selection = std::get_if<Selection>(&target))
            m_needs.navigation.show(*selection);
        else if (const auto* past = std::get_if<PastSession>(&target))
            PastSessionRow::resume(m_needs, *past, m_opening);
        else if (const auto* workspace = std::get_if<Uuid>(&target))
            m_needs.navigation.showChat(*workspace);
    }

    // By default Qt treats the second press of a double click as another press, which would open
    // the target twice.
    void mouseDoubleClickEvent(QMouseEvent*) override { }

    PinNeeds m_needs;
    Live<Pinned> m_pin;
    // Passed to each resume() from this row, so that one past session isn't continued twice at
    // once.
    Live<bool> m_opening;
};

} // namespace

PinnedRows::PinnedRows(const SessionAndWorkspaceNeeds& needs)
{
    // The key is the row's identity in the list, so it and its finder can be read once.
    const auto row = [needs](Live<QString> key) -> Child { return make<PinRow>(needs, *key, finderOf(*key)); };
    // The finder serves as the filter too: a null one drops the key from the list but leaves it
    // among the stored pins.
    setContent(this,
               make<KeyedList<QString>>([] { return Lists::filtered(Pins::keys(), finderOf); }, std::identity(), row)
                   .spacing(Space::stacked));
}

} // namespace lumvane
