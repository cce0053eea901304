/*
 * Tests how boxes and props behave frame by frame: the image cycle, volleys, drift and the point
 * where they retire. A box is steered by its registers, which the fixture fills after spawning and
 * before the first frame, and the tests then run a set number of frames and compare exact
 * fixed-point positions. Positions have 256 units to the pixel, so the limits can be tested one
 * unit apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/pattern_fixture.h"

namespace {

// Values of the drift register; 0 and values outside 1 to 4 leave the box where it is.
constexpr int DRIFT_DOWN = 1, DRIFT_LEFT = 2, DRIFT_RIGHT = 3, DRIFT_UP = 4;
// 171 / 256 of a pixel, about two thirds, per frame.
constexpr Fixed DRIFT_STEP_DOWN = 171;

class BoxTest : public PatternTest {
protected:
    // firing and single are masks with the same bits: 1 down, 2 left, 4 right, 8 up. A side set in
    // firing alone sends three shots, and one set in both sends a single shot.
    Enemy& box(int x, int y, int firing = 0, int drift = 0, int single = 0,
               int imageId = IMAGE_BOX_LIGHT_1) {
        Enemy& e = spawn(PATTERN_BOX, x, y, imageId, 0, LIGHT, 20, false, ENEMY_DESTRUCTIBLE_PROP);
        e.internal[0] = firing;
        e.internal[1] = drift;
        e.internal[2] = single;
        return e;
    }
};

// Register 4 holds the image index, which starts somewhere from 0 to 5, and register 5 turns 1
// once it is chosen. The spawn image stays for two frames, then step n shows from frame 3n to 3n +
// 2. Starting from 4, the images are 5, 0, 1 and so on; eight steps make sure that the wrap is
// crossed.
TEST_F(BoxTest, BoxWithClearRegistersOnlyStepsItsImageEveryThirdFrame) {
    Enemy& e = box(100, 100);
    frame();
    const int first = e.internal[4];
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 6);
    EXPECT_EQ(e.internal[5], 1);
    EXPECT_EQ(e.img, image_entries[IMAGE_BOX_LIGHT_1]);
    frame();
    EXPECT_EQ(e.img, image_entries[IMAGE_BOX_LIGHT_1]);
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        frame();
        EXPECT_EQ(e.img, image_entries[IMAGE_BOX_LIGHT_1 + (first + step) % 6]);
        frames(2);
        EXPECT_EQ(e.img, image_entries[IMAGE_BOX_LIGHT_1 + (first + step) % 6]);
    }
    frames(40);
    EXPECT_EQ(e.rawx(), toFixed(100));
    EXPECT_EQ(e.rawy(), toFixed(100));
    EXPECT_EQ(shots(), 0);
}

// Angles have 256 units to the turn: 0 right, 64 down, 128 left, -64 up. Shots start 24 pixels
// from the centre on their side, and a triple spreads them 10 pixels apart. Drift bends the angle:
// drifting left turns the down shot from 64 to 96, and drifting down turns the left shot from 128
// to 99. A single down shot flies at 192 instead of 256.
TEST_F(BoxTest, BoxesFireByTheirMasksLeaningWithTheirDrift) {
    struct Shot {
        int dx, dy;  // pixels from the box's centre
        int angle;
        int speed;
    };
    struct Case {
        const char* name;
        int firing, drift, single;
        std::vector<Shot> shots;
    };
    const Case cases[] = {
        {"triple down", 1, 0, 0, {{-10, 24, 64, 256}, {0, 24, 64, 256}, {10, 24, 64, 256}}},
        {"single down", 1, 0, 1, {{0, 24, 64, 192}}},
        {"still, every side",
         15,
         0,
         15,
         {{0, 24, 64, 192}, {-24, 0, 128, 256}, {24, 0, 0, 256}, {0, -24, -64, 256}}},
        {"sides drifting down", 6, DRIFT_DOWN, 6, {{-24, 0, 99, 256}, {24, 0, 29, 256}}},
        {"triple left drifting down",
         2,
         DRIFT_DOWN,
         0,
         {{-24, -10, 99, 256}, {-24, 0, 99, 256}, {-24, 10, 99, 256}}},
        {"triple up", 8, 0, 0, {{-10, -24, -64, 256}, {0, -24, -64, 256}, {10, -24, -64, 256}}},
        {"drifting left",
         15,
         DRIFT_LEFT,
         15,
         {{0, 24, 96, 192}, {-24, 0, 128, 256}, {24, 0, 0, 256}, {0, -24, -96, 256}}},
        {"drifting right", 9, DRIFT_RIGHT, 9, {{0, 24, 32, 192}, {0, -24, -32, 256}}},
        {"drifting up",
         15,
         DRIFT_UP,
         15,
         {{0, 24, 0, 192}, {-24, 0, 192, 256}, {24, 0, -64, 256}, {0, -24, -64, 256}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame count and the pool start afresh for each case, so that the volley falls on the
        // 16th frame and its shots have indices from 0.
        G_gpTimer = 0;
        pool().clear();
        Enemy& e = box(160, 100, c.firing, c.drift, c.single);
        frames(15);
        EXPECT_EQ(shots(), 0);
        frame();
        // Stops the test on a wrong count, as the loop below indexes c.shots by the number of
        // shots in the pool.
        ASSERT_EQ(shots(), static_cast<int>(c.shots.size()));
        for (int i = 0; i < shots(); ++i) {
            SCOPED_TRACE(i);
            const Shot& s = c.shots[i];
            // The box has already drifted this frame, so the offsets are taken from where it
            // stands now, not from its spawn point.
            expectShot(shot(i), e.rawx() + toFixed(s.dx), e.rawy() + toFixed(s.dy), s.angle,
                       s.speed, IMAGE_ENEMY_BULLET_1_LIGHT, LIGHT);
            EXPECT_EQ(shot(i).camRel, e.camRel);
        }
        frames(15);
        EXPECT_EQ(shots(), static_cast<int>(c.shots.size()));
        e.deactivate();
    }
}

// Ten frames of drifting down move the box 1710 units, a little under 7 pixels, against 2560
// units, exactly 10 pixels, for the other directions. The fraction has to add up without rounding.
TEST_F(BoxTest, BoxesDriftAFractionDownAndWholePixelsOtherwise) {
    struct Case {
        int drift;
        Fixed dx, dy;
    };
    const Case cases[] = {{0, 0, 0},
                          {DRIFT_DOWN, 0, DRIFT_STEP_DOWN},
                          {DRIFT_LEFT, -256, 0},
                          {DRIFT_RIGHT, 256, 0},
                          {DRIFT_UP, 0, -256},
                          {-1, 0, 0},
                          {5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drift);
        Enemy& e = box(160, 100, 0, c.drift);
        frames(10);
        EXPECT_EQ(e.rawx(), toFixed(160) + 10 * c.dx);
        EXPECT_EQ(e.rawy(), toFixed(100) + 10 * c.dy);
        e.deactivate();
    }
}

// The limit is 300 * 256 = 76800, and only values above it retire the box. The check comes after
// the drift: a box starting at 76630 moves 171 to 76801 and is gone in that same frame, while one
// starting at 76629 lands on the limit and stays.
TEST_F(BoxTest, BoxRetiresOnceItsScreenYPassesThreeHundredPixels) {
    struct Case {
        Fixed y;
        int drift;
        bool retired;
    };
    const Case cases[] = {
        {76800, 0, false},
        {76801, 0, true},
        {76800 - DRIFT_STEP_DOWN + 1, DRIFT_DOWN, true},
        {76800 - DRIFT_STEP_DOWN, DRIFT_DOWN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " drift " << c.drift);
        Enemy& e = box(160, 0, 0, c.drift);
        // Written in raw units, since box() takes whole pixels and could not place the box one
        // unit past the limit.
        e.y = c.y;
        frame();
        EXPECT_EQ(e.isActive(), !c.retired);
        // Retiring must not count as a kill.
        EXPECT_FALSE(e.killed);
        e.deactivate();
    }
}

// Sideways the limits are -25600, 100 pixels left of the screen, and 102400, which is x = 400.
// Values on a limit stay. There is no limit upwards, because a prop may be placed far above and
// scroll in later.
TEST_F(BoxTest, PropsRetireOnlyBelowOrBesideTheScreenArea) {
    struct Case {
        Fixed x, y;
        bool retired;
    };
    const Case cases[] = {
        {0, 76800, false},  {0, 76801, true},  {-25600, 0, false},         {-25601, 0, true},
        {102400, 0, false}, {102401, 0, true}, {0, toFixed(-3000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        Enemy& e =
            spawn(PATTERN_PROP, 0, 0, IMAGE_PROP_WALL_LEFT, 0, LIGHT, 1, false, ENEMY_SOLID_PROP);
        e.x = c.x;
        e.y = c.y;
        frame();
        EXPECT_EQ(e.isActive(), !c.retired);
        EXPECT_FALSE(e.killed);
        e.deactivate();
    }
}

// The limit applies to the position on screen, the prop's y minus the camera's: -400 + 701 = 301,
// past 300, although the prop itself has not moved.
TEST_F(BoxTest, PropHighAboveWaitsUntilTheCameraBringsItDown) {
    Enemy& e =
        spawn(PATTERN_PROP, 160, -400, IMAGE_PROP_WALL_LEFT, 0, LIGHT, 1, false, ENEMY_SOLID_PROP);
    frames(2000);
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.rawy(), toFixed(-400));
    // The camera climbing 701 px puts the prop 301 px down the screen.
    DC->camera.y1 = -701;
    e.handle();
    EXPECT_FALSE(e.isActive());
}

TEST_F(BoxTest, SolidBoxAnimatesWithItsOwnImages) {
    Enemy& e =
        spawn(PATTERN_BOX, 160, 100, IMAGE_BOX_SOLID_1, 0, LIGHT, 1, false, ENEMY_SOLID_PROP);
    // The third frame is the first to replace the spawn image, so from here the image has to match
    // register 4.
    frames(3);
    EXPECT_EQ(e.img, image_entries[IMAGE_BOX_SOLID_1 + (e.internal[4])]);
}

}  // namespace
