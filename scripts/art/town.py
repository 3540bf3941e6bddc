"""The town: icons, homes, halls and decor in one palette.

Homes are often shown at half size, so what tells them apart is the outline and the colour of the roof.
"""

from canvas import layer, moved, outlined, stacked, symmetric, trimmed

# A capital letter is the shade of its small one.
PALETTE = {
    "o": "#2A2035",
    "w": "#FFFFFF", "W": "#CDD3E6",
    "c": "#FFF0D2", "C": "#E3C9A2",
    "y": "#FFD04D", "Y": "#E0992B", "l": "#FFF0A8",
    "r": "#E8594A", "R": "#B23C44",
    "k": "#C9694F", "K": "#9E4A42",
    "n": "#B27A4A", "N": "#7D4E38",
    "g": "#74C25A", "G": "#3F8F4F",
    "t": "#3DBFAA", "T": "#278683",
    "b": "#5B94EB", "B": "#3F63B8", "a": "#AEE2F7",
    "v": "#9B78E3", "V": "#6B50B0",
    "p": "#F9B2C6", "P": "#DE7FA3",
    "s": "#B3BACD", "S": "#7C839E",
}

ICONS = {name: rows.split() for name, rows in {
    "sun": """
        ....YY....
        .Y......Y.
        ...yyyy...
        ..yllyyy..
        Y.ylyyyy.Y
        Y.yyyyyY.Y
        ..yyyyyY..
        ...yYYY...
        .Y......Y.
        ....YY....""",
    "moon": """
        ...yyy....
        .yylY.....
        .ylY......
        ylyY......
        ylyY......
        yyyyY....Y
        yyyyyY..YY
        .yyyyyyyY.
        .YyyyyyYY.
        ...YYYY...""",
    "alert": """
        ....rr....
        ...rrrR...
        ...rrrR...
        ...rrrR...
        ...rrrR...
        ....rR....
        ....rR....
        ..........
        ....rr....
        ....RR....""",
    "bolt": """
        .....yyyY.
        ....ylyY..
        ...ylyY...
        ..ylyY....
        .yyyyyyyY.
        .YYYyyyY..
        ....yyY...
        ...yyY....
        ..yYY.....
        ..Y.......""",
    "check": """
        ..........
        ........gg
        .......ggG
        ......ggG.
        gg...ggG..
        Ggg.ggG...
        .GgggG....
        ..GgG.....
        ...G......
        ..........""",
    "zzz": """
        .....bbbbb
        ........b.
        .......b..
        ......b...
        .....bbbbb
        ..........
        bbbb......
        ..b.......
        .b........
        bbbb......""",
    "star": """
        ....YY....
        ....yy....
        ...YlyY...
        YYYylyyYYY
        YyllyyyyyY
        .YyyyyyyY.
        ..YyyyyY..
        ..yyyyyy..
        .YyyYYyyY.
        .YYY..YYY.""",
    "heart": """
        ..........
        .rrr..rrr.
        rpprrrrrrR
        rprrrrrrrR
        rrrrrrrrrR
        .rrrrrrrR.
        ..rrrrrR..
        ...rrrR...
        ....RR....
        ..........""",
    "screen": """
        SSSSSSSSSS
        SBBBBBBBBS
        SBwBBBBBBS
        SBBwBBBBBS
        SBwBBaaBBS
        SBBBBBBBBS
        SSSSSSSSSS
        ....SS....
        ....ss....
        ..SSSSSS..""",
    "letter": """
        ..........
        nnnnnnnnnn
        nCccccccCn
        ncCccccCcn
        nccCccCccn
        ncccrrcccn
        ncccRRcccn
        nccccccccn
        nnnnnnnnnn
        ..........""",
}.items()}


def box(x, y, width, height, key):
    return {(x + dx, y + dy): key for dx in range(width) for dy in range(height)}


def part(x, y, rows):
    return layer(y, rows, x)


def wall(x, y, width, height, key, shaded=lambda x, y: False):
    """A wall in the shadow of its eaves, with the pattern that `shaded` picks."""
    return {(px, py): key.upper() if py == y or px == x + width - 1 or shaded(px, py) else key
            for px, py in box(x, y, width, height, key)}


def bricks(x, y):
    return y % 3 == 0 and (x + y // 3 * 3) % 6 < 2


def boards(_, y):
    return y % 3 == 0


def tiles(x, y):
    return y % 3 == 2 and (x + y // 3 * 2) % 4 != 0


def roof(y, half_widths, key, shaded=tiles, middle=17):
    """Rows of the given half widths around `middle`, lit from the left."""
    last = len(half_widths) - 1
    return {(x, y + row): key.upper() if row == last or x >= middle + half - 2 or shaded(x, row) else key
            for row, half in enumerate(half_widths) for x in range(middle - half, middle + half)}


def gable(y, height, wall_key, roof_key):
    """A roof seen from its end."""
    halves = range(2, height + 2)
    return stacked(*(box(17 - half - inset, y + row, 2 * (half + inset), 1, key)
                     for inset, key in ((0, roof_key), (-3, roof_key.upper()), (-4, wall_key))
                     for row, half in enumerate(halves)))


def plain(_x, _y):
    return False


def window(x, y, glass="a", sill="w"):
    return stacked(box(x, y, 4, 4, glass), part(x, y, "BBBB Bw" if glass == "a" else "YYYY Yl"),
                   box(x - 1, y + 4, 6, 1, sill))


def door(x, key="n", top=24):
    return stacked(box(x, top + 1, 6, 31 - top, key.upper()), box(x + 1, top, 4, 1, key.upper()),
                   box(x + 1, top + 1, 4, 31 - top, key), part(x + 4, 28, "y"))


def chimney(x, y):
    return part(x, y, "sssS" + " kkkK" * 8)


def flowers(x, y):
    return part(x, y, "grgpgr NNNNNN")


def awning(x, y, width, key):
    return {(px, py): (key if px // 2 % 2 else "w") if py < y + 3 else (key.upper() if px // 2 % 2 else "W")
            for px, py in box(x, y, width, 4, key)}


def flag(x, y, key="r"):
    return part(x, y, "Nfff Nff. N... N...".replace("f", key))


def battlements(x, y, width):
    return {place: "s" for place in box(x, y, width, 4, "s") if place[1] > y + 1 or (place[0] - x) // 2 % 2 == 0}


def columns(xs, y, height):
    return stacked(*(stacked(box(x, y, 1, height, "w"), box(x + 1, y, 1, height, "W")) for x in xs))


BUSH = part(0, 0, ".ggg. gglgG ggggG GgGGG")
ROUND_WINDOW = part(0, 0, ".NN. NlyN NyyN .NN.")


def built(*layers):
    return [trimmed(outlined(stacked(*layers)))]


VILLAGE = [
    built(  # thatched cottage
        chimney(22, 4), wall(4, 20, 26, 12, "c"),
        roof(8, [9, 11, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16], "y", lambda x, y: y % 4 > 1 and (x + y // 4 * 2) % 4 == 0),
        door(14, "g"), window(7, 23), window(23, 23), flowers(6, 27), flowers(22, 27)),
    built(  # log cabin
        chimney(23, 7), wall(5, 18, 24, 14, "n", boards), gable(5, 15, "n", "g"), moved(ROUND_WINDOW, 15, 13),
        door(9, "r"), window(20, 23, "y", "c"), moved(BUSH, 27, 28)),
    built(  # toadstool
        wall(7, 24, 20, 8, "c"), wall(8, 19, 18, 13, "c"),
        roof(5, [5, 8, 10, 12, 13, 14, 15, 15, 16, 16, 16, 16, 15, 13], "r", plain),
        *(part(x, y, ".ww. wwww wwwW .WW.") for x, y in ((10, 7), (21, 9), (4, 12), (14, 13))),
        part(27, 14, "ww wW"), door(11), moved(ROUND_WINDOW, 20, 23), moved(BUSH, 2, 28)),
]
TOWN = [
    built(  # house with a red roof
        chimney(7, 3), wall(3, 18, 28, 14, "w"), roof(7, [11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16], "r"),
        part(13, 9, "...RR... ..RwwR.. .RwwwwR. RwBBBBwR .wBwaaw. .wBaaaw. .WWWWWW."),
        door(14, "b"), window(6, 22), window(24, 22), flowers(5, 26), flowers(23, 26)),
    built(  # bakery
        wall(3, 12, 28, 20, "p"), roof(5, [12, 13, 13, 14, 14, 15, 15], "v"),
        window(7, 14), window(15, 14), window(23, 14), door(23, "v"),
        box(6, 24, 14, 5, "l"), part(7, 26, ".nn...r...Y. nnnn.www.YYY NNNN.PPP.YYY"),
        box(5, 29, 16, 1, "w"), awning(2, 20, 30, "r")),
    built(  # timbered house
        wall(5, 15, 24, 17, "c"), gable(2, 14, "c", "b"), box(5, 16, 24, 1, "N"), box(5, 22, 24, 1, "N"),
        *(box(x, 16, 1, 16, "N") for x in (5, 28)), *(box(x, 16, 1, 6, "N") for x in (12, 21)),
        part(6, 17, "N..... .N.... ..NN.. ....N. .....N"), part(22, 17, ".....N ....N. ..NN.. .N.... N....."),
        window(15, 10, "y", "N"), window(15, 17, "y", "N"), door(8), window(20, 25, "y"), flowers(19, 29)),
]
CITY = [
    built(  # brick town house
        chimney(21, 1), wall(5, 6, 24, 26, "k", bricks), box(4, 4, 26, 2, "c"), box(4, 6, 26, 1, "C"),
        *(window(x, y, "y" if (x, y) in ((22, 9), (8, 16)) else "a") for x in (8, 15, 22) for y in (9, 16)),
        window(8, 24), window(22, 24), door(14, "t"), box(13, 23, 8, 1, "c")),
    built(  # café
        part(6, 2, ".nnnn. nnnnnN NNNNNN nnnnnN .N..N."), moved(BUSH, 22, 3),
        wall(3, 9, 28, 23, "t"), box(2, 7, 30, 2, "w"),
        window(7, 12), window(15, 12, "y"), window(23, 12), door(5),
        box(14, 24, 14, 5, "a"), part(16, 25, ".w...w w...w."), box(13, 29, 16, 1, "w"), awning(2, 19, 30, "y")),
    built(  # house with a stepped gable
        *(stacked(box(17 - half, y, 2 * half, 1, "w"), box(17 - half, y + 1, 2 * half, 31 - y, "b"),
                  box(16 + half, y + 1, 1, 3 if half < 12 else 31 - y, "B"))
          for half, y in ((12, 12), (9, 8), (6, 4), (3, 1))),
        box(12, 8, 11, 4, "b"), part(15, 6, ".ww. wlyw wyyw .ww."),
        *(window(x, 15, "y") for x in (8, 15, 22)), box(5, 22, 24, 1, "B"), door(8, "r"), window(20, 24, "y"),
        flowers(19, 28)),
]
CAPITAL = [
    built(  # castle
        flag(16, 6), wall(8, 14, 18, 18, "s", bricks), battlements(12, 10, 10),
        *(stacked(wall(x - 4, 14, 8, 18, "s", bricks), roof(4, [1, 1, 2, 2, 3, 3, 4, 4, 5, 5], "b", plain, x),
                  part(x - 1, 17, "YY yy yy yy"), part(x - 1, 25, "YY yy yy")) for x in (6, 28)),
        box(10, 14, 1, 18, "S"), box(23, 14, 1, 18, "S"), part(15, 15, "rrrr ryyr ryyr rrrr R..R"), door(14, top=23)),
    built(  # observatory
        part(20, 2, ".......yy. .....yyyaa ...yyyyYaa .yyyyYY.Y. yyyYY..... yYY......."),
        wall(5, 19, 24, 13, "c", bricks), roof(6, [4, 7, 9, 10, 11, 11, 12, 12, 12, 12, 12], "v", plain),
        part(8, 8, "...pp .pp.. p...."), box(19, 7, 3, 10, "B"), part(20, 7, ".y yy yY Y."), box(3, 17, 28, 2, "w"),
        door(14, "v"), moved(ROUND_WINDOW, 7, 23), moved(ROUND_WINDOW, 23, 23)),
    built(  # palace
        part(16, 1, "yy yY"), roof(3, [2, 4, 6, 7, 7, 8, 8, 8], "t", plain), part(12, 5, "..a .a. a.."),
        box(10, 11, 14, 3, "c"), roof(11, [3, 6, 9, 12, 15, 16], "w", plain), part(16, 13, "yy yY"),
        box(3, 17, 28, 13, "C"), box(3, 17, 28, 1, "S"), columns((3, 10, 22, 29), 17, 13),
        *(part(x, 21, ".Y. YyY ylY yyY yyY") for x in (6, 25)), door(14, "r", 21),
        box(2, 30, 30, 1, "w"), box(1, 31, 32, 1, "W"), box(14, 30, 6, 2, "R")),
]


def hall(wall_key, roof_key):
    return built(flag(16, -2), wall(13, 6, 8, 8, wall_key), roof(2, [2, 3, 5, 6], roof_key, plain),
                 part(15, 7, ".ww. wwow wwww .ww."), wall(-1, 20, 36, 12, wall_key),
                 roof(12, [15, 16, 17, 18, 18, 19, 19, 20], roof_key), door(14),
                 *(window(x, 23) for x in (2, 8, 22, 28)))


def tree(leaves, fruit):
    crown = roof(0, [3, 5, 6, 7, 7, 7, 7, 6, 5, 3], leaves, plain, 7)
    return built(part(6, 10, "nN nN nN"), crown, *(part(x, y, fruit) for x, y in ((3, 3), (8, 2), (6, 6), (10, 5))))[0]


def settlement(label, hall_name, hall_sprites, homes):
    return {"label": label, "hallName": hall_name, "hall": hall_sprites, "homes": homes}


ART = {
    "palette": PALETTE,
    "settlements": {
        "village": settlement("Village", "Meeting House", hall("n", "y"), VILLAGE),
        "town": settlement("Town", "Town Hall", hall("c", "r"), TOWN),
        "city": settlement("City", "City Hall", hall("k", "t"), CITY),
        "capital": settlement("Capital", "Great Hall", hall("w", "v"), CAPITAL),
    },
    "decor": {
        "trees": [tree("g", "r"), tree("p", "w")],
        "pine": built(part(5, 12, "nN nN"), roof(0, [1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6], "g", plain, 6))[0],
        "bush": built(BUSH)[0],
        "lamp": built(symmetric(0, ".S SS yl yy .S .S .S .S .S SS"))[0],
        "fountain": built(symmetric(0, "....a.a ...a.aw ...a..a ....sss ......s saawaas sssssss SSSSSSS"))[0],
        "sunflower": built(symmetric(0, ".yy yyN yNN yyN .yy ..G g.G .gG ..G"))[0],
        "tulip": built(symmetric(0, ".r. .rr .Rr ..G g.G .gG"))[0],
    },
    "icons": ICONS,
}
