/*
 * Builds synthetic frames and small images, runs them through the scaling, screenshot-checking and
 * icon code, and compares the results pixel by pixel. A patterned frame is the shared input of the
 * scaling tests; one of them pads it onto a black screen to imitate a fullscreen screenshot, then
 * damages chosen pixels to see that the checks count them. The icon tests map each icon pixel back
 * to its source pixel or to the transparent border. Every test builds its own buffers, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/window_icon.h"
#include "shell/services/assets.h"
#include "tools/dev/dev_compare_window.h"

// The window at any whole scale, fullscreen placement, the checks the window tests make of
// screenshots, and the window's icon.
namespace {

std::vector<uint16_t> patternFrame() {
    std::vector<uint16_t> frame(SCREEN_PIXELS);
    // Because 7 is odd, the 16-bit values repeat only after 65536 pixels, so a shifted or swapped
    // pixel shows up as a mismatch.
    for (int i = 0; i < SCREEN_PIXELS; ++i) frame[i] = static_cast<uint16_t>(i * 7 + 1);
    return frame;
}

// The frame scaled by factor into the middle of a black screen of width x height pixels, as
// fullscreen shows it.
std::vector<uint16_t> placed(const std::vector<uint16_t>& frame, int factor, int width,
                             int height) {
    // The factor must fit the screen: a picture larger than width or height would make left or top
    // negative and the write start outside the buffer.
    std::vector<uint16_t> target(size_t(width) * height, 0);
    const int left = (width - SCREEN_W * factor) / 2, top = (height - SCREEN_H * factor) / 2;
    scaleFrame(frame.data(), target.data() + size_t(top) * width + left,
               width * int(sizeof(uint16_t)), factor);
    return target;
}

TEST(WindowScale, EveryFactorFillsSquaresThroughThePitch) {
    const std::vector<uint16_t> frame = patternFrame();
    for (int factor = 1; factor <= MAX_SCALE; ++factor) {
        SCOPED_TRACE(factor);
        // The rows are 8 pixels longer than the picture, so a scaler that took the picture's width
        // for the pitch would skew the rows.
        const int width = SCREEN_W * factor, height = SCREEN_H * factor, pitchPixels = width + 8;
        std::vector<uint16_t> target(size_t(pitchPixels) * height, 0xDEAD);
        scaleFrame(frame.data(), target.data(), pitchPixels * 2, factor);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(target[size_t(y) * pitchPixels + x],
                          frame[(y / factor) * SCREEN_W + x / factor])
                    << x << "," << y;
            // The padding must keep its 0xDEAD fill, which shows that no row is written past its
            // end.
            for (int x = width; x < pitchPixels; ++x)
                ASSERT_EQ(target[size_t(y) * pitchPixels + x], 0xDEAD);
        }
    }
}

TEST(WindowScale, TwiceIsTheDoublingCopy) {
    const std::vector<uint16_t> frame = patternFrame();
    std::vector<uint16_t> scaled(size_t(WINDOW_W) * WINDOW_H), doubled(scaled.size());
    scaleFrame(frame.data(), scaled.data(), WINDOW_W * 2, 2);
    scaleFrame2x(frame.data(), doubled.data(), WINDOW_W * 2);
    EXPECT_TRUE(scaled == doubled);
}

TEST(WindowScale, FullscreenTakesTheLargestWholeFactorThatFits) {
    struct Case {
        int width, height, factor;
    };
    // The tighter side decides: 1280x720 holds four widths of 320 but only three heights of 240,
    // giving 3. One pixel short of 640 drops to 1, and 200x100, too small even for the plain
    // frame, still gives 1.
    const Case cases[] = {
        {1024, 768, 3}, {1920, 1080, 4}, {2560, 1440, 6}, {3840, 2160, 9},
        {800, 600, 2},  {640, 480, 2},   {639, 480, 1},   {320, 240, 1},
        {200, 100, 1},  {1280, 1024, 4}, {1280, 720, 3},  {959, 2000, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingScale(c.width, c.height), c.factor) << c.width << "x" << c.height;
}

TEST(WindowScale, ScreenshotCheckFindsThePictureCentredOnBlack) {
    const std::vector<uint16_t> frame = patternFrame();
    constexpr int width = 1024, height = 768, factor = 3;
    std::vector<uint16_t> screen = placed(frame, factor, width, height);
    const WindowShot shot = {screen.data(), width, height, factor};
    int x = -1, y = -1;
    EXPECT_EQ(pictureMismatches(shot, frame.data(), &x, &y), 0);
    EXPECT_EQ(borderMismatches(shot), 0);

    // The margins are (1024 - 960) / 2 = 32 and (768 - 720) / 2 = 24, so this is column 633, row
    // 326. Only the lowest bit flips, so even the smallest colour difference must count.
    screen[size_t(24 + 3 * 100 + 2) * width + 32 + 3 * 200 + 1] ^= 1;  // inside block (200, 100)
    screen[size_t(767) * width + 1023] = 0xFFFF;                       // the last corner
    screen[size_t(23) * width + 500] = 0x0001;                         // just above the picture
    EXPECT_EQ(pictureMismatches(shot, frame.data(), &x, &y), 1);
    // The position comes back in frame pixels, not in those of the enlarged picture.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(borderMismatches(shot), 2);
}

TEST(WindowIcon, TheShipAtFourTimesOnATransparentSquare) {
    // The non-zero fill exposes any pixel the builder leaves unwritten, since transparent ones
    // must come out as 0.
    std::vector<uint32_t> icon(ICON_SIZE * ICON_SIZE, 0x12345678);
    buildWindowIcon(image_player_ship_light, icon.data());
    const int width = imageWidth(image_player_ship_light);
    const int height = imageHeight(image_player_ship_light);
    ASSERT_EQ(width, 25);
    ASSERT_EQ(height, 29);
    const int left = (ICON_SIZE - 4 * width) / 2, top = (ICON_SIZE - 4 * height) / 2;
    int opaque = 0;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            const uint32_t pixel = icon[y * ICON_SIZE + x];
            // Division rounds towards zero, so a pixel just left of or above the ship also gives
            // index 0; the test of x and y against left and top is what rules it out.
            const int sx = (x - left) / 4, sy = (y - top) / 4;
            const bool inside = x >= left && y >= top && sx < width && sy < height;
            // The pixels follow three header values: width, height and the transparent colour.
            const uint16_t colour =
                inside ? image_player_ship_light[3 + sy * width + sx] : uint16_t(0);
            if (!inside || colour == imageTransparent(image_player_ship_light)) {
                ASSERT_EQ(pixel, 0u) << x << "," << y;
                continue;
            }
            opaque++;
            ASSERT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
            // Back to RGB565 it is the image's own colour.
            const uint16_t back = uint16_t(((pixel >> 19) & 0x1F) << 11 |
                                           ((pixel >> 10) & 0x3F) << 5 | ((pixel >> 3) & 0x1F));
            ASSERT_EQ(back, colour) << x << "," << y;
        }
    }
    // Each image pixel covers 16 icon pixels, so this asks for more than 100 visible ones; without
    // it an entirely transparent ship would pass the loop.
    EXPECT_GT(opaque, 16 * 100) << "the ship shows";
}

TEST(WindowIcon, SmallImagesGrowToFillItAndWhiteStaysWhite) {
    // Two pixels, white and transparent: 64 times, a 128x64 band across the middle.
    const uint16_t image[] = {2, 1, 0xF81F, 0xFFFF, 0xF81F};
    std::vector<uint32_t> icon(ICON_SIZE * ICON_SIZE);
    buildWindowIcon(image, icon.data());
    struct Case {
        int x, y;
        uint32_t pixel;
    };
    // The points sit on the edges of the white square, columns 0 to 63 and rows 32 to 95, and just
    // outside them. White must be 0xFFFFFFFF: widening 5 and 6 bits by shifting alone would give
    // 0xFFF8FCF8.
    const Case cases[] = {{0, 32, 0xFFFFFFFF}, {63, 95, 0xFFFFFFFF}, {64, 32, 0},
                          {0, 31, 0},          {0, 96, 0},           {127, 127, 0},
                          {30, 64, 0xFFFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(icon[c.y * ICON_SIZE + c.x], c.pixel) << c.x << "," << c.y;
}

}  // namespace
