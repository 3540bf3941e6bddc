"""Pixel layers: a layer maps (x, y) to a palette character."""


def layer(top, rows, left=0):
    """Reads rows of text, parted by white space. "." is empty; "_" erases what lies below."""
    return {(left + x, top + y): key for y, row in enumerate(rows.split()) for x, key in enumerate(row) if key != "."}


def symmetric(top, rows, left=0):
    """Reads the left half of each row, up to and with the middle column."""
    return layer(top, " ".join(row + row[-2::-1] for row in rows.split()), left)


def moved(pixels, dx, dy):
    return {(x + dx, y + dy): key for (x, y), key in pixels.items()}


def stacked(*layers):
    pixels = {}
    for one in layers:
        pixels.update(one)
    return {place: key for place, key in pixels.items() if key != "_"}


def outlined(pixels):
    around = {(x + dx, y + dy): "o" for x, y in pixels for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    return stacked(around, pixels)


def sprite(pixels, width, height):
    return ["".join(pixels.get((x, y), ".") for x in range(width)) for y in range(height)]


def trimmed(pixels):
    xs, ys = zip(*pixels)
    return sprite(moved(pixels, -min(xs), -min(ys)), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
