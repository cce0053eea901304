"""Boxes (six animation frames each: light, shadow and solid) and the two solid wall props."""

import math

from palette import LIGHT, SHADOW, SOLID
from shapes import orb, panel

BOX_KINDS = (("light", LIGHT), ("shadow", SHADOW), ("solid", SOLID))
FRAMES = 6
PULSE = (0.55, 0.7, 0.85, 1.0, 0.85, 0.7)  # the core's size over the six frames


def box(c, pal, frame):
    """A crate with a glowing core; a glint runs round its frame as it animates."""
    n = c.w - 1
    panel(c, pal, 0, 0, n, n)
    c.rect(3, 3, n - 3, n - 3, pal["mid"])
    c.rect(5, 5, n - 5, n - 5, pal["edge"])
    c.rect(6, 6, n - 6, n - 6, pal["body"])
    for a, b in ((6, n - 6), (n - 6, 6)):
        c.line(6, a, n - 6, b, pal["mid"])
    orb(c, pal, n / 2, n / 2, 6 * PULSE[frame])
    angle = frame * 2 * math.pi / FRAMES
    gx, gy = n / 2 + math.cos(angle) * (n / 2 - 2), n / 2 + math.sin(angle) * (n / 2 - 2)
    gx, gy = max(1.5, min(n - 1.5, gx)), max(1.5, min(n - 1.5, gy))
    c.disc(gx, gy, 1.6, pal["core"])


def wall(c):
    """A steel wall slab; its end towards the playfield's middle is striped."""
    pal = SOLID
    panel(c, pal, 0, 0, c.w - 1, c.h - 1)
    for x in range(24, c.w - 12, 24):
        c.rect(x, 2, x, c.h - 3, pal["edge"])
    for x in range(12, c.w - 12, 24):
        for y in (5, c.h - 6):
            c.disc(x, y, 1.2, pal["accent"])
    for y in range(c.h):
        for x in range(c.w - 10, c.w - 1):
            if (x + y) // 4 % 2 == 0:
                c.set(x, y, (200, 168, 40))
            else:
                c.set(x, y, pal["edge"])


def paint(sheet):
    # Invisible props (box generators) still need an image: one transparent pixel.
    sheet.save("image_null", sheet.new("image_null"))
    for name, pal in BOX_KINDS:
        for frame in range(FRAMES):
            symbol = f"image_box_{name}_{frame + 1}"
            c = sheet.new(symbol)
            box(c, pal, frame)
            sheet.save(symbol, c)
    c = sheet.new("image_prop_wall_left")
    wall(c)
    sheet.save("image_prop_wall_left", c)
    sheet.save("image_prop_wall_right", c.mirrored())
