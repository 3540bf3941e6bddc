/*
 * Draws labelled readings as a card: each row has a value, a colour for its level and, where
 * given, a bar, and the last line tells how old the report is. The readings come in as a function,
 * so the rows follow the computer as it changes. Labels are the keys by which rows are matched, so
 * they must differ within a card.
 */
#include "ui/cloud/HealthCard.h"

#include "base/Lists.h"
#include "base/Names.h"
#include "core/cloud/ShortAgo.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"

namespace lumvane {
namespace {

using Reading = HealthCard::Reading;

// `calm` is used for the ok level only, which lets text and bars have different normal colours
// while warnings look the same on both.
Color colorOf(HealthCard::Level level, Color calm)
{
    if (level == HealthCard::Level::ok)
        return calm;
    return level == HealthCard::Level::warn ? Theme::gold : Theme::coral;
}

// Stays empty until a report has a time. Once the computer is offline the readings are old, so the
// wording says they date from before that.
QString closingLine(const cloud::Computer& computer)
{
    if (!computer.healthAt)
        return {};
    const QString age = cloud::shortAgo(*computer.healthAt, MinuteClock::now());
    return computer.online ? "Updated " + age
                           : "Last reported " + age + ", before " + Names::shown(computer.name) + " went offline";
}

Child row(Live<Reading> reading, HealthCard::Look look)
{
    // Kept as a reference, so that the text can still be made selectable after it has been placed
    // in the row.
    Text& value = make<Text>([=] { return reading->value.value_or(QString()); }, TextStyle::compact)
                      .medium()
                      .equalDigits()
                      .color([=] { return colorOf(reading->level, Theme::ink); })
                      .alignRight();
    Stack line = Row{make<Text>(reading.of(&Reading::label), TextStyle::detail).rigid(), Spacer{Space::group}, value}
                     .spacing(0)
                     .fillWidth();
    if (look == HealthCard::Look::facts) {
        value.selectable();
        line.alignBaseline();
    }
    // Whether the row has help is decided once, when the row is built; after that the text of the
    // help follows the reading.
    if (!reading->help.isEmpty())
        line.help(reading.of(&Reading::help));
    return Column{
        line,
        make<ProgressBar>([=] { return reading->bar.value_or(0); },
                          [=] { return colorOf(reading->level, Theme::grassFill); })
            .visibleWhen([=] { return reading->bar.has_value(); }),
    };
}

} // namespace

HealthCard::HealthCard(const QString& title, const Live<cloud::Computer>& computer,
                       const Value<QList<Reading>>& readings, Look look)
{
    // Filters at every read, so a row appears or goes as its value does.
    const auto known = [readings] {
        return Lists::filtered(readings(), [](const Reading& reading) { return reading.value.has_value(); });
    };
    Column{
        make<SectionLabel>(title),
        Column{make<KeyedList<Reading>>(known, &Reading::label,
                                        [look](Live<Reading> reading) { return row(reading, look); })
                   .spacing(Space::items),
               make<Text>(computer.of(closingLine), TextStyle::caption)}
            .padding(Space::rows)
            .fillWidth()
            .card(),
    }
        .attachTo(this);
}

} // namespace lumvane
