"""Background layers. Every layer is drawn on a wrapping canvas, so it tiles seamlessly in
both directions. Chapter 1 is a sky of cloud layers over a flat colour; chapter 2 flies over a
metal floor and then down a shaft lined with machinery.
"""

import random

from canvas import shade

SKY = (72, 104, 160)

# Chapter 1 cloud layers, far to near: colour, number of clouds, lobe size range.
CLOUD_LAYERS = (
    ((88, 116, 168), 10, (5, 10)),
    ((104, 132, 182), 6, (8, 14)),
    ((120, 146, 194), 5, (10, 18)),
    ((136, 160, 204), 3, (12, 22)),
)

FLOOR = (84, 92, 108)
PANEL_W, PANEL_H = 40, 53  # divide 320 x 265 exactly
GIRDER = (104, 100, 96)
SHAFT = (56, 64, 84)


def cloud(c, rng, colour, lobe):
    x, y = rng.randrange(c.w), rng.randrange(c.h)
    for _ in range(rng.randint(3, 6)):
        rx = rng.uniform(*lobe)
        c.ellipse(x + rng.uniform(-lobe[1], lobe[1]), y + rng.uniform(-2, 2), rx, rx * 0.45, colour)


def shade_undersides(c, colour, factor):
    """Darkens the bottom rim of every shape of that colour."""
    rim = [(x, y) for y in range(c.h) for x in range(c.w)
           if c.get(x, y) == colour and not c.opaque(x, y + 1)]
    for x, y in rim:
        c.set(x, y, shade(colour, factor))
        c.set(x, y - 1, shade(colour, (1 + factor) / 2))


def cloud_layer(c, index):
    colour, count, lobe = CLOUD_LAYERS[index]
    rng = random.Random(300 + index)
    for _ in range(count):
        cloud(c, rng, colour, lobe)
    shade_undersides(c, colour, 0.8)


def metal_floor(c):
    rng = random.Random(41)
    c.rect(0, 0, c.w - 1, c.h - 1, FLOOR)
    for py in range(0, c.h, PANEL_H):
        for px in range(0, c.w, PANEL_W):
            if rng.random() < 0.3:
                for k in range(4, PANEL_W - 4, 4):
                    c.line(px + k, py + 4, px + k - 8, py + PANEL_H - 5, shade(FLOOR, 0.9))
            c.rect(px, py, px + PANEL_W - 1, py, shade(FLOOR, 0.7))
            c.rect(px, py, px, py + PANEL_H - 1, shade(FLOOR, 0.7))
            c.rect(px + 1, py + 1, px + PANEL_W - 1, py + 1, shade(FLOOR, 1.15))
            c.rect(px + 1, py + 1, px + 1, py + PANEL_H - 1, shade(FLOOR, 1.15))
            for dx, dy in ((4, 4), (PANEL_W - 4, 4), (4, PANEL_H - 4), (PANEL_W - 4, PANEL_H - 4)):
                c.set(px + dx, py + dy, shade(FLOOR, 1.3))


def girders(c):
    for top in (30, 160):
        c.rect(0, top, c.w - 1, top + 11, GIRDER)
        for x in range(0, c.w, 20):
            c.line(x, top + 2, x + 10, top + 9, shade(GIRDER, 0.7))
            c.line(x + 10, top + 9, x + 20, top + 2, shade(GIRDER, 0.7))
        c.rect(0, top, c.w - 1, top, shade(GIRDER, 1.2))
        c.rect(0, top + 11, c.w - 1, top + 11, shade(GIRDER, 0.6))


def shaft(c):
    rng = random.Random(52)
    c.rect(0, 0, c.w - 1, c.h - 1, SHAFT)
    for x in range(0, c.w, 32):
        c.rect(x, 0, x + 1, c.h - 1, shade(SHAFT, 1.12))
    for _ in range(24):
        c.set(rng.randrange(c.w), rng.randrange(c.h), (150, 160, 110))


def side_structure(c, width, colour, spacing, lights):
    """Machinery along both screen edges, crossed every spacing rows; the middle stays open."""
    for x0, x1 in ((0, width - 1), (c.w - width, c.w - 1)):
        c.rect(x0, 0, x1, c.h - 1, colour)
        for y in range(0, c.h, spacing):
            c.rect(x0, y, x1, y + 2, shade(colour, 1.2))
            c.rect(x0, y + 3, x1, y + 3, shade(colour, 0.7))
            if lights:
                c.disc((x0 + x1) / 2, y + spacing / 2, 1.5, (220, 200, 120))
    c.rect(width - 1, 0, width - 1, c.h - 1, shade(colour, 0.6))
    c.rect(c.w - width, 0, c.w - width, c.h - 1, shade(colour, 0.6))


def catwalk(c, colour):
    top = c.h // 2 - 3
    c.rect(0, top, c.w - 1, top + 5, colour)
    for x in range(0, c.w, 4):
        c.rect(x, top + 1, x + 1, top + 4, shade(colour, 0.7))
    side_structure(c, 14, shade(colour, 0.9), c.h, False)


# Chapter 2 shaft layers after the floor, far to near: how each is drawn.
SHAFT_LAYERS = {
    "image_bg2_3": lambda c: side_structure(c, 24, (76, 86, 104), 23, False),
    "image_bg2_4": lambda c: side_structure(c, 34, (92, 100, 116), 38, True),
    "image_bg2_5": lambda c: catwalk(c, (108, 112, 120)),
    "image_bg2_6": lambda c: side_structure(c, 44, (112, 118, 130), 40, True),
    "image_bg2_7": lambda c: side_structure(c, 56, (128, 132, 140), 25, False),
}


def paint(sheet):
    c = sheet.new("image_bg1_0", fill=SKY)
    sheet.save("image_bg1_0", c)
    for index in range(4):
        symbol = f"image_bg1_{index + 1}"
        c = sheet.new(symbol, wrap=True)
        cloud_layer(c, index)
        sheet.save(symbol, c)
    for symbol, draw in (("image_bg2_0", metal_floor), ("image_bg2_1", girders),
                         ("image_bg2_2", shaft)):
        c = sheet.new(symbol, wrap=True)
        draw(c)
        sheet.save(symbol, c)
    for symbol, draw in SHAFT_LAYERS.items():
        c = sheet.new(symbol, wrap=True)
        draw(c)
        sheet.save(symbol, c)
