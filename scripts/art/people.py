"""The pixel people, 19 by 24, dressed from layers. The outline is added around the finished figure."""

from canvas import layer, moved, outlined, sprite, stacked, symmetric

# o outline    s S skin, its shade    e eyes    r cheeks    m mouth    h H i hair, shade, shine
# t T u top, shade, trim    p P trousers    b shoes    a A c hat, shade, trim    w white    y gold    g glass
KEYS = "osSermhHitTupPbaAcwyg"
WIDTH, HEIGHT = 19, 24

HEAD = symmetric(5, """
    .....sssss
    ....ssssss
    ....ssssss
    ....ssssss
    ....ssssss
    ....ssssss
    ...Sssssss
    ...Sssssss
    ....ssssss
    .....Sssss""")
EYES = symmetric(10, "......e... ......e...")
CLOSED_EYES = symmetric(11, ".....ee...")
SMILE = symmetric(12, "....rr..m. .........m")
GRIN = symmetric(12, "....rr..mm .........m")
TURNED_FACE = layer(10, "..e....e. ..e....e. rr......r ....mm...", left=6)
# What a turned head shows of its back.
NAPE = layer(7, "...hhh ...hhh ...Hhh ...Hhh ...HhS ...HhS ....H")
SCREEN = symmetric(8, ".....hhhhh " * 5)

HAIR = {
    "none": {},
    "parted": layer(3, """
        ......hhhhhhh......
        ....hhiiihhhhhh....
        ...hhiihhhhhhhhh...
        ...hhhhhhhhHhhhh...
        ...hhhhhhhHSHhhh...
        ...hhhhHHHS.SHhh...
        ...HhHSSS.....hH...
        ...H...........H..."""),
    "spiky": layer(1, """
        ........h...h......
        ....h..hhh.hh......
        ....hhhhihhhhh.h...
        ..hhhhiihhhihhhh...
        ...hhihhhhhhhhhhh..
        ..hhhhhhhhhhhhhh...
        ...hhhHhhhHhhHhh...
        ...HhHSHhHSHHShH...
        ...HH...H.....HH...
        ...H...........H..."""),
    "bob": symmetric(3, """
        ......hhhh
        ....hhhhhh
        ...hhiihii
        ..hhhhhhhh
        ..hhhhhhhh
        ..hhHHHHHH
        ..hhSSSSSS
        ..hh......
        ..hh......
        ..hH......
        ..hH......
        ...HH....."""),
    "long": symmetric(3, """
        ......hhhh
        ....hhiihH
        ...hhihhhH
        ...hhhhhhH
        ..hhhhhhHS
        ..hhhhHHS.
        ..hhHSS...
        ..hh......
        ..hh......
        ..hh......
        ..hH......
        ..hhH.....
        ..hhH.....
        ..Hh......
        ...H......"""),
    "pigtails": symmetric(3, """
        ......hhhh
        ....hhiihh
        ...hhihhhh
        ...hhhhhhh
        ..chhhhhhH
        .hchhHHHHS
        .hhHH.....
        .hiH......
        .hh.......
        .hh.......
        .Hh.......
        ..H......."""),
    "bun": symmetric(1, """
        ........hi
        .......hhh
        .......ccc
        .....hhhhh
        ....hiihhH
        ...hihhhhH
        ...hhhhHHS
        ...hhHHS..
        ...hH.....
        ...H......"""),
    "curls": symmetric(1, """
        ......hh.h
        ....hhhhhh
        ...hhihhhi
        ..hhihhihh
        ..hhhhhhhh
        .hhihhHhhh
        .hhhhhhhHh
        ..hhHHSHSH
        .hhhH.....
        ..hH......
        ..H......."""),
    "fringe": symmetric(6, """
        ...hhhhhhh
        ...hhhhhhh
        ...hhHHhHH
        ...hH.....
        ...H......"""),
}

CAP = symmetric(3, """
    ......aaaa
    ....aaaaac
    ...aaaaacc
    ...aaaaaaa""")
HATS = {
    "none": {},
    "beanie": symmetric(1, """
        ........cc
        ........cc
        ......aaaa
        ....aaAaaa
        ...aaAaaAa
        ...ccccccc
        ...ccccccc"""),
    "cap": stacked(CAP, symmetric(7, "..AAAAAAAA")),
    "beret": layer(2, """
        ........AA.........
        .....aaaaaaaa......
        ...aaccaaaaaaaa....
        ..aacaaaaaaaaaaa...
        ..aaaaaaaAAAAAA....
        ...AAAAAA.........."""),
    "wizard": layer(1, """
        .........aaaaa.....
        ........aaaAAAay...
        ......_aayaA_......
        ....__aaaaaaA__....
        ...__aaaaayaaA__...
        ..__ccccccccccc__..
        .aaaaaaaaaaaaaaaaa.
        ..AA...........AA.."""),
    "helmet": symmetric(2, """
        ........cc
        .....aaAcc
        ....aaaAcc
        ...aaaaAcc
        ...aaaaAcc
        ..AAAAAAAA"""),
    "wings": symmetric(1, """
        .w........
        .ww.......
        .gww..aaaa
        .wwwwaacca
        ..gwwacaaa
        ...gwaaaaa
        ...AAAAAAA"""),
    "headphones": symmetric(2, """
        ......aaaa
        ....aa....
        ...a......
        ..a.......
        ..a.......
        ..A.......
        ..aa......
        .caa......
        .caa......
        .caa......
        ..AA......"""),
    "straw": symmetric(2, """
        ......aaaa
        .....aaAaa
        ...__aaaaa
        ...__ccccc
        .aaaaaaaaa
        ..AAAAAAAA"""),
    "chef": symmetric(1, """
        .....aa.aa
        ...aaaaaaa
        ...aaaaaaa
        ...AaaAaaa
        ....AaAaaA
        ....aaaaaa
        ....AAAAAA"""),
    "top": symmetric(1, """
        .....aaaaa
        .....aAaaa
        .....aAaaa
        .....ccccy
        .....ccccy
        ..aaaaaaaa"""),
    "cat": symmetric(1, """
        ...a......
        ...aa.....
        ...aca.aaa
        ...accaaAa
        ...aaaaaAa
        ..aaaaaaaa
        ..aaAAAAAA
        ..aA......
        ..aA......
        ..aA......
        ..aA......
        ..aA......
        ...aA.....
        ....aA...."""),
    "frog": symmetric(1, """
        .....aaa..
        ....awwwa.
        ....awewaa
        ....aaaaaa
        ...acaaaAA
        ...aaaaaaa
        ..AAAAAAAA"""),
    "goggles": symmetric(4, """
        .....ccc..
        ...AcwggcA
        ...AcgggcA
        .....ccc.."""),
    "laurel": symmetric(4, """
        ...a......
        ..aac.....
        ...aaac...
        ..aA.Aa..."""),
    "flower": layer(3, ".aa. aaaa acca aaaa .aa.", left=12),
    "kerchief": layer(3, """
        ......aaaaaaa......
        ....aacaaacaaaa....
        ...aaaaaaaaaacaa...
        ...acaaacaaaaaaa.a.
        ...AAAAAAAAAAAAAaa.
        ................Aa."""),
    "star": layer(3, "..y.. .yyy. yywyy .yyy. ..y..", left=12),
    "robot": symmetric(1, """
        .........c
        .........A
        .........A
        ....aaaaaa
        ...awwaaaa
        ...aaaaaaa
        ...aAAAAAA
        ...aA.....
        ..caA.....
        ..caA.....
        ..caA.....
        ...aA.....
        ...aaAAAAA
        ....aaaaaa"""),
}
TURNED_HATS = {"cap": stacked(CAP, layer(7, "...aaaaaaAAAAAAAAA"))}

FACES = {
    "smile": SMILE,
    "grin": GRIN,
    "glasses": stacked(SMILE, symmetric(9, ".....ccc.. ....cw.wcc ....cw.wc. .....ccc..")),
    "beard": symmetric(11, """
        ....h.....
        ....hh.hhh
        ....hhhhhm
        .....hhihh
        ......hhhh
        .......Hhh
        .........H"""),
    "moustache": symmetric(12, "....rr..hh ......hhhs"),
    "screen": stacked(SCREEN, symmetric(12, "........ee")),
}

# The torso between the arms, from the neck down; a long one hides part of the legs.
CLOTHES = {name: symmetric(15, rows, left=6) for name, rows in {
    "jumper": "tuuu tttt utut tutu TTTT",
    "hoodie": "TTTT ttut ttut tTTT tttt",
    "stripes": "tttS uuuu tttt uuuu pppp",
    "overalls": "tptS tptt tyPp pppp pppp",
    "jacket": "tTuS tTuu ttTu ttTu ppPy",
    "suit": "tTwu ttTu ttTu tttT tttt",
    "tails": "yuuu tTww tTyw tTww tTPy T...",
    "apron": "tuSS tuuu tuuu uuTT uuuu .uuu",
    "scarf": "uuuu tuuu tttt tttt TTTT",
    "tunic": "tuSS ttuS tttt bbby tttt TtTt",
}.items()}
CLOTHES["scarf"].update(layer(16, "u u w", left=11))
CLOTHES["dress"] = symmetric(15, "..tuuS ..tttu ..tttt ..uuuu .ttttt tTtTtT", left=4)
CLOTHES["robe"] = symmetric(15, ".ttuu .tttu .tttu .yyyy .tttu ttttu TTTTu", left=5)

ARM, RAISED_ARM = layer(15, ".t tT tT ss", left=4), layer(15, ".t tT ss", left=4)
LEG, RAISED_LEG = layer(20, "ppP ppP bbb", left=6), layer(20, "ppP bbb", left=6)
HIP = layer(20, "P", left=9)
TURNED_ARMS = [layer(16, rows, left=5) for rows in (
    "..TT ..TT ..ss",
    "..TT ...TTss .....ss",
    ".TTT TT ss",
)]
TURNED_LEGS = [layer(20, rows, left=5) for rows in (
    "..pppPP ..ppoPP ..bbbbbb",
    ".pppPPP bpp..PPb bb...bbb",
    ".PPPppp bPP..ppb bb...bbb",
)]

SKINS = {
    "fair": ("#FFDDBF", "#F0B896", "#FF9F94"),
    "warm": ("#F6C593", "#DFA06F", "#F28D76"),
    "tan": ("#D99C66", "#BA7B4B", "#DB7458"),
    "deep": ("#A86E48", "#8A5435", "#BF6250"),
    "steel": ("#8C97AD", "#8C97AD", "#8C97AD"),
}


def flipped(pixels):
    return {(WIDTH - 1 - x, y): key for (x, y), key in pixels.items()}


def blend(color, other, amount):
    pairs = ((int(color[i:i + 2], 16), int(other[i:i + 2], 16)) for i in (1, 3, 5))
    return "#" + "".join(f"{round(a + (b - a) * amount):02X}" for a, b in pairs)


def shade(color):
    return blend(color, "#3A1F4D", 0.28)


def finished(pixels):
    return sprite(outlined(pixels), WIDTH, HEIGHT)


def person(seed, skin, hair, hat, face, clothes, trousers, shoes="#7A4B35"):
    (hair, hair_color), (hat, hat_color, hat_trim), (clothes, top, trim) = hair, hat, clothes
    torso = CLOTHES[clothes]

    def front(step, eyes=EYES):
        limbs = [(ARM, ARM, LEG, LEG), (RAISED_ARM, ARM, LEG, RAISED_LEG), (ARM, RAISED_ARM, RAISED_LEG, LEG)][step]
        body = stacked(limbs[2], flipped(limbs[3]), HIP, torso, limbs[0], flipped(limbs[1]))
        return finished(stacked(body, HEAD, HAIR[hair], FACES[face], eyes, HATS[hat]))

    def turned(step):
        # The far half of the face moves less than the near one, which narrows it.
        features = {(x + (2 if x <= 9 else 1), y): key for (x, y), key in stacked(FACES[face], EYES).items()}
        features = {(x, y): key for (x, y), key in features.items() if x <= 14}
        if face in ("smile", "grin"):
            features = TURNED_FACE
        nape = SCREEN if face == "screen" else NAPE
        return stacked(TURNED_LEGS[step], torso, TURNED_ARMS[step], HEAD, nape, HAIR[hair], features,
                       TURNED_HATS.get(hat, HATS[hat]))

    colors = dict(
        zip("sSr", SKINS[skin]), o="#2A2035", e="#7DF5D2" if face == "screen" else "#2A2035",
        m=blend(SKINS[skin][1], "#7A1F30", 0.7),
        h=hair_color, H=shade(hair_color), i=blend(hair_color, "#FFF6DC", 0.4),
        t=top, T=shade(top), u=trim, p=trousers, P=shade(trousers), b=shoes,
        a=hat_color, A=shade(hat_color), c=hat_trim, w="#FFFFFF", y="#FFD04D", g="#A9DDF5")
    return {
        "seed": seed,
        "palette": [colors[key] for key in KEYS],
        "down": [front(step) for step in range(3)],
        "left": [finished(flipped(turned(step))) for step in range(3)],
        "right": [finished(turned(step)) for step in range(3)],
        "blink": front(0, CLOSED_EYES),
    }


CREAM, WHITE, GOLD, RED, ORANGE, PINK = "#FFF1D6", "#F7F7FB", "#FFD04D", "#E0503F", "#EE8547", "#F58FB4"
GREEN, TEAL, SKY, BLUE, VIOLET, NAVY = "#6DBE55", "#2FB5A0", "#7CC4F2", "#4583E0", "#8E68DB", "#46548F"
SLATE, STEEL, BROWN, COCOA, RAVEN = "#5B6279", "#B8C2D4", "#99603A", "#6E4634", "#4A4263"
BARE = ("none", WHITE, RED)

RUNTIMES = {
    "claude_code": [
        person("maple", "fair", ("parted", "#C9622F"), ("beret", "#B8402F", "#E0705A"), "smile",
               ("scarf", CREAM, ORANGE), COCOA),
        person("ember", "warm", ("spiky", "#E8743B"), BARE, "grin", ("scarf", "#C9553A", CREAM), NAVY),
    ],
    "codex": [
        person("fern", "tan", ("parted", RAVEN), ("headphones", TEAL, WHITE), "smile", ("hoodie", TEAL, WHITE), SLATE,
               WHITE),
        person("moss", "fair", ("bob", RAVEN), ("beanie", TEAL, WHITE), "smile", ("hoodie", WHITE, TEAL), SLATE, TEAL),
    ],
    "gemini_cli": [
        person("vega", "fair", ("pigtails", "#6FA0F5"), ("star", WHITE, GOLD), "smile", ("dress", VIOLET, WHITE), NAVY),
        person("orion", "deep", ("long", "#D9DEF5"), ("wizard", BLUE, GOLD), "smile", ("robe", BLUE, SKY), NAVY),
    ],
    "cursor": [
        person("flint", "warm", ("fringe", COCOA), ("cap", SLATE, WHITE), "grin", ("jacket", SLATE, WHITE), BLUE, WHITE),
        person("dash", "tan", ("spiky", "#DDE2EE"), ("goggles", COCOA, GOLD), "smile", ("suit", SLATE, SKY), RAVEN),
    ],
    "hermes": [
        person("swift", "warm", ("fringe", BROWN), ("wings", GOLD, CREAM), "grin", ("tunic", WHITE, GOLD), "#F6C593"),
        person("olive", "tan", ("long", COCOA), ("laurel", GREEN, GOLD), "smile", ("robe", CREAM, RED), CREAM),
    ],
    "other": [
        person("robin", "warm", ("parted", BROWN), BARE, "smile", ("hoodie", RED, WHITE), BLUE, WHITE),
        person("juniper", "deep", ("curls", "#5C4048"), ("flower", PINK, GOLD), "grin", ("dress", GOLD, WHITE), NAVY,
               RED),
        person("barley", "fair", ("pigtails", "#E07B39"), ("straw", "#F0CE7A", RED), "smile",
               ("overalls", GREEN, WHITE), BLUE),
        person("basil", "warm", ("fringe", COCOA), ("chef", WHITE, WHITE), "moustache", ("apron", RED, WHITE), SLATE),
        person("mochi", "fair", ("fringe", VIOLET), ("cat", "#F7E3CF", PINK), "smile", ("jumper", PINK, WHITE), VIOLET),
        person("rivet", "tan", ("fringe", COCOA), ("helmet", "#FFC233", "#FFE58F"), "beard",
               ("overalls", ORANGE, WHITE), NAVY),
        person("sprocket", "steel", ("none", "#25384A"), ("robot", STEEL, RED), "screen", ("jumper", STEEL, SKY), SLATE,
               STEEL),
        person("hazel", "fair", ("bun", "#C9C6D9"), ("none", WHITE, "#B0507F"), "glasses", ("jacket", VIOLET, CREAM),
               SLATE),
        person("puddle", "tan", ("bob", BROWN), ("frog", GREEN, PINK), "grin", ("hoodie", GOLD, WHITE), TEAL, RED),
        person("marlin", "deep", ("fringe", RAVEN), ("kerchief", RED, WHITE), "grin", ("stripes", WHITE, BLUE), NAVY),
    ],
}
COORDINATOR = person("coordinator", "warm", ("fringe", BROWN), ("top", "#55488A", RED), "moustache",
                     ("tails", RED, GOLD), NAVY, RAVEN)

ART = {"keys": KEYS, "runtimes": RUNTIMES, "coordinator": COORDINATOR}
