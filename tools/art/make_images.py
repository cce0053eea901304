#!/usr/bin/env python3
"""Draws every source PNG under assets/images/ at the size the manifest gives.

Run from anywhere: python3 tools/art/make_images.py
Needs Python 3 and, for the kanji captions, ImageMagick's convert with the IPA Gothic font.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import boss1  # noqa: E402
import boss2  # noqa: E402
import effects  # noqa: E402
import enemies  # noqa: E402
import hud  # noqa: E402
import kanji  # noqa: E402
import manifest  # noqa: E402
import player  # noqa: E402
import projectiles  # noqa: E402
import props  # noqa: E402
import screens  # noqa: E402
from canvas import Canvas, KEY  # noqa: E402


class Sheet:
    """Hands out canvases of the manifest's sizes and saves them to the manifest's paths."""

    def __init__(self):
        self.entries = manifest.load()
        self.written = set()

    def new(self, symbol, fill=KEY, wrap=False):
        _, width, height = self.entries[symbol]
        return Canvas(width, height, fill, wrap)

    def save(self, symbol, canvas):
        path, width, height = self.entries[symbol]
        if (canvas.w, canvas.h) != (width, height):
            sys.exit(f"{symbol}: drawn {canvas.w}x{canvas.h}, manifest says {width}x{height}")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        canvas.save(path)
        self.written.add(path)

    def missing(self):
        return sorted(s for s, (path, _, _) in self.entries.items() if path not in self.written)


def main():
    sheet = Sheet()
    for module in (player, projectiles, enemies, props, effects, hud, screens, boss1, boss2,
                   backgrounds, kanji):
        module.paint(sheet)
    if sheet.missing():
        sys.exit("not drawn: " + ", ".join(sheet.missing()))


if __name__ == "__main__":
    main()
