/*
 * Checks frame pacing, captured frames, the rate display, timers, key state and pixel doubling on
 * the headless backend. Its clock is virtual, so waits are compared to the exact millisecond with
 * headlessNow. Key events are scripted with press for a given time and reach the game's key state
 * only when updateKeys or a waiting call pumps the backend.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "headless_fixture.h"
#include "platform/draw.h"
#include "tests/frame_fixture.h"

namespace {

using ScreenTest = HeadlessScreen;

uint16_t pixel(const std::vector<uint16_t>& frame, int x, int y) {
    return frame[y * SCREEN_W + x];
}

TEST_F(ScreenTest, PacedFramesTakeSixteenVirtualMilliseconds) {
    std::vector<uint32_t> starts;
    // One frame runs before the measuring starts, so that the first recorded start already lies on
    // a slot boundary.
    updateScreen();
    constrainFrameRate(60);
    for (int i = 0; i < 5; ++i) {
        starts.push_back(headlessNow());
        updateScreen();
        constrainFrameRate(60);
    }
    // The slot is 1000 / 60 in whole milliseconds, 16 and not 16.67.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 16u);
}

// The late frame takes 41 ms against a slot of 16, so it gets no wait. Had the pacer kept to the
// old slot times, the next frame would come out shorter than 16 ms.
TEST_F(ScreenTest, FrameThatOverranItsSlotIsNotDelayed) {
    updateScreen();
    constrainFrameRate(60);
    uint32_t start = headlessNow();
    backend().delay(40);
    updateScreen();
    constrainFrameRate(60);
    EXPECT_EQ(headlessNow() - start, 41u) << "the 40 ms of work and the pump, and no wait";
    start = headlessNow();
    updateScreen();
    constrainFrameRate(60);
    EXPECT_EQ(headlessNow() - start, 16u) << "the next slot starts late, with no catching up";
}

TEST_F(ScreenTest, PauseRateSlotIsAHundredMilliseconds) {
    constrainFrameRate(10);
    uint32_t start = headlessNow();
    updateKeys();
    constrainFrameRate(10);
    // The time updateKeys takes counts towards the slot, so the total is 1000 / 10 and not that
    // plus the pump.
    EXPECT_EQ(headlessNow() - start, 100u);
}

// The buffer is cleared between the two frames. That the first capture still holds its pixels
// shows it is a copy and not a view of the live buffer.
TEST_F(ScreenTest, CapturedFramesAreTheBufferAsPresented) {
    clearBuffer(0x1234);
    setPixel(319, 239, 0xFFFF);
    updateScreen();
    clearBufferB();
    updateScreen();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(pixel(frames[0], 0, 0), 0x1234);
    EXPECT_EQ(pixel(frames[0], 319, 239), 0xFFFF);
    EXPECT_EQ(pixel(frames[1], 319, 239), 0x0000);
    EXPECT_EQ(headlessFrameCount(), 2u);
}

// What a black buffer holds once the rate n has been drawn on it.
std::vector<uint16_t> rateImage(int n) {
    return pictureOf([n] {
        int x = 150;
        int y = 230;
        drawDecimal(&x, &y, n, COLOUR_WHITE, COLOUR_BLACK);
    });
}

TEST_F(ScreenTest, RateShowsZeroUntilTheFirstWindowOfMoreThanASecondCloses) {
    // Clearing first and copying last leaves nothing but the rate digits in the copy, which is
    // what rateImage draws.
    auto pacedFrame = [] {
        clearBufferB();
        updateScreen();
        constrainFrameRate(60);
        return std::vector<uint16_t>(BUFF_BASE_ADDRESS, BUFF_BASE_ADDRESS + SCREEN_PIXELS);
    };
    // 16 ms frames: the 62nd ends at 992 ms, the 63rd at 1008 ms, closing the first window.
    for (int i = 1; i < 63; ++i) ASSERT_EQ(pacedFrame(), rateImage(0)) << "frame " << i;
    EXPECT_EQ(pacedFrame(), rateImage(63));
    // The figure stays up while the second window, here 16 ms old, is still open.
    EXPECT_EQ(pacedFrame(), rateImage(63));
}

TEST_F(ScreenTest, TimersCountDownAndStopAtZero) {
    timer_load(1, 1000);
    backend().delay(500);
    EXPECT_EQ(timer_read(1), 500);
    // This goes 1500 ms past the end; the reading has to stay at 0 and not turn negative.
    backend().delay(2000);
    EXPECT_EQ(timer_read(1), 0);
    timer_load(0, 0);
    EXPECT_EQ(timer_read(0), 0);
    EXPECT_EQ(timer_read(1), 0) << "the two timers are independent";
}

TEST_F(ScreenTest, LowestHeldScancodeIsReported) {
    press(0, 30, true);
    press(0, 12, true);
    updateKeys();
    uint8_t key = 0;
    // Scancode 12 wins although 30 was pressed first. The pointer may be null when only the yes or
    // no matters.
    EXPECT_EQ(get_key_pressed(&key), 1);
    EXPECT_EQ(key, 12);
    EXPECT_EQ(get_key_pressed(nullptr), 1);
    press(2, 30, false);
    press(2, 12, false);
    updateKeys();
    EXPECT_EQ(get_key_pressed(&key), 0);
}

// A script fed while it plays: what has been played is not played again.
TEST_F(ScreenTest, ScriptGrownWhilePlayingKeepsWhatWasPlayed) {
    std::vector<KeyEvent> live = {{headlessNow() + 1, 0, false, EVENT_BLUR}};
    headlessSetScript(live.data(), 1);
    updateKeys();
    ASSERT_TRUE(takeFocusLoss());
    live.push_back({headlessNow() + 1, 30, true});
    // push_back may have moved the array, so its address is handed over again. The count covers
    // both events, including the one already played.
    headlessExtendScript(live.data(), 2);
    updateKeys();
    EXPECT_TRUE(G_keys[30]);
    EXPECT_FALSE(takeFocusLoss()) << "the focus was lost once";
}

TEST_F(ScreenTest, WaitingForReleasePumpsOnlyWhileHeld) {
    uint32_t start = headlessNow();
    wait_no_key_pressed(KEY_ENTER);
    EXPECT_EQ(headlessNow(), start) << "a key that is not held returns at once";
    press(start + 1, KEY_ENTER, true);
    press(start + 25, KEY_ENTER, false);
    updateKeys();
    ASSERT_TRUE(G_keys[KEY_ENTER]);
    // The release is still ahead in the script, so the wait has to pump the backend itself or it
    // would never return.
    wait_no_key_pressed(KEY_ENTER);
    EXPECT_GE(headlessNow(), start + 25);
    EXPECT_LE(headlessNow(), start + 25 + IDLE_PASS_MS) << "seen within one idle pass";
    EXPECT_FALSE(G_keys[KEY_ENTER]);
}

TEST_F(ScreenTest, ScaleDoublesEveryPixelThroughThePitch) {
    std::vector<uint16_t> frame(SCREEN_PIXELS);
    for (int i = 0; i < SCREEN_PIXELS; ++i) frame[i] = static_cast<uint16_t>(i * 7);
    // Each target row is 16 pixels longer than the picture, so code that took the width for the
    // pitch would slant the image. The pitch is passed in bytes, hence the doubling in the call.
    // Target pixel (5, 3) comes from frame pixel (2, 1).
    constexpr int pitchPixels = WINDOW_W + 16;
    std::vector<uint16_t> target(pitchPixels * WINDOW_H, 0xDEAD);
    scaleFrame2x(frame.data(), target.data(), pitchPixels * 2);
    for (int y = 0; y < WINDOW_H; ++y) {
        for (int x = 0; x < WINDOW_W; ++x)
            ASSERT_EQ(target[y * pitchPixels + x], frame[(y / 2) * SCREEN_W + x / 2])
                << x << "," << y;
        // The padding must keep its fill value: the scaler may not write past the picture's width.
        for (int x = WINDOW_W; x < pitchPixels; ++x) ASSERT_EQ(target[y * pitchPixels + x], 0xDEAD);
    }
}

}  // namespace
