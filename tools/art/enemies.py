"""Enemy ships (all flying nose down), wall blocks and ship generators, in both polarities.

Each kind has its own silhouette: a swept delta, a spinning star drone, a broad bomber, a
turreted saucer, a long battleship, a forked interceptor and a flying wing with two pods.
"""

import math

from palette import POLARITIES
from shapes import hull, lit, orb, seal


def scaled(c, points):
    """Points given on a 0..1 square, mapped onto the canvas."""
    return [(x * (c.w - 1), y * (c.h - 1)) for x, y in points]


def cockpit(c, pal, cx, cy, rx, ry):
    c.ellipse(cx, cy, rx + 0.8, ry + 0.8, pal["line"])
    c.ellipse(cx, cy, rx, ry, pal["accent"])
    c.ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.35, ry * 0.35, pal["hi"])


def engines(c, pal, xs, y, h=2):
    """Exhausts at the rear (the top: the ships fly down the screen)."""
    for x in xs:
        c.rect(x - 1, y, x + 1, y + h, pal["line"])
        c.rect(x, y, x, y + h - 1, pal["accent"])


def ship_0(c, pal):  # swept delta fighter
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.36, 0.62), (0.0, 0.22), (0.04, 0.02), (0.3, 0.18),
                            (0.42, 0.0)]))
    m = (c.w - 1) / 2
    for side in (-1, 1):
        c.line(m + side * 3, 8, m + side * 9, 5, pal["mid"])
    engines(c, pal, (m - 2, m + 2), 1)
    cockpit(c, pal, m, c.h * 0.55, 1.6, 2.6)
    seal(c, pal)


def ship_1(c, pal):  # small star drone, drawn to spin
    m = (c.w - 1) / 2
    points = []
    for k in range(8):
        r = 6.9 if k % 2 == 0 else 3.2
        a = k * math.pi / 4 + math.pi / 8
        points.append((m + math.cos(a) * r, m + math.sin(a) * r))
    c.polygon(points, pal["body"])
    lit(c, pal)
    orb(c, pal, m, m, 2.6)
    seal(c, pal)


def ship_2(c, pal):  # broad bomber
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.4, 0.86), (0.16, 0.8), (0.0, 0.56), (0.0, 0.34),
                            (0.22, 0.22), (0.36, 0.0), (0.5, 0.06)]))
    m = (c.w - 1) / 2
    c.rect(5, 12, c.w - 6, 13, pal["mid"])
    c.rect(5, 12, c.w - 6, 12, pal["edge"])
    for x in (8, c.w - 9):
        c.rect(x - 1, 16, x + 1, 19, pal["line"])   # bomb bays
        c.rect(x, 17, x, 18, pal["glow"])
    engines(c, pal, (m - 5, m + 5), 2, 3)
    cockpit(c, pal, m, c.h * 0.64, 2.4, 3.4)
    seal(c, pal)


def ship_3(c, pal):  # heavy saucer with four turrets
    m = (c.w - 1) / 2
    c.disc(m, m, m, pal["body"])
    lit(c, pal)
    c.ring(m, m, m * 0.62, m * 0.7, pal["edge"])
    c.ring(m, m, m * 0.7, m * 0.74, pal["hi"], keep=lambda a: a < -0.8 or a > 2.6)
    for k in range(12):
        a = k * math.pi / 6
        c.line(m + math.cos(a) * m * 0.75, m + math.sin(a) * m * 0.75,
               m + math.cos(a) * m * 0.93, m + math.sin(a) * m * 0.93, pal["mid"])
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        tx, ty = m + math.cos(a) * m * 0.8, m + math.sin(a) * m * 0.8
        c.disc(tx, ty, 4.6, pal["line"])
        c.disc(tx, ty, 3.6, pal["mid"])
        c.line(tx, ty, tx + math.cos(a) * 5, ty + math.sin(a) * 5, pal["line"], width=2.2)
        orb(c, pal, tx, ty, 2.4)
    orb(c, pal, m, m, m * 0.38)
    seal(c, pal)


def ship_4(c, pal):  # long battleship
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.22, 0.92), (0.04, 0.78), (0.0, 0.2), (0.14, 0.04),
                            (0.36, 0.0)]))
    m = (c.w - 1) / 2
    for y in range(14, c.h - 22, 9):
        c.rect(5, y, c.w - 6, y, pal["edge"])
        c.rect(5, y + 1, c.w - 6, y + 1, pal["hi"] if y % 2 else pal["mid"])
    c.rect(m - 3, 8, m + 3, c.h - 18, pal["mid"])
    c.rect(m - 3, 8, m - 3, c.h - 18, pal["hi"])
    c.rect(m + 3, 8, m + 3, c.h - 18, pal["lo"])
    engines(c, pal, (m - 8, m, m + 8), 1, 3)
    for y in (26, 54, 82):
        c.disc(m, y, 6.5, pal["line"])
        c.disc(m, y, 5.5, pal["mid"])
        orb(c, pal, m, y, 4)
    cockpit(c, pal, m, c.h - 12, 2.6, 3.6)
    seal(c, pal)


def ship_4_ball(c, pal):
    c.disc(4, 4, 4.5, pal["line"])
    c.disc(4, 4, 3.6, pal["mid"])
    orb(c, pal, 4, 4, 3)


def ship_5(c, pal):  # forked interceptor: two prongs reach forward (down)
    hull(c, pal, scaled(c, [(0.5, 0.62), (0.38, 0.72), (0.3, 1.0), (0.16, 0.96), (0.12, 0.6),
                            (0.0, 0.36), (0.06, 0.0), (0.3, 0.12), (0.42, 0.02)]))
    m = (c.w - 1) / 2
    c.line(m, 4, m, 14, pal["mid"], width=2)
    engines(c, pal, (m,), 0, 2)
    for x in (4, c.w - 5):
        c.set(x, c.h - 3, pal["accent"])
    cockpit(c, pal, m, c.h * 0.4, 1.4, 2.2)
    seal(c, pal)


def ship_6(c, pal):  # flying wing with two pods
    hull(c, pal, scaled(c, [(0.5, 0.78), (0.24, 0.6), (0.0, 0.36), (0.02, 0.06), (0.16, 0.0),
                            (0.4, 0.22)]))
    for x in (7, c.w - 8):
        c.ellipse(x, c.h * 0.58, 4.6, 9.6, pal["line"])
        c.ellipse(x, c.h * 0.58, 3.6, 8.6, pal["mid"])
        c.ellipse(x - 1, c.h * 0.5, 1.2, 4.0, pal["hi"])
        c.ellipse(x, c.h * 0.82, 1.8, 2.2, pal["accent"])
    m = (c.w - 1) / 2
    for side in (-1, 1):
        c.line(m + side * 5, 9, m + side * 14, 6, pal["edge"])
    cockpit(c, pal, m, c.h * 0.42, 2.6, 3.6)


def wall_block(c, pal):
    """A destructible armour block: two plates and a glowing seam."""
    c.rect(0, 0, c.w - 1, c.h - 1, pal["body"])
    lit(c, pal)
    c.rect(2, c.h // 2, c.w - 3, c.h // 2, pal["line"])
    c.rect(c.w // 2, 2, c.w // 2, c.h - 3, pal["line"])
    c.rect(c.w // 2 - 3, c.h // 2, c.w // 2 + 3, c.h // 2, pal["accent"])
    for x, y in ((3, 3), (c.w - 4, 3), (3, c.h - 4), (c.w - 4, c.h - 4)):
        c.set(x, y, pal["edge"])


def generator(c, pal):
    """An armoured hatch that spawns ships: an octagon with a glowing iris."""
    n = c.w - 1
    octagon = [(10, 0), (n - 10, 0), (n, 10), (n, n - 10), (n - 10, n), (10, n), (0, n - 10),
               (0, 10)]
    c.polygon(octagon, pal["body"])
    lit(c, pal)
    c.rect(8, 8, n - 8, n - 8, pal["line"])
    c.rect(9, 9, n - 9, n - 9, pal["mid"])
    c.rect(9, 9, n - 9, 9, pal["hi"])
    c.rect(9, 9, 9, n - 9, pal["hi"])
    m = n / 2
    for k in range(6):
        a = k * math.pi / 3
        c.line(m, m, m + math.cos(a) * 9, m + math.sin(a) * 9, pal["edge"])
    c.disc(m, m, 6.5, pal["line"])
    orb(c, pal, m, m, 5.5)
    for x, y in ((5, 5), (n - 5, 5), (5, n - 5), (n - 5, n - 5)):
        c.disc(x + (1 if x < m else -1), y + (1 if y < m else -1), 1.2, pal["accent"])


SHIPS = {"0": ship_0, "1": ship_1, "2": ship_2, "3": ship_3, "4": ship_4, "5": ship_5, "6": ship_6}


def paint(sheet):
    for name, pal in POLARITIES:
        for number, draw in SHIPS.items():
            symbol = f"image_enemy_ship_{number}_{name}"
            c = sheet.new(symbol)
            draw(c, pal)
            sheet.save(symbol, c)
        for symbol, draw in ((f"image_enemy_ship_4_{name}ball", ship_4_ball),
                             (f"image_enemy_wall_{name}", wall_block),
                             (f"image_enemy_generator_{name}", generator)):
            c = sheet.new(symbol)
            draw(c, pal)
            sheet.save(symbol, c)
