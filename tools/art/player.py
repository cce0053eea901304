"""The player ship in both polarities, its switch frames, shield, shots and explosion."""

import math
import random

from canvas import KEY, shade
from palette import FIRE, LIGHT, POLARITIES, SHADOW
from shapes import glow_shot, hull, seal

def ship(canvas, pal, other=None, stage=0):
    """The fighter, nose up. Switch stages 1 and 2 show the other polarity creeping in: first
    its outline, then its glow in the cockpit, wing stripes and engines."""
    cx = (canvas.w - 1) / 2.0
    left = [(cx, 0), (cx - 2, 6), (cx - 3, 12), (cx - 5, 15), (0, 21), (0, 25), (cx - 5, 24),
            (cx - 4, 28)]
    hull(canvas, pal, left)
    glow = other if other and stage >= 2 else pal
    canvas.rect(cx - 1, 11, cx + 1, 23, pal["mid"])              # spine
    canvas.rect(cx - 1, 11, cx - 1, 23, pal["hi"])
    canvas.ellipse(cx, 8, 1.6, 3.4, glow["line"])                 # cockpit
    canvas.ellipse(cx, 8, 1.0, 2.6, glow["accent"])
    canvas.set(cx - 0.5, 6, glow["core"] if glow is LIGHT else glow["hi"])
    for side in (-1, 1):
        canvas.line(cx + side * 5, 18, cx + side * (cx - 2), 23, glow["glow"])  # wing stripes
        canvas.rect(cx + side * 3 - (side < 0), 25, cx + side * 3 + (side > 0), 27,
                    glow["accent"])                               # engines
    seal(canvas, other if other and stage >= 1 else pal)


def shield(canvas, pal):
    c = (canvas.w - 1) / 2.0
    canvas.ring(c, c, 13.6, 15.0, pal["accent"], keep=lambda a: math.sin(a * 6) > -0.6)
    canvas.ring(c, c, 12.6, 13.6, pal["edge"], keep=lambda a: math.sin(a * 6) > 0.2)


def bullet(canvas, pal):
    """The ship's shot: a core in the polarity's glow, brightest at its tip."""
    canvas.rect(0, 2, 2, 11, pal["glow"])
    canvas.rect(1, 0, 1, 11, pal["core"])
    canvas.rect(0, 1, 2, 1, pal["accent"])
    canvas.rect(0, 9, 0, 11, pal["lo"] if pal is LIGHT else pal["edge"])


def fragment(canvas, pal):
    """Power fragments: a four-pointed spark, then smaller sparks for the trail."""
    if canvas.w <= 2:
        canvas.rect(0, 0, 1, 1, pal["accent"])
        canvas.set(0, 0, pal["core"] if pal is LIGHT else pal["glow"])
        return
    m = (canvas.w - 1) / 2.0
    if canvas.w <= 4:
        canvas.polygon([(m, -0.5), (canvas.w - 0.5, m), (m, canvas.h - 0.5), (-0.5, m)],
                       pal["accent"])
        canvas.rect(1, 1, 2, 2, pal["core"])
        return
    canvas.polygon([(m, -0.5), (m + 1.4, m - 1.4), (canvas.w - 0.5, m), (m + 1.4, m + 1.4),
                    (m, canvas.h - 0.5), (m - 1.4, m + 1.4), (-0.5, m), (m - 1.4, m - 1.4)],
                   pal["glow"])
    glow_shot(canvas, pal, m, m, 2.4)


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
