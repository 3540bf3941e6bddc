#pragma once

#include "terminal/Line.h"
#include "terminal/Modes.h"

#include <QCache>
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <array>
#include <optional>
#include <unordered_map>

class QPainter;

namespace lumvane {

// Paints a terminal's lines in one size of type. It works in device pixels, in which every cell has the same whole
// size, so that rows and columns meet without seams at any screen scale.
class TerminalRenderer {
public:
    struct Columns {
        int from = 0;
        int to = 0;

        bool contains(int column) const { return column >= from && column < to; }
    };

    struct Caret {
        int column = 0;
        terminal::CursorShape shape = terminal::CursorShape::block;
        bool focused = true;
    };

    // What the view lays over a line.
    struct Marks {
        Columns selected{};
        Columns underlined{};
        std::optional<Caret> caret{};
    };

    explicit TerminalRenderer(double pixelSize);

    double pixelSize() const { return m_pixelSize; }
    QSize cellSize() const { return m_cell; }
    QRect cells(int row, int column, int count = 1) const;

    // Onto a row that is already filled with the standard background.
    void paint(QPainter& painter, int row, const terminal::Line& line, const terminal::Modes& modes,
               const Marks& marks);

private:
    struct Face {
        QFont font;
        QRawFont raw;
        std::unordered_map<char32_t, quint32> glyphs;

        // 0 when the face has none.
        quint32 glyph(char32_t character);
    };

    class Batch;

    Face& face(terminal::Style style);
    void paintCharacter(Batch& batch, const terminal::Line& line, int column, const QRect& area, QRgb ink);
    const QImage& picture(const std::u32string& characters, int width, const QFont& font, QRgb ink);
    void paintCaret(QPainter& painter, const Caret& caret, const QRect& area) const;

    double m_pixelSize;
    std::array<Face, 4> m_faces;
    QSize m_cell;
    int m_baseline = 0;
    int m_stroke = 1;
    QCache<QString, QImage> m_pictures;
};

} // namespace lumvane
