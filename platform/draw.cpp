/*
 * Draws pixels, shapes, sprites and text into the 16-bit frame at BUFF_BASE_ADDRESS, stored row by
 * row with SCREEN_W pixels to a row. Drawing either clips first and then writes unchecked, or
 * sends each point through setPixel, which drops those off the screen. Sprites leave out pixels of
 * the image's transparent colour and can be painted as a silhouette in one colour. Text moves the
 * caller's cursor as it goes, so successive calls continue where the last one ended.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fixed.h"
#include "platform/screen.h"

namespace {

constexpr int GLYPH_SIZE = 8;
constexpr int LAST_TEXT_ROW = SCREEN_H - 2;
constexpr uint8_t NEWLINE = 10;
constexpr uint8_t FIRST_PRINTABLE = 32;
constexpr uint32_t TOP_DIVISOR = 1000000000;
constexpr int PIXELS_WORD = 3;

// Skips the words ahead of the pixels: width, height and transparent colour, as loadBMP lays them
// out.
Image imagePixels(Image img) {
    return img + PIXELS_WORD;
}

// One sprite pixel: transparent ones are skipped, flash paints the silhouette in fc.
void plotSprite(Image img, int x, int y, uint16_t colour, bool flash, uint16_t fc) {
    if (colour != imageTransparent(img)) setPixel(x, y, flash ? fc : colour);
}

// Rejects a line off the screen. Ends that add up to twice the screen length or more reject
// it too, even when part of the line would show.
bool spanRejected(int a, int b, int length) {
    // With a length of 320, ends 300 and 340 add up to 640, so the line is dropped. The sum is
    // widened so that two large ends cannot overflow.
    return (a < 0 && b < 0) || int64_t{a} + b >= 2 * length;
}

// The ends may come in either order; the smaller one is brought up to the first pixel.
int spanStart(int a, int b) {
    return std::max(std::min(a, b), 0);
}
int spanEnd(int a, int b, int length) {
    return std::min(std::max(a, b), length - 1);
}

// Each glyph row is a byte with its leftmost pixel in the top bit. Positions outside the cell read
// as unset, which lets nextToInk probe past the edges.
bool glyphBit(const uint8_t* glyph, int column, int row) {
    if (column < 0 || column >= GLYPH_SIZE || row < 0 || row >= GLYPH_SIZE) return false;
    return (glyph[row] >> (GLYPH_SIZE - 1 - column)) & 1;
}

// Whether a set pixel lies within one step; only pixels inside the cell count, so adjacent
// glyphs never spill their outlines into one another.
bool nextToInk(const uint8_t* glyph, int column, int row) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (glyphBit(glyph, column + dx, row + dy)) return true;
    return false;
}

// Runs of this many pixels compile to vector compares and blends.
constexpr int BLEND_BLOCK = 8;

// Applies pick to n pixel pairs, block by block, then the rest one by one.
template <typename Pick>
void blendSpan(uint16_t* __restrict target, const uint16_t* __restrict source, int n, Pick pick) {
    // The spans must not overlap, as __restrict promises. A run of 20 takes two blocks and then
    // four single pixels.
    int i = 0;
    for (; i + BLEND_BLOCK <= n; i += BLEND_BLOCK)
        for (int k = 0; k < BLEND_BLOCK; ++k) target[i + k] = pick(source[i + k], target[i + k]);
    for (; i < n; ++i) target[i] = pick(source[i], target[i]);
}

// The indices of a run of length pixels placed at start that land inside [0, screen).
struct Visible {
    int first;
    int end;
};
// A run of 16 placed at -5 shows indices 5 up to, but not including, 16. One wholly off the screen
// has its end raised to its first index, so the range is empty and never negative in length.
Visible visibleRange(int start, int length, int screen) {
    const int64_t first = std::max<int64_t>(0, -int64_t{start});
    const int64_t end = std::min<int64_t>(length, screen - int64_t{start});
    return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

uint32_t magnitude(int32_t n) {
    // Unsigned subtraction wraps by definition, so -2147483648 gives 2147483648, where negating it
    // as a signed number would overflow.
    return n < 0 ? 0u - static_cast<uint32_t>(n) : n;
}

int digitCount(uint32_t n) {
    // Starts at 1 because zero is still drawn as one digit.
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

void clearBuffer(uint16_t colour) {
    // Two pixels are written at a time, so SCREEN_PIXELS must be even or the last write would run
    // past the frame. Both halves hold the same colour, so byte order makes no difference.
    const uint32_t pair = (uint32_t{colour} << 16) | colour;
    for (int i = 0; i < SCREEN_PIXELS; i += 2) memcpy(BUFF_BASE_ADDRESS + i, &pair, sizeof(pair));
}

void clearBufferB() {
    clearBuffer(COLOUR_BLACK);
}
void clearBufferW() {
    clearBuffer(COLOUR_WHITE);
}

uint16_t getPixel(Image img, unsigned x, unsigned y) {
    const unsigned width = imageWidth(img);
    // A negative coordinate has become a huge unsigned one and fails the same test as one too
    // large. Returning the transparent colour makes the sprite routines paint nothing there.
    if (x >= width || y >= static_cast<unsigned>(imageHeight(img))) return imageTransparent(img);
    return imagePixels(img)[y * width + x];
}

void setPixel(unsigned x, unsigned y, uint16_t colour) {
    if (x < SCREEN_W && y < SCREEN_H) setPixelUnsafe(x, y, colour);
}

// Checks nothing: a point off the screen would land in another row or outside the frame, so
// callers clip first.
void setPixelUnsafe(int x, int y, uint16_t colour) {
    BUFF_BASE_ADDRESS[y * SCREEN_W + x] = colour;
}

void setPixelRGB(unsigned x, unsigned y, uint8_t r, uint8_t g, uint8_t b) {
    setPixel(x, y, r5g6b5(r, g, b));
}

uint16_t r5g6b5(uint8_t r, uint8_t g, uint8_t b) {
    // Low bits are cut off, not rounded: a red of 7 becomes 0 and 8 becomes 1.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

void drawHLine(int y, int x1, int x2, uint16_t colour) {
    // The cast makes a negative y huge, so one comparison rejects rows above and below the screen.
    if (spanRejected(x1, x2, SCREEN_W) || static_cast<unsigned>(y) >= SCREEN_H) return;
    for (int x = spanStart(x1, x2); x <= spanEnd(x1, x2, SCREEN_W); ++x)
        setPixelUnsafe(x, y, colour);
}

void drawVLine(int x, int y1, int y2, uint16_t colour) {
    if (spanRejected(y1, y2, SCREEN_H) || static_cast<unsigned>(x) >= SCREEN_W) return;
    for (int y = spanStart(y1, y2); y <= spanEnd(y1, y2, SCREEN_H); ++y)
        setPixelUnsafe(x, y, colour);
}

void fillRect(int x, int y, int w, int h, uint16_t colour) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // What is cut off at the left also comes off the width: x = -10 with w = 30 starts at 0 and is
    // 20 wide. The sums are in 64 bits so that x + w cannot overflow.
    const int64_t width = std::min<int64_t>(SCREEN_W - left, int64_t{x} + w - left);
    const int64_t height = std::min<int64_t>(SCREEN_H - top, int64_t{y} + h - top);
    if (left >= SCREEN_W || top >= SCREEN_H || width <= 0 || height <= 0) return;
    for (int row = top; row < top + height; ++row)
        for (int column = left; column < left + width; ++column)
            setPixelUnsafe(column, row, colour);
}

void drawLine(int x1, int y1, int x2, int y2, uint16_t colour) {
    // Clipping is left to setPixel, point by point, so either end may lie off the screen.
    walkLine(x1, y1, x2, y2, [colour](int x, int y) { setPixel(x, y, colour); });
}

// Takes n corners as pairs of int, x then y; fewer arguments than that is undefined behaviour. The
// last corner is joined back to the first, and a single corner becomes a line from a point to
// itself. Nothing is drawn if n is below 1 or the memory cannot be had.
void drawPolygon(uint16_t colour, int n, ...) {
    if (n < 1) return;
    int* corners = static_cast<int*>(malloc(sizeof(int) * 2 * n));
    if (!corners) return;
    va_list args;
    va_start(args, n);
    for (int i = 0; i < 2 * n; ++i) corners[i] = va_arg(args, int);
    va_end(args);
    for (int i = 0; i < n - 1; ++i)
        drawLine(corners[2 * i], corners[2 * i + 1], corners[2 * i + 2], corners[2 * i + 3],
                 colour);
    drawLine(corners[2 * n - 2], corners[2 * n - 1], corners[0], corners[1], colour);
    free(corners);
}

// Only the rows and columns on the screen are visited, and the squares are summed in 64 bits,
// so no radius an int can hold overflows or takes long.
void fillCircle(int x, int y, int r, uint16_t colour) {
    const int64_t r2 = static_cast<int64_t>(r) * r;
    const int64_t top = std::max<int64_t>(static_cast<int64_t>(y) - r, 0);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + r, SCREEN_H - 1);
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(x) - r, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + r, SCREEN_W - 1);
    for (int64_t py = top; py <= bottom; ++py) {
        const int64_t dy = py - y;
        for (int64_t px = left; px <= right; ++px) {
            const int64_t dx = px - x;
            // Pixels exactly on the radius count, so radius 0 paints one pixel; a negative radius
            // leaves the loops empty.
            if (dx * dx + dy * dy <= r2) setPixelUnsafe(px, py, colour);
        }
    }
}

void fillEllipse(int x, int y, int rx, int ry, uint16_t colour) {
    const int rx2 = rx * rx;
    const int ry2 = ry * ry;
    // The ellipse equation is multiplied out to avoid division. The products are int and the sum
    // reaches twice rx2 * ry2 at the corners of the box, so radii of 181 by 181 still fit and 182
    // by 182 do not.
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx)
            if (dx * dx * ry2 + dy * dy * rx2 <= ry2 * rx2) setPixel(x + dx, y + dy, colour);
}

// Writes every target pixel, putting back its own value where the source is transparent, so
// blendSpan needs no skipped writes.
void copyOpaque(uint16_t* target, const uint16_t* source, int n, uint16_t transparent) {
    blendSpan(target, source, n,
              [transparent](uint16_t s, uint16_t t) { return s != transparent ? s : t; });
}

void paintOpaque(uint16_t* target, const uint16_t* source, int n, uint16_t transparent,
                 uint16_t colour) {
    blendSpan(target, source, n, [transparent, colour](uint16_t s, uint16_t t) {
        return s != transparent ? colour : t;
    });
}

// Clipped once, then drawn a row span at a time.
void drawSprite(Image img, int x, int y, bool flash, uint16_t fc) {
    const int width = imageWidth(img);
    const Visible columns = visibleRange(x, width, SCREEN_W);
    const Visible rows = visibleRange(y, imageHeight(img), SCREEN_H);
    const int n = columns.end - columns.first;
    // Only the columns need this test, as an empty row range never enters the loop.
    if (n <= 0) return;
    for (int j = rows.first; j < rows.end; ++j) {
        // Source and target are shifted by the same clipped columns: at x = -5, reading starts at
        // image column 5 and writing at screen column 0.
        const uint16_t* source = imagePixels(img) + j * width + columns.first;
        uint16_t* target = BUFF_BASE_ADDRESS + (y + j) * SCREEN_W + x + columns.first;
        if (flash)
            paintOpaque(target, source, n, imageTransparent(img), fc);
        else
            copyOpaque(target, source, n, imageTransparent(img));
    }
}

// Only the right and bottom edges end the loops early; points left of or above the screen are
// dropped by setPixel. A part reaching past the image reads as transparent there.
void drawSpritePart(Image img, int x, int y, const Rect* part, bool flash, uint16_t fc) {
    for (int j = 0; j < part->h && y + j < SCREEN_H; ++j)
        for (int i = 0; i < part->w && x + i < SCREEN_W; ++i)
            plotSprite(img, x + i, y + j, getPixel(img, part->x + i, part->y + j), flash, fc);
}

// The x and y of dst are the centre of the drawn sprite, not its corner.
void drawSpriteScaled(Image img, const Rect* dst, bool flash, uint16_t fc) {
    // A destination with no size has nothing to show and no step to divide by.
    if (dst->w <= 0 || dst->h <= 0) return;
    // How far the source moves for each screen pixel, in fixed point: 16 pixels drawn 32 wide step
    // by half of FIXED_ONE, so each source column shows twice.
    const int stepX = (imageWidth(img) * FIXED_ONE) / dst->w;
    const int stepY = (imageHeight(img) * FIXED_ONE) / dst->h;
    const int right = std::min(dst->x + dst->w / 2, SCREEN_W);
    const int bottom = std::min(dst->y + dst->h / 2, SCREEN_H);
    int sourceRow = 0;
    // Starts at the sprite's own top even when that is above the screen, so the source position
    // stays in step with the row.
    for (int row = dst->y - dst->h / 2; row < bottom; ++row, sourceRow += stepY) {
        int sourceColumn = 0;
        for (int column = dst->x - dst->w / 2; column < right; ++column, sourceColumn += stepX)
            plotSprite(img, column, row,
                       getPixel(img, sourceColumn >> FIXED_SHIFT, sourceRow >> FIXED_SHIFT), flash,
                       fc);
    }
}

void drawChar(int* x, int* y, int margin, uint8_t ch, uint16_t fc, uint16_t oc) {
    if (ch == NEWLINE) {
        *x = margin;
        *y += GLYPH_SIZE;
        return;
    }
    // Past this row the character is not drawn and x does not move.
    if (*y > LAST_TEXT_ROW) return;
    // The font is indexed by character code, with eight bytes to a glyph, one for each row.
    const uint8_t* glyph = Rastel_font + ch * GLYPH_SIZE;
    for (int row = 0; row < GLYPH_SIZE; ++row)
        for (int column = 0; column < GLYPH_SIZE; ++column) {
            if (glyphBit(glyph, column, row))
                setPixel(*x + column, *y + row, fc);
            else if (nextToInk(glyph, column, row))
                setPixel(*x + column, *y + row, oc);
        }
    *x += GLYPH_SIZE;
}

void drawString(int* x, int* y, int margin, const char* text, uint16_t fc, uint16_t oc) {
    for (; *text; ++text) drawChar(x, y, margin, static_cast<uint8_t>(*text), fc, oc);
}

void drawDecimal(int* x, int* y, int32_t n, uint16_t fc, uint16_t oc) {
    // The current x serves as margin, which only a newline would use.
    if (n < 0) drawChar(x, y, *x, '-', fc, oc);
    // The magnitude is unsigned so that the most negative number keeps its digits.
    uint32_t rest = magnitude(n);
    bool started = false;
    // Goes down the powers of ten from the largest that 32 bits hold. Leading zeros are passed
    // over until the first other digit, but the last place is printed in any case, so 0 shows as
    // "0".
    for (uint32_t divisor = TOP_DIVISOR; divisor > 0; divisor /= 10) {
        const uint32_t digit = rest / divisor;
        started = started || digit != 0 || divisor == 1;
        if (started) drawChar(x, y, *x, static_cast<uint8_t>('0' + digit), fc, oc);
        rest %= divisor;
    }
}

void drawStringF(int* x, int* y, int margin, uint16_t fc, uint16_t oc, const char* format, ...) {
    char text[FORMAT_BUFFER_SIZE] = {};
    va_list args;
    va_start(args, format);
    // Text that does not fit is cut to FORMAT_BUFFER_SIZE - 1 characters and still ends in a zero.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    drawString(x, y, margin, text, fc, oc);
}

// Must agree with drawDecimal, sign included: -42 takes three glyphs, 24 pixels.
int numberWidth(int32_t n) {
    return GLYPH_SIZE * (digitCount(magnitude(n)) + (n < 0 ? 1 : 0));
}

// Lines are added together, not compared: two characters, a newline and two more give 32. Without
// the cast, codes above 127 would be negative where char is signed and go uncounted.
int stringWidth(const char* text) {
    int width = 0;
    for (; *text; ++text)
        if (static_cast<uint8_t>(*text) >= FIRST_PRINTABLE) width += GLYPH_SIZE;
    return width;
}
