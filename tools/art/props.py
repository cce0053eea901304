"""Boxes (six animation frames each: light, shadow and solid) and the two solid wall props."""

from palette import LIGHT, SHADOW, SOLID
from shapes import lit, orb, panel

BOX_KINDS = (("light", LIGHT), ("shadow", SHADOW), ("solid", SOLID))
FRAMES = 6
PULSE = (0.55, 0.7, 0.85, 1.0, 0.85, 0.7)  # the core's size over the six frames


def box(c, pal, frame):
    """A crate with a pulsing core; lights march one step round its inner frame per frame, so
    the six frames loop without a jump."""
    n = c.w - 1
    c.rect(0, 0, n, n, pal["body"])
    lit(c, pal)
    c.rect(4, 4, n - 4, n - 4, pal["line"])
    c.rect(5, 5, n - 5, n - 5, pal["mid"])
    c.rect(7, 7, n - 7, n - 7, pal["body"])
    c.rect(7, 7, n - 7, 7, pal["lo"])
    c.rect(7, 7, 7, n - 7, pal["lo"])
    for a, b in ((7, n - 7), (n - 7, 7)):
        c.line(7, a, n - 7, b, pal["mid"])
    perimeter = [(x, 5) for x in range(5, n - 5)] + [(n - 5, y) for y in range(5, n - 5)] + \
        [(x, n - 5) for x in range(n - 5, 5, -1)] + [(5, y) for y in range(n - 5, 5, -1)]
    for k, (x, y) in enumerate(perimeter):
        if (k - frame) % FRAMES == 0:
            c.set(x, y, pal["accent"])
    c.disc(n / 2, n / 2, 7.5, pal["line"])
    c.disc(n / 2, n / 2, 6.5, pal["mid"])
    orb(c, pal, n / 2, n / 2, 5.5 * PULSE[frame])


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
