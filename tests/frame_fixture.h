#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/screen.h"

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

    // The frame holds colour on exactly the given rectangle and black everywhere else.
    void expectOnlyRect(int x, int y, int w, int h, uint16_t colour) const {
        for (int row = 0; row < SCREEN_H; ++row)
            for (int column = 0; column < SCREEN_W; ++column) {
                const bool inside = column >= x && column < x + w && row >= y && row < y + h;
                ASSERT_EQ(at(column, row), inside ? colour : 0)
                    << "at (" << column << ", " << row << ")";
            }
    }
};
