"""Enemy explosion frames (six per polarity) and the chain icons of the HUD."""

import math
import random

from canvas import KEY
from palette import POLARITIES

FRAMES = 6


def explosion(c, pal, frame):
    """A flash that becomes an expanding, thinning ring of sparks."""
    rng = random.Random(2000 + frame)
    m = (c.w - 1) / 2
    outer = 4 + frame * 2.4
    if frame < 2:
        c.disc(m, m, outer, pal["accent"])
        c.disc(m, m, outer * 0.6, pal["core"] if frame == 0 else pal["body"])
    else:
        c.ring(m, m, outer * 0.55, outer, pal["accent"])
        c.ring(m, m, outer * 0.7, outer * 0.85, pal["edge"])
    keep = 1.0 - frame * 0.1
    for y in range(c.h):
        for x in range(c.w):
            if c.opaque(x, y) and rng.random() > keep:
                c.set(x, y, KEY)
    for _ in range(10):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(outer * 0.5, min(outer + 2, m))
        c.set(m + d * math.cos(a), m + d * math.sin(a), pal["core"])


def chain_hit(c, pal):
    m = (c.w - 1) / 2
    diamond = [(m, 0), (c.w - 1, m), (m, c.h - 1), (0, m)]
    c.polygon(diamond, pal["accent"])
    c.edge(pal["edge"])
    c.polygon([(m, 4), (c.w - 5, m), (m, c.h - 5), (4, m)], pal["body"])
    c.disc(m, m, 1.5, pal["core"])


def paint(sheet):
    for name, pal in POLARITIES:
        for frame in range(FRAMES):
            symbol = f"image_explosion_{name}_{frame}"
            c = sheet.new(symbol)
            explosion(c, pal, frame)
            sheet.save(symbol, c)
        c = sheet.new(f"image_chain_hit_{name}")
        chain_hit(c, pal)
        sheet.save(f"image_chain_hit_{name}", c)
