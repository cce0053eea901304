"""The chapter captions 理想 and 試練: IPA Gothic (Debian package fonts-ipafont-gothic)
rasterised by ImageMagick, thresholded to 1-bit and drawn white with a dark outline."""

import subprocess
import sys

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
POINT_SIZE = 24
INK = (255, 255, 255)
OUTLINE = (24, 16, 32)
CAPTIONS = (("image_kanji_1", "理想"), ("image_kanji_2", "試練"))


def rasterise(text):
    """The text as rows of booleans, trimmed to its ink."""
    try:
        pbm = subprocess.run(
            ["convert", "-font", FONT, "-pointsize", str(POINT_SIZE), "-background", "white",
             "-fill", "black", "label:" + text, "-threshold", "50%", "-trim", "+repage",
             "-compress", "none", "pbm:-"],
            check=True, capture_output=True).stdout.split()
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"kanji: ImageMagick could not render {text} with {FONT}: {error}")
    width, height = int(pbm[1]), int(pbm[2])
    bits = [b == b"1" for b in pbm[3:]]
    return [bits[y * width:(y + 1) * width] for y in range(height)]


def caption(c, text):
    rows = rasterise(text)
    w, h = len(rows[0]), len(rows)
    if w + 2 > c.w or h + 2 > c.h:
        sys.exit(f"kanji: {text} is {w}x{h}, too big for {c.w}x{c.h} with its outline")
    ox, oy = (c.w - w) // 2, (c.h - h) // 2
    for y, row in enumerate(rows):
        for x, ink in enumerate(row):
            if ink:
                c.set(ox + x, oy + y, INK)
    c.outline(OUTLINE)


def paint(sheet):
    for symbol, text in CAPTIONS:
        c = sheet.new(symbol)
        caption(c, text)
        sheet.save(symbol, c)
