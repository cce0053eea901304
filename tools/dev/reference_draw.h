#pragma once
#include <cstdint>

#include "level/background_scroller.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"

// The straightforward forms of the drawing hot paths, one pixel at a time. The game's own forms
// must leave exactly the same pixels; the tests and velmora-dev bench hold them side by side.
namespace reference {

// Each screen pixel reads the image through two remainders.
inline void drawBackground(const BackgroundScroller& layer) {
    const Fixed wrapW = toFixed(layer.w);
    const Fixed wrapH = toFixed(layer.h);
    const Fixed px = layer.x + fixmul(layer.scrollX, layer.parallax);
    const Fixed py = layer.y + fixmul(layer.scrollY, layer.parallax);
    const Fixed u0 = (wrapW - px % wrapW) % wrapW;
    Fixed v = (wrapH - py % wrapH) % wrapH;
    for (int row = 0; row < SCREEN_H; ++row) {
        Fixed u = u0;
        for (int column = 0; column < SCREEN_W; ++column) {
            const uint16_t colour = layer.pixels[toPixels(v) * layer.w + toPixels(u)];
            if (colour != layer.transparentColor) setPixelUnsafe(column, row, colour);
            u = (u + layer.step) % wrapW;
        }
        v = (v + layer.step) % wrapH;
    }
}

// Every image pixel goes through the clipping setPixel; the walk ends below the screen.
inline void drawSprite(Image img, int x, int y, bool flash, uint16_t fc) {
    const uint16_t* pixel = img + 3;
    for (int j = 0; j < imageHeight(img) && y + j < SCREEN_H; ++j)
        for (int i = 0; i < imageWidth(img); ++i, ++pixel)
            if (*pixel != imageTransparent(img)) setPixel(x + i, y + j, flash ? fc : *pixel);
}

// Four stores per frame pixel.
inline void scaleFrame2x(const uint16_t* frame, void* target, int pitch) {
    uint8_t* row = static_cast<uint8_t*>(target);
    for (int y = 0; y < SCREEN_H; ++y) {
        uint16_t* upper = reinterpret_cast<uint16_t*>(row);
        uint16_t* lower = reinterpret_cast<uint16_t*>(row + pitch);
        for (int x = 0; x < SCREEN_W; ++x) {
            const uint16_t p = frame[y * SCREEN_W + x];
            upper[2 * x] = upper[2 * x + 1] = lower[2 * x] = lower[2 * x + 1] = p;
        }
        row += 2 * pitch;
    }
}

}  // namespace reference
