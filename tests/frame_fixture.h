#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw.h"
#include "platform/screen.h"

// What draw paints over a frame of one colour, on a frame of its own.
template <typename Draw>
std::vector<uint16_t> pictureOf(Draw draw, uint16_t background = 0) {
    std::vector<uint16_t> picture(SCREEN_PIXELS, background);
    uint16_t* const target = BUFF_BASE_ADDRESS;
    BUFF_BASE_ADDRESS = picture.data();
    draw();
    BUFF_BASE_ADDRESS = target;
    return picture;
}

// A line of text as the game writes it, white with a black outline.
inline void whiteText(int x, int y, const char* text) {
    drawString(&x, &y, x, text, COLOUR_WHITE, COLOUR_BLACK);
}

// A line of white text centred on the screen's width.
inline void centredWhiteText(int y, const char* text) {
    whiteText((SCREEN_W - stringWidth(text)) / 2, y, text);
}

// The frame has the picture's colour on every pixel, but those where the picture holds the
// skipped colour; a failure names the first pixel that differs.
inline testing::AssertionResult samePixels(const uint16_t* frame,
                                           const std::vector<uint16_t>& picture,
                                           std::optional<uint16_t> skipped = std::nullopt) {
    for (int i = 0; i < SCREEN_PIXELS; ++i)
        if (picture[i] != skipped && frame[i] != picture[i])
            return testing::AssertionFailure() << "at (" << i % SCREEN_W << ", " << i / SCREEN_W
                                               << "): " << frame[i] << " instead of " << picture[i];
    return testing::AssertionSuccess();
}

// Every pixel that the picture changed from its background has the picture's colour in the
// frame; the rest of the frame is not looked at.
inline testing::AssertionResult showsPicture(const uint16_t* frame,
                                             const std::vector<uint16_t>& picture,
                                             uint16_t background) {
    if (std::count(picture.begin(), picture.end(), background) == SCREEN_PIXELS)
        return testing::AssertionFailure() << "the picture is empty";
    return samePixels(frame, picture, background);
}

// Points the drawing layer at a test-owned frame, black before every test.
class FrameTest : public ::testing::Test {
protected:
    static constexpr uint16_t INK = 0x1234;

    std::vector<uint16_t> frame = std::vector<uint16_t>(SCREEN_PIXELS, 0);
    uint16_t* savedBuffer = nullptr;

    void SetUp() override {
        savedBuffer = BUFF_BASE_ADDRESS;
        BUFF_BASE_ADDRESS = frame.data();
    }
    void TearDown() override { BUFF_BASE_ADDRESS = savedBuffer; }

    uint16_t at(int x, int y) const { return frame[y * SCREEN_W + x]; }
    void clear() { std::fill(frame.begin(), frame.end(), 0); }

    // The frame is exactly the picture.
    testing::AssertionResult showsExactly(const std::vector<uint16_t>& picture) const {
        return samePixels(frame.data(), picture);
    }

    int changed() const {
        return static_cast<int>(
            std::count_if(frame.begin(), frame.end(), [](uint16_t p) { return p != 0; }));
    }

    // Nonzero pixels inside the rectangle of columns [x, x + w) and rows [y, y + h).
    int changedIn(int x, int y, int w, int h) const {
        int count = 0;
        for (int row = std::max(y, 0); row < std::min(y + h, SCREEN_H); ++row)
            for (int column = std::max(x, 0); column < std::min(x + w, SCREEN_W); ++column)
                count += at(column, row) != 0;
        return count;
    }

    // The frame holds colour on exactly the given rectangle and the background everywhere else.
    void expectOnlyRect(int x, int y, int w, int h, uint16_t colour,
                        uint16_t background = 0) const {
        for (int row = 0; row < SCREEN_H; ++row)
            for (int column = 0; column < SCREEN_W; ++column) {
                const bool inside = column >= x && column < x + w && row >= y && row < y + h;
                ASSERT_EQ(at(column, row), inside ? colour : background)
                    << "at (" << column << ", " << row << ")";
            }
    }
};
