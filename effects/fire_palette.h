#pragma once
#include <cstdint>

constexpr int FIRE_PALETTE_ENTRIES = 256;

class PaletteEntry {
public:
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// Heat 1 to 255 through dark blue, red and orange to yellow-white; 0 is cold and never drawn.
extern PaletteEntry palette[FIRE_PALETTE_ENTRIES];

void buildFirePalette();
