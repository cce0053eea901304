"""The second boss: a tall fortress, light on its left side and shadow on its right.

Its lower body is open where the shields and weak points move, so the rails drawn behind it
show through. Parts carry a joint on their pivot pixel; right-hand parts are the left-hand
ones mirrored in shadow colours.
"""

from canvas import KEY
from palette import LIGHT, SHADOW, SOLID
from shapes import orb, panel

WING_FRAMES = 5          # closed, then four opening frames
WING_MUZZLES = ((88, 55), (75, 55), (62, 54), (49, 53), (36, 52), (23, 51))
FOREARM_MUZZLES = ((45, 37), (48, 31), (52, 26), (55, 19), (56, 12), (54, 7))
WEAK_POINT_GLOW = (0.45, 0.65, 0.85, 1.0, 0.7)
BODY_WINDOW_TOP = 97      # the shields (joint y 113, 28 high) and their 60-pixel slide
BODY_WINDOW_BOTTOM = 203
RAIL_TRACKS = (16, 66)    # under the two weak points


def joint(c, x, y, r):
    c.disc(x, y, r, SOLID["edge"])
    c.disc(x, y, r - 1.5, SOLID["mid"])
    c.disc(x, y, 1.2, SOLID["accent"])


def body(c):
    left, right = LIGHT, SHADOW
    mid = c.w // 2
    c.polygon([(30, 0), (mid - 1, 0), (mid - 1, 30), (10, 30)], left["body"])
    c.polygon([(mid, 0), (c.w - 31, 0), (c.w - 11, 30), (mid, 30)], right["body"])
    c.rect(0, 30, mid - 1, 100, left["body"])
    c.rect(mid, 30, c.w - 1, 100, right["body"])
    c.rect(0, 100, 27, 214, left["body"])
    c.rect(c.w - 28, 100, c.w - 1, 214, right["body"])
    c.rect(70, 100, mid - 1, 214, left["mid"])       # the spine between the windows
    c.rect(mid, 100, 79, 214, right["mid"])
    c.rect(0, BODY_WINDOW_BOTTOM + 1, c.w - 1, 214, SOLID["mid"])
    c.rect(28, BODY_WINDOW_TOP, 69, BODY_WINDOW_BOTTOM, KEY)
    c.rect(80, BODY_WINDOW_TOP, 113, BODY_WINDOW_BOTTOM, KEY)
    c.edge(SOLID["edge"])
    for pal, x0 in ((left, 4), (right, c.w - 24)):
        for y in range(110, 200, 14):
            c.rect(x0, y, x0 + 19, y + 1, pal["mid"])
    orb(c, left, mid - 12, 18, 7)                   # the two eyes
    orb(c, right, mid + 11, 18, 7)
    c.rect(mid - 30, 40, mid + 29, 44, SOLID["edge"])
    for x, pal in ((21, left), (121, right)):      # shoulder guns
        c.disc(x, 54, 5, pal["edge"])
        c.disc(x, 54, 2.5, pal["accent"])
    for x, y in ((19, 71), (123, 72), (11, 68), (130, 68), (71, 102)):
        joint(c, x, y, 4.5)


def rails(c):
    c.rect(c.w // 2 - 8, 0, c.w // 2 + 7, 5, SOLID["mid"])
    for y in range(8, c.h, 12):
        c.rect(4, y, c.w - 5, y + 2, SOLID["edge"])
    for x in RAIL_TRACKS:
        c.rect(x - 4, 0, x + 4, c.h - 1, SOLID["body"])
        c.rect(x - 1, 0, x + 1, c.h - 1, SOLID["edge"])
    joint(c, 38, 0, 4)


def wing(c, pal, opening):
    """The left wing, fastened by its right end; opening frames uncover its gun ports."""
    c.polygon([(137, 12), (137, 48), (100, 55), (0, 50), (20, 40), (110, 8)], pal["body"])
    c.edge(pal["edge"])
    for k in range(1, 6):
        c.line(120 - k * 18, 14 + k * 5, 100 - k * 18, 52, pal["mid"])
    for x, y in WING_MUZZLES:
        if opening:
            c.ellipse(x, y - 2, 1 + opening * 0.8, 1 + opening * 0.4, pal["accent"])
            c.set(x, y - 2, pal["core"])
        else:
            c.rect(x - 2, y - 2, x + 2, y - 2, pal["edge"])
    joint(c, 120, 32, 6)


def upper_arm(c, pal, shoulder, elbow):
    c.line(*shoulder, *elbow, pal["body"], width=12)
    c.edge(pal["edge"])
    c.line(*shoulder, *elbow, pal["mid"], width=3)
    joint(c, *shoulder, 3.5)
    joint(c, *elbow, 5)


def forearm(c, pal):
    """The left forearm: elbow at (46, 13), a claw below, gun ports along its upper edge."""
    c.line(46, 13, 24, 62, pal["body"], width=16)
    c.polygon([(6, 58), (40, 56), (36, 84), (24, 72), (12, 84)], pal["body"])
    c.edge(pal["edge"])
    c.line(44, 18, 26, 58, pal["mid"], width=4)
    for x, y in FOREARM_MUZZLES:
        c.disc(x, y, 1.5, pal["accent"])
    joint(c, 46, 13, 6)


def shield(c, pal):
    panel(c, pal, 0, 0, c.w - 1, c.h - 1)
    c.rect(3, 3, c.w - 4, c.h - 4, pal["mid"])
    c.rect(6, 6, c.w - 7, c.h - 7, pal["body"])
    c.rect(c.w // 2 - 1, 6, c.w // 2 + 1, c.h - 7, pal["edge"])


def weak_point(c, pal, frame):
    glow = WEAK_POINT_GLOW[frame]
    c.ellipse(9.5, 4.5, 10, 5, pal["edge"])
    c.ellipse(9.5, 4.5, 8 * glow, 3.6 * glow, pal["accent"])
    c.ellipse(9.5, 4.5, 4 * glow, 2 * glow, pal["core"])


def save_pair(sheet, symbol_left, symbol_right, draw):
    """Draws the left part in light colours and its mirror image in shadow colours."""
    c = sheet.new(symbol_left)
    draw(c, LIGHT)
    sheet.save(symbol_left, c)
    c = sheet.new(symbol_left)
    draw(c, SHADOW)
    sheet.save(symbol_right, c.mirrored())


def paint(sheet):
    c = sheet.new("bossImage_2_body")
    body(c)
    sheet.save("bossImage_2_body", c)
    c = sheet.new("bossImage_2_rails")
    rails(c)
    sheet.save("bossImage_2_rails", c)
    save_pair(sheet, "bossImage_2_leftWing", "bossImage_2_rightWing", lambda c, p: wing(c, p, 0))
    for k in range(1, WING_FRAMES):
        save_pair(sheet, f"bossImage_2_leftWingOpening_{k}", f"bossImage_2_rightWingOpening_{k}",
                  lambda c, p, k=k: wing(c, p, k))
    save_pair(sheet, "bossImage_2_leftArm", "bossImage_2_rightArm", forearm)
    save_pair(sheet, "bossImage_2_leftShield", "bossImage_2_rightShield", shield)
    for k in range(5):
        save_pair(sheet, f"bossImage_2_hitpoint_left_{k + 1}", f"bossImage_2_hitpoint_right_{k + 1}",
                  lambda c, p, k=k: weak_point(c, p, k))
    # Drawn separately rather than mirrored: the two upper arms differ in width.
    for symbol, pal, shoulder, elbow in (("bossImage_2_leftUpperArm", LIGHT, (35, 3), (8, 23)),
                                         ("bossImage_2_rightUpperArm", SHADOW, (4, 3), (32, 23))):
        c = sheet.new(symbol)
        upper_arm(c, pal, shoulder, elbow)
        sheet.save(symbol, c)
