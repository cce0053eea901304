/*
 * Scales an image by a whole factor onto a square ARGB canvas, leaving uncovered and transparent
 * pixels at 0.
 */
#include "platform/window_icon.h"

#include <algorithm>

#include "platform/draw.h"

namespace {

constexpr uint32_t OPAQUE = 0xFF000000;

// Each 5- or 6-bit channel is widened to 8 bits by repeating its top bits, so white stays white.
uint32_t toARGB(uint16_t colour) {
    const uint32_t r = colour >> 11, g = (colour >> 5) & 0x3F, b = colour & 0x1F;
    return OPAQUE | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

}  // namespace

void buildWindowIcon(Image image, uint32_t* argb) {
    std::fill_n(argb, ICON_SIZE * ICON_SIZE, 0u);
    const int width = imageWidth(image), height = imageHeight(image);
    if (!width || !height) return;
    // A 40x24 image gets min(3, 5) = 3 and offsets 4 and 28. One wider than the canvas gets 0,
    // raised to 1, and a negative offset; the loop bounds then crop it to its middle.
    const int scale = std::max(std::min(ICON_SIZE / width, ICON_SIZE / height), 1);
    const int left = (ICON_SIZE - width * scale) / 2, top = (ICON_SIZE - height * scale) / 2;
    for (int y = std::max(-top, 0); y < std::min(height * scale, ICON_SIZE - top); ++y) {
        for (int x = std::max(-left, 0); x < std::min(width * scale, ICON_SIZE - left); ++x) {
            const uint16_t colour = getPixel(image, x / scale, y / scale);
            if (colour == imageTransparent(image)) continue;
            argb[(top + y) * ICON_SIZE + left + x] = toARGB(colour);
        }
    }
}
