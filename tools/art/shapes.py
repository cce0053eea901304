"""Shared sprite parts: hulls in a polarity's colours, orbs and the blocky lettering."""


def hull(canvas, pal, points, mirror=True):
    """A filled hull, outlined and lit from the top left; points are for the left half when
    mirror is set."""
    if mirror:
        right = [(canvas.w - 1 - x, y) for x, y in reversed(points)]
        points = points + right
    canvas.polygon(points, pal["body"])
    lit(canvas, pal)


def lit(canvas, pal):
    """Outline and top-left lighting of everything drawn so far."""
    canvas.rim(pal["line"], pal["hi"], pal["lo"])


def seal(canvas, pal):
    """Puts the outline back where details were drawn over it."""
    canvas.edge(pal["line"])


def orb(canvas, pal, cx, cy, r):
    """A round light set into a hull: dark ring, glow and a bright spot at its top left."""
    canvas.disc(cx, cy, r, pal["line"])
    canvas.disc(cx, cy, r - 1, pal["glow"])
    canvas.disc(cx, cy, max(r - 2, 0.6), pal["accent"])
    canvas.disc(cx - r * 0.3, cy - r * 0.3, max(r * 0.25, 0.5), LIGHT_SPOT[pal["core"] == (0, 0, 0)])


# The specular spot of an orb: white on light, a hot red on shadow (whose core is black).
LIGHT_SPOT = {False: (255, 255, 255), True: (255, 150, 150)}


def glow_shot(canvas, pal, cx, cy, r):
    """An energy bullet: the polarity's glow round a core (white for light, black for shadow)."""
    canvas.disc(cx, cy, r, pal["glow"])
    canvas.disc(cx, cy, r - 0.8, pal["accent"])
    canvas.disc(cx, cy, max(r - 2.0, 0.7), pal["core"])


def panel(canvas, pal, x0, y0, x1, y1):
    """A bevelled plate: light top-left, dark bottom-right."""
    canvas.rect(x0, y0, x1, y1, pal["body"])
    canvas.rect(x0, y0, x1, y0, pal["accent"])
    canvas.rect(x0, y0, x0, y1, pal["accent"])
    canvas.rect(x0, y1, x1, y1, pal["edge"])
    canvas.rect(x1, y0, x1, y1, pal["edge"])


# 5 x 7 letters for the title and the warning banner.
GLYPHS = {
    "V": ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    "e": [".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXXX"],
    "l": [".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", "...XX"],
    "m": [".....", ".....", "XX.X.", "X.X.X", "X.X.X", "X.X.X", "X.X.X"],
    "o": [".....", ".....", ".XXX.", "X...X", "X...X", "X...X", ".XXX."],
    "r": [".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."],
    "a": [".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"],
    "W": ["X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    "I": [".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "G": [".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXX."],
}


def text_width(text, scale, gap):
    return len(text) * (5 * scale + gap) - gap


def lettering(canvas, text, x, y, scale, gap, colour_of_row):
    """Blocky text; colour_of_row(glyph row) lets letters carry a vertical gradient."""
    for ch in text:
        for row, bits in enumerate(GLYPHS[ch]):
            for col, bit in enumerate(bits):
                if bit == "X":
                    canvas.rect(x + col * scale, y + row * scale,
                                x + col * scale + scale - 1, y + row * scale + scale - 1,
                                colour_of_row(row))
        x += 5 * scale + gap


def gradient_rows(top, bottom):
    return lambda row: tuple(int(t + (b - t) * row / 6) for t, b in zip(top, bottom))
