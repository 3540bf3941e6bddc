"""The application icon: a house with a prompt in its window and a golden weathervane, at dusk, on 32 by 32 pixels."""

from canvas import layer, outlined, stacked
from town import PALETTE, box

SIDE, ZOOM = 32, 16
COLORS = PALETTE | {"1": "#2B2F6B", "2": "#3D3C87", "3": "#5C4A9E", "4": "#8E5AA6", "5": "#D1779B", "6": "#F7A385"}
CORNER = [5, 3, 2, 1, 1]

SKY = stacked(*(box(0, top, SIDE, SIDE, key) for key, top in zip("123456", (0, 8, 13, 17, 21, 24))))
STARS = stacked(layer(9, ".l. lwl .l.", 3), layer(10, "w", 27), layer(14, "l", 28), layer(3, "w", 25))
HILL = stacked(box(0, 28, SIDE, 4, "G"), box(0, 27, SIDE, 1, "g"))
HOUSE = layer(3, """
    ...............y......
    ..yyyy.........yy.....
    ...yllyyyyyyyyyllyy...
    ...yyyYYYYYYYYYyyYY...
    ..YYYY....SS...yY.....
    ..........SS...Y......
    ..........SS..........
    ....rrrrrrrrrrrrrR....
    ...rrrrrrrrrrrrrrrR...
    ...rRRrRRRrRRRrRRrR...
    ..rrrrrrrrrrrrrrrrrR..
    ..rrrRRRrRRRrRRRrrrR..
    .rrrrrrrrrrrrrrrrrrrR.
    RRRRRRRRRRRRRRRRRRRRRR
    ..CCCCCCCCCCCCCCCCCC..
    ..cBBBBBBBBccccccccC..
    ..cBwBBBBBBcccNNNNcC..
    ..cBBwBBBBBccNllyyNC..
    ..cBwBByyBBccNlyyyNC..
    ..cBBBBBBBBccNlyyyNC..
    ..wwwwwwwwwwcNyyyyNC..
    ..cccccccccccNyyyyNC..
    ..cccccccccccNyyyYNC..
    ..CCCCCCCCCCCNyyYYNC..""", 5)
LIGHT = layer(27, "..llll.. .yyyyyy.", 17)


def is_inside(x, y):
    x, y = min(x, SIDE - 1 - x) - 1, min(y, SIDE - 1 - y) - 1
    return y >= 0 and x >= (CORNER[y] if y < len(CORNER) else 0)


def icon_rows():
    pixels = stacked(SKY, STARS, HILL, outlined(HOUSE), LIGHT)

    def color(x, y):
        return (*bytes.fromhex(COLORS[pixels[x, y]][1:]), 255) if is_inside(x, y) else (0, 0, 0, 0)

    return [[color(x // ZOOM, y // ZOOM) for x in range(SIDE * ZOOM)] for y in range(SIDE * ZOOM)]
