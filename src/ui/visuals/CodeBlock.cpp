/*
 * Puts a language caption and a copy button above code that scrolls sideways. The button's label
 * follows a live flag, which the copy action sets and a timer clears two seconds later.
 */
#include "ui/visuals/CodeBlock.h"

#include "ui/kit/Kit.h"

#include <QTimer>

namespace lumvane {
namespace {

// The code as it stands; a line too long for the width scrolls sideways, above the scroll bar.
Child lines(const Value<QString>& code)
{
    Text& text = make<Text>(code, TextStyle::code).lineSpacing(3).selectable().padding(Space::group, 0);
    ScrollArea& scroll = make<ScrollArea>(text).horizontal();
    // A resize changes the viewport and a layout request may follow a change of the text, so both
    // measure again. Returning false lets the scroll area handle the event as well.
    Widgets::onEvent(&scroll, [&scroll, &text](QEvent* event) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const bool scrolls = text.sizeHint().width() > scroll.viewport()->width();
            text.padding(Space::group, 0, Space::group, scrolls ? Space::items : 0);
        }
        return false;
    });
    return scroll;
}

} // namespace

CodeBlock::CodeBlock(const Value<QString>& language, const Value<QString>& code)
{
    const Live<bool> copied;
    const auto copy = [=, this] {
        // The value is read at the click, so the code shown by then is copied.
        Clipboard::copy(code());
        copied.set(true);
        // With `this` as its context, the timer doesn't fire once the block is gone.
        QTimer::singleShot(2s, this, [copied] { copied.set(false); });
    };
    Column{
        Row{make<Text>(language, TextStyle::caption).lines(1), Spacer{},
            make<Button>([copied] { return *copied ? "Copied" : "Copy"; }, copy)
                .borderless()
                .small()
                .fontSize(TextStyle::fine.size)
                .tint(Theme::muted)}
            .padding(Space::group, 0, Space::group, 0),
        lines(code),
    }
        .spacing(Space::parts)
        .attachTo(this);
    padding(0, Space::items).fillColor(Theme::panel, Corner::card);
}

} // namespace lumvane
