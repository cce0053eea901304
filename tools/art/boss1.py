"""The first boss: a light hull with a light gun arm on its left and a shadow cannon arm on its
right, its stumps, escorts and grenades. Each part carries a round joint on the pixel where the
boss fastens it (its pivot), and the body shows the matching sockets.
"""

import math

from palette import LIGHT, POLARITIES, SHADOW, SOLID
from shapes import hull, lit, orb, seal

# (x, y) on the body where the parts are fastened, and each part's own pivot.
LEFT_SOCKET = (38, 22)
RIGHT_SOCKET = (74, 22)
PIVOTS = {
    "bossImage_1_leftarm_armed": (11, 4),
    "bossImage_1_rightarm_armed1": (11, 8),
    "bossImage_1_rightarm_armed2": (24, 22),
    "bossImage_1_leftarm_nonarmed": (22, 8),
    "bossImage_1_rightarm_nonarmed": (2, 8),
}


def joint(c, x, y, r):
    """A hinge centred on the pivot pixel: steel ring, lit from the top left, and a pin."""
    c.disc(x, y, r, SOLID["line"])
    c.disc(x, y, r - 1, SOLID["lo"])
    c.disc(x - 0.5, y - 0.5, r - 1.6, SOLID["hi"])
    c.disc(x, y, r - 2, SOLID["body"])
    c.disc(x, y, max(r - 4, 1.0), SOLID["mid"])
    c.set(x, y, SOLID["core"])


def socket(c, x, y, r):
    """The body's side of a joint: a dark recess with a steel collar."""
    c.disc(x, y, r, SOLID["line"])
    c.disc(x, y, r - 1, SOLID["mid"])
    c.ring(x, y, r - 2, r - 1, SOLID["hi"], keep=lambda a: -2.8 < a < -0.3)
    c.disc(x, y, r - 2.5, SOLID["line"])
    c.set(x, y, SOLID["edge"])


def body(c):
    pal = LIGHT
    hull(c, pal, [(44, 0), (24, 4), (8, 16), (0, 36), (2, 58), (14, 74), (34, 86), (50, 91)])
    c.polygon([(30, 34), (81, 34), (75, 72), (36, 72)], pal["mid"])
    c.line(30, 34, 81, 34, pal["hi"])
    c.line(36, 72, 75, 72, pal["lo"])
    for x in (14, 97):                                  # side fins and their vents
        c.rect(x - 2, 40, x + 2, 66, pal["line"])
        c.rect(x - 1, 41, x + 1, 65, pal["glow"])
        for y in range(43, 64, 4):
            c.rect(x - 1, y, x + 1, y, pal["accent"])
    for x0, x1 in ((18, 46), (65, 93)):
        c.line(x0, 8, x1, 8, pal["edge"])
    c.line(55.5, 74, 55.5, 88, pal["edge"])
    c.disc(55.5, 52, 13, pal["line"])
    c.disc(55.5, 52, 12, pal["lo"])
    orb(c, pal, 55.5, 52, 10)
    for x, y in (LEFT_SOCKET, RIGHT_SOCKET):
        socket(c, x, y, 8)
    seal(c, pal)


def left_arm(c, pal):
    """The gun arm: it hangs from its shoulder, and its muzzle is straight below the pivot."""
    px, py = PIVOTS["bossImage_1_leftarm_armed"]
    c.polygon([(px - 6, py), (px + 6, py), (px + 5, 70), (px - 5, 70)], pal["body"])
    c.rect(px - 7, 70, px + 6, 88, pal["mid"])
    lit(c, pal)
    for y in range(14, 66, 8):
        c.rect(px - 4, y, px + 4, y, pal["edge"])
        c.rect(px - 4, y + 1, px + 4, y + 1, pal["hi"])
    c.rect(px - 1, 12, px + 1, 66, pal["glow"])
    c.rect(px, 12, px, 66, pal["accent"])
    for y in (74, 79, 84):                              # cooling rings of the barrel
        c.rect(px - 7, y, px + 6, y, pal["line"])
    c.rect(px - 2, 84, px + 1, 88, pal["line"])          # muzzle
    c.rect(px - 1, 86, px, 88, pal["glow"])
    joint(c, px, py, 4.5)


def right_arm_1(c, pal):
    px, py = PIVOTS["bossImage_1_rightarm_armed1"]
    c.line(px, py, 40, 46, pal["body"], width=12)
    c.polygon([(30, 44), (55, 40), (52, 60), (34, 58)], pal["body"])
    lit(c, pal)
    c.line(px + 4, py + 4, 37, 43, pal["mid"], width=3)
    c.line(px + 3, py + 5, 36, 44, pal["hi"])
    orb(c, pal, 44, 51, 4)
    joint(c, px, py, 6)


def right_arm_2(c, pal):
    """The big cannon: its muzzle is the image's centre."""
    px, py = PIVOTS["bossImage_1_rightarm_armed2"]
    m = (c.w - 1) / 2
    c.line(px, py, m, m, pal["body"], width=16)
    c.disc(m, m, 30, pal["body"])
    lit(c, pal)
    c.ring(m, m, 20, 23, pal["mid"])
    c.ring(m, m, 22, 23, pal["hi"], keep=lambda a: -2.8 < a < -0.3)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        c.line(m + math.cos(a) * 24, m + math.sin(a) * 24, m + math.cos(a) * 28,
               m + math.sin(a) * 28, pal["edge"], width=2)
    for k in range(3):
        c.ring(m, m, 8 + k * 4, 9 + k * 4, pal["accent"] if k else pal["glow"])
    c.disc(m, m, 5, pal["line"])
    c.disc(m, m, 3.5, pal["core"])
    seal(c, pal)
    joint(c, px, py, 7)


def stump(c, pal, pivot):
    """What is left of an arm: a short torn socket with sparking wires."""
    px, py = pivot
    tip = 3 if px > c.w / 2 else c.w - 4
    c.line(px, py, tip, 16, pal["body"], width=10)
    lit(c, pal)
    for k, (dx, dy) in enumerate(((-2, 2), (1, 4), (3, 1), (0, 0))):
        c.set(tip + dx, 16 + dy, pal["accent"] if k % 2 else (255, 220, 120))
    joint(c, px, py, 6)


def escort(c, pal):
    """The boss's escort: a crescent fighter that turns to aim."""
    hull(c, pal, [(9.5, 19), (5, 13), (0, 5), (2, 0), (6, 4), (9.5, 6)])
    orb(c, pal, 9.5, 10, 3)
    seal(c, pal)


def grenade(c, pal):
    c.ellipse(4.5, 15, 4.5, 11, pal["body"])
    c.polygon([(0, 0), (9, 0), (7, 6), (2, 6)], pal["mid"])
    lit(c, pal)
    c.rect(2, 12, 7, 13, pal["accent"])
    c.rect(2, 18, 7, 19, pal["accent"])
    seal(c, pal)


def paint(sheet):
    parts = (
        ("bossImage_1_body", body),
        ("bossImage_1_leftarm_armed", lambda c: left_arm(c, LIGHT)),
        ("bossImage_1_rightarm_armed1", lambda c: right_arm_1(c, SHADOW)),
        ("bossImage_1_rightarm_armed2", lambda c: right_arm_2(c, SHADOW)),
        ("bossImage_1_leftarm_nonarmed",
         lambda c: stump(c, LIGHT, PIVOTS["bossImage_1_leftarm_nonarmed"])),
        ("bossImage_1_rightarm_nonarmed",
         lambda c: stump(c, SHADOW, PIVOTS["bossImage_1_rightarm_nonarmed"])),
    )
    for symbol, draw in parts:
        c = sheet.new(symbol)
        draw(c)
        sheet.save(symbol, c)
    for name, pal in POLARITIES:
        for symbol, draw in ((f"image_boss1_enemy_ship_{name}", escort),
                             (f"image_boss1_grenade_{name}", grenade)):
            c = sheet.new(symbol)
            draw(c, pal)
            sheet.save(symbol, c)
