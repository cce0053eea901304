/*
 * Tests 24.8 fixed-point numbers, in which 256 stands for 1.0, and the integer geometry and sprite
 * drawing that go with them. Products are compared with a 64-bit calculation and the cosine table
 * with std::cos. Rotation and bounding boxes are pinned by hand-worked cases, and rotated sprites
 * by whole pictures in a frame that the fixture owns. Both sprite functions paint into that one
 * frame, so a test that compares two drawings copies the first and clears the frame before the
 * second. Angles count 256 to the turn, and y grows downwards.
 */
#include "platform/fixed.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>

#include "platform/draw.h"
#include "platform/rotated_sprite.h"
#include "tests/frame_fixture.h"

namespace {

// An image is a width, a height, a transparent colour and then the pixels row by row. This value
// fills the third word and marks the pixels to leave out.
constexpr uint16_t KEY = 0xF81F;
// None of these is 0, the colour the frame starts with and expectPicture counts as untouched.
constexpr uint16_t A = 0x000A, B = 0x000B, C = 0x000C, D = 0x000D, E = 0x000E, F = 0x000F;

// Two rows, a b c over d e f, so every turn of it looks different.
const uint16_t TILE[] = {3, 2, KEY, A, B, C, D, E, F};

// The 64-bit product cannot overflow, and the right shift rounds down, so -1 * 1 gives -1 and not
// 0. The cast through uint32_t keeps the low 32 bits: a result too large for Fixed wraps, and
// fixmul has to wrap the same way.
Fixed exactFloor(Fixed a, Fixed b) {
    return static_cast<Fixed>(static_cast<uint32_t>((int64_t{a} * b) >> 8));
}

TEST(Fixmul, ProductsFloorTowardsMinusInfinity) {
    // 1.5 * 2.5 is 384 * 640 = 245760, and 245760 / 256 = 960. The cases with 255 show the
    // rounding: 65025 / 256 is 254.004, which gives 254, while the negative product gives -255.
    const struct {
        Fixed a, b, want;
    } cases[] = {{384, 640, 960},   {-384, 640, -960}, {-256, 1, -1},          {-1, 1, -1},
                 {1, 1, 0},         {-1, -1, 0},       {255, 255, 254},        {-255, 255, -255},
                 {-385, 256, -385}, {0, INT_MIN, 0},   {INT_MIN, 256, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(fixmul(c.a, c.b), c.want) << c.a << " * " << c.b;
}

TEST(Fixmul, OneLeavesEveryValueAlone) {
    // x has 64 bits so that the last step can pass INT_MAX and end the loop, where an int would
    // overflow. The odd step varies the low bits from one value to the next.
    for (int64_t x = INT_MIN; x <= INT_MAX; x += 65521) {
        ASSERT_EQ(fixmul(FIXED_ONE, x), x);
        ASSERT_EQ(fixmul(x, FIXED_ONE), x);
    }
    for (Fixed x = -1000; x <= 1000; ++x) ASSERT_EQ(fixmul(FIXED_ONE, x), x);
}

TEST(Fixmul, MatchesTheWideProductShiftedDown) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int32_t> gameRange(-(1 << 20), 1 << 20);
    for (int i = 0; i < 100000; ++i) {
        const Fixed a = any(random), b = any(random);
        ASSERT_EQ(fixmul(a, b), exactFloor(a, b)) << a << " * " << b;
        // The raw product can reach 2^20 * 2^12 = 2^32, too wide for 32 bits, although the shifted
        // result of at most 2^24 fits.
        const Fixed c = gameRange(random), d = gameRange(random) >> 8;
        ASSERT_EQ(fixmul(c, d), exactFloor(c, d)) << c << " * " << d;
    }
}

TEST(Cosine, TableHoldsTruncatedValues) {
    const struct {
        int angle;
        Fixed want;
    } cases[] = {{0, 256},   {1, 255}, {32, 181},  {64, 0},   {96, -181}, {128, -256}, {192, 0},
                 {255, 255}, {-64, 0}, {256, 256}, {-1, 255}, {320, 0},   {-128, -256}};
    for (const auto& c : cases) EXPECT_EQ(fixcos(c.angle), c.want) << c.angle;
    for (int i = 0; i < ANGLE_FULL_TURN; ++i) {
        const double exact = 256.0 * std::cos(2.0 * std::numbers::pi * i / 256.0);
        // The table truncates towards zero, unlike fixmul: the exact value at angle 96 is -181.02,
        // held as -181 and not -182. Truncation also turns the tiny remainder that std::cos leaves
        // at 64 and 192 into 0.
        EXPECT_EQ(fixcos(i), static_cast<Fixed>(std::trunc(exact))) << i;
        EXPECT_EQ(fixcos(i), fixcos(i + 256 * 7));
        // Going back three turns makes the angle negative, which has to wrap just as large angles
        // do.
        EXPECT_EQ(fixcos(i), fixcos(i - 256 * 3));
    }
}

TEST(Cosine, ShiftedByAQuarterTurnIsTheSine) {
    const struct {
        int angle;
        Fixed sine;
    } cases[] = {{0, 0}, {64, 256}, {128, 0}, {192, -256}, {32, 181}, {224, -181}};
    for (const auto& c : cases) EXPECT_EQ(fixcos(c.angle - 64), c.sine) << c.angle;
}

TEST(Rotate, TurnsCounterClockwiseOnScreen) {
    // By 32, (10, 0) becomes 10 * 181 / 256 = 7.07 in x and -7.07 in y. Both round down, to 7 and
    // -8.
    const struct {
        int x, y, cx, cy, angle, wantX, wantY;
    } cases[] = {
        {10, 0, 0, 0, 0, 10, 0},   {10, 0, 0, 0, 64, 0, -10},     {10, 0, 0, 0, 128, -10, 0},
        {10, 0, 0, 0, 192, 0, 10}, {10, 0, 0, 0, 256, 10, 0},     {0, 10, 0, 0, 64, 10, 0},
        {15, 5, 5, 5, 64, 5, -5},  {15, 5, 5, 5, -64, 5, 15},     {7, 3, 7, 3, 100, 7, 3},
        {10, 0, 0, 0, 32, 7, -8},  {2560, 0, 0, 0, 64, 0, -2560},
    };
    for (const auto& c : cases) {
        // Rect's fields run x, y, h, w, so 111 is the height and 222 the width. rotate may write
        // only the position, and these two must come through unchanged.
        Rect out = {-1, -1, 111, 222};
        rotate(c.x, c.y, c.cx, c.cy, c.angle, &out);
        EXPECT_EQ(out.x, c.wantX) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(out.y, c.wantY) << c.x << "," << c.y << " by " << c.angle;
        EXPECT_EQ(out.h, 111);
        EXPECT_EQ(out.w, 222);
    }
}

TEST(BoundingBox, CoversTheTurnedRectangle) {
    // The wanted boxes list height before width. A rectangle 10 wide and 4 high, turned by 64
    // about its corner, spans x 0 to 4 and y -10 to 0, written {0, -10, 10, 4}.
    const struct {
        int x, y, w, h, cx, cy, angle;
        Rect want;
    } cases[] = {
        {0, 0, 10, 4, 0, 0, 0, {0, 0, 4, 10}},      {0, 0, 10, 4, 0, 0, 64, {0, -10, 10, 4}},
        {0, 0, 10, 4, 0, 0, 128, {-10, -4, 4, 10}}, {0, 0, 10, 4, 0, 0, 192, {-4, 0, 10, 4}},
        {-5, -2, 10, 4, 0, 0, 64, {-2, -5, 10, 4}}, {3, 4, 10, 4, 3, 4, 0, {3, 4, 4, 10}},
    };
    for (const auto& c : cases) {
        Rect out;
        getBoundingBox(c.x, c.y, c.w, c.h, c.cx, c.cy, c.angle, &out);
        EXPECT_EQ(out.x, c.want.x) << "angle " << c.angle;
        EXPECT_EQ(out.y, c.want.y) << "angle " << c.angle;
        EXPECT_EQ(out.h, c.want.h) << "angle " << c.angle;
        EXPECT_EQ(out.w, c.want.w) << "angle " << c.angle;
    }
}

class RotatedSpriteTest : public FrameTest {
protected:
    // Checks the frame against rows of expected pixels placed at (x, y); 0 is untouched.
    template <int W, int H>
    void expectPicture(int x, int y, const uint16_t (&rows)[H][W]) const {
        int expected = 0;
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                EXPECT_EQ(at(x + i, y + j), rows[j][i]) << i << "," << j;
                expected += rows[j][i] != 0;
            }
        // The loop looks only at the W x H area, so the total is what catches a pixel painted
        // outside it.
        EXPECT_EQ(changed(), expected);
    }
};

TEST_F(RotatedSpriteTest, UnturnedMatchesThePlainBlit) {
    // 5 x 4 with a transparent hole and distinct colours everywhere else.
    uint16_t image[3 + 20] = {5, 4, KEY};
    for (int i = 0; i < 20; ++i) image[3 + i] = 0x0100 + i;
    image[3 + 7] = KEY;
    // A null pivot means the middle by whole division: 5 / 2 = 2 and 4 / 2 = 2, so a sprite at
    // (100, 100) matches a plain one at (98, 98). Negative plain positions compare the clipping as
    // well.
    const struct {
        int x, y;
        const Rect* pivot;
        int plainX, plainY;
    } cases[] = {{100, 100, nullptr, 98, 98},
                 {0, 0, nullptr, -2, -2},
                 {319, 239, nullptr, 317, 237},
                 {-2, 120, nullptr, -4, 118}};
    const Rect corner = {0, 0, 0, 0};
    const Rect inside = {4, 1, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (const bool flash : {false, true}) {
            clear();
            drawSprite(image, c.plainX, c.plainY, flash);
            const auto plain = frame;
            clear();
            const Rect at = {c.x, c.y, 0, 0};
            drawSpriteRotated(image, &at, c.pivot, 0, flash);
            EXPECT_EQ(frame, plain);
            // Equal frames alone would also pass if both functions ignored flash, so white must
            // appear exactly when it is asked for.
            EXPECT_EQ(flash, std::count(frame.begin(), frame.end(), COLOUR_WHITE) > 0);
        }
    }
    // A given pivot is the image pixel that lands on the position: (50 - 4, 60 - 1) = (46, 59).
    // The angle 256 is a full turn and must draw like 0.
    const struct {
        const Rect* pivot;
        int plainX, plainY;
    } pivots[] = {{&corner, 50, 60}, {&inside, 46, 59}};
    for (const auto& p : pivots) {
        clear();
        drawSprite(image, p.plainX, p.plainY);
        const auto plain = frame;
        clear();
        const Rect at = {50, 60, 0, 0};
        drawSpriteRotated(image, &at, p.pivot, 256);
        EXPECT_EQ(frame, plain);
    }
}

TEST_F(RotatedSpriteTest, QuarterTurnPutsTheTopOnTheLeft) {
    const Rect at = {50, 50, 0, 0};
    drawSpriteRotated(TILE, &at, nullptr, 64);
    const uint16_t want[3][2] = {{C, F}, {B, E}, {A, D}};
    // The null pivot is column 3 / 2 = 1, row 2 / 2 = 1, the pixel E. It stays on (50, 50) in this
    // and the next two tests, which is why the picture's corner differs between them.
    expectPicture(49, 49, want);
}

TEST_F(RotatedSpriteTest, HalfTurnIsUpsideDown) {
    const Rect at = {50, 50, 0, 0};
    drawSpriteRotated(TILE, &at, nullptr, 128);
    const uint16_t want[2][3] = {{F, E, D}, {C, B, A}};
    expectPicture(49, 50, want);
}

TEST_F(RotatedSpriteTest, ThreeQuarterTurnPutsTheTopOnTheRight) {
    const Rect at = {50, 50, 0, 0};
    drawSpriteRotated(TILE, &at, nullptr, -64);
    const uint16_t want[3][2] = {{D, A}, {E, B}, {F, C}};
    expectPicture(50, 49, want);
}

TEST_F(RotatedSpriteTest, TurnedSpriteClipsAtTheScreenEdge) {
    const Rect at = {0, 0, 0, 0};
    drawSpriteRotated(TILE, &at, nullptr, 128, true);
    // The turned tile spans x -1 to 1 and y 0 to 1, so its left column is cut off and two columns
    // of two remain.
    const uint16_t want[2][2] = {{COLOUR_WHITE, COLOUR_WHITE}, {COLOUR_WHITE, COLOUR_WHITE}};
    expectPicture(0, 0, want);
}

TEST(Geometry, SmallIntegerHelpers) {
    EXPECT_EQ(sq(-3), 9);
    EXPECT_EQ(cube(-2), -8);
    EXPECT_EQ(fixsq(384), 576);
    EXPECT_EQ(fixsq(-128), 64);
    EXPECT_EQ(fixcube(512), 2048);
    EXPECT_EQ(fixcube(-128), -32);
    EXPECT_EQ(min(-3, 2), -3);
    EXPECT_EQ(max(-3, 2), 2);
    EXPECT_EQ(min(4, 4), 4);
    // The result is the squared distance, with no root taken: 3 * 3 + 4 * 4 = 25.
    const struct {
        int x1, y1, x2, y2, want;
    } distances[] = {{0, 0, 3, 4, 25}, {3, 4, 0, 0, 25}, {-1, -1, 2, 3, 25}, {5, 5, 5, 5, 0}};
    for (const auto& d : distances) EXPECT_EQ(distance(d.x1, d.y1, d.x2, d.y2), d.want);
}

TEST(Geometry, PointInBoxOwnsItsLeftAndTopEdges) {
    const Fixed cx = toFixed(100), cy = toFixed(50);
    // A box 10 wide reaches 5 pixels, or 1280 units, either side of its centre; -1280 is inside
    // and +1280 is not. Half of 3 is kept as 1.5 pixels, or 384 units, rather than cut to 1. With
    // a width of 0 the two edges meet and nothing is inside.
    const struct {
        Fixed px, py;
        int w, h;
        bool inside;
    } cases[] = {
        {cx - 1280, cy, 10, 10, true},    {cx + 1280, cy, 10, 10, false},
        {cx + 1279, cy, 10, 10, true},    {cx - 1281, cy, 10, 10, false},
        {cx, cy - 1280, 10, 10, true},    {cx, cy + 1280, 10, 10, false},
        {cx, cy + 1279, 10, 10, true},    {cx, cy - 1281, 10, 10, false},
        {cx + 383, cy, 3, 10, true},      {cx + 384, cy, 3, 10, false},
        {cx - 384, cy - 128, 3, 1, true}, {cx, cy + 128, 3, 1, false},
        {cx, cy, 0, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(collidePointRect(c.px, c.py, cx, cy, c.w, c.h), c.inside)
            << (c.px - cx) << "," << (c.py - cy) << " in " << c.w << "x" << c.h;
}

TEST(Geometry, PathPassesThroughItsPoints) {
    // Three points give a parabola: through 0, 100 and 400 at times 0, 10 and 20, time 5 gives 100
    // * 0.25 = 25, where a straight line would give 50. Results are cut towards zero, and the last
    // case has falling times and reads beyond them, reaching 70.
    const struct {
        int n;
        float xs[3], ys[3];
        int ts[3];
        int t, wantX, wantY;
    } cases[] = {
        {2, {0, 100}, {0, 0}, {0, 10}, 5, 50, 0},
        {3, {0, 100, 400}, {0, -100, -400}, {0, 10, 20}, 5, 25, -25},
        {3, {0, 100, 400}, {7, 8, 9}, {0, 10, 20}, 10, 100, 8},
        {2, {0, 10}, {0, -10}, {0, 3}, 1, 3, -3},
        {2, {50, 60}, {0, 0}, {20, 10}, 0, 70, 0},
    };
    for (const auto& c : cases) {
        int out[2] = {-99, -99};
        EXPECT_EQ(interpolatePathFloat(c.t, c.xs, c.ys, c.ts, c.n, out), c.t + 1);
        EXPECT_EQ(out[0], c.wantX) << "t " << c.t;
        EXPECT_EQ(out[1], c.wantY) << "t " << c.t;
    }
}

}  // namespace
