"""Enemy bullets, the enemy homing bullet and the laser segment."""

import math

from palette import POLARITIES
from shapes import orb


def homing(canvas, pal):
    c = (canvas.w - 1) / 2.0
    canvas.ring(c, c, 9.0, 11.2, pal["edge"], keep=lambda a: math.cos(a * 8) > 0.3)
    orb(canvas, pal, c, c, 7.5)


def laser(canvas, pal):
    for y in range(canvas.h):
        near_end = min(y, canvas.h - 1 - y) < 3
        canvas.set(0, y, pal["accent"] if near_end else pal["body"])


def paint(sheet):
    for name, pal in POLARITIES:
        for k in range(3):
            symbol = f"image_enemy_bullet_{k}_{name}"
            c = sheet.new(symbol)
            r = c.w / 2.0
            orb(c, pal, r - 0.5, r - 0.5, r)
            sheet.save(symbol, c)
        c = sheet.new(f"image_enemy_homing_bullet_{name}")
        homing(c, pal)
        sheet.save(f"image_enemy_homing_bullet_{name}", c)
        c = sheet.new(f"image_enemy_laser_{name}")
        laser(c, pal)
        sheet.save(f"image_enemy_laser_{name}", c)
