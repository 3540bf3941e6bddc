/*
 * Builds the box from the values in Content, with a header, a row for each entry and the failure
 * below. The buttons change nothing here: they call the actions in Content, and the rows follow
 * when its entries change.
 */
#include "ui/conversation/QueuedMessages.h"

#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using Content = QueuedMessages::Content;
using Entry = QueuedMessages::Entry;

Child header(const Content& content)
{
    // Captures the entries alone, and counts them anew at each reading: one gives "Queued", three
    // give "3 queued".
    const auto count = [entries = content.entries] { return entries().size(); };
    const auto counted = [=] { return count() == 1 ? QString("Queued") : QString::number(count()) + " queued"; };
    return Row{make<PixelLoader>(Theme::gold, 3), make<Text>(counted, TextStyle::label).color(Theme::ink).rigid(),
               make<Text>(content.note, TextStyle::caption).lines(1)}
        .spacing(Space::parts)
        .visibleWhen([=] { return count() > 0; });
}

Child row(const Content& content, const Live<Entry>& entry)
{
    const auto link = [&](const Value<QString>& title, const QueuedMessages::EntryAction& action) -> Button& {
        // The action gets a copy of the entry as it is at the click, since it may well take that
        // entry off the list that this row follows.
        return make<Button>(title, [=] { action(Entry(*entry)); }).link().fontSize(TextStyle::fine.size).rigid();
    };
    Row line{make<Text>(entry.of(&Entry::text)).lines(2).fillWidth()};
    if (content.sendNow) {
        line.add(
            link(content.sendNowLabel, content.sendNow).help(content.sendNowHelp).enabledWhen([busy = content.busy] {
                return !busy();
            }));
    }
    return line.add(link("Edit", content.edit).help("Take it back to change it"))
        .add(link("Remove", content.remove))
        .alignBaseline();
}

} // namespace

QueuedMessages::QueuedMessages(const Content& content)
{
    Column{
        header(content),
        make<KeyedList<Entry>>(content.entries, &Entry::id, std::bind_front(row, content)).spacing(Space::parts),
        make<Text>([failure = content.failure] { return failure().value_or(""); }, TextStyle::caption),
    }
        .spacing(Space::parts)
        .padding(Space::group, Space::items)
        .card()
        .fillWidth()
        .attachTo(this);
    // A failure keeps the box open even with no entries; the header then hides itself.
    visibleWhen([content] { return !content.entries().isEmpty() || content.failure(); });
}

QString QueuedMessages::takenBack(const QString& message, const QString& draft)
{
    // The message goes before the draft: "a" taken back into "b" gives "a", a line break, "b". An
    // empty draft adds no line break.
    return draft.isEmpty() ? message : message + u'\n' + draft;
}

} // namespace lumvane
