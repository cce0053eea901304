"""HUD pieces: the power-gauge slot, the lives icon and the menu cursor."""

from player import lives_icon

# Per unit from the slot's bottom line up: the first and last column the game's fill line covers.
FILL_SPANS = ((1, 2), (1, 5), (1, 8), (1, 10), (1, 10), (1, 10), (1, 10), (3, 10), (6, 10), (9, 10))
SLOT_FRAME = (200, 204, 216)
SLOT_FRAME_LIT = (236, 240, 248)    # the frame's top and left, which face the light
SLOT_FRAME_SHADE = (116, 122, 142)  # its bottom and right
SLOT_INSIDE = (36, 36, 48)
SLOT_BOTTOM_ROW = 10


def power_slot(c):
    """A dark cell shaped like the fill lines that the game draws into it, framed in silver."""
    for unit, (left, right) in enumerate(FILL_SPANS):
        c.rect(left, SLOT_BOTTOM_ROW - unit, right, SLOT_BOTTOM_ROW - unit, SLOT_INSIDE)
    c.outline(SLOT_FRAME)
    inside = {(x, y) for y in range(c.h) for x in range(c.w) if c.get(x, y) == SLOT_INSIDE}
    for y in range(c.h):
        for x in range(c.w):
            if c.get(x, y) != SLOT_FRAME:
                continue
            if (x + 1, y) in inside or (x, y + 1) in inside:
                c.set(x, y, SLOT_FRAME_LIT)
            elif (x - 1, y) in inside or (x, y - 1) in inside:
                c.set(x, y, SLOT_FRAME_SHADE)


def cursor(c):
    """A black arrow pointing right at the selected menu entry, with a red heart."""
    for y in range(c.h):
        for x in range(min(y, c.h - 1 - y) + 2):
            c.set(x, y, (0, 0, 0))
    c.rect(1, 3, 2, 4, (176, 16, 32))


def paint(sheet):
    c = sheet.new("image_powerslot")
    power_slot(c)
    sheet.save("image_powerslot", c)
    c = sheet.new("image_lives")
    lives_icon(c)
    sheet.save("image_lives", c)
    c = sheet.new("image_cursor")
    cursor(c)
    sheet.save("image_cursor", c)
