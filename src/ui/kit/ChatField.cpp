/*
 * Builds the composer around the draft, which lives with the page and is read and written through
 * `m_text`. `matches()` turns the draft, the suggestion, the completions and the draft that Escape
 * closed the list for into rows, and the constructor's watch stores them in `m_rows` for the list
 * to show. Keys reach `pressed()` first, which moves the pick, closes the list or hands a row to
 * `finish()`; a click on a row goes to `finish()` too. A change of the draft resets the pick and
 * queues `writeOn()`.
 */
#include "ui/kit/ChatField.h"

#include "ui/kit/Button.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/KeyedList.h"
#include "ui/kit/SendKey.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextArea.h"

#include <QKeyEvent>

namespace lumvane {
namespace {

constexpr int mostRows = 6;
// Serves as the button's side and as the field's least height, so a short field is no lower than
// the button beside it.
constexpr int sendSide = 34;

Icon arrowUp()
{
    return {{"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."}, 2};
}

} // namespace

ChatField::ChatField(const Value<QString>& prompt, const Binding<QString>& text, const Action& send)
    : m_text(text)
    , m_send(send)
{
    // A suggestion takes the prompt's place while the draft is empty, so the user can read what
    // Tab would put there.
    const auto placeholder = [=, this] { return *m_suggestion ? **m_suggestion + "  (Tab)" : prompt(); };
    m_field = make<TextArea>(placeholder, text)
                  .plain()
                  .fontSize(TextStyle::message.size)
                  .onSubmit(send)
                  .onKey([this](const QKeyEvent* event) { return pressed(event); });
    watch(this, [this] { m_rows.set(matches()); });
    Column{completionList(),
           Row{Row{m_field}.messageField().minHeight(sendSide).opacity(
                   [this] { return *m_disabled ? disabledOpacity : 1.0; }),
               sendButton(send)}
               .alignBottom()
               .enabledWhen([this] { return !*m_disabled; })}
        .attachTo(this);
    SendKey::attach(this, m_field, [this] { sendNow(); });

    onChange(
        this, text,
        [this](const QString&) {
            m_picked.set(0);
            // Queued, so that focus and cursor move only after the change has run its course. Qt
            // drops the call if this object is gone by then.
            QMetaObject::invokeMethod(this, [this] { writeOn(); }, Qt::QueuedConnection);
        },
        Initially::call);
}

ChatField& ChatField::suggestion(const Value<std::optional<QString>>& suggestion)
{
    suggestion.follow(this, [this](const std::optional<QString>& now) { m_suggestion.set(now); });
    return *this;
}

ChatField& ChatField::completions(const Value<Completions>& completions)
{
    completions.follow(this, [this](const Completions& now) { m_completions.set(now); });
    return *this;
}

ChatField& ChatField::disabled(const Value<bool>& disabled)
{
    disabled.follow(this, [this](bool now) { m_disabled.set(now); });
    return *this;
}

void ChatField::sendNow()
{
    // This way in does not pass through the button, so the button's conditions are checked again
    // here. The field's own submit calls `send` directly, without these checks.
    if (!*m_disabled && !isBlank() && m_send)
        m_send();
}

Child ChatField::completionList()
{
    const auto row = [this](Live<QString> match) -> Child {
        return make<Clickable>(
                   make<Text>(match).lines(1, Qt::ElideMiddle).padding(Space::rows, Space::tagParts).fillWidth(),
                   [=, this] { finish(*match); })
            .flat()
            .fillColor([=, this] {
                // The pick may lie past the end when the rows shrink while the draft stays the
                // same, so the last row stands in for it. With no rows the index is -1, for which
                // `value()` gives an empty string.
                const bool picked = m_rows->value(std::min(*m_picked, m_rows->size() - 1)) == *match;
                return picked ? Theme::chatSoft : Theme::clear;
            });
    };
    return make<KeyedList<QString>>(m_rows, std::identity(), row).messageField().maxWidth(420);
}

Child ChatField::sendButton(const Action& send)
{
    return make<Button>("Send", send)
        .actsAtOnce()
        .primary()
        .tint(Theme::chatMe)
        .iconOnly(arrowUp())
        .fixedSize(sendSide, sendSide)
        .rounded(Decoration::capsule)
        .enabledWhen([this] { return !isBlank(); })
        .tip("Send", {}, Shortcuts::hint(Command::send));
}

QStringList ChatField::matches() const
{
    const QString text = m_text();
    const std::optional<QString> suggested = *m_suggestion;
    // Escape closes the list for one exact text: the next edit brings the rows back.
    if (*m_closedFor == text)
        return {};
    // A draft "yes" with the suggestion "Yes, please" gives that single row. A blank draft is left
    // out, as it has the suggestion in its placeholder, and so is a draft that already equals it.
    if (!isBlank() && suggested && *suggested != text && suggested->startsWith(text, Qt::CaseInsensitive))
        return {*suggested};
    return m_completions->matches(text, mostRows);
}

bool ChatField::pressed(const QKeyEvent* event)
{
    const int key = event->key();
    const bool ours = key == Qt::Key_Tab || key == Qt::Key_Escape || key == Qt::Key_Down || key == Qt::Key_Up;
    // Arrow keys may carry the keypad modifier, so it alone is let through. With Shift, Ctrl or
    // Alt the key is left to the field.
    if (!ours || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Not the rows on screen, which may lag a fast typist by a turn.
    const QStringList rows = matches();
    const qsizetype count = rows.size();
    if (count == 0) {
        const bool takesSuggestion = key == Qt::Key_Tab && isBlank() && *m_suggestion;
        if (takesSuggestion)
            m_text.set(**m_suggestion);
        return takesSuggestion;
    }
    const qsizetype picked = std::min(*m_picked, count - 1);
    if (key == Qt::Key_Escape)
        m_closedFor.set(m_text());
    else if (key == Qt::Key_Tab)
        finish(rows[picked]);
    else
        m_picked.set((key == Qt::Key_Down ? *m_picked + 1 : picked + count - 1) % count);
    return true;
}

void ChatField::finish(const QString& row)
{
    // The suggestion is a whole reply and replaces the draft, while a completion is worked into
    // what is already typed.
    m_text.set(*m_suggestion == row ? row : Completions::finish(m_text(), row));
}

// A page ends what it adds to the draft with an empty line, where the user goes on writing.
void ChatField::writeOn()
{
    // A user who is already in the field keeps the cursor where it is, even after typing two line
    // breaks.
    if (m_field->hasFocus() || !m_text().endsWith("\n\n"))
        return;
    m_field->setFocus();
    m_field->moveCursor(QTextCursor::End);
}

} // namespace lumvane
