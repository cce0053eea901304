"""The player ship in both polarities, its switch frames, shield, shots and explosion."""

import math
import random

from canvas import KEY, shade
from palette import FIRE, LIGHT, POLARITIES, SHADOW
from shapes import hull, orb

def ship(canvas, pal, other=None, stage=0):
    """The fighter, nose up. stage 1 and 2 show the other polarity's energy creeping in."""
    cx = (canvas.w - 1) / 2.0
    left = [(cx, 0), (cx - 3, 8), (cx - 4, 14), (0, 21), (0, 26), (cx - 5, 24), (cx - 3, 28)]
    hull(canvas, pal, left)
    canvas.rect(cx - 1, 10, cx + 1, 22, pal["mid"])            # spine
    canvas.ellipse(cx, 8, 1.6, 3.2, pal["accent"])             # cockpit
    for side in (-1, 1):
        canvas.line(cx + side * 4, 17, cx + side * (cx - 2), 23, pal["mid"])  # wing stripe
        canvas.rect(cx + side * 3 - 1, 25, cx + side * 3, 27, pal["accent"])  # engines
    if other and stage >= 1:
        canvas.edge(other["edge"])
    if other and stage >= 2:
        for side in (-1, 1):
            canvas.line(cx + side * 4, 17, cx + side * (cx - 2), 23, other["accent"])
        canvas.ellipse(cx, 8, 1.6, 3.2, other["accent"])


def shield(canvas, pal):
    c = (canvas.w - 1) / 2.0
    canvas.ring(c, c, 13.6, 15.0, pal["accent"], keep=lambda a: math.sin(a * 6) > -0.6)
    canvas.ring(c, c, 12.6, 13.6, pal["edge"], keep=lambda a: math.sin(a * 6) > 0.2)


def bullet(canvas, pal):
    canvas.rect(0, 1, 2, 11, pal["accent"])
    canvas.rect(1, 0, 1, 10, pal["body"])
    canvas.rect(1, 0, 1, 3, pal["core"])


def fragment(canvas, pal):
    r = canvas.w / 2.0
    if canvas.w <= 2:
        canvas.rect(0, 0, 1, 1, pal["accent"])
        return
    orb(canvas, pal, r - 0.5, r - 0.5, r)


def explosion(canvas, frame):
    """Twelve frames: a fireball swells for six, then breaks into smoke and embers."""
    rng = random.Random(1000 + frame)
    cx, cy = (canvas.w - 1) / 2.0, (canvas.h - 1) / 2.0
    if frame < 6:
        radius = 3 + frame * 2.2
        for k in range(4):
            canvas.disc(cx, cy, radius * (1.0 - k * 0.22), FIRE[3 - k])
        density = 1.0
    else:
        radius = 14 - (frame - 6) * 0.8
        density = 1.0 - (frame - 5) / 7.0
        canvas.ring(cx, cy, radius * 0.55, radius, FIRE[4])
        canvas.ring(cx, cy, radius * 0.3, radius * 0.55, FIRE[5])
    for y in range(canvas.h):
        for x in range(canvas.w):
            if canvas.opaque(x, y) and rng.random() > density:
                canvas.set(x, y, KEY)
    for _ in range(6 + frame):
        angle = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(radius * 0.6, min(radius + 3, 14))
        canvas.set(cx + d * math.cos(angle), cy + d * math.sin(angle), FIRE[rng.randint(0, 2)])


def paint(sheet):
    for name, pal in POLARITIES:
        other = SHADOW if pal is LIGHT else LIGHT
        c = sheet.new(f"image_player_ship_{name}")
        ship(c, pal)
        sheet.save(f"image_player_ship_{name}", c)
        for k in (0, 1):
            c = sheet.new(f"image_player_ship_polarityswitch_{k}_{name}")
            ship(c, pal, other, k + 1)
            sheet.save(f"image_player_ship_polarityswitch_{k}_{name}", c)
        c = sheet.new(f"image_player_ship_invincible_{name}")
        shield(c, pal)
        sheet.save(f"image_player_ship_invincible_{name}", c)
        c = sheet.new(f"image_player_bullet_{name}")
        bullet(c, pal)
        sheet.save(f"image_player_bullet_{name}", c)
        for k in range(3):
            c = sheet.new(f"image_player_homing_bullet_{name}_{k}")
            fragment(c, pal)
            sheet.save(f"image_player_homing_bullet_{name}_{k}", c)
    for frame in range(12):
        c = sheet.new(f"image_player_explosion_{frame}")
        explosion(c, frame)
        sheet.save(f"image_player_explosion_{frame}", c)


def lives_icon(canvas):
    """The HUD's spare-ship icon: the light ship in miniature."""
    cx = (canvas.w - 1) / 2.0
    hull(canvas, LIGHT, [(cx, 0), (cx - 2, 5), (0, 9), (0, 11), (cx - 2, 10)])
    canvas.rect(cx, 3, cx, 8, shade(LIGHT["accent"], 0.9))
