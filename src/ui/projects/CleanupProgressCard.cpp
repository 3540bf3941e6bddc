/*
 * Shows a running cleanup with its title, elapsed time, a bar of square cells and a line of
 * detail. A poller updates the time, while the bar takes its tick from the sprite clock at each
 * paint. The bar leaves the choice of colour to a function of work, tick and cell alone, which
 * gives the same result for the same input. A total of zero or less means the length is unknown,
 * and title, spoken name and bar each treat it apart.
 */
#include "ui/projects/CleanupProgressCard.h"

#include "base/Dates.h"
#include "base/Format.h"
#include "ui/art/KinnSprite.h"
#include "ui/kit/SpriteClock.h"
#include "ui/kit/Text.h"

namespace lumvane {
namespace {

using Work = ProjectCleanupStore::Work;

constexpr int cellSide = 8;
constexpr int cellGap = 2;
constexpr int fewestCells = 8;
constexpr int bandLength = 3;
// How often the card is drawn anew: its running time and its bar.
constexpr Duration beat = 160ms;

class PixelBar : public Widget<PixelBar> {
public:
    explicit PixelBar(const Value<Work>& work)
    {
        fixedHeight(cellSide).fillWidth().paintWith(m_work, work).paintWith(m_still, {Theme::reducesMotion});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // With reduced motion the tick stays 0, which leaves the current step's cells in solid
        // gold.
        const qint64 tick = m_still ? 0 : qint64(SpriteClock::frame(this) / SpriteClock::beat);
        // The last cell needs no gap after it, so one gap is added to the width first: 298 wide
        // gives 300 / 10 = 30 cells. A bar too narrow for eight cells still gets eight, and the
        // rest is cut off.
        const int cells = std::max((width() + cellGap) / (cellSide + cellGap), fewestCells);
        QPainter painter(this);
        for (int index = 0; index < cells; ++index)
            painter.fillRect(index * (cellSide + cellGap), 0, cellSide, cellSide,
                             CleanupProgressCard::cellColor(m_work, tick, index, cells).resolved());
    }

private:
    Work m_work;
    bool m_still = false;
};

QString titleOf(const Work& work)
{
    if (work.total <= 0)
        return work.title;
    // The title names the step under way, so with 2 of 5 done it says "3 of 5". The cap keeps a
    // finished run at "5 of 5".
    return work.title + QString(" · %1 of %2").arg(std::min(work.done + 1, work.total)).arg(work.total);
}

QString spoken(const Work& work)
{
    // The spoken name counts finished steps instead, so the same moment reads "2 of 5 done".
    return work.total <= 0 ? work.title : work.title + QString(", %1 of %2 done").arg(work.done).arg(work.total);
}

} // namespace

CleanupProgressCard::CleanupProgressCard(const Live<Work>& work, Clock clock, BeatClock& beats)
    : m_clock(beats)
{
    const Live<QString> elapsed;
    // The time is taken from the start of the work anew at each beat, so late or missed beats
    // don't add up to an error.
    m_clock.start(beat, [=] { elapsed.set(Format::elapsed(Dates::secondsBetween(work->started, clock()))); });
    Row{
        make<KinnSprite>("cleanup", "claude", 1.5, KinnMotion::busy),
        Column{
            Row{make<Text>(work.of(titleOf)).pixel().lines(1).fillWidth(),
                make<Text>(elapsed, TextStyle::caption).mono().rigid()}
                .alignBaseline(),
            make<PixelBar>(work),
            make<Text>(work.of(&Work::detail), TextStyle::caption).lines(1, Qt::ElideMiddle),
        }
            .spacing(Space::parts),
    }
        .spacing(Space::block)
        .attachTo(this);
    padding(Space::block).card().named(work.of(spoken));
}

Color CleanupProgressCard::cellColor(const Work& work, qint64 tick, int index, int cells)
{
    if (work.total <= 0) {
        // Without a total, a band of three cells runs along the bar. With 8 cells the head goes
        // from 0 to 10: at 3 it lights cells 0 to 2, and at 10 just cell 7, so the band slides out
        // before it starts again.
        const qint64 head = tick % (cells + bandLength);
        return index >= head - bandLength && index < head ? Theme::goldFill : Theme::line;
    }
    // With 2 of 5 done and 20 cells, cells 0 to 7 are finished, 8 to 11 belong to the current step
    // and 12 to 19 are still to come. Multiplying before dividing keeps the integer result from
    // falling to zero.
    if (index < work.done * cells / work.total)
        return Theme::grassFill;
    if (index * work.total >= (work.done + 1) * cells)
        return Theme::line;
    // The current step is bright for two ticks and faint for the next two.
    return Theme::goldFill.opacity(tick % 4 < 2 ? 1 : 0.35);
}

} // namespace lumvane
