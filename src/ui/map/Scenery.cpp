/*
 * Lays out what stands on a lawn of a given size: first a village along the lower end, if that
 * strip is clear, then plants cell by cell over the rest. `stand` puts each sprite down and tests
 * its ground with `isFree`, which reads the one list of taken places. The village adds its own
 * ground to that list before planting starts, so the order of the two steps matters. Finally the
 * props are sorted for painting.
 */
#include "ui/map/Scenery.h"

#include "ui/art/KinnArt.h"
#include "ui/art/TownArt.h"

#include <random>

namespace lumvane::Scenery {
namespace {

constexpr int pixel = 3;
constexpr int cell = 18 * pixel;
constexpr int laneWidth = 10 * pixel;
constexpr int verge = 20 * pixel; // between the lane and the lawn's end
// 60 + 30 + 144 = 234 pixels. On a lower lawn the strip would begin above the top edge, so
// `isFree` refuses it and no village is built.
constexpr int villageHeight = verge + laneWidth + 48 * pixel;
constexpr QMargins clearance{pixel, pixel, pixel, pixel};

// Everything has a random sequence of its own, so that nothing moves when its neighbours come or go.
std::minstd_rand dice(int column, int row)
{
    // The comma keeps cells apart that would otherwise share a seed: without it, column 1, row 12
    // and column 11, row 2 would both give "112".
    return std::minstd_rand(KinnArt::hash(QString::number(column) + u',' + QString::number(row) + "lawn"));
}

// Good for one call of `plan`, because `m_plan` and `m_taken` keep growing.
class Planner {
public:
    Planner(const TownArt& art, QSize size, QList<QRect> taken)
        : m_art(art)
        , m_size(size)
        , m_taken(std::move(taken))
        , m_trees(art.decor.trees + QList<Sprite>{art.decor.pine})
        , m_flowers{art.decor.bush, art.decor.bush, art.decor.tulip, art.decor.sunflower}
    {
    }

    Plan plan()
    {
        if (isFree({0, m_size.height() - villageHeight, m_size.width(), villageHeight}))
            buildVillage();
        for (int row = 0; row * cell < m_size.height(); ++row) {
            for (int column = 0; column * cell < m_size.width(); ++column)
                plant(column, row);
        }
        // A lower bottom edge means nearer to the viewer, so it is painted later and covers what
        // is behind.
        std::ranges::stable_sort(m_plan.props, {}, [](const Prop& prop) { return prop.place.bottom(); });
        return m_plan;
    }

private:
    bool isFree(const QRect& place) const
    {
        return QRect({}, m_size).contains(place)
            && std::ranges::none_of(m_taken, [&](const QRect& taken) { return taken.intersects(place); });
    }

    // Stands the sprite on `foot` if there is room, and gives its place.
    QRect stand(const Sprite& rows, QPoint foot)
    {
        // The image stays at one pixel per sprite dot; only `place` is three times as large, so
        // whoever paints the prop has to scale it.
        const QImage image = TownArt::image(rows);
        const QSize size = image.size() * pixel;
        const QRect place(foot - QPoint(size.width() / 2, size.height()), size);
        if (isFree(place + clearance))
            m_plan.props << Prop{image, place};
        // The place is returned even if nothing was put there, so the village reserves that ground
        // either way.
        return place;
    }

    // A lane across the lawn's end, with the hall in the middle and homes to both sides.
    void buildVillage()
    {
        const TownArt::Decor& decor = m_art.decor;
        const QList<Sprite> homes = m_art.projectHomes();
        const int middle = m_size.width() / 2;
        const int kerb = m_size.height() - verge - laneWidth;
        const QRect hall = stand(m_art.settlements.value("town").hall.value(0), {middle, kerb});
        QRect built = hall;
        for (const int side : {-1, 1}) {
            int distance = hall.width() / 2;
            // Homes are dealt out in turn: even indexes go left, odd ones right. On each side the
            // gaps alternate between a lamp and a tree.
            for (qsizetype index = side > 0; index < homes.size(); index += 2) {
                const Sprite between = index / 2 % 2 == 0 ? decor.lamp : decor.trees.value(index % 2);
                const int gap = (static_cast<int>(between.value(0).size()) + 10) * pixel;
                const int width = static_cast<int>(homes[index].value(0).size()) * pixel;
                if (distance + gap + width > middle - cell)
                    break;
                stand(between, {middle + side * (distance + gap / 2), kerb});
                built |= stand(homes[index], {middle + side * (distance + gap + width / 2), kerb});
                distance += gap + width;
            }
        }
        m_plan.lane = {0, kerb, m_size.width(), laneWidth};
        // Taken only now, since the buildings stand right on the lane's edge and their clearance
        // would have collided with it.
        m_taken << built << m_plan.lane;
        m_taken << stand(decor.fountain, {middle, m_size.height() - verge / 4});
    }

    // Woods along the sides, thinning out to a meadow.
    void plant(int column, int row)
    {
        std::minstd_rand roll = dice(column, row);
        const auto below = [&](int limit) { return static_cast<int>(roll() / 7 % limit); };
        const QPoint foot(column * cell + below(12) * pixel + 3 * pixel, (row + 1) * cell - below(9) * pixel);
        const int fromSide = std::min(foot.x(), m_size.width() - foot.x());
        // The percentage of trees: at 100 pixels from a side it is 95 - 50 = 45, and from 186
        // pixels inwards it stays at 2. Flowers get the next 9 points, and the cell is otherwise
        // left bare.
        const int wooded = std::max(2, 95 - fromSide / 2);
        const int luck = below(100);
        if (luck < wooded)
            stand(m_trees[below(static_cast<int>(m_trees.size()))], foot);
        else if (luck < wooded + 9)
            stand(m_flowers[below(static_cast<int>(m_flowers.size()))], foot);
    }

    const TownArt& m_art;
    QSize m_size;
    QList<QRect> m_taken;
    // What grows in the woods and in the meadow.
    const QList<Sprite> m_trees;
    // The bush is listed twice, so it comes up about half the time.
    const QList<Sprite> m_flowers;
    Plan m_plan;
};

} // namespace

Plan plan(QSize lawn, QList<QRect> taken)
{
    return TownArt::shared() ? Planner(*TownArt::shared(), lawn, std::move(taken)).plan() : Plan();
}

} // namespace lumvane::Scenery
