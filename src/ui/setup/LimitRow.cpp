#include "ui/setup/LimitRow.h"

#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/setup/UsageWords.h"

namespace lumvane {
namespace {

constexpr qint64 gettingClose = 75;
constexpr qint64 nearlyUsedUp = 90;

bool hasReset(const UsageLimit& limit)
{
    return limit.resets && *limit.resets <= MinuteClock::now();
}

QString used(const UsageLimit& limit)
{
    return hasReset(limit) ? "Not known since it reset" : QString::number(limit.percent) + "% used";
}

double filled(const UsageLimit& limit)
{
    return hasReset(limit) ? 0 : double(std::clamp<qint64>(limit.percent, 0, 100)) / 100;
}

QString reset(const UsageLimit& limit)
{
    if (!limit.resets)
        return {};
    const QString time = UsageWords::time(*limit.resets);
    if (hasReset(limit))
        return "Reset " + time;
    return "Resets in " + UsageWords::countdown(*limit.resets, MinuteClock::now()) + " · " + time;
}

} // namespace

LimitRow::LimitRow(const Live<UsageLimit>& limit, const Value<std::optional<BurnRate>>& burn)
{
    const auto pace = [=] { return hasReset(*limit) ? QString() : UsageWords::burn(burn(), *limit).value_or(""); };
    const auto runsOut = [=] { return limit->percent >= 100 || (burn() && burn()->runsOut); };
    Column{
        Row{make<Text>(limit.of(&UsageLimit::name), TextStyle::strong), Spacer{},
            make<Text>(limit.of(used), TextStyle::strong)
                .color([limit] { return hasReset(*limit) ? Theme::muted : Theme::ink; })
                .rigid()}
            .alignBaseline()
            .fillWidth(),
        make<ProgressBar>(limit.of(filled), [limit] { return fillColor(limit->percent); }),
        Row{make<Text>(pace, TextStyle::detail)
                .color([runsOut] { return runsOut() ? Theme::coral : Theme::muted; })
                .help([burn] { return burn() ? "Measured since " + UsageWords::time(burn()->since) : QString(); }),
            Spacer{}, make<Text>(limit.of(reset), TextStyle::detail).alignRight()}
            .alignBaseline()
            .spacing(12)
            .fillWidth(),
    }
        .spacing(6)
        .padding(0, 10)
        .attachTo(this);
}

Color LimitRow::fillColor(qint64 percent)
{
    if (percent >= nearlyUsedUp)
        return Theme::coralFill;
    return percent >= gettingClose ? Theme::goldFill : Theme::grassFill;
}

} // namespace lumvane
