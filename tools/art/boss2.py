"""The second boss: a tall fortress, light on its left side and shadow on its right.

Its lower body is open where the shields and weak points move, so the rails drawn behind it
show through. Parts carry a joint on their pivot pixel; right-hand parts are the left-hand
ones mirrored in shadow colours.
"""

from canvas import Canvas
from palette import LIGHT, SHADOW, SOLID
from shapes import lit, orb, seal

WING_FRAMES = 5          # closed, then four opening frames
WING_MUZZLES = ((88, 55), (75, 55), (62, 54), (49, 53), (36, 52), (23, 51))
FOREARM_MUZZLES = ((45, 37), (48, 31), (52, 26), (55, 19), (56, 12), (54, 7))
WEAK_POINT_GLOW = (0.45, 0.65, 0.85, 1.0, 0.7)
BODY_WINDOW_TOP = 97      # the shields (joint y 113, 28 high) and their 60-pixel slide
BODY_WINDOW_BOTTOM = 203
RAIL_TRACKS = (16, 66)    # under the two weak points


from boss1 import joint, socket  # noqa: E402  the same hinges and sockets on both bosses


def half(w, h, pal, right):
    """One side of the body, drawn as the left side and mirrored for the right: the head,
    the shoulders and the leg beside the shield window, outlined and lit."""
    c = Canvas(w, h)
    mid = w // 2
    c.polygon([(26, 0), (mid + 0.5, 0), (mid + 0.5, 100.5), (-0.5, 100.5), (-0.5, 34), (8, 22)],
              pal["body"])
    c.polygon([(-0.5, 100), (27.5, 100), (27.5, 214.5), (8, 214.5), (-0.5, 200)], pal["body"])
    c.rect(70, 100, mid, 214, pal["mid"])           # the spine between the windows
    c.rect(0, BODY_WINDOW_BOTTOM + 1, mid, 214, pal["mid"])
    if right:
        c = c.mirrored()
    lit(c, pal)
    return c


def body(c):
    left = half(c.w, c.h, LIGHT, False)
    right = half(c.w, c.h, SHADOW, True)
    c.blit(left, 0, 0)
    c.blit(right, 0, 0)
    mid = c.w // 2
    for pal, x0, x1 in ((LIGHT, 4, 24), (SHADOW, c.w - 25, c.w - 5)):
        for y in range(110, 200, 14):                # armour ribs down the legs
            c.rect(x0, y, x1, y, pal["edge"])
            c.rect(x0, y + 1, x1, y + 1, pal["hi"])
        for y in (36, 84):
            c.rect(x0 + 8, y, x1 + 16 if x0 < mid else x1 - 8, y, pal["edge"])
    c.rect(mid - 30, 40, mid + 29, 45, SOLID["line"])  # the visor
    c.rect(mid - 29, 41, mid + 28, 44, SOLID["mid"])
    c.rect(mid - 29, 41, mid + 28, 41, SOLID["hi"])
    for x in range(mid - 26, mid + 26, 6):
        c.rect(x, 42, x + 2, 43, LIGHT["accent"] if x < mid else SHADOW["accent"])
    orb(c, LIGHT, mid - 12, 18, 7)                   # the two eyes
    orb(c, SHADOW, mid + 11, 18, 7)
    c.disc(mid - 0.5, 70, 11, SOLID["line"])         # chest core, half and half
    c.disc(mid - 0.5, 70, 10, SOLID["mid"])
    c.rect(mid - 7, 63, mid - 1, 77, LIGHT["accent"])
    c.rect(mid, 63, mid + 6, 77, SHADOW["accent"])
    c.rect(mid - 4, 66, mid + 3, 74, SOLID["line"])
    for x, pal in ((21, LIGHT), (121, SHADOW)):      # shoulder guns
        c.disc(x, 54, 6, SOLID["line"])
        c.disc(x, 54, 5, pal["mid"])
        c.disc(x, 54, 3, pal["line"])
        c.disc(x, 54, 2, pal["accent"])
    for x, y in ((11, 68), (130, 68)):               # wing roots, then the shoulders over them
        socket(c, x, y, 4)
    for x, y in ((19, 71), (123, 72)):
        socket(c, x, y, 6)
    socket(c, 71, 102, 5)
    for x, y in ((49, 113), (99, 113)):              # weak point mounts at the window tops
        c.rect(x - 12, BODY_WINDOW_TOP - 3, x + 12, BODY_WINDOW_TOP - 1, SOLID["line"])
        c.rect(x - 11, BODY_WINDOW_TOP - 3, x + 11, BODY_WINDOW_TOP - 3, SOLID["hi"])


def rails(c):
    """The shields' tracks, hung from the body by their top middle."""
    c.rect(c.w // 2 - 8, 0, c.w // 2 + 7, 5, SOLID["mid"])
    for y in range(8, c.h, 12):
        c.rect(4, y, c.w - 5, y + 2, SOLID["edge"])
        c.rect(4, y, c.w - 5, y, SOLID["lo"])
    for x in RAIL_TRACKS:
        c.rect(x - 4, 0, x + 4, c.h - 1, SOLID["body"])
        c.rect(x - 4, 0, x - 4, c.h - 1, SOLID["hi"])
        c.rect(x + 4, 0, x + 4, c.h - 1, SOLID["lo"])
        c.rect(x - 1, 0, x + 1, c.h - 1, SOLID["line"])
    c.rect(0, 0, 0, c.h - 1, SOLID["line"])
    c.rect(c.w - 1, 0, c.w - 1, c.h - 1, SOLID["line"])
    joint(c, 38, 0, 4)


def wing(c, pal, opening):
    """The left wing, fastened by its right end; opening frames uncover its gun ports."""
    c.polygon([(137, 12), (137, 48), (100, 55), (0, 50), (20, 40), (110, 8)], pal["body"])
    lit(c, pal)
    for k in range(1, 6):
        c.line(120 - k * 18, 14 + k * 5, 100 - k * 18, 52, pal["mid"])
    for x, y in WING_MUZZLES:
        if opening:
            c.rect(x - 3, y - 3, x + 3, y - 1, pal["line"])   # the port's hatch slides aside
            c.rect(x - 3 + opening, y - 3, x + 3, y - 1, pal["mid"])
            c.rect(x - 3, y - 3, x - 4 + opening, y - 1, pal["glow"])
            c.rect(x - 2, y - 2, x - 5 + opening, y - 2, pal["accent"])
        else:
            c.rect(x - 3, y - 3, x + 3, y - 1, pal["line"])
            c.rect(x - 2, y - 2, x + 2, y - 2, pal["mid"])
    joint(c, 120, 32, 6)


def upper_arm(c, pal, shoulder, elbow):
    c.line(*shoulder, *elbow, pal["body"], width=12)
    lit(c, pal)
    c.line(*shoulder, *elbow, pal["mid"], width=3)
    joint(c, *shoulder, 3.5)
    joint(c, *elbow, 5)


def forearm(c, pal):
    """The left forearm: elbow at (46, 13), a claw below, gun ports along its upper edge."""
    c.line(46, 13, 24, 62, pal["body"], width=16)
    c.polygon([(6, 58), (40, 56), (36, 84), (24, 72), (12, 84)], pal["body"])
    lit(c, pal)
    c.line(44, 18, 26, 58, pal["mid"], width=4)
    for x, y in FOREARM_MUZZLES:
        c.disc(x, y, 2.2, pal["line"])
        c.disc(x, y, 1.3, pal["accent"])
    joint(c, 46, 13, 6)


def shield(c, pal):
    """A curved plate that slides up the rails over its weak point."""
    c.polygon([(3, 0), (c.w - 4, 0), (c.w - 0.5, 6), (c.w - 0.5, c.h - 0.5), (-0.5, c.h - 0.5),
               (-0.5, 6)], pal["body"])
    lit(c, pal)
    c.rect(4, 5, c.w - 5, c.h - 5, pal["mid"])
    c.rect(4, 5, c.w - 5, 5, pal["hi"])
    c.rect(6, 8, c.w - 7, c.h - 7, pal["body"])
    c.rect(c.w // 2 - 1, 5, c.w // 2 + 1, c.h - 5, pal["line"])
    c.rect(c.w // 2, 7, c.w // 2, c.h - 7, pal["accent"])


def weak_point(c, pal, frame):
    glow = WEAK_POINT_GLOW[frame]
    c.ellipse(9.5, 4.5, 10, 5, pal["line"])
    c.ellipse(9.5, 4.5, 9, 4, pal["glow"])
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
