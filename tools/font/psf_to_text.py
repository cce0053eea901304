#!/usr/bin/env python3
"""Convert an 8x8 PSF1 console font into the editable glyph text of the game font.

A one-off: the text it writes (assets/font/rastel_8x8.txt) is the source from then on, so
run this only to start the text over from the console font.

Each glyph is placed at its IBM PC code page 437 code by looking up that code's Unicode
character in the fonts' own Unicode tables. A font often shows a character it has no glyph
for with a look-alike (double box lines as single ones, say), so a glyph made for the
character itself is taken from any of the fonts before a look-alike. Codes 0x00 and 0xFF
stay blank; the glyphs in DRAWN replace ones the fonts lack or draw wrongly.

Usage: psf_to_text.py [--font FONT.psf.gz]... [--out rastel_8x8.txt]
"""

import argparse
import gzip
import pathlib
import struct
import sys
import unicodedata

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_FONTS = [
    "/usr/share/consolefonts/Uni2-VGA8.psf.gz",
    "/usr/share/consolefonts/FullGreek-VGA8.psf.gz",
]
DEFAULT_OUT = REPO / "assets" / "font" / "rastel_8x8.txt"

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE_512 = 0x01
PSF1_MODE_HAS_TABLE = 0x02
PSF1_SEQUENCE_START = 0xFFFE
PSF1_ENTRY_END = 0xFFFF
GLYPH_SIZE = 8
CODE_COUNT = 256
BLANK_CODES = (0x00, 0xFF)

# The PC shows the control codes and 0x7F as pictures, not as blanks.
CONTROL_PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
DELETE_CODE = 0x7F
DELETE_PICTURE = "⌂"

# Same shape, listed in the font under a neighbouring code point.
ALTERNATES = {"►": "▶", "◄": "◀"}

# Drawn for this game where the console fonts have no glyph for the code or a wrong one
# (their Greek letters are partly box-drawing pieces).
DRAWN = {
    0x9E: ("###.....",
           "#..#.#..",
           "#..#.#..",
           "###.####",
           "#....#..",
           "#....#..",
           "#.....##",
           "........"),
    0xA9: ("........",
           "........",
           "........",
           "#######.",
           "##......",
           "##......",
           "........",
           "........"),
    0xE0: ("........",
           "........",
           ".###.##.",
           "##.###..",
           "##..##..",
           "##.###..",
           ".###.##.",
           "........"),
    0xE2: ("#######.",
           "##...##.",
           "##......",
           "##......",
           "##......",
           "##......",
           "##......",
           "........"),
    0xE3: ("........",
           "#######.",
           ".##.##..",
           ".##.##..",
           ".##.##..",
           ".##.##..",
           ".##.##..",
           "........"),
    0xE4: ("#######.",
           "##...##.",
           ".##.....",
           "..##....",
           ".##.....",
           "##...##.",
           "#######.",
           "........"),
    0xE5: ("........",
           "........",
           ".######.",
           "##.##...",
           "##.##...",
           "##.##...",
           ".###....",
           "........"),
    0xE7: ("........",
           "........",
           ".######.",
           "##.##...",
           "...##...",
           "...##...",
           "...###..",
           "........"),
    0xE8: ("######..",
           "..##....",
           ".####...",
           "##..##..",
           "##..##..",
           ".####...",
           "..##....",
           "######.."),
    0xE9: ("..###...",
           ".##.##..",
           "##...##.",
           "#######.",
           "##...##.",
           ".##.##..",
           "..###...",
           "........"),
    0xEA: ("..###...",
           ".##.##..",
           "##...##.",
           "##...##.",
           ".##.##..",
           ".##.##..",
           "###.###.",
           "........"),
    0xEB: ("..####..",
           ".##.....",
           "..##....",
           ".#####..",
           "##...##.",
           "##...##.",
           ".#####..",
           "........"),
    0xEC: ("........",
           "........",
           ".##..##.",
           "#..##..#",
           "#..##..#",
           ".##..##.",
           "........",
           "........"),
    0xED: ("........",
           "...##...",
           ".######.",
           "##.##.##",
           "##.##.##",
           ".######.",
           "...##...",
           "........"),
    0xEE: ("..####..",
           ".##.....",
           "##......",
           "######..",
           "##......",
           ".##.....",
           "..####..",
           "........"),
    0xEF: ("........",
           ".#####..",
           "##...##.",
           "##...##.",
           "##...##.",
           "##...##.",
           "##...##.",
           "........"),
    0xF0: ("........",
           "#######.",
           "........",
           "#######.",
           "........",
           "#######.",
           "........",
           "........"),
}


def cp437_character(code):
    if 1 <= code <= len(CONTROL_PICTURES):
        return CONTROL_PICTURES[code - 1]
    if code == DELETE_CODE:
        return DELETE_PICTURE
    return bytes([code]).decode("cp437")


def read_psf1(path):
    """Returns (glyph bitmaps, {code point: (glyph index, made for it)}) of an 8x8 PSF1 font.

    A glyph is made for the first code point of its table entry; the others borrow it.
    """
    data = gzip.open(path).read() if str(path).endswith(".gz") else open(path, "rb").read()
    if data[:2] != PSF1_MAGIC:
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != GLYPH_SIZE:
        sys.exit(f"{path}: glyphs are {height} rows high, not {GLYPH_SIZE}")
    if not mode & PSF1_MODE_HAS_TABLE:
        sys.exit(f"{path}: font has no Unicode table")
    count = 512 if mode & PSF1_MODE_512 else 256
    start = 4
    glyphs = [data[start + i * height:start + (i + 1) * height] for i in range(count)]
    table = {}
    pos = start + count * height
    for index in range(count):
        in_sequence = False
        first = True
        while True:
            (value,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if value == PSF1_ENTRY_END:
                break
            if value == PSF1_SEQUENCE_START:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(value, (index, first))
                first = False
    return glyphs, table


def rows_of(bitmap):
    return [format(byte, "08b").replace("0", ".").replace("1", "#") for byte in bitmap]


def find_glyph(character, fonts):
    """The bitmap for the character: one made for it if any font has one, else a look-alike."""
    look_alike = None
    for candidate in filter(None, (character, ALTERNATES.get(character))):
        for glyphs, table in fonts:
            if ord(candidate) not in table:
                continue
            index, made_for_it = table[ord(candidate)]
            if made_for_it:
                return glyphs[index]
            if look_alike is None:
                look_alike = glyphs[index]
    return look_alike


def glyph_rows(code, fonts):
    if code in BLANK_CODES:
        return ["." * GLYPH_SIZE] * GLYPH_SIZE
    if code in DRAWN:
        return list(DRAWN[code])
    character = cp437_character(code)
    bitmap = find_glyph(character, fonts)
    if bitmap is None:
        sys.exit(f"no font has a glyph for 0x{code:02X} {character}: draw one in DRAWN")
    return rows_of(bitmap)


def header(code):
    if code in BLANK_CODES:
        return f"0x{code:02X} blank"
    character = cp437_character(code)
    label = unicodedata.name(character, "")
    if character.isprintable() and not character.isspace():
        label = f"{character} {label}"
    return f"0x{code:02X} {label}".rstrip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", action="append", help="in order of preference; "
                        "default: " + ", ".join(DEFAULT_FONTS))
    parser.add_argument("--out", default=str(DEFAULT_OUT))
    args = parser.parse_args()
    fonts = [read_psf1(path) for path in args.font or DEFAULT_FONTS]
    blocks = ["\n".join([header(code)] + glyph_rows(code, fonts)) for code in range(CODE_COUNT)]
    pathlib.Path(args.out).write_text("\n\n".join(blocks) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
