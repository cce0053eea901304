/*
 * Declares drawing in 16-bit colour: single pixels, lines, filled shapes, sprites and text. The
 * one body here is walkLine, a template that only steps along a line and hands each point to the
 * caller's visit, so the same walk can serve different ways of painting.
 */
#pragma once
#include <cstdint>
#include <cstdlib>

#include "platform/types.h"

constexpr uint16_t COLOUR_BLACK = 0x0000;
constexpr uint16_t COLOUR_WHITE = 0xFFFF;
constexpr int FORMAT_BUFFER_SIZE = 1200;

extern const uint8_t Rastel_font[256 * 8];

void clearBufferB();
void clearBufferW();
void clearBuffer(uint16_t colour);

uint16_t getPixel(Image img, unsigned x, unsigned y);
void setPixel(unsigned x, unsigned y, uint16_t colour);
void setPixelUnsafe(int x, int y, uint16_t colour);
void setPixelRGB(unsigned x, unsigned y, uint8_t r, uint8_t g, uint8_t b);
uint16_t r5g6b5(uint8_t r, uint8_t g, uint8_t b);

void drawHLine(int y, int x1, int x2, uint16_t colour);
void drawVLine(int x, int y1, int y2, uint16_t colour);
void fillRect(int x, int y, int w, int h, uint16_t colour);
void drawLine(int x1, int y1, int x2, int y2, uint16_t colour);
// Visits the Bresenham points from (x1, y1) towards (x2, y2), the end point excluded.
template <typename Visit>
void walkLine(int x1, int y1, int x2, int y2, Visit visit) {
    // From (0, 0) to (3, 1), dx is 3, dy is 1 and err starts at 2; the points visited are (0, 0),
    // (1, 0) and (2, 1).
    const int dx = abs(x2 - x1);
    const int dy = abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    // Equal end points visit nothing, so a caller that wants the last point must handle it itself.
    while (x1 != x2 || y1 != y2) {
        visit(x1, y1);
        const int e2 = 2 * err;
        // Both tests use the e2 taken before either update, so one pass may step in x and y
        // together, which makes a diagonal move.
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
}
// The compiler cannot check the arguments after n, so their number and types must match what the
// definition reads.
void drawPolygon(uint16_t colour, int n, ...);
void fillCircle(int x, int y, int r, uint16_t colour);
void fillEllipse(int x, int y, int rx, int ry, uint16_t colour);

// Row spans for the blits: the n pixels of source that differ from the transparent colour are
// copied onto target (copyOpaque) or painted there in one colour (paintOpaque).
void copyOpaque(uint16_t* target, const uint16_t* source, int n, uint16_t transparent);
void paintOpaque(uint16_t* target, const uint16_t* source, int n, uint16_t transparent,
                 uint16_t colour);

void drawSprite(Image img, int x, int y, bool flash = false, uint16_t fc = COLOUR_WHITE);
void drawSpritePart(Image img, int x, int y, const Rect* part, bool flash = false,
                    uint16_t fc = COLOUR_WHITE);
void drawSpriteScaled(Image img, const Rect* dst, bool flash = false, uint16_t fc = COLOUR_WHITE);

void drawChar(int* x, int* y, int margin, uint8_t ch, uint16_t fc, uint16_t oc);
void drawString(int* x, int* y, int margin, const char* text, uint16_t fc, uint16_t oc);
void drawDecimal(int* x, int* y, int32_t n, uint16_t fc, uint16_t oc);
// The attribute makes the compiler check the arguments from the seventh on against the format, as
// it does for printf.
void drawStringF(int* x, int* y, int margin, uint16_t fc, uint16_t oc, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int numberWidth(int32_t n);
int stringWidth(const char* text);
