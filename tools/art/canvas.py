"""A small pixel canvas with the few shapes the art scripts need.

Magenta is the key colour: it marks transparent pixels in every source PNG.
"""

import math

from pngfile import write_rgb

KEY = (255, 0, 255)


class Canvas:
    def __init__(self, width, height, fill=KEY, wrap=False):
        self.w = width
        self.h = height
        self.wrap = wrap  # backgrounds tile, so their shapes wrap round the edges
        self.px = [fill] * (width * height)

    def get(self, x, y):
        if self.wrap:
            x, y = x % self.w, y % self.h
        elif not (0 <= x < self.w and 0 <= y < self.h):
            return KEY
        return self.px[y * self.w + x]

    def set(self, x, y, colour):
        x, y = int(x), int(y)
        if self.wrap:
            x, y = x % self.w, y % self.h
        elif not (0 <= x < self.w and 0 <= y < self.h):
            return
        self.px[y * self.w + x] = colour

    def opaque(self, x, y):
        return self.get(x, y) != KEY

    def rect(self, x0, y0, x1, y1, colour):
        """Filled rectangle, corners inclusive."""
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, colour)

    def _area(self, inside, x0, y0, x1, y1, colour):
        for y in range(math.floor(y0), math.ceil(y1) + 1):
            for x in range(math.floor(x0), math.ceil(x1) + 1):
                if inside(x, y):
                    self.set(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        """Pixels whose centre lies in the ellipse; centres may be fractional."""
        self._area(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                   cx - rx, cy - ry, cx + rx, cy + ry, colour)

    def disc(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def ring(self, cx, cy, r_in, r_out, colour, keep=lambda angle: True):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            return r_in <= d <= r_out and keep(math.atan2(y - cy, x - cx))
        self._area(inside, cx - r_out, cy - r_out, cx + r_out, cy + r_out, colour)

    def polygon(self, points, colour):
        """Even-odd fill of the pixels whose centre lies inside the polygon."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            result = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    result = not result
            return result
        self._area(inside, min(xs), min(ys), max(xs), max(ys), colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        """Thick segment: every pixel within width / 2 of it."""
        half = width / 2.0
        length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2 or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length2))
            return math.hypot(x - x0 - t * (x1 - x0), y - y0 - t * (y1 - y0)) <= half
        self._area(inside, min(x0, x1) - half, min(y0, y1) - half,
                   max(x0, x1) + half, max(y0, y1) + half, colour)

    def edge(self, colour):
        """Recolours the opaque pixels that touch a transparent one (or the border)."""
        marked = [(x, y) for y in range(self.h) for x in range(self.w)
                  if self.opaque(x, y) and not all(
                      self.opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in marked:
            self.set(x, y, colour)

    def rim(self, line, hi, lo):
        """Outlines the shape from inside and lights it from the top left: the outermost ring
        becomes line, the ring within it hi where it faces up or left and lo where it faces
        down or right."""
        def border(x, y):
            return self.opaque(x, y) and not all(
                self.opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        ring = {(x, y) for y in range(self.h) for x in range(self.w) if border(x, y)}
        inner = {}
        for y in range(self.h):
            for x in range(self.w):
                if not self.opaque(x, y) or (x, y) in ring:
                    continue
                if (x - 1, y) in ring or (x, y - 1) in ring:
                    inner[(x, y)] = hi
                elif (x + 1, y) in ring or (x, y + 1) in ring:
                    inner[(x, y)] = lo
        for x, y in ring:
            self.set(x, y, line)
        for (x, y), colour in inner.items():
            self.set(x, y, colour)

    def outline(self, colour, diagonal=True):
        """Paints the transparent pixels next to an opaque one (diagonal neighbours too unless
        diagonal is off)."""
        steps = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                 if diagonal or dx == 0 or dy == 0]
        marked = [(x, y) for y in range(self.h) for x in range(self.w)
                  if not self.opaque(x, y) and any(
                      self.opaque(x + dx, y + dy) for dx, dy in steps)]
        for x, y in marked:
            self.set(x, y, colour)

    def mirrored(self):
        flipped = Canvas(self.w, self.h, wrap=self.wrap)
        for y in range(self.h):
            for x in range(self.w):
                flipped.set(self.w - 1 - x, y, self.get(x, y))
        return flipped

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.opaque(x, y):
                    self.set(ox + x, oy + y, other.get(x, y))

    def save(self, path):
        write_rgb(path, self.w, self.h, self.px)


def shade(colour, factor):
    """Scales a colour towards black (factor < 1) or white (factor > 1)."""
    if factor <= 1.0:
        return tuple(int(c * factor) for c in colour)
    return tuple(int(c + (255 - c) * (factor - 1.0)) for c in colour)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))
