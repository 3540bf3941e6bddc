/*
 * Gives the current time through one shared timer whose counter goes up every minute. Reading the
 * time also reads the counter, so whatever depends on it is told when a minute passes or ByHand
 * changes the time.
 */
#include "ui/kit/MinuteClock.h"

#include "base/Dates.h"

#include <QCoreApplication>
#include <QProperty>
#include <QTimer>

#include <optional>

namespace lumvane::MinuteClock {
namespace {

class Ticker : public QTimer {
public:
    Ticker()
        : QTimer(QCoreApplication::instance())
    {
        callOnTimeout([this] { tick(); });
        start(std::chrono::minutes(1));
    }

    void tick() { ticks = ticks + 1; }

    QProperty<int> ticks;
    std::optional<QDateTime> byHand;
};

Ticker& ticker()
{
    // Made at first use and owned by the application object, which must therefore exist by then.
    static auto* const ticker = new Ticker;
    return *ticker;
}

} // namespace

QDateTime now()
{
    // The value is unused; reading it is what registers the dependency.
    std::ignore = ticker().ticks.value();
    return ticker().byHand.value_or(Dates::now());
}

ByHand::ByHand()
{
    ticker().byHand = Dates::now();
    ticker().tick();
}

ByHand::~ByHand()
{
    ticker().byHand.reset();
    ticker().tick();
}

void ByHand::advance(std::chrono::seconds by)
{
    ticker().byHand = ticker().byHand->addSecs(by.count());
    ticker().tick();
}

} // namespace lumvane::MinuteClock
