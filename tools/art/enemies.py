"""Enemy ships (all flying nose down), wall blocks and ship generators, in both polarities."""

import math

from palette import POLARITIES
from shapes import hull, orb, panel


def scaled(canvas, points):
    """Points given on a 0..1 square, mapped onto the canvas."""
    return [(x * (canvas.w - 1), y * (canvas.h - 1)) for x, y in points]


def cockpit(canvas, pal, cx, cy, rx, ry):
    canvas.ellipse(cx, cy, rx, ry, pal["accent"])
    canvas.ellipse(cx - rx * 0.3, cy - ry * 0.3, rx * 0.35, ry * 0.35, pal["core"])


def ship_0(c, pal):  # delta fighter
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.3, 0.7), (0.0, 0.15), (0.1, 0.0), (0.35, 0.2), (0.45, 0.0)]))
    cockpit(c, pal, (c.w - 1) / 2, c.h * 0.45, 2, 3)


def ship_1(c, pal):  # small drone
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.0, 0.5), (0.5, 0.0)]))
    orb(c, pal, (c.w - 1) / 2, (c.h - 1) / 2, 3)


def ship_2(c, pal):  # bomber
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.38, 0.85), (0.0, 0.55), (0.0, 0.3), (0.3, 0.2),
                            (0.38, 0.0), (0.5, 0.05)]))
    c.rect(4, c.h * 0.35, c.w - 5, c.h * 0.42, pal["mid"])
    cockpit(c, pal, (c.w - 1) / 2, c.h * 0.6, 3, 4)


def ship_3(c, pal):  # heavy saucer with four turrets
    m = (c.w - 1) / 2
    c.disc(m, m, m, pal["body"])
    c.edge(pal["edge"])
    c.ring(m, m, m * 0.6, m * 0.68, pal["mid"])
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        orb(c, pal, m + math.cos(a) * m * 0.78, m + math.sin(a) * m * 0.78, 4)
    orb(c, pal, m, m, m * 0.35)


def ship_4(c, pal):  # long battleship
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.2, 0.9), (0.0, 0.7), (0.05, 0.1), (0.3, 0.0)]))
    m = (c.w - 1) / 2
    for y in range(16, c.h - 20, 12):
        c.rect(6, y, c.w - 7, y + 1, pal["mid"])
    for y in (24, 52, 80):
        orb(c, pal, m, y, 4.5)
    cockpit(c, pal, m, c.h - 12, 3, 4)


def ship_4_ball(c, pal):
    orb(c, pal, 4, 4, 4.5)


def ship_5(c, pal):  # dart
    hull(c, pal, scaled(c, [(0.5, 1.0), (0.35, 0.6), (0.0, 0.3), (0.0, 0.0), (0.4, 0.15)]))
    cockpit(c, pal, (c.w - 1) / 2, c.h * 0.45, 2, 3)


def ship_6(c, pal):  # wide wing with two pods
    hull(c, pal, scaled(c, [(0.5, 0.8), (0.2, 0.55), (0.0, 0.3), (0.05, 0.0), (0.4, 0.25)]))
    for x in (7, c.w - 8):
        c.ellipse(x, c.h * 0.55, 4, 8, pal["mid"])
        c.ellipse(x, c.h * 0.75, 2, 3, pal["accent"])
    cockpit(c, pal, (c.w - 1) / 2, c.h * 0.45, 3, 4)


def wall_block(c, pal):
    panel(c, pal, 0, 0, c.w - 1, c.h - 1)
    c.rect(2, c.h // 2, c.w - 3, c.h // 2, pal["mid"])
    c.rect(c.w // 2, 2, c.w // 2, c.h // 2 - 1, pal["mid"])


def generator(c, pal):
    """An armoured hatch that spawns ships."""
    n = c.w - 1
    octagon = [(10, 0), (n - 10, 0), (n, 10), (n, n - 10), (n - 10, n), (10, n), (0, n - 10), (0, 10)]
    c.polygon(octagon, pal["body"])
    c.edge(pal["edge"])
    c.rect(9, 9, n - 9, n - 9, pal["mid"])
    c.rect(12, 12, n - 12, n - 12, pal["edge"])
    orb(c, pal, n / 2, n / 2, 5)
    for x, y in ((5, 5), (n - 5, 5), (5, n - 5), (n - 5, n - 5)):
        c.disc(x + (1 if x < n / 2 else -1), y + (1 if y < n / 2 else -1), 1.2, pal["accent"])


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
