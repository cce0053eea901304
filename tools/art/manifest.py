"""Reads assets/images/manifest.txt so that the art scripts draw each image at its listed size."""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
IMAGE_DIR = os.path.join(ROOT, "assets", "images")


def load():
    """symbol -> (source path, width, height)"""
    entries = {}
    with open(os.path.join(IMAGE_DIR, "manifest.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if fields:
                _, _, symbol, source, width, height, _ = fields
                entries[symbol] = (os.path.join(IMAGE_DIR, source), int(width), int(height))
    return entries
