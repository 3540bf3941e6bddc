/*
 * Lays out code under a bar with its language and a copy button, and scrolls long lines sideways.
 */
#include "ui/conversation/CodeBlock.h"

#include "ui/kit/Kit.h"

#include <QTimer>

namespace lumvane {

CodeBlock::CodeBlock(const Value<QString>& language, const Value<QString>& code)
{
    // Copies of a Live share one value, so the label sees what the handler and timer set.
    const Live<bool> copied;
    const auto copy = [=, this] {
        Clipboard::copy(code());
        copied.set(true);
        // With this as context, the timer is dropped if the block is destroyed first.
        QTimer::singleShot(2s, this, [copied] { copied.set(false); });
    };
    Column{
        Row{make<Text>(language, TextStyle::caption).lines(1), Spacer{},
            make<Button>([copied] { return *copied ? "Copied" : "Copy"; }, copy)
                .borderless()
                .small()
                .fontSize(11)
                .tint(Theme::muted)}
            .padding(12, 0, 6, 0),
        make<ScrollArea>(make<Text>(code, TextStyle::code).lineSpacing(3).selectable().padding(12, 0, 12, 10))
            .horizontal(),
    }
        .spacing(3)
        .attachTo(this);
    padding(0, 5, 0, 0).background(Theme::panel, 12);
}

} // namespace lumvane
