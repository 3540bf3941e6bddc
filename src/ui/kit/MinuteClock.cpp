#include "ui/kit/MinuteClock.h"

#include "base/Dates.h"

#include <QCoreApplication>
#include <QProperty>
#include <QTimer>

namespace lumvane::MinuteClock {
namespace {

class Ticker : public QTimer {
public:
    Ticker()
        : QTimer(QCoreApplication::instance())
    {
        callOnTimeout([this] { ticks = ticks + 1; });
        start(std::chrono::minutes(1));
    }

    QProperty<int> ticks;
};

} // namespace

QDateTime now()
{
    static const auto* const ticker = new Ticker;
    std::ignore = ticker->ticks.value();
    return Dates::now();
}

} // namespace lumvane::MinuteClock
