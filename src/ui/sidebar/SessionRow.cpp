/*
 * Builds a row that stays in place while its content changes. The constructor copies every new
 * content into one live value, from which the title, the detail and the ending read. The ending is
 * picked by endingOf and made by endingView, so a row changes its right end without being made
 * anew.
 */
#include "ui/sidebar/SessionRow.h"

#include "base/Names.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/sidebar/Count.h"

namespace lumvane {
namespace {

using Content = SessionRow::Content;

constexpr int indentPerLevel = 14;

enum class Ending { light, badge, age };

// An empty status wins over the rest: even with byLight set, the row then ends in its age. A
// status in coral gives the light, one in another color the badge, unless byLight is set.
Ending endingOf(const Content& row)
{
    if (row.status.isEmpty())
        return Ending::age;
    return row.byLight || row.color == Theme::coral ? Ending::light : Ending::badge;
}

Child endingView(Ending ending, const Live<Content>& row)
{
    const auto status = row.of(&Content::status);
    if (ending == Ending::light)
        return make<StatusLight>(row.of(&Content::color), 6).named(status).help(status);
    if (ending == Ending::badge)
        return make<Count>(status, row.of(&Content::color));
    // A row without a date gets an empty text.
    const auto age = [row] { return row->when ? sidebarAge(*row->when, MinuteClock::now()) : QString(); };
    return make<Text>(age, TextStyle::caption).lines(1).rigid();
}

} // namespace

SessionRow::SessionRow(const Value<Content>& content, int inset, Action action)
    : Clickable(std::move(action))
{
    const Live<Content> row;
    // The indent has to follow the content too, as the depth can change: depth 2 at inset 8 gives
    // 8 + 2 * 14 = 36.
    content.follow(this, [this, row, inset](const Content& now) {
        row.set(now);
        padding(inset + now.depth * indentPerLevel, 0, Space::items, 0);
    });
    Row{
        make<Text>(row.of([](const Content& now) { return Names::shown(now.title); }))
            .color([row] { return row->faded ? Theme::muted : Theme::ink; })
            .lines(1)
            .fillWidth(),
        Spacer{Space::beside},
        make<Text>(row.of(&Content::detail), TextStyle::caption).lines(1).rigid(),
        make<Switcher>(row.of(endingOf), [row](Ending ending) { return endingView(ending, row); }).rigid(),
    }
        .attachTo(this);
    selected(row.of(&Content::selected)).listRow().minHeight(Height::listRow).fillWidth();
}

QString sidebarAge(const QDateTime& date, const QDateTime& now)
{
    constexpr std::pair<qint64, char16_t> units[] = {{86400, u'd'}, {3600, u'h'}, {60, u'm'}};
    // Negative when the date lies ahead of now, which then reads "now" like anything under a
    // minute.
    const qint64 seconds = date.msecsTo(now) / 1000;
    // Longest unit first, as the first that fits is taken and the rest dropped: 7500 seconds are
    // less than a day but over an hour, so 7500 / 3600 gives "2h".
    for (const auto& [length, letter] : units) {
        if (seconds >= length)
            return QString::number(seconds / length) + letter;
    }
    return "now";
}

} // namespace lumvane
