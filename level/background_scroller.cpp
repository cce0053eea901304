#include "level/background_scroller.h"

#include <cstdio>

#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"

namespace {

constexpr int IMAGE_HEADER_WORDS = 3;
constexpr Fixed BG_2_2_SCROLL_LIMIT = 0x9FFF;  // 160 one-pixel steps, then back to 0

// The offset into a repeating span of the given length that lands on screen position 0, for a
// span placed at start: always in [0, length), whatever the sign of start.
Fixed wrapOrigin(Fixed start, Fixed length) {
    return (length - start % length) % length;
}

}  // namespace

const BackgroundHandler bgHandle[BG_HANDLER_COUNT] = {cb_bgHandle_default, cb_bgHandle_2_2};

BackgroundScroller::BackgroundScroller(Image image, int x, int y, int parallax, int step,
                                       int handlerIndex)
    : x(toFixed(x)),
      y(toFixed(y - imageHeight(image) / 2)),
      scrollX(0),
      scrollY(0),
      pixels(image + IMAGE_HEADER_WORDS),
      w(imageWidth(image)),
      h(imageHeight(image)),
      transparentColor(imageTransparent(image)),
      parallax(parallax),
      step(step),
      handler(bgHandle[handlerIndex]) {
    printf("Background dimensions : %d, %d\n", w, h);
}

void BackgroundScroller::draw() const {
    const Fixed wrapW = toFixed(w);
    const Fixed wrapH = toFixed(h);
    const Fixed u0 = wrapOrigin(x + fixmul(scrollX, parallax), wrapW);
    Fixed v = wrapOrigin(y + fixmul(scrollY, parallax), wrapH);
    for (int row = 0; row < SCREEN_H; ++row) {
        const uint16_t* imageRow = pixels + toPixels(v) * w;
        Fixed u = u0;
        for (int column = 0; column < SCREEN_W; ++column) {
            const uint16_t colour = imageRow[toPixels(u)];
            if (colour != transparentColor) setPixelUnsafe(column, row, colour);
            u = (u + step) % wrapW;
        }
        v = (v + step) % wrapH;
    }
}

void cb_bgHandle_default(BackgroundScroller* layer) {
    layer->scrollY += FIXED_ONE;
}

void cb_bgHandle_2_2(BackgroundScroller* layer) {
    cb_bgHandle_default(layer);
    if (layer->scrollY > BG_2_2_SCROLL_LIMIT) layer->scrollY = 0;
}
