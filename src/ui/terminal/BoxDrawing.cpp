/*
 * Draws one terminal cell's line, block, braille or arrow character from the cell's geometry in
 * place of a font. paint() picks the kind by code point and hands it to a CellPainter, made for
 * that one cell. Straight shapes become whole-pixel rectangles that go through fill(), so that
 * neighbours meet without a seam; arcs, diagonals and arrows go through smooth() with
 * antialiasing. Callers ask covers() first, since paint() takes the character's range for granted.
 */
#include "ui/terminal/BoxDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <string_view>

namespace lumvane::BoxDrawing {
namespace {

constexpr char32_t firstLine = U'─';
constexpr char32_t firstBlock = U'▀';
constexpr char32_t firstQuadrants = U'▖';
constexpr char32_t lastBlock = U'▟';
constexpr char32_t firstBraille = 0x2800;
constexpr char32_t lastBraille = 0x28FF;
constexpr char32_t resultCorner = U'⎿'; // agents hang a tool's output on it, and fonts draw it tiny
constexpr char32_t promptArrowRight = 0xE0B0;
constexpr char32_t promptArrowLeft = 0xE0B2;

// Clockwise, and in the order of the digits in `armTable`. beside() relies on the first to turn
// from one side to another by adding.
enum Side { up, right, down, left };
// The values are the digits of `armTable` and also the width of an arm in strokes: a heavy one is
// 2 wide, a doubled one 3, made of two lines and the gap between them.
enum Weight { none, light, heavy, doubled };

// For each character from `firstLine` on, the Weight of its arm on each Side.
constexpr std::string_view armTable =
    "0101 0202 1010 2020 0101 0202 1010 2020 0101 0202 1010 2020 0110 0210 0120 0220 "
    "0011 0012 0021 0022 1100 1200 2100 2200 1001 1002 2001 2002 1110 1210 2110 1120 "
    "2120 2210 1220 2220 1011 1012 2011 1021 2021 2012 1022 2022 0111 0112 0211 0212 "
    "0121 0122 0221 0222 1101 1102 1201 1202 2101 2102 2201 2202 1111 1112 1211 1212 "
    "2111 1121 2121 2112 2211 1122 1221 2212 1222 2122 2221 2222 0101 0202 1010 2020 "
    "0303 3030 0310 0130 0330 0013 0031 0033 1300 3100 3300 1003 3001 3003 1310 3130 "
    "3330 1013 3031 3033 0313 0131 0333 1303 3101 3303 1313 3131 3333 0110 0011 1001 "
    "1100 0000 0000 0000 0001 1000 0100 0010 0002 2000 0200 0020 0201 1020 0102 2010 ";

// From `firstQuadrants` on: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
constexpr std::array quadrantTable{4, 8, 1, 13, 9, 7, 11, 2, 6, 14};

class CellPainter {
public:
    CellPainter(QPainter& painter, const QRect& cell, int stroke, const QColor& color)
        : m_painter(painter)
        , m_cell(cell)
        , m_stroke(stroke)
        , m_color(color)
    {
    }

    void line(char32_t character)
    {
        // An entry takes 5 characters, four digits and a space. '┌' is 12 after '─', so its entry
        // starts at 60 and reads 0110: light arms to the right and down.
        for (const Side side : {up, right, down, left})
            m_arms[side] = Weight(armTable[(character - firstLine) * 5 + side] - '0');

        // Dashed, double and rounded characters have arms in the table too, so they must be picked
        // out before the plain case, which would draw them as solid lines. The table has no arms
        // for the diagonals.
        if (character >= U'┄' && character <= U'┋')
            dashes(character < U'┈' ? 3 : 4);
        else if (character >= U'╌' && character <= U'╏')
            dashes(2);
        else if (character >= U'═' && character <= U'╬')
            doubleLines();
        else if (character >= U'╭' && character <= U'╰')
            roundCorner();
        else if (character >= U'╱' && character <= U'╳')
            diagonals(character != U'╲', character != U'╱');
        else
            for (const Side side : {up, right, down, left})
                fill(arm(side));
    }

    void block(char32_t character)
    {
        // The tests go by code point and lean on the ones before them. '▂' is 6 before '█' and
        // fills from 6 eighths down to the bottom; '▎' is 6 after it and fills 2 eighths from the
        // left. The shades '░', '▒' and '▓' are the ink at an alpha of 64, 128 and 192, laid over
        // what the cell already holds.
        if (character >= firstQuadrants)
            quadrants(quadrantTable[character - firstQuadrants]);
        else if (character == U'▀')
            fill(eighths(0, 0, 8, 4));
        else if (character <= U'█')
            fill(eighths(0, int(U'█' - character), 8, 8));
        else if (character <= U'▏')
            fill(eighths(0, 0, 8 - int(character - U'█'), 8));
        else if (character == U'▐')
            fill(eighths(4, 0, 8, 8));
        else if (character <= U'▓')
            m_painter.fillRect(m_cell,
                               QColor(m_color.red(), m_color.green(), m_color.blue(), 64 * int(character - U'▐')));
        else
            fill(character == U'▔' ? eighths(0, 0, 8, 1) : eighths(7, 0, 8, 8));
    }

    void braille(unsigned dots)
    {
        // Indexed by bit, as column and row. The bottom row was added to braille last, so its dots
        // are bits 6 and 7: '⣀' is 0xC0 past the first pattern and sets just those two.
        constexpr std::array<QPoint, 8> places{{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 3}, {1, 3}}};
        // A dot is a quarter of the cell wide, but at least one pixel, so that it doesn't vanish
        // in a tiny font.
        const int side = std::max(m_cell.width() / 4, 1);
        for (std::size_t dot = 0; dot < places.size(); ++dot) {
            if (!(dots >> dot & 1))
                continue;
            const QPoint at = places[dot];
            const QRect area = eighths(4 * at.x(), 2 * at.y(), 4 * at.x() + 4, 2 * at.y() + 2);
            fill({area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side});
        }
    }

    void arrow(bool pointsRight)
    {
        // A QRectF's right and bottom are the true edges, at x + width and y + height. Those of a
        // QRect lie one pixel short and would leave a gap at the next cell.
        const QRectF cell = m_cell;
        const double base = pointsRight ? cell.left() : cell.right();
        QPainterPath path({base, cell.top()});
        path.lineTo(pointsRight ? cell.right() : cell.left(), cell.center().y());
        path.lineTo(base, cell.bottom());
        smooth(path, Qt::NoPen, m_color);
    }

private:
    void fill(const QRect& area)
    {
        // An absent arm arrives as an empty rectangle, as does a part of a tiny cell that rounds
        // to nothing.
        if (!area.isEmpty())
            m_painter.fillRect(area, m_color);
    }

    void smooth(const QPainterPath& path, const QPen& pen, const QBrush& brush = Qt::NoBrush)
    {
        // Without the restore, the antialiasing, pen and brush would carry over to what the
        // painter draws next.
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(pen);
        m_painter.setBrush(brush);
        m_painter.drawPath(path);
        m_painter.restore();
    }

    // A flat cap ends the stroke where the path ends; a square or round one would run on into the
    // next cell.
    QPen pen() const { return {m_color, double(m_stroke), Qt::SolidLine, Qt::FlatCap}; }

    // Each edge is rounded to the nearest pixel by itself, so parts that share an edge meet
    // exactly. In a cell 9 wide, 4 eighths is (36 + 4) / 8 = 5: the left half gets pixels 0 to 4
    // and the right half 5 to 8. One is taken off at the end because a QRect's bottom right corner
    // is its last pixel.
    QRect eighths(int fromX, int fromY, int toX, int toY) const
    {
        const auto at = [this](int x, int y) {
            return m_cell.topLeft() + QPoint((m_cell.width() * x + 4) / 8, (m_cell.height() * y + 4) / 8);
        };
        return {at(fromX, fromY), at(toX, toY) - QPoint(1, 1)};
    }

    QRect middle(int width, int height) const
    {
        return {m_cell.x() + (m_cell.width() - width) / 2, m_cell.y() + (m_cell.height() - height) / 2, width, height};
    }

    // From the edge of the cell through a band of `crossing` strokes in its middle.
    QRect arm(Side side, int strokes, int crossing) const
    {
        // The middle block is stretched by a whole cell towards its side, and the intersection
        // then cuts it at the edge. With a cell of 8 by 16 and a stroke of 1, a light upper arm is
        // at x 3 and covers y 0 to 7.
        const bool upright = side == up || side == down;
        QRect area = middle((upright ? strokes : crossing) * m_stroke, (upright ? crossing : strokes) * m_stroke);
        area.adjust(side == left ? -m_cell.width() : 0, side == up ? -m_cell.height() : 0,
                    side == right ? m_cell.width() : 0, side == down ? m_cell.height() : 0);
        return strokes == 0 ? QRect() : area & m_cell;
    }

    // One turn and three turns give the two sides across this one; two turns give the opposite
    // side.
    Weight beside(Side side, int turns) const { return m_arms[(side + turns) % 4]; }
    // An arm runs through the full width of the wider arm across it, or corners would show a
    // notch. In '┍' the light lower arm starts at the top of the heavy right one.
    QRect arm(Side side) const { return arm(side, m_arms[side], std::max({beside(side, 1), beside(side, 3), light})); }

    // A double line is a wide one without its core. A single line that ends at it stays out of that core.
    void doubleLines()
    {
        QRegion hollow;
        QRegion core;
        QRegion crossing;
        for (const Side side : {up, right, down, left}) {
            // An arm with others on both sides and none opposite ends at the double line. In '╟'
            // the right arm does, so the core is cut out of it; in '╫' the light arms pass through
            // and are added back after the cut.
            const bool endsThere = beside(side, 1) && beside(side, 3) && !beside(side, 2);
            (m_arms[side] == doubled || endsThere ? hollow : crossing) += arm(side);
            if (m_arms[side] == doubled)
                core += arm(side, 1, 1);
        }
        for (const QRect& area : hollow - core + crossing)
            fill(area);
    }

    void dashes(int count)
    {
        const QRect whole = m_arms[up] ? arm(up) | arm(down) : arm(left) | arm(right);
        const int length = m_arms[up] ? whole.height() : whole.width();
        for (int dash = 0; dash < count; ++dash) {
            const int from = length * dash / count;
            // A gap follows every dash, the last one too, so the rhythm goes on into the next
            // cell. For 3 dashes in 8 pixels, the dashes cover 0, 2 to 3 and 5 to 6. Dash and gap
            // are at least one pixel each.
            const int size = std::max(length * (dash + 1) / count - from - std::max(length / count / 3, 1), 1);
            fill(m_arms[up] ? QRect(whole.x(), whole.y() + from, whole.width(), size)
                            : QRect(whole.x() + from, whole.y(), size, whole.height()));
        }
    }

    void roundCorner()
    {
        const QRectF cell = m_cell;
        const QPointF centre = QRectF(middle(m_stroke, m_stroke)).center();
        const QPointF end(m_arms[right] ? cell.right() : cell.left(), centre.y());
        // The curve takes as much height as width, and a straight piece covers the rest. For '╭'
        // in a cell of 8 by 16 with a stroke of 1, the line goes from y 16 up to 12 at x 3.5, then
        // bends to the right edge at y 7.5.
        const double radius = std::abs(end.x() - centre.x());
        QPainterPath path({centre.x(), m_arms[down] ? cell.bottom() : cell.top()});
        path.lineTo(centre.x(), centre.y() + (m_arms[down] ? radius : -radius));
        path.quadTo(centre, end);
        smooth(path, pen());
    }

    // '╳' asks for both.
    void diagonals(bool rising, bool falling)
    {
        const QRectF cell = m_cell;
        QPainterPath path;
        if (rising)
            path.addPolygon(QList{cell.bottomLeft(), cell.topRight()});
        if (falling)
            path.addPolygon(QList{cell.topLeft(), cell.bottomRight()});
        smooth(path, pen());
    }

    void quadrants(int filled)
    {
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            const int x = quadrant % 2 * 4;
            const int y = quadrant / 2 * 4;
            // '▙' is 13, which is 1 + 4 + 8: all but the upper right.
            if (filled >> quadrant & 1)
                fill(eighths(x, y, x + 4, y + 4));
        }
    }

    QPainter& m_painter;
    QRect m_cell;
    int m_stroke;
    QColor m_color;
    // Filled by line() alone, and needed by the methods that it calls.
    std::array<Weight, 4> m_arms{};
};

} // namespace

bool covers(char32_t character)
{
    return (character >= firstLine && character <= lastBlock) || (character >= firstBraille && character <= lastBraille)
        || character == resultCorner || character == promptArrowRight || character == promptArrowLeft;
}

void paint(QPainter& painter, char32_t character, const QRect& cell, int stroke, const QColor& color)
{
    CellPainter draw(painter, cell, stroke, color);
    // '⎿' comes before `firstLine`, so its own offset into the table would be out of range; it
    // borrows the arms of '└'. The tests below check upper bounds only.
    if (character < firstBlock)
        draw.line(character == resultCorner ? U'└' : character);
    else if (character <= lastBlock)
        draw.block(character);
    else if (character <= lastBraille)
        draw.braille(character - firstBraille);
    else
        draw.arrow(character == promptArrowRight);
}

} // namespace lumvane::BoxDrawing
