"""Background layers. Every layer is drawn on a wrapping canvas, so it tiles seamlessly in
both directions. Chapter 1 is open sky: a flat colour under four cloud strips that scroll
faster the nearer they are (a distant haze, then clouds, then nearer clouds). Chapter 2 flies
over a fortress seen from above, then down into its inner shaft, whose walls come in layers.
Everything stays mid-toned so that white and black sprites both stand out.
"""

import random

from canvas import shade

SKY = (76, 106, 164)

# Chapter 1 strips, far to near: cloud colour, number of clouds, lobe radius range, lobes.
CLOUD_LAYERS = (
    ((84, 114, 170), 9, (3, 6), (2, 4)),
    ((98, 126, 180), 5, (4, 7), (3, 5)),
    ((112, 138, 190), 4, (5, 9), (3, 6)),
    ((126, 150, 200), 3, (7, 12), (3, 5)),
)


def cloud(c, rng, colour, lobe, lobes):
    """A heap of round lobes on a flat base."""
    x, base = rng.randrange(c.w), rng.randrange(c.h)
    width = 0
    for _ in range(rng.randint(*lobes)):
        r = rng.uniform(*lobe)
        cx = x + width + r * 0.6
        for py in range(int(base - 2 * r) - 1, base + 1):
            for px in range(int(cx - r) - 1, int(cx + r) + 2):
                if ((px - cx) / r) ** 2 + ((py - (base - r * 0.75)) / r) ** 2 <= 1.0:
                    c.set(px, py, colour)
        width += r * rng.uniform(0.9, 1.4)


def shade_cloud(c, colour):
    """Lit from the top left: a bright rim on top, a darker band along the underside."""
    hi, lo = shade(colour, 1.12), shade(colour, 0.9)
    marks = []
    for y in range(c.h):
        for x in range(c.w):
            if c.get(x, y) != colour:
                continue
            if c.get(x, y - 1) != colour or c.get(x - 1, y - 1) != colour:
                marks.append((x, y, hi))
            elif c.get(x, y + 1) != colour or c.get(x, y + 2) != colour:
                marks.append((x, y, lo))
    for x, y, tone in marks:
        c.set(x, y, tone)


def haze(c, colour):
    """Long thin streaks of haze, ragged at both ends."""
    rng = random.Random(290)
    for _ in range(7):
        x, y = rng.randrange(c.w), rng.randrange(c.h)
        length = rng.randint(60, 150)
        for k in range(length):
            thick = 1 + (k > 6 and k < length - 6) + (k > 20 and k < length - 20)
            for t in range(thick):
                c.set(x + k, y + t, colour)
        y2 = y + 3
        for k in range(length // 3, length // 3 + length // 2):
            c.set(x + k, y2, shade(colour, 1.06))


def cloud_layer(c, index):
    colour, count, lobe, lobes = CLOUD_LAYERS[index]
    rng = random.Random(300 + index)
    if index == 0:
        haze(c, colour)
    for _ in range(count):
        cloud(c, rng, colour, lobe, lobes)
    shade_cloud(c, colour)


# Chapter 2, the fortress deck: plate colour and the column widths of its plate grid.
DECK = (92, 96, 110)
DECK_COLUMNS = (48, 64, 40, 56, 48, 64)  # 320 in all
DECK_ROW = 53                            # 265 = 5 rows
HAZARD = ((196, 164, 56), (52, 52, 60))


def plate(c, x0, y0, x1, y1, colour):
    """An armour plate bevelled towards the top-left light."""
    c.rect(x0, y0, x1, y1, colour)
    c.rect(x0, y0, x1, y0, shade(colour, 1.18))
    c.rect(x0, y0, x0, y1, shade(colour, 1.18))
    c.rect(x0, y1, x1, y1, shade(colour, 0.72))
    c.rect(x1, y0, x1, y1, shade(colour, 0.72))
    for x, y in ((x0 + 3, y0 + 3), (x1 - 3, y0 + 3), (x0 + 3, y1 - 3), (x1 - 3, y1 - 3)):
        c.set(x, y, shade(colour, 1.3))
        c.set(x + 1, y + 1, shade(colour, 0.75))


def vent(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, shade(DECK, 0.6))
    for y in range(y0 + 1, y1, 3):
        c.rect(x0 + 1, y, x1 - 1, y, shade(DECK, 0.45))
        c.rect(x0 + 1, y + 1, x1 - 1, y + 1, shade(DECK, 0.8))


def hatch(c, cx, cy, r):
    c.disc(cx, cy, r, shade(DECK, 0.7))
    c.disc(cx - 0.5, cy - 0.5, r - 1, shade(DECK, 1.1))
    c.disc(cx, cy, r - 2, shade(DECK, 0.9))
    c.rect(cx - r + 2, cy, cx + r - 2, cy, shade(DECK, 0.65))


def hazard_band(c, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c.set(x, y, HAZARD[(x + y) // 4 % 2])


def fortress_deck(c):
    rng = random.Random(41)
    c.rect(0, 0, c.w - 1, c.h - 1, DECK)
    y = 0
    while y < c.h:
        x = 0
        for width in DECK_COLUMNS:
            tone = shade(DECK, rng.choice((0.92, 1.0, 1.0, 1.06)))
            plate(c, x, y, x + width - 1, y + DECK_ROW - 1, tone)
            feature = rng.random()
            if feature < 0.2:
                vent(c, x + 8, y + 10, x + width - 9, y + DECK_ROW - 11)
            elif feature < 0.35:
                hatch(c, x + width / 2, y + DECK_ROW / 2, min(width, DECK_ROW) / 2 - 8)
            elif feature < 0.45:
                hazard_band(c, x + 4, y + DECK_ROW - 10, x + width - 5, y + DECK_ROW - 6)
            x += width
        y += DECK_ROW
    for px in (104, 232):                          # pipes running along the deck
        c.rect(px, 0, px + 5, c.h - 1, shade(DECK, 0.55))
        c.rect(px + 1, 0, px + 4, c.h - 1, shade(DECK, 1.05))
        c.rect(px + 1, 0, px + 1, c.h - 1, shade(DECK, 1.3))
        for y in range(20, c.h, DECK_ROW):
            c.rect(px - 1, y, px + 6, y + 2, shade(DECK, 0.8))
    for _ in range(14):                            # landing lights
        x, y = rng.randrange(c.w), rng.randrange(c.h)
        c.rect(x, y, x + 1, y + 1, (220, 200, 120))


GIRDER = (112, 108, 104)
TOWER = (118, 122, 134)


def girder(c, top):
    """A lattice bridge across the deck, its shadow falling down and to the right."""
    c.rect(0, top + 12, c.w - 1, top + 14, shade(DECK, 0.62))
    c.rect(0, top, c.w - 1, top + 11, GIRDER)
    c.rect(0, top, c.w - 1, top, shade(GIRDER, 1.25))
    c.rect(0, top + 11, c.w - 1, top + 11, shade(GIRDER, 0.6))
    for x in range(0, c.w, 16):
        c.line(x, top + 2, x + 8, top + 9, shade(GIRDER, 0.7))
        c.line(x + 8, top + 9, x + 16, top + 2, shade(GIRDER, 0.7))


def tower(c, x, y, size):
    """A square gun tower with a domed turret."""
    c.rect(x + 3, y + 3, x + size + 2, y + size + 2, shade(DECK, 0.62))
    plate(c, x, y, x + size - 1, y + size - 1, TOWER)
    m = size / 2 - 0.5
    c.disc(x + m, y + m, size * 0.32, shade(TOWER, 0.7))
    c.disc(x + m - 0.5, y + m - 0.5, size * 0.26, shade(TOWER, 1.1))
    c.disc(x + m - 2, y + m - 2, size * 0.08, shade(TOWER, 1.35))
    c.rect(x + m - 1, y + m, x + m, y + m + size * 0.45, shade(TOWER, 0.6))


def fortress_overlay(c):
    girder(c, 30)
    girder(c, 170)
    for x, y, size in ((12, 80, 26), (276, 110, 30), (150, 220, 22), (60, 232, 18)):
        tower(c, x, y, size)


# Chapter 2's inner shaft: a deep floor far below, then walls ever nearer and brighter.
SHAFT = (70, 78, 98)


def shaft_floor(c):
    rng = random.Random(52)
    c.rect(0, 0, c.w - 1, c.h - 1, SHAFT)
    for x in range(0, c.w, 32):
        c.rect(x, 0, x, c.h - 1, shade(SHAFT, 0.8))
        c.rect(x + 1, 0, x + 1, c.h - 1, shade(SHAFT, 1.12))
    for y in (20, 61):
        c.rect(0, y, c.w - 1, y, shade(SHAFT, 0.8))
        c.rect(0, y + 1, c.w - 1, y + 1, shade(SHAFT, 1.1))
    for _ in range(26):
        c.set(rng.randrange(c.w), rng.randrange(c.h), (160, 170, 120))


def wall(c, width, colour, spacing, lights):
    """Machinery along both screen edges, crossed every spacing rows; the middle stays open.
    Its inner face is lit on the right-hand wall and in shade on the left-hand one."""
    for x0, x1 in ((0, width - 1), (c.w - width, c.w - 1)):
        c.rect(x0, 0, x1, c.h - 1, colour)
        for y in range(0, c.h, spacing):
            c.rect(x0, y, x1, y + 1, shade(colour, 1.2))
            c.rect(x0, y + 2, x1, y + 2, shade(colour, 0.7))
            if lights:
                lx = x1 - 8 if x0 == 0 else x0 + 8  # near the inner face, in view
                c.rect(lx - 3, y + spacing // 2 - 1, lx + 3, y + spacing // 2 + 1,
                       shade(colour, 0.6))
                c.rect(lx - 2, y + spacing // 2, lx + 2, y + spacing // 2, (226, 206, 128))
        pipe = x0 + width // 3
        c.rect(pipe, 0, pipe + 2, c.h - 1, shade(colour, 0.8))
        c.rect(pipe, 0, pipe, c.h - 1, shade(colour, 1.25))
    c.rect(width - 2, 0, width - 1, c.h - 1, shade(colour, 0.6))
    c.rect(c.w - width, 0, c.w - width + 1, c.h - 1, shade(colour, 1.3))


def catwalk(c, colour):
    top = c.h // 2 - 3
    c.rect(0, top + 6, c.w - 1, top + 8, shade(SHAFT, 0.6))
    c.rect(0, top, c.w - 1, top + 5, colour)
    c.rect(0, top, c.w - 1, top, shade(colour, 1.25))
    for x in range(0, c.w, 4):
        c.rect(x, top + 2, x + 1, top + 4, shade(colour, 0.7))
    wall(c, 14, shade(colour, 0.9), c.h, False)


def ramparts(c, colour):
    """The nearest walls: buttresses that jut out into the shaft as they pass close below.
    The left ones' inner ends face away from the light, the right ones' towards it."""
    wall(c, 26, colour, 25, False)
    for y in range(0, c.h, 25):
        for x0, x1, end, tone in ((26, 33, 33, 0.7), (c.w - 34, c.w - 27, c.w - 34, 1.2)):
            c.rect(x0, y + 5, x1, y + 17, colour)
            c.rect(x0, y + 5, x1, y + 5, shade(colour, 1.25))
            c.rect(x0, y + 17, x1, y + 17, shade(colour, 0.6))
            c.rect(end, y + 5, end, y + 17, shade(colour, tone))


# Far walls reach furthest into the shaft; nearer ones are brighter and hug the screen edge.
SHAFT_LAYERS = {
    "image_bg2_3": lambda c: wall(c, 72, (78, 86, 104), 23, False),
    "image_bg2_4": lambda c: wall(c, 58, (90, 98, 114), 38, True),
    "image_bg2_5": lambda c: catwalk(c, (108, 112, 122)),
    "image_bg2_6": lambda c: wall(c, 42, (108, 114, 128), 40, True),
    "image_bg2_7": lambda c: ramparts(c, (124, 128, 140)),
}


def paint(sheet):
    c = sheet.new("image_bg1_0", fill=SKY)
    sheet.save("image_bg1_0", c)
    for index in range(4):
        symbol = f"image_bg1_{index + 1}"
        c = sheet.new(symbol, wrap=True)
        cloud_layer(c, index)
        sheet.save(symbol, c)
    for symbol, draw in (("image_bg2_0", fortress_deck), ("image_bg2_1", fortress_overlay),
                         ("image_bg2_2", shaft_floor)):
        c = sheet.new(symbol, wrap=True)
        draw(c)
        sheet.save(symbol, c)
    for symbol, draw in SHAFT_LAYERS.items():
        c = sheet.new(symbol, wrap=True)
        draw(c)
        sheet.save(symbol, c)
