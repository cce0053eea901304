/*
 * Fills the colour table indexed by heat, one ramp of sixteen entries per block. Each pass of the
 * outer loop writes entry i of every ramp, and the ramps lie end to end from 0 to 255.
 */
#include "effects/fire_palette.h"

#include <cstring>

namespace {

constexpr int BLOCK = 16;
constexpr int RED_BLOCK = 16;
constexpr int ORANGE_BLOCK = 32;
constexpr int YELLOW_BLOCK = 48;
constexpr int WHITE_BLOCKS_START = 64;
constexpr int WHITE_BLOCKS = 12;
// Blue climbs 15 inside a block and 6 more across its edge: entry 79 has blue 15, entry 80 has 21.
constexpr int WHITE_BLUE_STEP = 21;
constexpr uint8_t FULL = 255;

void setEntry(int index, int r, int g, int b) {
    palette[index] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

}  // namespace

PaletteEntry palette[FIRE_PALETTE_ENTRIES];

static_assert(sizeof(palette) == FIRE_PALETTE_ENTRIES * 3, "three bytes an entry");

void buildFirePalette() {
    std::memset(palette, 0, sizeof(palette));
    for (int i = 0; i < BLOCK; ++i) {
        setEntry(i, 0, 0, 16 * i);
        setEntry(RED_BLOCK + i, 8 * i, 0, 64 - 4 * i);
        setEntry(ORANGE_BLOCK + i, FULL, 16 * i, 0);
        setEntry(YELLOW_BLOCK + i, FULL, 128 + 8 * i, 0);
        // The hottest entries only whiten: blue climbs from 0 to 246 over twelve blocks.
        for (int j = 0; j < WHITE_BLOCKS; ++j)
            setEntry(WHITE_BLOCKS_START + BLOCK * j + i, FULL, FULL, i + WHITE_BLUE_STEP * j);
    }
}
