"""Enemy bullets in three clearly different sizes and shapes, the enemy homing bullet and the
laser segment. Light shots have a white core in a blue glow, shadow shots a black core in a
red glow, like the lasers."""

import math

from palette import POLARITIES
from shapes import glow_shot


def small(c, pal):
    """6 x 6: a plain round pellet."""
    glow_shot(c, pal, 2.5, 2.5, 2.9)


def medium(c, pal):
    """8 x 8: a ringed orb, its outline dark so that it holds on any ground."""
    c.disc(3.5, 3.5, 4.0, pal["line"])
    glow_shot(c, pal, 3.5, 3.5, 3.1)
    c.set(2, 2, pal["hi"] if pal["core"] != (0, 0, 0) else pal["accent"])


def large(c, pal):
    """12 x 12: a four-pointed star round a big core."""
    m = 5.5
    for dx, dy in ((1, 0), (0, 1)):
        c.polygon([(m - dy * 2.6, m - dx * 2.6), (m + dx * 6.5, m + dy * 6.5),
                   (m + dy * 2.6, m + dx * 2.6), (m - dx * 6.5, m - dy * 6.5)], pal["line"])
        c.polygon([(m - dy * 1.6, m - dx * 1.6), (m + dx * 5.6, m + dy * 5.6),
                   (m + dy * 1.6, m + dx * 1.6), (m - dx * 5.6, m - dy * 5.6)], pal["accent"])
    c.disc(m, m, 3.9, pal["line"])
    glow_shot(c, pal, m, m, 3.1)


def homing(c, pal):
    """23 x 23: a spiked mine with a glowing eye."""
    m = (c.w - 1) / 2.0
    for k in range(8):
        a = k * math.pi / 4
        tip = (m + math.cos(a) * 11, m + math.sin(a) * 11)
        side = 0.32
        c.polygon([(m + math.cos(a - side) * 6, m + math.sin(a - side) * 6), tip,
                   (m + math.cos(a + side) * 6, m + math.sin(a + side) * 6)], pal["glow"])
    c.disc(m, m, 7.6, pal["line"])
    c.disc(m, m, 6.6, pal["mid"])
    c.ring(m, m, 5.2, 6.6, pal["hi"], keep=lambda a: -2.6 < a < -0.6)
    glow_shot(c, pal, m, m, 4.6)


def laser(c, pal):
    """1 x 25: the beam's core fading into its glow at both ends."""
    for y in range(c.h):
        end = min(y, c.h - 1 - y)
        c.set(0, y, pal["glow"] if end < 2 else pal["accent"] if end < 5 else pal["core"])


SHOTS = ((0, small), (1, medium), (2, large))


def paint(sheet):
    for name, pal in POLARITIES:
        for k, draw in SHOTS:
            symbol = f"image_enemy_bullet_{k}_{name}"
            c = sheet.new(symbol)
            draw(c, pal)
            sheet.save(symbol, c)
        for symbol, draw in ((f"image_enemy_homing_bullet_{name}", homing),
                             (f"image_enemy_laser_{name}", laser)):
            c = sheet.new(symbol)
            draw(c, pal)
            sheet.save(symbol, c)
