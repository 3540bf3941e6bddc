#include "ui/agent/ApprovalCards.h"

#include "app/approvals/ApprovalStore.h"
#include "app/roles/Attention.h"
#include "app/roles/Navigation.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Marks.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "base/Release.h"
#include "base/TaskScope.h"
#include "core/agents/RuntimeStore.h"
#include "core/setup/CodingAgent.h"
#include "ui/agent/ApprovalReader.h"
#include "ui/kit/DecideButton.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sight.h"

#include <QAction>
#include <QScrollBar>

namespace lumvane {
namespace {

using Approvals::Answer;
using Approvals::Request;

constexpr int widest = 620;
constexpr int sideMargin = 16;
constexpr int topMargin = 12;
constexpr int cardSpacing = 8;
constexpr int radius = Corner::inner;
constexpr int shadowReach = 8;
constexpr double shadowDrop = 2;
constexpr Color cardShadow = Color(0x000000).opacity(0.15);
// Of the height of the page's column.
constexpr double mostOfHeight = 0.5;

QList<Span> spans(const QList<Allowed::Run>& runs)
{
    static const QHash<Allowed::Line, std::optional<Color>> colors{{Allowed::Line::removed, Theme::coral},
                                                                   {Allowed::Line::added, Theme::grass},
                                                                   {Allowed::Line::note, Theme::muted}};
    return Lists::mapped(
        runs, [](const Allowed::Run& run) { return Span{.text = run.text, .color = colors.value(run.line)}; });
}

constexpr Marks::Reading asOneLine{.oneLine = true, .imitations = true, .words = true};

// A command is read word by word, as it runs; a file's text as prose.
Marks::Reading bodyReading(const Allowed::Shown& allowed)
{
    return {.imitations = true, .words = allowed.command};
}

QString bodyOf(const Allowed::Shown& allowed)
{
    QString text;
    for (const Allowed::Run& run : allowed.body)
        text += run.text;
    return text;
}

// What a card lays out: each hidden character as the mark that names it, several times as long.
qsizetype shownLength(const Allowed::Shown& allowed)
{
    qsizetype units = Marks::marked(allowed.file, asOneLine).text.size();
    units += Marks::marked(bodyOf(allowed), bodyReading(allowed)).text.size();
    for (const QString& field : allowed.fields)
        units += Marks::marked(field, asOneLine).text.size() + 1;
    return units;
}

// What a card can lay out within a frame; a larger request is read in a viewer before it can be allowed.
bool fitsCard(const Request& request)
{
    return !request.cut && Allowed::length(request.allowed) <= Text::mostWhole
        && shownLength(request.allowed) <= Text::mostWhole;
}

Marks::Tally marksIn(const Allowed::Shown& allowed)
{
    Marks::Tally tally = Marks::tally(allowed.file, asOneLine);
    tally += Marks::tally(bodyOf(allowed), bodyReading(allowed));
    for (const QString& field : allowed.fields)
        tally += Marks::tally(field, asOneLine);
    return tally;
}

QString tooLarge(const Request& request)
{
    // Of a request that the store holds only a head of, the head's length is what is known without reading it all.
    const QString count = Format::decimal(double(Allowed::length(request.allowed)), 0);
    return "Too large to show here: " + (request.cut ? "more than " + count : count)
        + " characters. Read it all before you allow it.";
}

// Holds the reading of a request's whole text for as long as its card lives.
struct WholeReading : QObject {
    TaskScope scope;
};

QString agentName(const Request& request)
{
    return CodingAgent::titleOf(request.agent);
}

// The asker goes by the name that every other view gives it: that of its terminal, when it runs in one of ours.
std::optional<QString> askerName(const ApprovalCards::Needs& needs, const Request& request)
{
    const auto asker = needs.attention.asker(request);
    if (const auto terminal =
            asker && asker->kind == Selection::Kind::terminal ? needs.runtime.terminal(asker->key) : std::nullopt)
        return needs.tools.title(*terminal);
    const auto session = needs.local.session(request.session);
    return session ? std::optional(needs.tools.title(*session)) : std::nullopt;
}

// Each of its parts is a field of one line, marked apart; the asker's name is laid out apart from its neighbours.
Marks::Marked subtitle(const ApprovalCards::Needs& needs, const Request& request)
{
    Marks::Marked shown;
    QStringList parts;
    const auto add = [&](const QString& part, bool isolated) {
        const Marks::Marked marked = Marks::marked(part, asOneLine);
        shown.tally += marked.tally;
        parts << (isolated ? QChar(0x2068) + marked.text + QChar(0x2069) : marked.text);
    };
    add(agentName(request), false);
    if (const auto name = askerName(needs, request))
        add(Strings::truncated(*name, Names::longest), true);
    if (request.cwd)
        add(Paths::lastComponent(*request.cwd), false);
    shown.text = parts.join(" · ");
    return shown;
}

// Every mark on the card: in the tool's name in its title, in the subtitle and in what allowing allows.
Marks::Tally marksOnCard(const ApprovalCards::Needs& needs, const Request& request)
{
    Marks::Tally tally = Marks::tally(request.tool, asOneLine);
    tally += subtitle(needs, request).tally;
    tally += marksIn(request.allowed);
    return tally;
}

// What the card shows of the request: a change of any of it is a change under the pointer. The time of an undated
// request is read afresh at every poll, and shows nowhere.
auto shownOf(const ApprovalCards::Needs& needs, const Live<Request>& request)
{
    return [=] {
        return std::tuple(request->tool, request->agent, request->cwd, request->detail, request->allowed, request->cut,
                          subtitle(needs, *request).text);
    };
}

// Each of its answers takes a click only once the card has stood still in sight: after an answer the next request
// slides under the pointer, and the user has not read that one.
DecideButton& answerButton(const ApprovalCards::Needs& needs, BeatClock& clock, const Live<Request>& request,
                           const Value<QString>& title, Action answer)
{
    auto& button = make<DecideButton>(title, std::move(answer), clock);
    onChange(&button, shownOf(needs, request), [&button](const auto&) { button.changed(); });
    return button;
}

Child requestCard(const ApprovalCards::Needs& needs, BeatClock& clock, const Live<Request>& request)
{
    const auto allowed = request.of(&Request::allowed);
    const auto answer = [=, &approvals = needs.approvals](Answer given) {
        return [=, &approvals] { approvals.answer(request->id, given); };
    };
    Navigation& navigation = needs.navigation;
    Button* readAll = make<Button>("Read all").primary().visibleWhen([=] { return !fitsCard(*request); });
    auto* reading = new WholeReading;
    reading->setParent(readAll);
    QObject::connect(readAll, &QAbstractButton::clicked, readAll, [=, &approvals = needs.approvals, &clock] {
        const auto read = [=, &approvals, &clock](const Request& whole) {
            make<ApprovalReader>(approvals, whole, subtitle(needs, whole), clock).open(readAll);
        };
        // The store keeps only a head of a very long request: the viewer reads what the file holds, all of it.
        if (!request->cut)
            return read(*request);
        reading->scope.run(approvals.whole(request->id), [=](std::optional<Request> whole) {
            if (whole)
                read(*whole);
            // The viewer holds what it shows; the rest of the request goes on a worker.
            releaseInBackground(std::move(whole));
        });
    });
    // All of the text passes through its box before it can be allowed, again once it has changed. A request with no
    // text has its box hidden, and nothing more to read than its title.
    const Stack detail =
        Column{
            make<Text>([=] { return allowed().file; }, TextStyle::code).literalLine().semibold().selectable(),
            make<Text>(TextStyle::code)
                .literal()
                .byWord([=] { return allowed().command; })
                .spans([=] { return spans(allowed().body); })
                .selectable(),
            make<Text>(TextStyle::code).literalFields([=] { return allowed().fields; }).selectable(),
        }
            .spacing(Space::parts)
            .padding(0, 0, Space::rows, 0);
    auto* seen = new SeenWhole(detail.widget());
    onChange(detail.widget(), shownOf(needs, request), [seen](const auto&) { seen->restart(); });
    DecideButton& askIn = answerButton(
        needs, clock, request, [=]() -> QString { return "Ask in " + agentName(*request); }, answer(Answer::ask));
    askIn.link()
        .fontSize(TextStyle::fine.size)
        .tint(Theme::muted)
        .help("Hand this prompt back to the agent, which asks in its own window");
    DecideButton& deny = answerButton(needs, clock, request, "Deny", answer(Answer::deny));
    DecideButton& allow = answerButton(needs, clock, request, "Allow", answer(Answer::allow));
    allow.onceSeen([=, seen = seen->seen()] { return allowed().isEmpty() || seen(); })
        .primary()
        .tip("Allow this request",
             [=, &approvals = needs.approvals] {
                 // The key answers only the first.
                 const bool first = approvals.pending().value(0).id == request->id;
                 return first ? "Or press " + Shortcuts::hint(Command::allow) : QString();
             })
        .visibleWhen([=] { return fitsCard(*request); });
    const Stack card =
        Column{
            Row{
                make<Text>(request.of(&ApprovalStore::ask)).semibold().priority(),
                make<Text>([=] { return subtitle(needs, *request).text; }, TextStyle::caption).lines(1).fillWidth(),
                make<Button>(
                    "Show session",
                    [=, &navigation, &attention = needs.attention] { navigation.show(attention.asker(*request)); })
                    .link()
                    .fontSize(TextStyle::fine.size)
                    .visibleWhen([=, &attention = needs.attention] { return attention.asker(*request).has_value(); }),
            },
            make<ScrollArea>(detail).hugsContent().maxHeight(120).visibleWhen(
                [=] { return !allowed().isEmpty() && fitsCard(*request); }),
            make<Text>([=] { return fitsCard(*request) ? Marks::told(marksOnCard(needs, *request)) : QString(); },
                       TextStyle::caption)
                .color(Theme::gold),
            make<Text>([=] { return fitsCard(*request) ? QString() : tooLarge(*request); }).color(Theme::gold),
            Row{askIn, Spacer{}, deny, allow, readAll}.fillWidth(),
        }
            .padding(Space::group)
            .fillColor(Theme::surface, radius)
            .border(Theme::gold, 2);
    // An answer counts its moment of stillness only while the whole card is in sight: the request it answers with it.
    for (DecideButton* each : {&askIn, &deny, &allow})
        each->decidingOn(card.widget());
    return card;
}

} // namespace

ApprovalCards::ApprovalCards(const Needs& needs, int shown, BeatClock& clock)
    : m_approvals(needs.approvals)
    , m_shown(shown)
    , m_inSight(shown)
{
    ApprovalStore& approvals = needs.approvals;
    // Below the stack, where it is seen however far the stack scrolls: all that waits outside the cards in sight.
    const auto hidden = [=, this, &approvals] {
        const qsizetype waiting = approvals.pending().size();
        return waiting - std::min<qsizetype>(waiting, m_inSight());
    };
    m_cards = make<KeyedList<Request>>([=, &approvals] { return approvals.pending().mid(0, shown); }, &Request::id,
                                       std::bind_front(requestCard, needs, std::ref(clock)))
                  .spacing(cardSpacing);
    const Stack stack = Column{m_cards}.alignCenter().padding(sideMargin, topMargin, sideMargin, 0);
    m_area = &make<ScrollArea>(stack).hugsContent();
    m_area->onViewChanged(this, [this] { fitStackSoon(); });
    Column{
        m_area,
        make<Text>([=] { return QString::number(hidden()) + " more waiting"; }, TextStyle::caption).visibleWhen([=] {
            return hidden() > 0;
        }),
    }
        .spacing(cardSpacing)
        .alignCenter()
        .attachTo(this);
    fillWidth().maxWidth(widest + 2 * sideMargin).visibleWhen([&approvals] { return !approvals.pending().isEmpty(); });
    // As tall as the cards, up to the limit: never squeezed by the page.
    QSizePolicy tall = sizePolicy();
    tall.setVerticalPolicy(QSizePolicy::Preferred);
    setSizePolicy(tall);

    Shortcuts::action(Command::allow, "Allow", this, [this] { allowFirst(); });
}

// The key allows only what the user can read whole and still: otherwise it brings the first card into sight, and a
// later press allows it once it has stood still there. A card whose text scrolls in its box is allowed by its button,
// once all of the text has passed through the box.
void ApprovalCards::allowFirst()
{
    const auto waiting = m_approvals.pending();
    QWidget* card = waiting.isEmpty() ? nullptr : m_cards->row(waiting.first().id);
    // What the card can't show whole is read in its viewer first.
    const auto buttons = card ? Widgets::descendants<DecideButton>(card) : QList<DecideButton*>();
    const auto allow = std::ranges::find(buttons, "Allow", &DecideButton::title);
    if (allow == buttons.end() || !fitsCard(waiting.first()))
        return;
    if (!whollyInSight(card)) {
        m_area->reveal(card);
        return;
    }
    if ((*allow)->isStill())
        m_approvals.answer(waiting.first().id, Answer::allow);
}

// Its text too: a text box that scrolls holds more than is in sight.
bool ApprovalCards::whollyInSight(const QWidget* card) const
{
    const bool textInSight = std::ranges::none_of(card->findChildren<ScrollArea*>(), [](const ScrollArea* box) {
        return box->isVisible()
            && (box->verticalScrollBar()->maximum() > 0 || box->horizontalScrollBar()->maximum() > 0);
    });
    return Sight::whollyInSight(card) && textInSight;
}

// The page below keeps most of its height: more cards than fit in the rest scroll.
bool ApprovalCards::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        QWidget* page = parentWidget();
        m_page = page;
        Widgets::onEvent(page, [this, page](QEvent* happened) {
            if (happened->type() == QEvent::Resize && parentWidget() == page)
                fitStackSoon();
            return false;
        });
    }
    return View::event(event);
}

// Once the layout under way has ended: a stack resized while it lays out its own view would keep a view of the old
// size, cutting off what lies below its edge.
void ApprovalCards::fitStackSoon()
{
    if (std::exchange(m_fitDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitDue = false;
            fitStack();
        },
        Qt::QueuedConnection);
}

// The stack ends below a whole card, so that no card in it hides its buttons or its text below the edge: as many as
// fit in most of the page, and the first one always. It is as tall as they are at the width they are laid out at,
// which may wrap more of their lines than the width they would take. The cards that don't fit wait hidden, counted
// in the line below, until there is room for them.
void ApprovalCards::fitStack()
{
    if (!m_page)
        return;
    const int limit = int(m_page->height() * mostOfHeight);
    // As wide as the cards are laid out, which may not have happened yet.
    const int width = std::clamp(m_area->viewport()->width() - 2 * sideMargin, 1, widest);
    int bottom = topMargin;
    int fitting = 0;
    const auto waiting = m_approvals.pending().mid(0, m_shown);
    for (qsizetype index = 0; index < waiting.size(); ++index) {
        QWidget* card = m_cards->row(waiting[index].id);
        if (!card)
            break;
        // A hidden card still lays out at the width it would take.
        const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
        const int end = bottom + (index > 0 ? cardSpacing : 0) + height;
        const bool fits = index == 0 || (fitting == index && end <= limit);
        if (fits) {
            bottom = end;
            ++fitting;
        }
        if (card->isHidden() == fits)
            card->setVisible(fits);
    }
    m_inSight.set(fitting);
    m_area->fixedHeight(bottom);
}

// A card cannot paint outside itself.
void ApprovalCards::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(QRect(m_area->viewport()->mapTo(this, QPoint()), m_area->viewport()->size()));
    for (const QWidget* card : m_cards->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (card->isVisible())
            paintShadow(painter, QRect(card->mapTo(this, QPoint()), card->size()), radius, shadowReach, cardShadow,
                        shadowDrop);
    }
}

} // namespace lumvane
