"""The two polarities' colours, plus the neutral metal of solid props and the fire of explosions.

Light is white, silver and pale blue; shadow is black with deep red edges.
"""

LIGHT = {
    "body": (232, 236, 244),   # near white hull
    "mid": (184, 192, 208),    # silver panels
    "accent": (160, 200, 255),  # pale blue glow
    "edge": (112, 128, 168),   # blue-grey rim
    "core": (255, 255, 255),
}

SHADOW = {
    "body": (20, 16, 20),      # black hull
    "mid": (52, 36, 40),       # dark panels
    "accent": (200, 24, 40),   # red glow
    "edge": (136, 8, 24),      # deep red rim
    "core": (255, 72, 72),
}

SOLID = {
    "body": (124, 124, 132),
    "mid": (96, 96, 106),
    "accent": (168, 168, 178),
    "edge": (60, 60, 68),
    "core": (200, 200, 208),
}

POLARITIES = (("light", LIGHT), ("shadow", SHADOW))

FIRE = [(255, 255, 224), (255, 232, 128), (255, 176, 48), (232, 96, 24), (160, 40, 16), (88, 72, 72)]
