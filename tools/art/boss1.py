"""The first boss: a light hull with a light gun arm on its left and a shadow cannon arm on its
right, its stumps, escorts and grenades. Each part carries a round joint on the pixel where the
boss fastens it (its pivot), and the body shows the matching sockets.
"""

from palette import LIGHT, POLARITIES, SHADOW, SOLID
from shapes import hull, orb, panel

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


def joint(c, pal, x, y, r):
    c.disc(x, y, r, pal["edge"])
    c.disc(x, y, r - 1.5, pal["mid"])
    c.disc(x, y, 1.2, pal["accent"])


def body(c):
    pal = LIGHT
    hull(c, pal, [(40, 0), (16, 8), (0, 34), (4, 60), (30, 82), (50, 91)])
    c.polygon([(30, 30), (81, 30), (74, 72), (37, 72)], pal["mid"])
    for x in (20, 91):
        c.rect(x - 1, 40, x + 1, 70, pal["edge"])
    orb(c, pal, 55.5, 50, 11)
    for x, y in (LEFT_SOCKET, RIGHT_SOCKET):
        joint(c, SOLID, x, y, 7)


def left_arm(c, pal):
    px, py = PIVOTS["bossImage_1_leftarm_armed"]
    c.rect(4, py, 15, 76, pal["body"])
    c.edge(pal["edge"])
    for y in range(16, 72, 10):
        c.rect(6, y, 13, y + 1, pal["mid"])
    panel(c, pal, 6, 76, 12, 88)
    c.rect(8, 84, 10, 88, SHADOW["body"])  # muzzle
    joint(c, SOLID, px, py, 4.5)


def right_arm_1(c, pal):
    px, py = PIVOTS["bossImage_1_rightarm_armed1"]
    c.line(px, py, 40, 46, pal["body"], width=12)
    c.polygon([(30, 44), (55, 40), (52, 60), (34, 58)], pal["body"])
    c.edge(pal["edge"])
    c.line(px + 4, py + 4, 38, 44, pal["mid"], width=3)
    orb(c, pal, 44, 51, 4)
    joint(c, SOLID, px, py, 6)


def right_arm_2(c, pal):
    """The big cannon: its muzzle is the image's centre."""
    px, py = PIVOTS["bossImage_1_rightarm_armed2"]
    m = (c.w - 1) / 2
    c.line(px, py, m, m, pal["body"], width=16)
    c.disc(m, m, 30, pal["body"])
    c.edge(pal["edge"])
    c.ring(m, m, 20, 23, pal["mid"])
    for k in range(3):
        c.ring(m, m, 8 + k * 4, 9 + k * 4, pal["accent"])
    c.disc(m, m, 5, SHADOW["body"])
    joint(c, SOLID, px, py, 7)


def stump(c, pal, pivot):
    """What is left of an arm: a short torn socket."""
    px, py = pivot
    tip = 3 if px > c.w / 2 else c.w - 4
    c.line(px, py, tip, 16, pal["body"], width=10)
    c.edge(pal["edge"])
    for k, (dx, dy) in enumerate(((-2, 2), (1, 4), (3, 1))):
        c.set(tip + dx, 16 + dy, pal["accent"] if k % 2 else pal["core"])
    joint(c, SOLID, px, py, 6)


def escort(c, pal):
    hull(c, pal, [(9.5, 19), (5, 12), (0, 4), (3, 0), (8, 5)])
    orb(c, pal, 9.5, 9, 3)


def grenade(c, pal):
    c.ellipse(4.5, 15, 4.5, 11, pal["body"])
    c.polygon([(0, 0), (9, 0), (7, 6), (2, 6)], pal["mid"])
    c.edge(pal["edge"])
    c.rect(2, 12, 7, 13, pal["accent"])
    c.rect(2, 18, 7, 19, pal["accent"])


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
