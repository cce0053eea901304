#include "level/background_scroller.h"

#include <algorithm>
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

// Moves a position within [0, length) on by a step already reduced below length: one
// subtraction does the remainder's work.
Fixed wrapStep(Fixed at, Fixed step, Fixed length) {
    at += step;
    return at >= length ? at - length : at;
}

// A stretch of screen columns that reads its image row either in order (copied as a span) or
// at one column throughout (one colour).
struct ColumnSpan {
    int column;
    int source;
    int length;
    bool repeats;
};

// The column map is the same on every row: the image column under each screen column, cut
// into spans. Returns the number of spans.
int columnSpans(Fixed u, Fixed step, Fixed wrap, ColumnSpan* spans) {
    int sources[SCREEN_W];
    for (int column = 0; column < SCREEN_W; ++column, u = wrapStep(u, step, wrap))
        sources[column] = toPixels(u);
    int count = 0;
    for (int column = 0; column < SCREEN_W;) {
        const bool repeats = column + 1 < SCREEN_W && sources[column + 1] == sources[column];
        const int advance = repeats ? 0 : 1;
        int end = column + 1;
        while (end < SCREEN_W && sources[end] == sources[end - 1] + advance) ++end;
        spans[count++] = {column, sources[column], end - column, repeats};
        column = end;
    }
    return count;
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

// Spans between the wrap points instead of a remainder per pixel: transparent pixels are
// skipped inside each copied span, a one-colour span is a fill.
void BackgroundScroller::draw() const {
    const Fixed wrapW = toFixed(w);
    const Fixed wrapH = toFixed(h);
    ColumnSpan spans[SCREEN_W];
    const int spanCount =
        columnSpans(wrapOrigin(x + fixmul(scrollX, parallax), wrapW), step % wrapW, wrapW, spans);
    const Fixed rowStep = step % wrapH;
    Fixed v = wrapOrigin(y + fixmul(scrollY, parallax), wrapH);
    for (int row = 0; row < SCREEN_H; ++row, v = wrapStep(v, rowStep, wrapH)) {
        const uint16_t* imageRow = pixels + toPixels(v) * w;
        uint16_t* screenRow = BUFF_BASE_ADDRESS + row * SCREEN_W;
        for (int i = 0; i < spanCount; ++i) {
            const ColumnSpan& span = spans[i];
            const uint16_t colour = imageRow[span.source];
            if (!span.repeats)
                copyOpaque(screenRow + span.column, imageRow + span.source, span.length,
                           transparentColor);
            else if (colour != transparentColor)
                std::fill_n(screenRow + span.column, span.length, colour);
        }
    }
}

void cb_bgHandle_default(BackgroundScroller* layer) {
    layer->scrollY += FIXED_ONE;
}

void cb_bgHandle_2_2(BackgroundScroller* layer) {
    cb_bgHandle_default(layer);
    if (layer->scrollY > BG_2_2_SCROLL_LIMIT) layer->scrollY = 0;
}
