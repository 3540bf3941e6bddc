"""Makes the TrueType file of the pixel font from the rows in font.txt."""

from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

# A power of two, so that a pixel is a whole number of units at every sharp size.
PIXEL = 128
EM, CAP_HEIGHT, X_HEIGHT, ASCENT, DESCENT = 10, 7, 5, 9, 3
SPACE = ["..."]
# 2001 on the font format's calendar: a fixed date makes the same file on every run.
DATE = 3061152000


def read_glyphs():
    glyphs = {" ": SPACE, "\u00a0": SPACE}
    for block in Path(__file__).with_name("font.txt").read_text(encoding="utf-8").split("\n\n")[1:]:
        characters, *rows = (line.split() for line in block.splitlines())
        glyphs.update(zip(characters, zip(*rows, strict=True), strict=True))
    return glyphs


def contours(rows):
    """The clockwise borders of the ink. Touching squares share no edge, so no seam shows between them."""
    edges = set()
    for row, text in enumerate(rows):
        y = CAP_HEIGHT - 1 - row
        for x in (x for x, key in enumerate(text) if key == "#"):
            corners = [(x, y), (x, y + 1), (x + 1, y + 1), (x + 1, y)]
            edges.update(zip(corners, corners[1:] + corners[:1]))
    edges = sorted((start, end) for start, end in edges if (end, start) not in edges)
    while edges:
        points = list(edges.pop(0))
        while points[-1] != points[0]:
            edge = next(edge for edge in edges if edge[0] == points[-1])
            edges.remove(edge)
            points.append(edge[1])
        yield points[:-1]


def outline(rows):
    pen = TTGlyphPen(None)
    for first, *rest in contours(rows):
        pen.moveTo((first[0] * PIXEL, first[1] * PIXEL))
        for x, y in rest:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    return pen.glyph()


def metrics(rows):
    bearing = min((row.index("#") for row in rows if "#" in row), default=0)
    return (len(rows[0]) + 1) * PIXEL, bearing * PIXEL


def write_font(path):
    glyphs = read_glyphs()
    names = {ord(character): f"uni{ord(character):04X}" for character in sorted(glyphs)}
    rows = {".notdef": ["#####"] + ["#...#"] * 5 + ["#####"]} | {name: glyphs[chr(code)] for code, name in names.items()}

    font = FontBuilder(EM * PIXEL)
    font.updateHead(created=DATE, modified=DATE)
    font.setupGlyphOrder(list(rows))
    font.setupCharacterMap(names)
    font.setupGlyf({name: outline(glyph) for name, glyph in rows.items()})
    font.setupHorizontalMetrics({name: metrics(glyph) for name, glyph in rows.items()})
    font.setupHorizontalHeader(ascent=ASCENT * PIXEL, descent=-DESCENT * PIXEL)
    font.setupNameTable({"familyName": "Lumvane Pixel", "styleName": "Regular", "fullName": "Lumvane Pixel Regular",
                         "psName": "LumvanePixel-Regular", "uniqueFontIdentifier": "LumvanePixel-Regular",
                         "version": "Version 1.0"})
    font.setupOS2(sTypoAscender=ASCENT * PIXEL, sTypoDescender=-DESCENT * PIXEL, sTypoLineGap=0,
                  usWinAscent=ASCENT * PIXEL, usWinDescent=DESCENT * PIXEL, sCapHeight=CAP_HEIGHT * PIXEL,
                  sxHeight=X_HEIGHT * PIXEL, fsType=0, fsSelection=0x40)
    font.setupPost()
    font.font.recalcTimestamp = False
    font.save(path)
