"""The title screen and the boss warning banner."""

import random

from canvas import Canvas, mix
from palette import LIGHT, SHADOW
from player import ship
from shapes import gradient_rows, lettering, text_width

TITLE = "Velmora"
TITLE_SCALE = 6
TITLE_GAP = 6
TITLE_TOP = 26
SKY_TOP = (16, 20, 56)
SKY_BOTTOM = (88, 44, 96)


def title_screen(c):
    """Night sky, the name in light with a shadow beneath, and the two ships.

    Rows 95 to 145 (the main menu box) and 156 to 171 (the start prompt) stay plain sky.
    """
    rng = random.Random(7)
    for y in range(c.h):
        c.rect(0, y, c.w - 1, y, mix(SKY_TOP, SKY_BOTTOM, y / (c.h - 1)))
    for _ in range(140):
        x, y = rng.randrange(c.w), rng.randrange(c.h)
        if not (90 <= y <= 175):
            c.set(x, y, mix(c.get(x, y), (255, 255, 255), rng.uniform(0.3, 0.9)))
    x = (c.w - text_width(TITLE, TITLE_SCALE, TITLE_GAP)) // 2
    lettering(c, TITLE, x + 3, TITLE_TOP + 4, TITLE_SCALE, TITLE_GAP,
              gradient_rows(SHADOW["edge"], SHADOW["body"]))
    lettering(c, TITLE, x, TITLE_TOP, TITLE_SCALE, TITLE_GAP,
              gradient_rows(LIGHT["core"], LIGHT["accent"]))
    c.rect(x, TITLE_TOP + 7 * TITLE_SCALE + 10, c.w - 1 - x, TITLE_TOP + 7 * TITLE_SCALE + 11,
           LIGHT["mid"])
    for pal, left in ((LIGHT, 126), (SHADOW, 168)):
        sprite = ship_sprite(pal)
        c.blit(sprite, left, 190)


def ship_sprite(pal):
    sprite = Canvas(26, 29)
    ship(sprite, pal)
    return sprite


BAND = 12
STRIPE = 8


def boss_warning(c):
    """Red and black hazard bands framing the word WARNING; the rest lets the game show."""
    for y in list(range(BAND)) + list(range(c.h - BAND, c.h)):
        for x in range(c.w):
            c.set(x, y, SHADOW["accent"] if (x + y) // STRIPE % 2 == 0 else SHADOW["body"])
    word, scale, gap = "WARNING", 6, 6
    x = (c.w - text_width(word, scale, gap)) // 2
    y = (c.h - 7 * scale) // 2
    lettering(c, word, x, y, scale, gap, gradient_rows((255, 240, 240), SHADOW["accent"]))
    c.outline(SHADOW["body"])


def paint(sheet):
    c = sheet.new("image_titleScreen")
    title_screen(c)
    sheet.save("image_titleScreen", c)
    c = sheet.new("image_bossWarning")
    boss_warning(c)
    sheet.save("image_bossWarning", c)
