/*
 * Lays out a scrolling column of cards over a bottom bar with the task field, and guards the start
 * of a session. A derived page calls setParts() with its cards and its start action; Return runs
 * that action, which hands its work to submit(). m_starting links the two: while it is true,
 * Return does nothing and the field is suspended. Resizes of the area, the content or the field
 * lead to fitField(), which shares the height between field and cards.
 */
#include "ui/start/StartPage.h"

#include "ui/art/CoordinatorJuggling.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Suspend.h"

#include <QScrollBar>
#include <QTimer>

namespace lumvane {
namespace {

constexpr int shortestColumn = 420;
constexpr int mostTaskLines = 8;

} // namespace

// m_text is declared before m_field, so it exists when the text area is bound to it. Nothing is
// laid out until setParts().
StartPage::StartPage(const Value<QString>& placeholder)
    : m_field(make<TextArea>(placeholder, m_text))
{
}

// `start` is copied into the field's handler and can run many times, once for each Return after a
// failure.
void StartPage::setParts(std::initializer_list<Child> cards, Stack controls, Action start)
{
    m_field->plain().lines(1, mostTaskLines).fontSize(TextStyle::message.size).focused().onSubmit([this, start] {
        if (!*m_starting)
            start();
    });
    const Child field = Row{Row{m_field, make<Spinner>().visibleWhen(m_starting)}
                                .spacing(Space::rows)
                                .alignBaseline()
                                .padding(0, Space::parts)}
                            .messageField();
    const Child composer =
        Column{field, controls.spacing(Space::block).padding(Space::parts, 0).fillWidth()}.maxWidth(760);
    body(scrolling(cards))
        .bottomBar(Column{composer}.alignCenter().padding(Space::columns, 0, Space::columns, Space::steps));
}

Child StartPage::scrolling(std::initializer_list<Child> cards)
{
    Column column{Row{make<CoordinatorJuggling>()}.padding(0, 0, 0, Space::beside)};
    for (const Child& card : cards)
        column.add(card);
    ErrorLine* error = make<ErrorLine>(m_error);
    column.add(error).spacing(Space::block).alignCenter().fillWidth().maxWidth(460);
    View* content = Column{Child(column)}
                        .alignCenter()
                        .alignMiddle()
                        .padding(Space::columns, Space::page)
                        .fill()
                        .minHeight(shortestColumn);
    ScrollArea* area = make<ScrollArea>(content);
    const auto fit = [=, this](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            fitField(*area, *content);
        return false;
    };
    // All three can change the room: the window resizes the area, a card or an error changes the
    // content, and typing changes the field.
    Widgets::onEvent(area, fit);
    Widgets::onEvent(content, fit);
    Widgets::onEvent(m_field, fit);

    // Both wait for the layout.
    QTimer::singleShot(0, area, [bar = area->verticalScrollBar()] { bar->setValue(bar->maximum() / 2); });
    // A new failure may lie below the visible part, so the area scrolls to it once the error line
    // has its place.
    onChange(this, m_error, [=](const auto& now) {
        if (now)
            QTimer::singleShot(0, area, [=] { area->reveal(error); });
    });
    return area;
}

// The field grows only into the room that the cards leave free, so that in a short window a tall task doesn't hide
// them; past that it scrolls.
void StartPage::fitField(const QWidget& area, const QWidget& content)
{
    // `grown` is what the field takes beyond one line. Adding it back gives the area's height as
    // if the field had one line, so the answer doesn't depend on the field's present size and
    // can't swing to and fro.
    const int grown = m_field->height() - m_field->heightOf(1);
    const int room = area.height() + grown - content.sizeHint().height();
    // With an area of 500, 40 grown, content of 470 and lines of 20, the room is 70 and the field
    // may have 1 + 3 = 4 lines. Negative room is clamped to one line.
    const int lines = std::clamp(1 + room / m_field->lineHeight(), 1, mostTaskLines);
    // Changing the limit causes another layout, which calls this again, so an equal result must
    // change nothing. m_fieldLines starts at 0, which no result equals, so the first call sets the
    // limit.
    if (std::exchange(m_fieldLines, lines) != lines)
        m_field->lines(1, lines);
}

void StartPage::submit(Task<> work)
{
    // Only the failure path sets this back to false. After success it stays true, which keeps
    // Return from starting anything more.
    setStarting(true);
    m_error.set(std::nullopt);
    // What was started takes the page's place on the next turn: until then the field goes on resting, as a Return
    // that was on its way would start a second one.
    m_scope.run(
        std::move(work), [this] { m_text.set({}); },
        [this](const QString& failure) {
            m_error.set(failure);
            setStarting(false);
        });
}

void StartPage::setStarting(bool starting)
{
    m_starting.set(starting);
    setSuspended(m_field, this, starting);
}

void StartPage::focusField()
{
    m_field->setFocus();
}

Stack StartPage::rowCard(std::initializer_list<Child> rows)
{
    return Column(rows).spacing(0).padding(Space::parts).card().fillWidth();
}

Button& StartPage::quiet(Button& menu)
{
    return menu.borderless().regular().tint(Theme::muted);
}

CheckBox& StartPage::quiet(CheckBox& box)
{
    return box.tint(Theme::muted);
}

} // namespace lumvane
