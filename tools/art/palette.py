"""The two polarities' colours, plus the neutral metal of solid props and the fire of explosions.

Light is white, silver and pale blue with a dark blue-grey outline, so that it reads on bright
clouds; shadow is black with a deep red outline and grey top-left highlights, so that it reads
on dark metal. Every sprite is lit from the top left: "hi" on the rims that face the light,
"lo" on the rims turned away from it.
"""

LIGHT = {
    "body": (226, 232, 244),   # near white hull
    "mid": (178, 190, 214),    # silver panels
    "hi": (255, 255, 255),     # lit rim
    "lo": (132, 148, 184),     # rim turned away from the light
    "accent": (150, 204, 255),  # pale blue glow
    "glow": (84, 148, 236),    # the glow's deeper blue
    "edge": (104, 120, 164),   # blue-grey seams
    "line": (44, 56, 100),     # outer outline
    "core": (255, 255, 255),   # white core of shots and lights
}

SHADOW = {
    "body": (30, 24, 30),      # black hull
    "mid": (58, 42, 48),       # dark panels
    "hi": (100, 82, 90),       # grey lit rim
    "lo": (8, 4, 8),
    "accent": (222, 30, 48),   # red glow
    "glow": (136, 10, 26),     # the glow's deeper red
    "edge": (120, 12, 28),     # deep red seams
    "line": (184, 22, 40),     # outer outline
    "core": (0, 0, 0),         # black core of shots
}

SOLID = {
    "body": (124, 126, 136),
    "mid": (98, 100, 112),
    "hi": (178, 180, 190),
    "lo": (70, 72, 82),
    "accent": (168, 170, 182),
    "glow": (140, 142, 154),
    "edge": (60, 62, 72),
    "line": (34, 36, 44),
    "core": (210, 212, 220),
}

POLARITIES = (("light", LIGHT), ("shadow", SHADOW))

FIRE = [(255, 255, 224), (255, 232, 128), (255, 176, 48), (232, 96, 24), (160, 40, 16), (88, 72, 72)]
