/*
 * Draws one usage limit as a name and percentage, a bar, and a line with the pace and the reset
 * time. Small functions turn the limit and the current time into texts and numbers, and the
 * constructor wraps them so that they read both afresh. Once the reset time has passed, the last
 * known percentage no longer holds, and the row stops showing it.
 */
#include "ui/setup/LimitRow.h"

#include "ui/kit/Kit.h"
#include "ui/setup/UsageWords.h"

namespace lumvane {
namespace {

constexpr qint64 gettingClose = 75;
constexpr qint64 nearlyUsedUp = 90;

// A reset due exactly now counts as past. A limit without a reset time never counts as reset, so
// its percentage stays on show.
bool hasReset(const UsageLimit& limit, const QDateTime& now)
{
    return limit.resets && *limit.resets <= now;
}

QString used(const UsageLimit& limit, const QDateTime& now)
{
    return hasReset(limit, now) ? "Not known since it reset" : QString::number(limit.percent) + "% used";
}

// The bar takes a share from 0 to 1, so the percentage is clamped first: 45 gives 0.45 and 130
// gives 1, while the text above still says "130% used".
double filled(const UsageLimit& limit, const QDateTime& now)
{
    return hasReset(limit, now) ? 0 : double(std::clamp<qint64>(limit.percent, 0, 100)) / 100;
}

QString reset(const UsageLimit& limit, const QDateTime& now)
{
    if (!limit.resets)
        return {};
    const QString time = UsageWords::time(*limit.resets);
    if (hasReset(limit, now))
        return "Reset " + time;
    return "Resets in " + UsageWords::countdown(*limit.resets, now) + " · " + time;
}

} // namespace

// Nothing ticks here: the countdown and whether the limit has reset are worked out anew whenever the limit or its
// pace changes.
LimitRow::LimitRow(const Live<UsageLimit>& limit, const Value<std::optional<BurnRate>>& burn, const Clock& clock)
{
    // Turns a function of limit and time into one without arguments. It copies the limit's handle
    // and the clock, as the constructor's reference parameters may be gone when the widgets call
    // it.
    const auto at = [=](auto read) { return [=] { return read(*limit, clock()); }; };
    const auto pace = [=] {
        return hasReset(*limit, clock()) ? QString() : UsageWords::burn(burn(), *limit).value_or("");
    };
    // A limit already at 100 is marked as running out even when no burn rate is known.
    const auto runsOut = [=] { return limit->percent >= 100 || (burn() && burn()->runsOut); };
    Column{
        Row{make<Text>(limit.of(&UsageLimit::name), TextStyle::strong), Spacer{},
            make<Text>(at(used), TextStyle::strong)
                .equalDigits()
                .color([=] { return hasReset(*limit, clock()) ? Theme::muted : Theme::ink; })
                .rigid()}
            .alignBaseline()
            .fillWidth(),
        make<ProgressBar>(at(filled), [limit] { return fillColor(limit->percent); }),
        Row{make<Text>(pace, TextStyle::detail)
                .color([runsOut] { return runsOut() ? Theme::coral : Theme::muted; })
                .help([burn] { return burn() ? "Measured since " + UsageWords::time(burn()->since) : QString(); }),
            Spacer{}, make<Text>(at(reset), TextStyle::detail).alignRight()}
            .alignBaseline()
            .spacing(Space::group)
            .fillWidth(),
    }
        .spacing(Space::parts)
        .padding(0, Space::rows)
        .attachTo(this);
}

Color LimitRow::fillColor(qint64 percent)
{
    // The higher threshold is tested first: 90 and above is coral, 75 to 89 gold, and anything
    // lower grass.
    if (percent >= nearlyUsedUp)
        return Theme::coralFill;
    return percent >= gettingClose ? Theme::goldFill : Theme::grassFill;
}

} // namespace lumvane
