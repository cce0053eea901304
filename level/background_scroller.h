/*
 * Describes a layer whose draw only reads its state, while the handler, chosen from bgHandle by
 * index at construction, moves the scroll offsets between draws.
 */
#pragma once
#include <cstdint>

#include "platform/types.h"

class BackgroundScroller;
typedef void (*BackgroundHandler)(BackgroundScroller* layer);

constexpr int BG_HANDLER_COUNT = 2;

// One endlessly wrapping backdrop layer, scrolled down by its handler at its own speed.
class BackgroundScroller {
public:
    Fixed x;
    Fixed y;
    Fixed scrollX;
    Fixed scrollY;
    // Points into the image just past its header, so the image must outlive the layer.
    const uint16_t* pixels;
    int w;
    int h;
    uint16_t transparentColor;
    int parallax;
    int step;
    BackgroundHandler handler;

    BackgroundScroller(Image image, int x, int y, int parallax, int step, int handlerIndex);
    void draw() const;
};

extern const BackgroundHandler bgHandle[BG_HANDLER_COUNT];

void cb_bgHandle_default(BackgroundScroller* layer);
void cb_bgHandle_2_2(BackgroundScroller* layer);
