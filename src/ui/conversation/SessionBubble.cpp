/*
 * Lays out one conversation line as a column of label, content and possible actions, under a note
 * of its time. The parts read the same live item through small functions, so they follow its
 * changes without being handed new values. Which content and which actions are shown is decided by
 * small keys taken from the item; the side it stands on is fixed when the bubble is built.
 */
#include "ui/conversation/SessionBubble.h"

#include "base/Format.h"
#include "ui/conversation/ChatNote.h"
#include "ui/conversation/MarkdownView.h"
#include "ui/conversation/OwnText.h"
#include "ui/kit/Kit.h"
#include "ui/visuals/VisualView.h"

namespace lumvane {
namespace {

using Item = SessionBubble::Item;

// Both dates are local, so "today" is the user's own: 23:30 UTC yesterday is 01:30 today at UTC+2
// and shows the time alone.
QString timeNote(const QDateTime& at)
{
    return at.toLocalTime().date() == QDate::currentDate() ? Format::time(at) : Format::dayAndTime(at);
}

Child content(cloud::CloudStore& cloud, const Live<Item>& item, const ConversationEnvironment& environment)
{
    const auto text = [item] { return item->line.text; };
    // The key holds the author and the visual but not the text. The text goes to the views as a
    // function, so a line whose text changes keeps its key.
    return make<Switcher>([item] { return std::pair(item->line.mine, item->line.visual); },
                          [=, &cloud](const auto& kind) -> Child {
                              const auto& [mine, visual] = kind;
                              // Tested first: a line of the person's shows as their own text even
                              // if it carries a visual.
                              if (mine)
                                  return make<OwnText>(cloud, text, 0);
                              return visual ? Child(make<VisualView>(*visual, environment))
                                            : make<MarkdownView>(text, environment);
                          });
}

Child actionRow(const Live<Item>& item, const Action& unsend, const Action& sendThere)
{
    // The two offers are independent: (true, true) gives one row with both, and (false, false)
    // gives no row, so no padding either.
    const auto build = [=](std::pair<bool, bool> offered) -> Child {
        const auto [waiting, offersSendThere] = offered;
        if (!waiting && !offersSendThere)
            return nullptr;
        Row row{};
        if (waiting) {
            row.add(make<Text>("Waiting until it next works", TextStyle::caption))
                .add(make<Button>("Unsend", unsend).link().fontSize(TextStyle::fine.size));
        }
        if (offersSendThere) {
            row.add(make<Button>("Copy and open its window", sendThere)
                        .link()
                        .fontSize(TextStyle::fine.size)
                        .help("Paste it there to send it yourself, if the session wants your own go-ahead"));
        }
        return row.spacing(Space::parts).padding(Space::group, 0, Space::group, 0);
    };
    return make<Switcher>([item] { return std::pair(item->waiting, item->offersSendThere); }, build);
}

} // namespace

SessionBubble::SessionBubble(cloud::CloudStore& cloud, const Live<Item>& item,
                             const ConversationEnvironment& environment, const Action& unsend, const Action& sendThere)
{
    // A line may ask for its time without having a valid one; the note is then hidden.
    const auto showsTime = [item] { return item->line.showsTime && item->line.at.isValid(); };
    const auto label = [item] { return item->line.startsGroup ? item->line.label.value_or("") : QString(); };
    Column column{make<Text>(label, TextStyle::detail).semibold().lines(1), content(cloud, item, environment),
                  actionRow(item, unsend, sendThere)};
    // A line's author is that of its message or entry, which stays with its id.
    if (item->line.mine)
        column.alignRight();
    View* bubble = column.spacing(Space::beside);
    // The person's bubbles, their labels and actions never reach the left edge.
    const int inset = item->line.mine ? 100 : 0;
    // Watched because `startsGroup` can change while the line stays; the inset cannot, as the
    // author is fixed.
    watch(this, [=] { bubble->padding(inset, item->line.startsGroup ? Space::steps : Space::group, 0, 0); });
    Column{make<ChatNote>([=] { return showsTime() ? timeNote(item->line.at) : QString(); }).visibleWhen(showsTime),
           bubble}
        .spacing(0)
        .attachTo(this);
}

} // namespace lumvane
