/*
 * Shows a ChatFeed as a scrolling list of ChatLines above a field for writing. The rows, the
 * loading state, the error and whether a message is being sent are read from the feed. What the
 * user types goes into the feed's draft, and submitting it calls the feed's send.
 */
#include "ui/cloud/ChatThread.h"

#include "app/cloud/ChatFeed.h"
#include "ui/cloud/ChatLine.h"
#include "ui/kit/ChatField.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Suspend.h"

namespace lumvane {
namespace {

using cloud::ChatRow;

constexpr int margin = 16;
constexpr int widest = 760;

} // namespace

ChatThread::ChatThread(ChatFeed& feed, const Words& words)
    : m_feed(feed)
{
    Column{messages(words), composer(words)}.spacing(0).attachTo(this);
}

Child ChatThread::messages(const Words& words)
{
    // With spinsUntilLoaded off this is never true, so the empty text stands there even before the
    // feed has loaded. The flag is copied because `words` is only a reference to the caller's.
    const auto waits = [this, spins = words.spinsUntilLoaded] { return spins && !m_feed.loaded(); };
    const Child status = Row{make<Spinner>().named("Loading").visibleWhen(waits),
                             make<Text>(words.empty).muted().centered().visibleWhen(std::not_fn(waits))}
                             .alignCenter()
                             .padding(0, Space::page, 0, 0)
                             .fillWidth()
                             .visibleWhen([this] { return !m_feed.lastMessage(); });
    const Child rows = make<KeyedList<ChatRow>>([this] { return m_feed.rows(); }, &ChatRow::id,
                                                [](const Live<ChatRow>& row) -> Child { return make<ChatLine>(row); })
                           .spacing(Space::stacked)
                           .lazy();
    // The thread scrolls to its end, which is a 1-point mark below the last message.
    const Child end = make<View>().fixedHeight(1);
    // The column is 728 wide at most, which with a margin of 16 on each side makes the 760 of the
    // composer below.
    ScrollArea* area =
        readingColumn(Column{status, rows, end}.spacing(Space::stacked), widest - 2 * margin, margin).followsEnd();
    // Tied to the last message and not to the rows, so a change further up doesn't move the
    // thread.
    onChange(area, [this] { return m_feed.lastMessage(); }, [area](const auto&) { area->glideToEnd(); });
    return area;
}

Child ChatThread::composer(const Words& words)
{
    ChatField* field = make<ChatField>(words.prompt, m_feed.draft, [this] { m_feed.send(); });
    // Focus given to the whole ChatField passes on to the text field inside it.
    field->setFocusProxy(field->field()->focused());
    onChange(this, [this] { return m_feed.sending(); }, std::bind_front(setSuspended, field, this));
    return Column{
        Column{make<ErrorLine>([this] { return m_feed.error(); }), field, make<Text>(words.hint, TextStyle::caption)}
            .spacing(Space::parts)
            .padding(margin, Space::group)
            .maxWidth(widest)}
        .alignCenter()
        .fillWidth()
        .fillColor(Theme::bar);
}

} // namespace lumvane
