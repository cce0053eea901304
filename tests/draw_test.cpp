/*
 * Checks the drawing routines pixel by pixel against an in-memory frame. Many tests walk a table
 * of cases: each case blanks the frame, draws, and compares what changed with a hand-worked
 * result. The changed() count covers the whole frame, so a pixel left by an earlier case would
 * spoil the next one; that is why clear() comes between drawings that are judged separately. Other
 * tests draw the same picture by two routes and compare the complete frames.
 */
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "tests/frame_fixture.h"

namespace {

// Transparent colour of the test images. An image is its width, its height and this key, followed
// by the pixels row by row.
constexpr uint16_t KEY = 0xF81F;
constexpr uint16_t FULL_BLOCK = 0xDB;
// TEXT and OUTLINE differ from each other and from 0, the value of an untouched pixel, so
// expectGlyphAt can tell all three apart.
constexpr uint16_t TEXT = 0xAAAA;
constexpr uint16_t OUTLINE = 0x5555;

// 3 x 2 with one transparent pixel in the top row.
const uint16_t SPRITE[] = {3, 2, KEY, 0x0001, KEY, 0x0003, 0x0004, 0x0005, 0x0006};
const uint16_t HOLLOW[] = {2, 2, KEY, KEY, KEY, KEY, KEY};
const uint16_t QUAD[] = {2, 2, KEY, 0x0001, 0x0002, 0x0003, 0x0004};

using Points = std::set<std::pair<int, int>>;

// Each pixel's colour names its own place, so a misplaced read shows.
uint16_t coordinateColour(int x, int y) {
    // The shift binds tighter than the or, so (5, 5) gives 6 | 0x60 = 0x66. Adding one keeps 0,
    // which means unpainted, out of the result. Columns must stay below 15 for the colours to
    // remain distinct.
    return uint16_t((x + 1) | (y + 1) << 4);
}

std::vector<uint16_t> coordinateImage(int w, int h) {
    std::vector<uint16_t> image = {uint16_t(w), uint16_t(h), KEY};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.push_back(coordinateColour(x, y));
    return image;
}

class DrawTest : public FrameTest {
protected:
    // A pixel counts as changed when it is not 0, so anything painted in colour 0 goes unseen
    // here.
    Points changedPoints() const {
        Points points;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                if (at(x, y)) points.insert({x, y});
        return points;
    }

    // Every sprite pixel drawn at (x, y), clipped, and nothing else.
    void expectSpriteAt(Image img, int x, int y, bool flash) const {
        // Comparing this count with changed() catches stray pixels outside the sprite, which the
        // loop never visits.
        int expected = 0;
        for (int j = 0; j < imageHeight(img); ++j)
            for (int i = 0; i < imageWidth(img); ++i) {
                const uint16_t p = getPixel(img, i, j);
                const int sx = x + i, sy = y + j;
                if (p == KEY || sx < 0 || sy < 0 || sx >= SCREEN_W || sy >= SCREEN_H) continue;
                EXPECT_EQ(at(sx, sy), flash ? COLOUR_WHITE : p) << i << "," << j;
                ++expected;
            }
        EXPECT_EQ(changed(), expected);
    }

    // The glyph's bits in TEXT, its in-cell outline in OUTLINE, and nothing else.
    void expectGlyphAt(uint8_t ch, int x, int y) const {
        // Eight bytes per glyph, one for each row, with the leftmost column in the highest bit.
        const uint8_t* glyph = Rastel_font + ch * 8;
        // Positions outside the cell read as unset, so the neighbour scan can run from -1 to 8
        // without reading another glyph's bytes.
        auto bit = [glyph](int k, int i) {
            return k >= 0 && k < 8 && i >= 0 && i < 8 && ((glyph[i] >> (7 - k)) & 1);
        };
        int expected = 0;
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 8; ++k) {
                bool outline = false;
                // A set pixel anywhere in the surrounding 3 x 3 block, diagonals included, makes
                // this one outline. The centre is scanned too, but if it is set the choice below
                // prefers TEXT.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) outline = outline || bit(k + dx, i + dy);
                const uint16_t want = bit(k, i) ? TEXT : outline ? OUTLINE : 0;
                // A failed ASSERT leaves only this helper, so a bad glyph reports its first wrong
                // pixel and the caller's loop goes on.
                ASSERT_EQ(at(x + k, y + i), want) << "glyph " << int(ch) << " at " << k << "," << i;
                expected += want != 0;
            }
        ASSERT_EQ(changed(), expected) << "glyph " << int(ch) << " spilled outside its cell";
    }

    // Returns a copy, which survives the next clear().
    std::vector<uint16_t> snapshot() const { return frame; }
};

TEST_F(DrawTest, ClearsFillEveryPixel) {
    const std::pair<std::function<void()>, uint16_t> clears[] = {
        {[] { clearBuffer(0x1234); }, 0x1234},
        {[] { clearBufferW(); }, COLOUR_WHITE},
        {[] { clearBufferB(); }, COLOUR_BLACK},
        {[] { clearBuffer(0x00FF); }, 0x00FF},
    };
    for (const auto& [clearWith, colour] : clears) {
        // Start from a colour that no case asks for, so that a pixel the fill misses is also
        // missed by the count.
        frame.assign(SCREEN_PIXELS, 0xBEEF);
        clearWith();
        EXPECT_EQ(std::count(frame.begin(), frame.end(), colour), SCREEN_PIXELS) << colour;
    }
}

TEST_F(DrawTest, GetPixelOutsideTheImageIsTransparent) {
    const struct {
        int x, y;
        uint16_t want;
    } cases[] = {{0, 0, 0x0001}, {2, 0, 0x0003}, {2, 1, 0x0006}, {1, 0, KEY}, {-1, 0, KEY},
                 {0, -1, KEY},   {3, 0, KEY},    {0, 2, KEY},    {3, 2, KEY}};
    // A bad column must not slip into the next row: (3, 0) would be offset 3 in the pixel data,
    // the 0x0004 that belongs to (0, 1).
    for (const auto& c : cases) EXPECT_EQ(getPixel(SPRITE, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(DrawTest, SetPixelWritesOnlyOnScreen) {
    const struct {
        int x, y;
        bool drawn;
    } cases[] = {{0, 0, true},     {319, 239, true}, {319, 0, true},   {0, 239, true},
                 {320, 10, false}, {-1, 10, false},  {10, 240, false}, {10, -1, false}};
    for (const auto& c : cases) {
        clear();
        // In a row-major frame (320, 10) has the same offset as (0, 11), so an unchecked write
        // would show as one changed pixel.
        setPixel(c.x, c.y, INK);
        EXPECT_EQ(changed(), c.drawn ? 1 : 0) << c.x << "," << c.y;
        if (c.drawn) {
            EXPECT_EQ(at(c.x, c.y), INK);
        }
    }
}

TEST_F(DrawTest, ColoursPackIntoRgb565) {
    // Red and blue drop their low three bits, green its low two. So (8, 4, 8) sets one unit in
    // each channel, 0x0800 + 0x0020 + 0x0001 = 0x0821, and (7, 3, 7) falls to 0.
    const struct {
        uint8_t r, g, b;
        uint16_t want;
    } cases[] = {{255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800}, {0, 255, 0, 0x07E0},
                 {0, 0, 255, 0x001F},     {8, 4, 8, 0x0821},   {7, 3, 7, 0x0000}};
    for (const auto& c : cases) {
        EXPECT_EQ(r5g6b5(c.r, c.g, c.b), c.want);
        setPixelRGB(5, 6, c.r, c.g, c.b);
        EXPECT_EQ(at(5, 6), c.want);
    }
    // The last case left 0 at (5, 6), so the frame counts as blank without a clear(). The case
    // that packs to 0 must therefore stay last in the table.
    setPixelRGB(320, 0, 255, 255, 255);
    EXPECT_EQ(changed(), 0);
}

struct RectCase {
    std::function<void()> draw;
    int x, y, w, h;  // what must be painted; w == 0 for nothing
    const char* name;
};

TEST_F(DrawTest, LinesAndRectanglesClipToTheScreen) {
    // Lines take the fixed coordinate first, then both ends, which are included: 60 to 260 is 201
    // pixels. A line is dropped once its ends sum to twice the screen size, even if part of it
    // would be visible: 316 + 324 = 640 paints nothing, while 315 + 324 = 639 paints columns 315
    // to 319. For vertical lines the limit is 480. In the huge rectangle 100 + INT_MAX does not
    // fit an int, yet columns 100 to 319 must be painted.
    const RectCase cases[] = {
        {[] { drawHLine(100, 60, 260, INK); }, 60, 100, 201, 1, "hline 201 pixels"},
        {[] { drawHLine(100, 260, 60, INK); }, 60, 100, 201, 1, "hline reversed"},
        {[] { drawHLine(10, -20, -5, INK); }, 0, 0, 0, 0, "hline left of screen"},
        {[] { drawHLine(10, 300, 400, INK); }, 0, 0, 0, 0, "hline ends summing past 640"},
        {[] { drawHLine(10, 316, 324, INK); }, 0, 0, 0, 0, "hline ends summing to 640"},
        {[] { drawHLine(10, 315, 324, INK); }, 315, 10, 5, 1, "hline clipped right"},
        {[] { drawHLine(10, -5, 5, INK); }, 0, 10, 6, 1, "hline clipped left"},
        {[] { drawHLine(239, 0, 319, INK); }, 0, 239, 320, 1, "hline last row"},
        {[] { drawHLine(240, 0, 10, INK); }, 0, 0, 0, 0, "hline below"},
        {[] { drawHLine(-1, 0, 10, INK); }, 0, 0, 0, 0, "hline above"},
        {[] { drawHLine(INT_MAX, INT_MAX, INT_MAX, INK); }, 0, 0, 0, 0, "hline huge ends"},
        {[] { drawVLine(5, 3, -3, INK); }, 5, 0, 1, 4, "vline clipped top"},
        {[] { drawVLine(5, 235, 244, INK); }, 5, 235, 1, 5, "vline clipped bottom"},
        {[] { drawVLine(5, 236, 244, INK); }, 0, 0, 0, 0, "vline ends summing to 480"},
        {[] { drawVLine(5, -9, -1, INK); }, 0, 0, 0, 0, "vline above"},
        {[] { drawVLine(320, 0, 10, INK); }, 0, 0, 0, 0, "vline right of screen"},
        {[] { drawVLine(-1, 0, 10, INK); }, 0, 0, 0, 0, "vline left of screen"},
        {[] { fillRect(310, 230, 20, 20, INK); }, 310, 230, 10, 10, "rect clipped corner"},
        {[] { fillRect(-50, 0, 10, 10, INK); }, 0, 0, 0, 0, "rect left of screen"},
        {[] { fillRect(-5, -5, 10, 10, INK); }, 0, 0, 5, 5, "rect clipped top-left"},
        {[] { fillRect(0, 0, 320, 240, INK); }, 0, 0, 320, 240, "rect whole screen"},
        {[] { fillRect(319, 239, 1, 1, INK); }, 319, 239, 1, 1, "rect last pixel"},
        {[] { fillRect(320, 0, 5, 5, INK); }, 0, 0, 0, 0, "rect right of screen"},
        {[] { fillRect(0, 240, 5, 5, INK); }, 0, 0, 0, 0, "rect below screen"},
        {[] { fillRect(10, 10, 0, 5, INK); }, 0, 0, 0, 0, "rect no width"},
        {[] { fillRect(10, 10, 5, -3, INK); }, 0, 0, 0, 0, "rect negative height"},
        {[] { fillRect(100, 100, INT_MAX, 2, INK); }, 100, 100, 220, 2, "rect huge width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw();
        expectOnlyRect(c.x, c.y, c.w, c.h, INK);
    }
}

TEST_F(DrawTest, LinesLeaveOutTheirEndPoint) {
    // The start is painted and the end is not, so 0 to 3 gives columns 0, 1, 2 but 3 to 0 gives 3,
    // 2, 1, and equal ends give nothing. From (0, 0) to (1, 3) the column is y / 3 rounded to the
    // nearest: 0, 0, 1.
    const struct {
        int x1, y1, x2, y2;
        Points want;
    } cases[] = {
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
        {7, 7, 7, 7, {}},
        {-2, 0, 2, 0, {{0, 0}, {1, 0}}},
        {319, 239, 321, 241, {{319, 239}}},
    };
    for (const auto& c : cases) {
        clear();
        drawLine(c.x1, c.y1, c.x2, c.y2, INK);
        EXPECT_EQ(changedPoints(), c.want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(DrawTest, PolygonClosesItsOutline) {
    // Each edge leaves out its end, which the next edge paints as its start. The three edges give
    // four pixels each, and the closing one from (0, 4) back to (0, 0) supplies the left column.
    drawPolygon(INK, 3, 0, 0, 4, 0, 0, 4);
    const Points want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1},
                         {2, 2}, {1, 3}, {0, 4}, {0, 3}, {0, 2}, {0, 1}};
    EXPECT_EQ(changedPoints(), want);
    clear();
    // With one vertex the closing edge runs from (5, 5) to itself, and such a line has no pixels.
    drawPolygon(INK, 1, 5, 5);
    drawPolygon(INK, 0);
    EXPECT_EQ(changed(), 0);
}

TEST_F(DrawTest, DiscsAndEllipses) {
    // A pixel is in a disc when dx * dx + dy * dy <= r * r. Radius 2 gives rows of 1, 3, 5, 3 and
    // 1 pixels, 13 in all.
    const struct {
        std::function<void()> draw;
        int pixels;
        const char* name;
    } cases[] = {
        {[] { fillCircle(50, 50, 0, INK); }, 1, "radius 0"},
        {[] { fillCircle(50, 50, 1, INK); }, 5, "radius 1"},
        {[] { fillCircle(50, 50, 2, INK); }, 13, "radius 2"},
        {[] { fillCircle(0, 0, 1, INK); }, 3, "clipped at the corner"},
        {[] { fillCircle(50, 50, -1, INK); }, 0, "negative radius"},
        {[] { fillEllipse(50, 50, 0, 0, INK); }, 1, "ellipse radius 0"},
        {[] { fillEllipse(50, 50, 2, 1, INK); }, 7, "ellipse 2 by 1"},
        {[] { fillEllipse(319, 50, 2, 1, INK); }, 5, "ellipse clipped right"},
    };
    for (const auto& c : cases) {
        clear();
        c.draw();
        EXPECT_EQ(changed(), c.pixels) << c.name;
    }
    clear();
    // The count of 7 would also fit an ellipse of 1 by 2, so the exact pixels are compared to
    // prove which radius is horizontal.
    fillEllipse(100, 100, 2, 1, INK);
    EXPECT_EQ(
        changedPoints(),
        (Points{{98, 100}, {99, 100}, {100, 100}, {101, 100}, {102, 100}, {100, 99}, {100, 101}}));
    clear();
    fillEllipse(100, 100, 6, 6, INK);
    const auto ellipse = snapshot();
    clear();
    fillCircle(100, 100, 6, INK);
    EXPECT_EQ(frame, ellipse);
}

// Large discs whose edge crosses the screen, against the disc's own rule on every pixel.
TEST_F(DrawTest, LargeDiscsKeepToTheirRadius) {
    const struct {
        int x, y, r;
    } cases[] = {{-100, 120, 216}, {-200, -100, 300}, {400, 300, 216}, {160, 120, INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r);
        clear();
        fillCircle(c.x, c.y, c.r, INK);
        // Widen before multiplying, since INT_MAX squared needs 62 bits.
        const int64_t r2 = int64_t(c.r) * c.r;
        int wrong = 0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                const int64_t dx = x - c.x, dy = y - c.y;
                wrong += (at(x, y) == INK) != (dx * dx + dy * dy <= r2);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DrawTest, SpritesDrawClippedAndSkipTransparency) {
    const struct {
        int x, y;
        bool flash;
    } cases[] = {{10, 10, false},   {-1, -1, false},   {-2, 0, false},
                 {318, 239, false}, {317, 238, false}, {10, 10, true},
                 {-1, 0, true},     {0, 240, false},   {320, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.flash ? " flash" : ""));
        clear();
        drawSprite(SPRITE, c.x, c.y, c.flash);
        expectSpriteAt(SPRITE, c.x, c.y, c.flash);
    }
    clear();
    // The flash must leave key pixels alone instead of turning them white.
    drawSprite(HOLLOW, 10, 10);
    drawSprite(HOLLOW, 10, 10, true);
    EXPECT_EQ(changed(), 0);
}

TEST_F(DrawTest, SpriteAtNegativeCornerShowsItsLowerRightPart) {
    const auto image = coordinateImage(7, 7);
    // Screen (0, 0) falls on image pixel (5, 5), so the colours show whether clipping moved the
    // read position together with the write position.
    drawSprite(image.data(), -5, -5);
    EXPECT_EQ(changedPoints(), (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(at(0, 0), coordinateColour(5, 5));
    EXPECT_EQ(at(1, 1), coordinateColour(6, 6));
}

TEST_F(DrawTest, SpritePartReadsTheSourceRectangle) {
    const auto image = coordinateImage(4, 3);
    const struct {
        // Holds x, y, then height before width: {0, 0, 3, 4} covers this whole 4 x 3 image.
        Rect part;
        int x, y;
        Points want;
        int sourceX, sourceY;  // where the first drawn pixel comes from
    } cases[] = {
        {{1, 1, 2, 2}, 50, 60, {{50, 60}, {51, 60}, {50, 61}, {51, 61}}, 1, 1},
        {{3, 2, 2, 2}, 50, 60, {{50, 60}}, 3, 2},
        {{-1, -1, 2, 2}, 50, 60, {{51, 61}}, 0, 0},
        {{0, 0, 3, 4}, 318, 238, {{318, 238}, {319, 238}, {318, 239}, {319, 239}}, 0, 0},
        {{0, 0, 3, 4}, -3, -2, {{0, 0}}, 3, 2},
    };
    for (const auto& c : cases) {
        clear();
        // Source pixels outside the image are skipped but keep their place: {-1, -1, 2, 2} at (50,
        // 60) paints only image pixel (0, 0), at (51, 61).
        drawSpritePart(image.data(), c.x, c.y, &c.part);
        EXPECT_EQ(changedPoints(), c.want) << c.part.x << "," << c.part.y;
        // The set sorts by x, then y, so its first entry is the top-left pixel. Each case must
        // list at least one point.
        const auto first = *c.want.begin();
        EXPECT_EQ(at(first.first, first.second), coordinateColour(c.sourceX, c.sourceY));
    }
    clear();
    const Rect whole = {0, 0, 3, 4};
    drawSpritePart(image.data(), 0, 0, &whole, true);
    expectOnlyRect(0, 0, 4, 3, COLOUR_WHITE);
}

TEST_F(DrawTest, ScaledSpriteStretchesAroundItsCentre) {
    // The position is the centre: a size of 4 around 10 covers 8 to 11.
    const Rect doubled = {10, 10, 4, 4};
    drawSpriteScaled(QUAD, &doubled);
    const uint16_t want[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(8 + x, 8 + y), want[y][x]) << x << "," << y;
    EXPECT_EQ(changed(), 16);

    // Off the top-left only the part that lands on screen shows, sampled where it lands.
    clear();
    // The target covers -2 to 1, so screen (0, 0) is its third column and row, which sample QUAD's
    // last pixel, 4.
    const Rect corner = {0, 0, 4, 4};
    drawSpriteScaled(QUAD, &corner);
    expectOnlyRect(0, 0, 2, 2, 4);

    clear();
    const Rect bottomRight = {319, 239, 4, 4};
    drawSpriteScaled(QUAD, &bottomRight, true);
    expectOnlyRect(317, 237, 3, 3, COLOUR_WHITE);

    clear();
    // The target covers 99 and 100. Its second column reads source column 1 * 3 / 2 = 1, which is
    // transparent in the top row and 0x0005 below.
    const Rect shrunk = {100, 100, 2, 2};
    drawSpriteScaled(SPRITE, &shrunk);
    EXPECT_EQ(changedPoints(), (Points{{99, 99}, {99, 100}, {100, 100}}));
    EXPECT_EQ(at(99, 99), 0x0001);
    EXPECT_EQ(at(100, 100), 0x0005);

    clear();
    // Besides zero and negative sizes, a side of a single pixel draws nothing.
    const Rect flat[] = {{50, 50, 0, 4}, {50, 50, 4, 0}, {50, 50, -4, 4}, {50, 50, 4, 1}};
    for (const Rect& r : flat) drawSpriteScaled(QUAD, &r);
    EXPECT_EQ(changed(), 0);
}

TEST_F(DrawTest, EveryGlyphDrawsWithItsOutlineInsideTheCell) {
    for (int ch = 0; ch < 256; ++ch) {
        if (ch == '\n') continue;
        clear();
        int x = 100, y = 100;
        drawChar(&x, &y, 0, ch, TEXT, OUTLINE);
        EXPECT_EQ(x, 108);
        EXPECT_EQ(y, 100);
        expectGlyphAt(ch, 100, 100);
    }
}

TEST_F(DrawTest, GlyphsAtTheBottomEdge) {
    // On the last row the glyph is dropped and the cursor stays put. One row higher, its top two
    // rows are painted and the cursor advances as usual.
    int x = 40, y = 239;
    drawChar(&x, &y, 0, FULL_BLOCK, TEXT, OUTLINE);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 239);
    EXPECT_EQ(changed(), 0);

    y = 238;
    drawChar(&x, &y, 0, FULL_BLOCK, TEXT, OUTLINE);
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 238);
    expectOnlyRect(40, 238, 8, 2, TEXT);
}

TEST_F(DrawTest, GlyphsAtTheSideEdgesDoNotWrap) {
    // FULL_BLOCK has every bit set, so no outline shows. From x = -4, glyph columns 4 to 7 land at
    // 0 to 3. Unlike at the bottom edge, the cursor advances even when nothing is visible.
    const struct {
        int x, y;
        int left, width;
    } cases[] = {{-4, 10, 0, 4}, {316, 10, 316, 4}, {-8, 10, 0, 0}, {320, 10, 0, 0}};
    for (const auto& c : cases) {
        clear();
        int x = c.x, y = c.y;
        drawChar(&x, &y, 0, FULL_BLOCK, TEXT, OUTLINE);
        EXPECT_EQ(x, c.x + 8);
        expectOnlyRect(c.left, c.y, c.width, 8, TEXT);
    }
    clear();
    int x = 0, y = -6;
    drawChar(&x, &y, 0, FULL_BLOCK, TEXT, OUTLINE);
    expectOnlyRect(0, 0, 8, 2, TEXT);
}

TEST_F(DrawTest, NewlineReturnsToTheMarginAndOtherControlsAdvance) {
    // A lands at 16 and B at 24; the newline moves to the margin, x = 8 and y = 28, and after Z
    // the cursor is at 8 + 8 = 16.
    int x = 16, y = 20;
    drawString(&x, &y, 8, "AB\nZ", TEXT, OUTLINE);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 28);
    const auto drawn = snapshot();

    clear();
    const struct {
        int x, y;
        uint8_t ch;
    } glyphs[] = {{16, 20, 'A'}, {24, 20, 'B'}, {8, 28, 'Z'}};
    for (const auto& g : glyphs) {
        int gx = g.x, gy = g.y;
        drawChar(&gx, &gy, 0, g.ch, TEXT, OUTLINE);
    }
    EXPECT_EQ(frame, drawn);

    clear();
    x = 30;
    y = 40;
    drawChar(&x, &y, 5, '\n', TEXT, OUTLINE);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 48);
    EXPECT_EQ(changed(), 0);
    // A carriage return is no line break: it advances one cell, from 5 to 13.
    drawChar(&x, &y, 5, '\r', TEXT, OUTLINE);
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 48);
}

TEST_F(DrawTest, DecimalsDrawLikeTheirText) {
    // INT_MIN has no positive counterpart in 32 bits, so a conversion that simply negates the
    // number would fail on it.
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {10, "10"},
                 {-305, "-305"},
                 {1000000, "1000000"},
                 {INT_MAX, "2147483647"},
                 {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        clear();
        int x = 4, y = 50;
        drawDecimal(&x, &y, c.n, TEXT, OUTLINE);
        // The width includes the sign: -305 has four characters, so x ends at 4 + 32 = 36.
        EXPECT_EQ(x, 4 + numberWidth(c.n));
        EXPECT_EQ(y, 50);
        const auto drawn = snapshot();
        clear();
        int tx = 4, ty = 50;
        drawString(&tx, &ty, 0, c.text, TEXT, OUTLINE);
        EXPECT_EQ(tx, x);
        EXPECT_EQ(frame, drawn);
    }
}

TEST_F(DrawTest, NumberAndStringWidths) {
    const struct {
        int32_t n;
        int width;
    } numbers[] = {{0, 8},      {9, 8},        {-5, 16},      {10, 16},     {-10, 24},
                   {12345, 40}, {1000000, 56}, {INT_MAX, 80}, {INT_MIN, 88}};
    for (const auto& c : numbers) EXPECT_EQ(numberWidth(c.n), c.width) << c.n;

    // Characters below the space measure 0, although drawChar advances for '\r', so the two can
    // disagree on such text. Bytes from 0x80 up do count; read as signed chars they would be
    // negative and look like control characters.
    const struct {
        const char* text;
        int width;
    } strings[] = {{"a\nb", 16}, {"", 0}, {" ", 8}, {"\t\x1f", 0}, {"\xc8\xff", 16}};
    for (const auto& c : strings) EXPECT_EQ(stringWidth(c.text), c.width) << c.text;
}

TEST_F(DrawTest, FormattedTextDrawsLikePlainText) {
    int x = 10, y = 30;
    // The margin of 2 applies after the newline, so the cursor ends at 2 + 8 = 10, one row of text
    // down.
    drawStringF(&x, &y, 2, TEXT, OUTLINE, "%d:%s\n%c", -42, "go", 'Q');
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 38);
    const auto drawn = snapshot();
    clear();
    int tx = 10, ty = 30;
    drawString(&tx, &ty, 2, "-42:go\nQ", TEXT, OUTLINE);
    EXPECT_EQ(frame, drawn);
}

TEST_F(DrawTest, FormattedTextIsCutAt1199Characters) {
    // Longer than the format buffer, which keeps one place for the terminating zero. The cursor
    // goes on past the right edge of the screen, so its final x divided by 8 tells how many
    // characters were kept.
    const std::string longText(1300, 'x');
    int x = 0, y = 0;
    drawStringF(&x, &y, 0, TEXT, OUTLINE, "%s", longText.c_str());
    EXPECT_EQ(x, 8 * (FORMAT_BUFFER_SIZE - 1));
    EXPECT_EQ(y, 0);
}

}  // namespace
