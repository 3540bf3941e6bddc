/*
 * Draws a terminal row in layers: grounds first, then glyphs, box characters and text lines, and
 * an outlined caret last. Plain characters go as glyph indexes through a Batch, which joins
 * neighbours into one draw call. Clusters, wide characters and those that the face lacks are drawn
 * into an image once and kept in a cache. Cell size, baseline and stroke are fixed in the
 * constructor, so another size of type needs another renderer.
 */
#include "ui/terminal/TerminalRenderer.h"

#include "ui/kit/Theme.h"
#include "ui/terminal/BoxDrawing.h"
#include "ui/terminal/TerminalPalette.h"

#include <QGlyphRun>
#include <QPainter>

namespace lumvane {
namespace {

using terminal::Attribute;
using terminal::CursorShape;

// Pictures are inserted at the default cost of 1, so this counts images, not bytes.
constexpr int keptPictures = 4096;

// A narrow symbol takes the colour of its text, where Qt would pick an emoji face for it.
QFont faceFor(char32_t character, bool wide, const QFont& own)
{
    static const QStringList symbols{"DejaVu Sans Mono", "DejaVu Sans", "Noto Sans Symbols 2", "Symbola"};
    static const QStringList emoji{"Noto Color Emoji"};
    for (const QString& family : wide ? emoji : QStringList{own.family()} + symbols) {
        QFont font = own;
        font.setFamilies({family});
        // QRawFont::fromFont settles for another family when the named one isn't installed, so the
        // name is checked as well as the character.
        if (const QRawFont raw = QRawFont::fromFont(font);
            raw.familyName() == family && raw.supportsCharacter(character))
            return font;
    }
    return own;
}

bool isSolid(const std::optional<TerminalRenderer::Caret>& caret)
{
    return caret && caret->focused && caret->shape == CursorShape::block;
}

} // namespace

// Gathers neighbouring glyphs of one face and colour into one call.
class TerminalRenderer::Batch {
public:
    explicit Batch(QPainter& painter)
        : painter(painter)
    {
    }

    // Glyphs wait here until the face or the ink changes, so the caller has to flush after the
    // last one. Faces are told apart by address, which works because they stay put in m_faces.
    void add(const Face& face, QRgb ink, quint32 glyph, QPoint origin)
    {
        if (&face != m_face || ink != m_ink)
            flush();
        m_face = &face;
        m_ink = ink;
        m_glyphs << glyph;
        m_origins << origin;
    }

    void flush()
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_face->raw);
        // setRawData doesn't copy: both lists have to stay untouched until the run is drawn.
        run.setRawData(m_glyphs.constData(), m_origins.constData(), int(m_glyphs.size()));
        painter.setPen(QColor(m_ink));
        painter.drawGlyphRun({}, run);
        m_glyphs.clear();
        m_origins.clear();
    }

    QPainter& painter;

private:
    const Face* m_face = nullptr;
    QRgb m_ink = 0;
    QList<quint32> m_glyphs;
    QList<QPointF> m_origins;
};

quint32 TerminalRenderer::Face::glyph(char32_t character)
{
    // A missing character is remembered as 0 too, so the font is asked just once for it.
    const auto [entry, isNew] = glyphs.try_emplace(character);
    if (isNew)
        entry->second = raw.glyphIndexesForString(QString::fromUcs4(&character, 1)).value(0);
    return entry->second;
}

TerminalRenderer::TerminalRenderer(double pixelSize)
    : m_pixelSize(pixelSize)
    , m_pictures(keptPictures)
{
    for (std::size_t index = 0; index < m_faces.size(); ++index) {
        // Bit 0 of the index is bold and bit 1 italic, the same sum as in face(): 3 is bold
        // italic.
        QFont font = Theme::mono(pixelSize, index & 1 ? QFont::Bold : QFont::Normal);
        font.setStyleStrategy(QFont::PreferDefault); // Accents and emoji are put together by shaping.
        font.setItalic(index & 2);
        m_faces[index] = {font, QRawFont::fromFont(font), {}};
    }
    const QFontMetricsF metrics(m_faces[0].font);
    // The regular face sets the cell for all four. The minimum of one pixel keeps divisions by the
    // cell size from failing.
    m_cell = QSize(qRound(metrics.horizontalAdvance('W')), qCeil(metrics.lineSpacing())).expandedTo({1, 1});
    // Splits what the cell has over the font's height evenly: with an ascent of 12.4, a height of
    // 15.6 and a cell of 17, the baseline is 12.4 + 0.7, rounded to 13.
    m_baseline = qRound(metrics.ascent() + (m_cell.height() - metrics.height()) / 2);
    m_stroke = std::max(qRound(pixelSize / 14), 1);
}

QRect TerminalRenderer::cells(int row, int column, int count) const
{
    return {column * m_cell.width(), row * m_cell.height(), count * m_cell.width(), m_cell.height()};
}

void TerminalRenderer::paint(QPainter& painter, int row, const terminal::Line& line, const terminal::Modes& modes,
                             const Marks& marks)
{
    // The second half of a wide character has width 0, so a caret there steps back to the first
    // half. With no caret, -1 matches no column.
    const int caretColumn = marks.caret ? marks.caret->column - (line.at(marks.caret->column).width == 0) : -1;
    // Selection and caret may lie past the text: with 3 cells of text, a selection up to 80 and
    // the caret at 3, this is 80.
    const int end = std::max({line.size(), marks.selected.to, caretColumn + 1});
    const QRgb standardGround = TerminalPalette::rgb(modes.background);
    const auto colorsAt = [&](int column) {
        TerminalPalette::Colors colors = TerminalPalette::colors(line.at(column).style, modes);
        if (column == caretColumn && isSolid(marks.caret))
            return TerminalPalette::Colors{standardGround, TerminalPalette::caret};
        if (!marks.selected.contains(column))
            return colors;
        // Ink that was chosen for a ground of its own might not show on the selection's.
        if (colors.ground != standardGround)
            colors.ink = TerminalPalette::rgb(modes.foreground);
        return TerminalPalette::Colors{colors.ink, TerminalPalette::selection};
    };
    // Never 0, or the loops below would stand still.
    const auto widthAt = [&](int column) { return std::max<int>(line.at(column).width, 1); };

    // A tall glyph must not spill into a row that is painted at other times.
    painter.setClipRect(cells(row, 0, end + 1));

    // All grounds come first: a glyph may lean into the next cell.
    for (int column = 0; column < end; column += widthAt(column)) {
        if (const QRgb ground = colorsAt(column).ground; ground != standardGround)
            painter.fillRect(cells(row, column, widthAt(column)), QColor(ground));
    }

    Batch batch(painter);
    for (int column = 0; column < line.size(); column += widthAt(column)) {
        const terminal::Cell cell = line.at(column);
        // Hidden text still has its ground from the loop above, but gets neither glyph nor lines.
        if (cell.style.has(Attribute::hidden))
            continue;
        const QRect area = cells(row, column, widthAt(column));
        const QRgb ink = colorsAt(column).ink;
        if (!cell.isSpace())
            paintCharacter(batch, line, column, area, ink);
        if (cell.style.has(Attribute::underline) || marks.underlined.contains(column))
            painter.fillRect(area.x(), area.y() + m_baseline + 2 * m_stroke, area.width(), m_stroke, QColor(ink));
        if (cell.style.has(Attribute::strike))
            painter.fillRect(area.x(), area.center().y() + m_stroke, area.width(), m_stroke, QColor(ink));
    }
    // Batch doesn't flush itself when it goes, and the caret's outline has to lie over the glyphs.
    batch.flush();

    if (marks.caret && !isSolid(marks.caret))
        paintCaret(painter, *marks.caret, cells(row, caretColumn, widthAt(caretColumn)));
}

TerminalRenderer::Face& TerminalRenderer::face(terminal::Style style)
{
    return m_faces[style.has(Attribute::bold) + 2 * style.has(Attribute::italic)];
}

void TerminalRenderer::paintCharacter(Batch& batch, const terminal::Line& line, int column, const QRect& area, QRgb ink)
{
    const terminal::Cell cell = line.at(column);
    if (BoxDrawing::covers(cell.code))
        return BoxDrawing::paint(batch.painter, cell.code, area, m_stroke, QColor(ink));

    Face& own = face(cell.style);
    // Only a single character one cell wide is placed by its glyph index, since a cluster needs
    // shaping. 0 sends the cell to picture().
    if (const quint32 glyph = cell.isCluster() || cell.width != 1 ? 0 : own.glyph(cell.code))
        batch.add(own, ink, glyph, {area.x(), area.y() + m_baseline});
    else
        batch.painter.drawImage(area.topLeft(), picture(line.characters(column), cell.width, own.font, ink));
}

// What the terminal's own face lacks: shaped by Qt in whichever face has it, and shrunk to fit its cells.
const QImage& TerminalRenderer::picture(const std::u32string& characters, int width, const QFont& font, QRgb ink)
{
    const QString text = QString::fromStdU32String(characters);
    // One character holds style and width: bold at width 2 gives '0' + 1 + 8, which is '9'. The
    // pixel size can stay out, as a renderer has just one.
    const QString key = QString::number(ink, 16) + QChar('0' + font.bold() + 2 * font.italic() + 4 * width) + text;
    if (const QImage* kept = m_pictures.object(key))
        return *kept;

    const QFont fallback = faceFor(characters[0], width > 1, font);
    const QFontMetricsF metrics(fallback);
    const QRectF drawn = width > 1 ? QRectF(0, 0, metrics.horizontalAdvance(text), 1) : metrics.tightBoundingRect(text);

    auto* image = new QImage(cells(0, 0, std::max(width, 1)).size(), QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    QPainter painter(image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(fallback);
    painter.setPen(QColor(ink));
    // It shrinks about the middle of the cell, so that it stays level with the text.
    const QPointF centre = QRectF(image->rect()).center();
    // Nothing is enlarged: ink 12 wide in a cell of 9 is drawn at 0.75. The lower bound of 1
    // avoids a division by zero for text without ink.
    const double scale = std::min(image->width() / std::max(drawn.width(), 1.0), 1.0);
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.drawText(QPointF(-drawn.center().x(), m_baseline - centre.y()), text);
    painter.end();

    // The cache owns the image from here and may delete it at a later insert, so the returned
    // reference is for use at once.
    m_pictures.insert(key, image);
    return *image;
}

void TerminalRenderer::paintCaret(QPainter& painter, const Caret& caret, const QRect& area) const
{
    // Cuts a shrunken or shifted copy out of the cell. What is left is a frame one stroke thick
    // without focus, a bar two strokes wide at the left, or a line two strokes high at the bottom.
    QRegion shape = area;
    if (!caret.focused)
        shape -= area - (QMargins() + m_stroke);
    else if (caret.shape == CursorShape::bar)
        shape -= area.translated(2 * m_stroke, 0);
    else
        shape -= area.translated(0, -2 * m_stroke);
    for (const QRect& part : shape)
        painter.fillRect(part, QColor(TerminalPalette::caret));
}

} // namespace lumvane
