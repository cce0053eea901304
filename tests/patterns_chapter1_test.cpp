/*
 * Drives enemy behaviours frame by frame and compares positions, rotations and shots with worked
 * numbers. A case spawns a ship with a callback and a rank, steps some frames, and the ship is
 * gone before the next case so that it can't add shots to it. frame() updates the enemies but has
 * no step for the bullets, so a shot still holds its launch point and speed long after it was
 * fired. Loops that expect shots on given frames set Level::waveTimer back to 0, and those that
 * read shots by index clear the pool.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/pattern_fixture.h"

namespace {

constexpr int SHIP_3_SIZE = 60;

// A turn has 256 angle units and y grows downwards. The sine is written fixcos(angle - 64), so 64
// gives a dx of 0 and a full positive dy.
constexpr int DOWN = 64;

// Fixed has 256 steps per pixel, so px(1.5) is 384. The cast drops what is left below 1/256 px.
Fixed px(double pixels) {
    return static_cast<Fixed>(pixels * 256);
}

class ChapterOneTest : public PatternTest {
protected:
    bool laserOn(Enemy& e) { return laserOf(e) != nullptr; }
};

TEST_F(ChapterOneTest, OddFramesLeaveEvenFramePatternsAsTheyWere) {
    struct Case {
        int callback;
        int x, y, image;
        bool placedEveryUpdate;  // set again from the registers, which stay
    };
    const Case cases[] = {
        {PATTERN_1_ROWS, 100, -10, IMAGE_ENEMY_SHIP_1_LIGHT, false},
        {PATTERN_1_BOBBING, 60, -20, IMAGE_ENEMY_SHIP_2_LIGHT, false},
        {PATTERN_1_DIVE_AND_AIM, 100, -20, IMAGE_ENEMY_SHIP_2_LIGHT, false},
        {PATTERN_1_WEAVE, 160, -20, IMAGE_ENEMY_SHIP_2_LIGHT, false},
        {PATTERN_1_CIRCLER, 100, -20, IMAGE_ENEMY_SHIP_0_LIGHT, false},
        {PATTERN_1_ORBITER, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT, true},
        {PATTERN_1_LASER_SWEEP, 160, -50, IMAGE_ENEMY_SHIP_3_LIGHT, false},
        {PATTERN_1_RING, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callback);
        Level::waveTimer = 0;
        Enemy& e = spawn(c.callback, c.x, c.y, c.image, 1);
        // A hundred frames from timer 0 end on an even one, so the single frame() below is odd and
        // must leave rotation, registers and shots alone. The orbiter may shift, because it is
        // placed from registers that moved on after the last placing.
        frames(100);
        ASSERT_EQ(Level::waveTimer % 2, 0);
        const Fixed x = e.rawx(), y = e.rawy();
        const int rotation = e.rotation;
        const std::vector<int> registers(e.internal, e.internal + ENEMY_REGISTERS);
        const int fired = shots();
        frame();
        if (!c.placedEveryUpdate) {
            EXPECT_EQ(e.rawx(), x);
            EXPECT_EQ(e.rawy(), y);
        }
        EXPECT_EQ(e.rotation, rotation);
        EXPECT_EQ(std::vector<int>(e.internal, e.internal + ENEMY_REGISTERS), registers);
        EXPECT_EQ(shots(), fired);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, ParabolasRunFromTheTopCornersTwoPixelsDownPerUpdate) {
    struct Case {
        int callback;
        int updates;
        Fixed x, y;
    };
    // Update n uses t = n - 1: x moves 12 * t * t from the edge and y is 512 * t. For n = 51, t is
    // 50, so x shifts by 30000 and y is 25600. 81920 is 320 px, the right edge.
    const Case cases[] = {
        {PATTERN_1_PARABOLA_RIGHT, 1, 81920, 0},
        {PATTERN_1_PARABOLA_RIGHT, 2, 81920 - 12, 512},
        {PATTERN_1_PARABOLA_RIGHT, 51, 81920 - 30000, 25600},
        {PATTERN_1_PARABOLA_LEFT, 1, 0, 0},
        {PATTERN_1_PARABOLA_LEFT, 2, 12, 512},
        {PATTERN_1_PARABOLA_LEFT, 51, 30000, 25600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callback << " update " << c.updates);
        Enemy& e = spawn(c.callback, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT);
        frames(c.updates);
        EXPECT_EQ(e.rawx(), c.x);
        EXPECT_EQ(e.rawy(), c.y);
        EXPECT_EQ(e.rotation, 2 * c.updates);
        EXPECT_EQ(shots(), 0);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, PathsPassTheirStaggeredMiddleAndEndWithTheirTime) {
    struct Case {
        int callback;
        int waveIndex;
        int image;
        int edgeX;
        int middleX;
        int middleTime;
        int endTime;
        int rotationDivisor;
    };
    // The middle time falls by 16 per rank and the middle x shifts by 12 px: rank 5 on the right
    // gives 140 - 5 * 16 = 60 and 160 + 5 * 12 = 220. The left path counts from rank 6, so rank 11
    // gives 60 and 160 - 60 = 100. The end comes at twice the middle time.
    const Case cases[] = {
        {PATTERN_1_PATH_RIGHT, 5, IMAGE_ENEMY_SHIP_0_LIGHT, 320, 220, 60, 120, 1},
        {PATTERN_1_PATH_RIGHT, 0, IMAGE_ENEMY_SHIP_0_LIGHT, 320, 160, 140, 280, 1},
        {PATTERN_1_PATH_LEFT, 11, IMAGE_ENEMY_SHIP_0_SHADOW, 0, 100, 60, 120, 2},
        {PATTERN_1_PATH_LEFT, 6, IMAGE_ENEMY_SHIP_0_SHADOW, 0, 160, 140, 280, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callback << " rank " << c.waveIndex);
        Enemy& e = spawn(c.callback, 0, 0, c.image, c.waveIndex);
        frame();
        EXPECT_EQ(e.rawx(), toFixed(c.edgeX));
        EXPECT_EQ(e.rawy(), 0);
        frames(c.middleTime);
        EXPECT_EQ(e.rawx(), toFixed(c.middleX));
        EXPECT_EQ(e.rawy(), toFixed(120));
        EXPECT_EQ(e.rotation, (c.middleTime + 1) / c.rotationDivisor);
        // The first frame placed the ship for time 0. With a middle of 60 and an end of 120 this
        // makes 1 + 60 + 58 = 119 updates with the ship still active; the 120th removes it, and
        // not as a kill.
        frames(c.endTime - c.middleTime - 2);
        EXPECT_TRUE(e.isActive());
        frame();
        EXPECT_FALSE(e.isActive());
        EXPECT_FALSE(e.killed);
        EXPECT_EQ(shots(), 0);
    }
}

TEST_F(ChapterOneTest, RowsStopAtTheirHeightAndPeelOffByHalves) {
    struct Case {
        int waveIndex;
        int stopY;
        int side;  // -1 left, +1 right
    };
    // From rank 12 up the heights fit 144 - 12 * (rank / 6) in whole division: rank 47 gives 144 -
    // 84 = 60. The first place of a row of six, such as 12, peels off left and the last, such as
    // 17, right. Rank 1 stands apart: it stops at 132, while rank 0 stops at 144.
    const Case cases[] = {
        {12, 120, -1}, {17, 120, 1}, {18, 108, -1}, {23, 108, 1}, {24, 96, -1}, {30, 84, -1},
        {36, 72, -1},  {42, 60, -1}, {47, 60, 1},   {0, 144, -1}, {1, 132, -1}, {6, 132, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex);
        Enemy& e = spawn(PATTERN_1_ROWS, 160, -10, IMAGE_ENEMY_SHIP_1_LIGHT, c.waveIndex);
        frames(2 * (c.stopY + 10));
        EXPECT_EQ(e.rawy(), toFixed(c.stopY));
        EXPECT_EQ(e.rawx(), toFixed(160));
        frames(4);
        EXPECT_EQ(e.rawy(), toFixed(c.stopY));
        EXPECT_EQ(e.rawx(), toFixed(160) + c.side * px(3));
        EXPECT_EQ(shots(), 0);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, StillGunTurnsToTheShipAndFiresEveryTwentyFifthUpdate) {
    Enemy& e = spawn(PATTERN_1_STILL_GUN, 160, 30, IMAGE_ENEMY_SHIP_0_LIGHT);
    const auto fired = volleys(51);
    EXPECT_EQ(fired, (std::vector<Volley>{{1, 1}, {26, 1}, {51, 1}}));
    // The player's ship waits at (160, 230), straight below the gun, so the aim is exactly DOWN.
    expectShot(shot(0), toFixed(160), toFixed(30), DOWN, 256, IMAGE_ENEMY_BULLET_1_LIGHT, LIGHT);
    EXPECT_EQ(e.rotation, 63 - DOWN);
    EXPECT_EQ(e.rawx(), toFixed(160));
    EXPECT_EQ(e.rawy(), toFixed(30));
}

TEST_F(ChapterOneTest, BobbingShipsDriftToTheCentreThenAway) {
    struct Case {
        int x;
        Fixed towards;
    };
    for (const Case& c : {Case{60, px(0.5)}, Case{280, -px(0.5)}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Enemy& e = spawn(PATTERN_1_BOBBING, c.x, -20, IMAGE_ENEMY_SHIP_2_LIGHT);
        frames(2);
        EXPECT_EQ(e.rawy(), toFixed(-20) + 3 * 256);
        EXPECT_EQ(e.rawx(), toFixed(c.x) + c.towards);
        frames(2 * 98);
        EXPECT_EQ(e.internal[0], 99);
        EXPECT_EQ(e.rawx(), toFixed(c.x) + 99 * c.towards);
        // Past a quarter turn the cosine is negative and the ship still only falls.
        Fixed fallen = 0;
        for (int k = 0; k < 99; ++k) fallen += 3 * std::abs(fixcos(k));
        EXPECT_EQ(e.rawy(), toFixed(-20) + fallen);
        frames(2);
        // The 100th update turns the drift round and doubles it, to 1 px away from the centre.
        EXPECT_EQ(e.rawx(), toFixed(c.x) + 99 * c.towards - 2 * c.towards);
        EXPECT_EQ(shots(), 0);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, DivingShipAimsAStreamThenLeavesUpwardsByTheNearerSide) {
    struct Case {
        int x;
        int side;
    };
    for (const Case& c : {Case{100, -1}, Case{220, 1}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        Level::waveTimer = 0;
        pool().clear();
        Enemy& e = spawn(PATTERN_1_DIVE_AND_AIM, c.x, -20, IMAGE_ENEMY_SHIP_2_LIGHT);
        frames(2 * 35);
        EXPECT_EQ(e.rawy(), toFixed(50));
        EXPECT_EQ(e.rotation, 0);
        const auto fired = volleys(2 * 130);
        std::vector<Volley> expected;
        // Updates come on even frames, so update k is frame 2 * k: nine shots on frames 136 to
        // 200.
        for (int k = 68; k <= 100; k += 4) expected.push_back({2 * k, 1});
        EXPECT_EQ(fired, expected);
        const int aim = e.angleToEntity(Level::p);
        expectShot(shot(0), toFixed(c.x), toFixed(50), aim, 512, IMAGE_ENEMY_BULLET_1_LIGHT, LIGHT);
        EXPECT_EQ(e.rotation, 63 - aim);
        const Fixed x = e.rawx(), y = e.rawy();
        frames(2);
        EXPECT_EQ(e.rawx(), x + c.side * 256);
        EXPECT_EQ(e.rawy(), y - 256);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, DiagonalDiveFiresDownEveryFourthFrame) {
    Enemy& e = spawn(PATTERN_1_DIAGONAL, 100, -20, IMAGE_ENEMY_SHIP_2_LIGHT, 1);
    EXPECT_EQ(volleys(8), (std::vector<Volley>{{4, 1}, {8, 1}}));
    EXPECT_EQ(e.rawx(), toFixed(100) + 8 * px(1.5));
    EXPECT_EQ(e.rawy(), toFixed(-12));
    // By frame 4 the ship has moved four steps of 1.5 px across and 1 px down, to (106, -16), and
    // the shot leaves from there.
    expectShot(shot(0), toFixed(100) + 4 * px(1.5), toFixed(-16), DOWN, 1024,
               IMAGE_ENEMY_BULLET_1_LIGHT, LIGHT);
    Enemy& even = spawn(PATTERN_1_DIAGONAL, 100, -20, IMAGE_ENEMY_SHIP_2_LIGHT, 2);
    frame();
    EXPECT_EQ(even.rawx(), toFixed(100) - px(1.5));
}

TEST_F(ChapterOneTest, WeaveFiresDownOnlyNearTheEndsOfItsSwing) {
    Enemy& even = spawn(PATTERN_1_WEAVE, 160, -20, IMAGE_ENEMY_SHIP_2_LIGHT, 0);
    Enemy& odd = spawn(PATTERN_1_WEAVE, 160, -20, IMAGE_ENEMY_SHIP_2_LIGHT, 1);
    frames(2);
    EXPECT_EQ(even.rawx(), toFixed(160));
    EXPECT_EQ(even.rawy(), toFixed(-20) + px(1.5));
    frames(2 * 32);
    EXPECT_EQ(even.rawx(), toFixed(160) + 80 * fixcos(32 - 64));
    EXPECT_EQ(odd.rawx() - toFixed(160), -(even.rawx() - toFixed(160)));
    // 80 px times the sine passes 70 px at steps 44 to 84 of the swing (step n on frame
    // 2n + 2); of those, the frames that are multiples of 8 fire, both ships at once.
    std::vector<Volley> expected;
    // Frame 96 is step 47 and frame 168 is step 83. The neighbours 88 and 176 are steps 43 and 87,
    // outside the span, and the run stops at frame 256, before the swing nears its other end.
    for (int f = 96; f <= 168; f += 8) expected.push_back({f, 2});
    EXPECT_EQ(volleys(2 * 95), expected);
    ASSERT_GT(shots(), 0);
    for (int i = 0; i < shots(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(std::abs(shot(i).x - toFixed(160)), toFixed(70));
        expectHeading(shot(i), DOWN, 1024);
    }
}

TEST_F(ChapterOneTest, FallingShipOnlyFalls) {
    Enemy& e = spawn(PATTERN_1_FALLING, 100, -20, IMAGE_ENEMY_SHIP_2_LIGHT);
    frames(3);
    EXPECT_EQ(e.rawx(), toFixed(100));
    EXPECT_EQ(e.rawy(), toFixed(-14));
    EXPECT_EQ(shots(), 0);
}

TEST_F(ChapterOneTest, CirclerFiresOncePerTurnAndLeavesFromWhereItStarted) {
    struct Case {
        int waveIndex;
        std::vector<int> steps;
        int x;
        int side;  // the side it leaves by
    };
    const Case cases[] = {
        {1, {77, 205, 333}, 100, -1}, {2, {141, 269, 397}, 100, -1}, {1, {77, 205, 333}, 220, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex << " x " << c.x);
        Level::waveTimer = 0;
        pool().clear();
        Enemy& e = spawn(PATTERN_1_CIRCLER, c.x, -20, IMAGE_ENEMY_SHIP_0_LIGHT, c.waveIndex);
        std::vector<int> steps;
        Fixed circleX = 0, circleY = 0;
        for (int i = 0; i < 2 * 470; ++i) {
            // A shot is recorded under the count the ship held going into the update. Rank 2
            // starts 64 steps after rank 1, 77 + 64 = 141, and both then fire 128 steps apart.
            const int t = e.internal[0];
            const int before = shots();
            frame();
            if (shots() > before) steps.push_back(t);
            // The count keeps a value for two frames, since odd frames change nothing, so this
            // stores the same point twice. By then the ship has come down 45 steps of 2 px, from
            // -20 to 70.
            if (e.internal[0] == 46) {
                circleX = e.rawx();
                circleY = e.rawy();
            }
            if (e.internal[0] == 461) {
                EXPECT_EQ(e.rawx(), circleX);
                EXPECT_EQ(e.rawy(), circleY);
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(circleX, toFixed(c.x));
        EXPECT_EQ(circleY, toFixed(-20) + 45 * px(2));
        expectHeading(shot(0), shot(0).angleToEntity(Level::p), 512);
        EXPECT_EQ(shot(0).img, image_entries[IMAGE_ENEMY_BULLET_0_LIGHT]);
        EXPECT_EQ(e.rawx(), toFixed(c.x) + c.side * 9 * px(2));
        e.deactivate();
    }
}

// Volleys of fifteen, two per cycle, then nine bursts of four, three cycles in all.
std::vector<Volley> turretSchedule(int firstVolley) {
    // A cycle is 192 frames and 2 * 15 + 9 * 4 = 66 bullets. With firstVolley 128 the first cycle
    // fires on 128 and 192, then on 258 to 274 in steps of 2; the next starts on 320.
    std::vector<Volley> expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const int start = firstVolley + 192 * cycle;
        expected.push_back({start, 15});
        expected.push_back({start + 64, 15});
        for (int burst = 0; burst < 9; ++burst) expected.push_back({start + 130 + 2 * burst, 4});
    }
    return expected;
}

TEST_F(ChapterOneTest, TurretTwinsFireVolleysAndBurstsThenLeave) {
    struct Case {
        int callback;
        int image;
        bool polarity;
        int firstVolley;
        int laneDirection;  // the volley direction that points straight down
        int wobble;
        int leaving;
        int volleyFirst;  // the direction of the volley's first three lanes
        int walk;         // the way the burst's launch point moves from burst to burst
    };
    const Case cases[] = {
        {PATTERN_1_TURRET_LEFT, IMAGE_ENEMY_SHIP_3_SHADOW, SHADOW, 128, 3, 16, -1, 16, 1},
        {PATTERN_1_TURRET_RIGHT, IMAGE_ENEMY_SHIP_3_LIGHT, LIGHT, 64, 1, -16, 1, 48, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "callback " << c.callback);
        Level::waveTimer = 0;
        pool().clear();
        Enemy& e = spawn(c.callback, 80, 0, c.image, 0, c.polarity, 100);
        frames(30);
        EXPECT_EQ(e.rawy(), toFixed(30));
        const auto fired = volleys(c.firstVolley + 600 - 30);
        EXPECT_EQ(fired, turretSchedule(c.firstVolley));
        // Three lanes 6 px apart across the downward direction, from the hull's bottom.
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            // Group k of three lanes points at volleyFirst + 16 * k. The left turret reaches 16 +
            // 48 = 64, which is DOWN, at k = 3, and the right one 48 + 16 = 64 at k = 1, hence
            // indexes 9 to 11 or 3 to 5.
            expectShot(shot(3 * c.laneDirection + j), toFixed(80 - 6 * (j - 1)),
                       toFixed(30 + SHIP_3_SIZE / 2), DOWN, 512, IMAGE_ENEMY_BULLET_2_LIGHT,
                       c.polarity);
        }
        // Every lane of the volley, the lanes 6 px apart across each direction.
        for (int k = 0; k < 5; ++k) {
            const int d = c.volleyFirst + 16 * k;
            for (int j = 0; j < 3; ++j) {
                SCOPED_TRACE(testing::Message() << "direction " << d << " lane " << j);
                // (fixcos(d), fixcos(d - 64)) is the direction of flight. Swapping the two and
                // turning one sign gives the line across it, along which the lanes sit at -6, 0
                // and 6 px.
                expectShot(shot(3 * k + j),
                           toFixed(80) + fixcos(d) * SHIP_3_SIZE / 2 - 6 * (j - 1) * fixcos(d - 64),
                           toFixed(30) + fixcos(d - 64) * SHIP_3_SIZE / 2 + 6 * (j - 1) * fixcos(d),
                           d, 512, IMAGE_ENEMY_BULLET_2_LIGHT, c.polarity);
            }
        }
        // The bursts speed up from 320 to 832.
        const int firstBurst = 30;
        // The two volleys take indexes 0 to 29. Each burst then takes four, so the ninth starts at
        // 30 + 32 = 62.
        const int lastBurst = 30 + 8 * 4;
        const int firstAngle = c.callback == PATTERN_1_TURRET_LEFT ? 28 : 60;
        expectShot(shot(firstBurst), toFixed(80) + fixcos(firstAngle) * SHIP_3_SIZE / 2,
                   toFixed(30) + fixcos(firstAngle - 64) * SHIP_3_SIZE / 2, firstAngle, 320,
                   IMAGE_ENEMY_BULLET_0_LIGHT, c.polarity);
        expectHeading(shot(lastBurst + 3), firstAngle + 24, 832);
        EXPECT_NE(shot(lastBurst).x, shot(firstBurst).x);
        // Burst n (3 to 11) leaves from the hull 8(n - 3) units along from its angle.
        for (int n = 3; n <= 11; ++n) {
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE(testing::Message() << "burst " << n << " bullet " << k);
                const int angle = firstAngle + 8 * k;
                // The flight angle stays while the launch point walks round the hull: burst 3
                // starts at the angle itself, and burst 11 is 8 * 11 - 24 = 64 units on, a quarter
                // turn.
                const int q = angle + c.walk * (8 * n - 24);
                expectShot(shot(firstBurst + 4 * (n - 3) + k),
                           toFixed(80) + fixcos(q) * SHIP_3_SIZE / 2,
                           toFixed(30) + fixcos(q - 64) * SHIP_3_SIZE / 2, angle, (n + 2) * 64,
                           IMAGE_ENEMY_BULLET_0_LIGHT, c.polarity);
            }
        }
        // fixcos runs from -256 to 256, so a sixteenth swings by 16 either way about the wobble: 0
        // to 32 for the left turret, -32 to 0 for the right one.
        EXPECT_EQ(e.rotation, fixcos(Level::waveTimer) / 16 + c.wobble);
        // The last burst comes 2 * 192 + 130 + 16 = 530 frames after the first volley. By 600 the
        // ship has made 69 steps of half a pixel.
        EXPECT_EQ(e.rawx(), toFixed(80) + c.leaving * (600 - 531) * px(0.5));
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, OrbiterCirclesItsJointAndFiresOncePerTurn) {
    Enemy& e = spawn(PATTERN_1_ORBITER, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT, 0);
    frame();
    EXPECT_EQ(e.rawx(), toFixed(30));
    EXPECT_EQ(e.rawy(), 0);
    // This covers frames 2 to 260. The shots are 256 frames apart, which is 128 steps, as the
    // count rises on even frames alone.
    EXPECT_EQ(volleys(259), (std::vector<Volley>{{2, 1}, {258, 1}}));
    expectShot(shot(0), toFixed(30), 0, shot(0).angleToEntity(Level::p), 256,
               IMAGE_ENEMY_BULLET_0_LIGHT, LIGHT);
    EXPECT_EQ(e.internal[0], 130);
    EXPECT_EQ(e.rotation, 130);
    // Placed before the step that followed.
    EXPECT_EQ(e.rawx(), 30 * fixcos(129));
    EXPECT_EQ(e.rawy(), 30 * fixcos(129 - 64));
    // Frame 261 is odd: the count stays at 130, but the ship is placed from it again.
    frame();
    EXPECT_EQ(e.rawx(), 30 * fixcos(130));
    EXPECT_EQ(e.internal[0], 130);
    Enemy& odd = spawn(PATTERN_1_ORBITER, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT, 1);
    frame();
    EXPECT_EQ(odd.rawx(), toFixed(-30));
}

TEST_F(ChapterOneTest, SwoopFiresDownNearTheTopThenSlidesAwayByPolarity) {
    for (const bool polarity : {LIGHT, SHADOW}) {
        SCOPED_TRACE(testing::Message() << "polarity " << polarity);
        pool().clear();
        Level::waveTimer = 0;
        const int side = polarity ? -1 : 1;
        Enemy& e = spawn(PATTERN_1_SWOOP, 160, -20, IMAGE_ENEMY_SHIP_2_LIGHT, 0, polarity, 6);
        frame();
        EXPECT_EQ(e.rawy(), toFixed(-20) + 512 + 6 * 20);
        EXPECT_EQ(e.rawx(), toFixed(160) + side * px(0.5));
        // From -20 px it passes 60 px in its 61st update: three frames of 16 come before.
        EXPECT_EQ(volleys(64), (std::vector<Volley>{{16, 1}, {32, 1}, {48, 1}}));
        for (int i = 0; i < 1000 && e.rawy() <= toFixed(80); ++i) frame();
        ASSERT_GT(shots(), 0);
        for (int i = 0; i < shots(); ++i) {
            // 15359 is the last value short of 60 px. A shot leaves after the ship's step, and the
            // bound allows for one as large as the first, 512 + 120 = 632.
            EXPECT_LE(shot(i).y, 15359 + 512 + 6 * 20);
            expectHeading(shot(i), DOWN, 768);
        }
        const Fixed x = e.rawx(), y = e.rawy();
        const int fired = shots();
        // Sixteen frames take in one multiple of 16, so an unchanged count shows that the firing
        // has ended.
        frames(16);
        EXPECT_EQ(e.rawx(), x + side * 16 * 256);
        EXPECT_EQ(e.rawy(), y + 16 * px(0.5));
        EXPECT_EQ(shots(), fired);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, LaserSweepTurnsItsBeamFromLeftToDownRightAndBacksAway) {
    Enemy& e = spawn(PATTERN_1_LASER_SWEEP, 160, -50, IMAGE_ENEMY_SHIP_3_LIGHT, 0, LIGHT, 100);
    frames(2 * 64);
    EXPECT_EQ(e.rawy(), 11776);
    EXPECT_EQ(e.rotation, -64);
    EXPECT_FALSE(laserOn(e));
    frames(2);
    ASSERT_TRUE(laserOn(e));
    EXPECT_EQ(laserOf(e)->polarity, LIGHT);
    // The beam points at 64 - rotation: 127 is almost due left, since 128 would be half a turn.
    EXPECT_EQ(64 - e.rotation, 127);
    // The rotation gains half a unit per update here: from -63, 189 updates add 94 whole units and
    // give 31. One more reaches 32, a beam half way between right and down.
    frames(2 * 189);
    EXPECT_EQ(e.rotation, 31);
    frames(2);
    EXPECT_EQ(64 - e.rotation, 32);
    EXPECT_TRUE(laserOn(e));
    frames(2);
    EXPECT_FALSE(laserOn(e));
    EXPECT_EQ(e.rotation, 33);
    frames(2);
    EXPECT_EQ(e.rotation, 34);
    EXPECT_EQ(e.rawy(), 11776 - 256);
    EXPECT_EQ(e.rawx(), toFixed(160));
    EXPECT_EQ(shots(), 0);
}

TEST_F(ChapterOneTest, RingClosesToEightyAboutTheCentreAndOpensAfterFrame512) {
    constexpr int rank = 3;
    Enemy& e = spawn(PATTERN_1_RING, 0, 0, IMAGE_ENEMY_SHIP_0_LIGHT, rank);
    struct Case {
        int frame;
        int radius;
    };
    // The radius is 200 - (frame - 2) until it reaches 80, on frame 122, and 80 + (frame - 512)
    // after frame 512, so 600 gives 168.
    for (const Case& c : {Case{2, 200}, Case{100, 102}, Case{200, 80}, Case{512, 80}, Case{514, 82},
                          Case{600, 168}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame);
        // Steps on to an absolute frame, so the cases must stay in rising order.
        frames(c.frame - Level::waveTimer);
        const int a = 21 * rank + c.frame;
        EXPECT_EQ(e.rawx() - toFixed(160), c.radius * fixcos(a));
        EXPECT_EQ(e.rawy() - toFixed(120), c.radius * fixcos(a - 64));
        EXPECT_EQ(e.rotation, 3 * c.frame / 2);
    }
    EXPECT_EQ(shots(), 0);
}

TEST_F(ChapterOneTest, PatrolRunsTheRectangleAndLeavesOffTheScreen) {
    struct Corner {
        int x, y;
        bool operator==(const Corner&) const = default;
    };
    struct Case {
        int waveIndex;
        int x, y;
        std::vector<Corner> corners;
        int leaving;
    };
    // Both ranks go round the same way but join at opposite corners. Rank 0 ends at the top left
    // and leaves downwards, rank 1 ends at the bottom right and leaves upwards, each the way its
    // next leg would run.
    const Case cases[] = {
        {0, 340, 55, {{281, 55}, {39, 55}, {39, 170}, {281, 170}, {281, 55}, {39, 55}}, 1},
        {1, -20, 170, {{39, 170}, {281, 170}, {281, 55}, {39, 55}, {39, 170}, {281, 170}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex);
        Enemy& e =
            spawn(PATTERN_1_PATROL, c.x, c.y, IMAGE_ENEMY_SHIP_4_LIGHT, c.waveIndex, LIGHT, 120);
        std::vector<Corner> corners;
        frame();
        for (int i = 0; i < 3000 && e.internal[2] <= 4; ++i) {
            const int leg = e.internal[2];
            frame();
            if (e.internal[2] != leg) corners.push_back({toPixels(e.rawx()), toPixels(e.rawy())});
        }
        EXPECT_EQ(corners, c.corners);
        const Fixed x = e.rawx(), y = e.rawy();
        frames(2);
        EXPECT_EQ(e.rawx(), x);
        EXPECT_EQ(e.rawy(), y + c.leaving * 2 * px(0.5));
        EXPECT_EQ(shots(), 0);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, BallsFireSidewaysByRankEverySixteenFrames) {
    struct Case {
        int waveIndex;
        int angle;
    };
    // The angle is 128 * (rank + 1). 256 is a whole turn, so rank 1 fires to the right, and 384 is
    // the same as 128, to the left.
    for (const Case& c : {Case{2, 384}, Case{0, 128}, Case{1, 256}}) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex);
        Level::waveTimer = 0;
        pool().clear();
        Enemy& e = spawn(PATTERN_1_BALL, 100, 100, IMAGE_ENEMY_SHIP_4_LIGHTBALL, c.waveIndex);
        EXPECT_EQ(volleys(32), (std::vector<Volley>{{16, 1}, {32, 1}}));
        expectShot(shot(0), toFixed(100), toFixed(100), c.angle, 512, IMAGE_ENEMY_BULLET_2_LIGHT,
                   LIGHT);
        EXPECT_EQ(e.rawx(), toFixed(100));
        EXPECT_EQ(e.rawy(), toFixed(100));
        e.deactivate();
    }
    // Two ranks' directions coincide with the plain ones.
    EXPECT_EQ(fixcos(384), fixcos(128));
}

TEST_F(ChapterOneTest, SwayingColumnsStartHalfAPeriodApart) {
    struct Case {
        int waveIndex;
        int x;
    };
    for (const Case& c : {Case{1, 146}, Case{0, 174}}) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex);
        Enemy& e = spawn(PATTERN_1_SWAY, 160, -20, IMAGE_ENEMY_SHIP_1_LIGHT, c.waveIndex);
        frame();
        EXPECT_EQ(e.rawx(), toFixed(c.x));
        EXPECT_EQ(e.rawy(), toFixed(-20) + 96);
        frames(31);
        // The register has already moved on by 2 when it is read here, so the position belongs to
        // the value before.
        EXPECT_EQ(e.rawx(), 14 * fixcos(e.internal[0] - 2) + toFixed(160));
        EXPECT_EQ(e.rawy(), toFixed(-20) + 32 * 96);
        e.deactivate();
    }
    EXPECT_EQ(shots(), 0);
}

TEST_F(ChapterOneTest, EscortsComeDownTwentyPixelsThenSpinAndFire) {
    struct Case {
        int y;
        std::vector<Volley> fired;
    };
    // The ship comes down 1 px per frame and fires once it is at 20 px. From 0 it is there on
    // frame 20 and fires on 48 and 96; from -30 it gets there on frame 50, so 48 passes without a
    // shot.
    const Case cases[] = {{0, {{48, 1}, {96, 1}}}, {-30, {{96, 1}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y);
        Level::waveTimer = 0;
        pool().clear();
        Enemy& e = spawn(PATTERN_1_BOSS_ESCORT, 100, c.y, IMAGE_BOSS1_ENEMY_SHIP_LIGHT);
        EXPECT_EQ(volleys(100), c.fired);
        EXPECT_EQ(e.rawy(), 5120);
        EXPECT_EQ(e.rotation, 100 - (20 - c.y));
        expectShot(shot(0), toFixed(100), 5120, shot(0).angleToEntity(Level::p), 512,
                   IMAGE_ENEMY_BULLET_1_LIGHT, LIGHT);
        e.deactivate();
    }
}

TEST_F(ChapterOneTest, GrenadeSlowsToAStopAndBurstsIntoARingAsAKill) {
    struct Case {
        int waveIndex;
        int y;
        Fixed target;
        unsigned seed;
    };
    // The seeds draw flight times in both halves of the range.
    const Case cases[] = {
        {2, 20, 53760, 1}, {4, 20, 5120, 2}, {1, 120, 28160, 4}, {3, 150, 76800, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.waveIndex << " y " << c.y);
        pool().clear();
        // Seeding twice with one number gives the grenade the draw taken here, as long as nothing
        // else calls rand() before it. T lies between 128 and 191.
        std::srand(c.seed);
        const int drawn = 128 + std::rand() % 64;
        std::srand(c.seed);
        Enemy& e = spawn(PATTERN_1_BOSS_GRENADE, 160, c.y, IMAGE_BOSS1_GRENADE_LIGHT, c.waveIndex,
                         LIGHT, 1, true);
        frame();
        const int T = e.internal[3];
        ASSERT_EQ(T, drawn);
        // 30720 is 120 px. Braking evenly from v to 0 over T / 2 updates covers v * T / 4, hence v
        // = 4 * distance / T: from 20 px with T = 128 that is 800.
        EXPECT_EQ(e.internal[2], 4 * (30720 - toFixed(c.y)) / T);
        EXPECT_EQ(e.internal[1], (c.target - toFixed(160)) / (T / 2));
        // A grenade that starts at or below 120 px stays where it is until it bursts.
        const bool moves = toFixed(c.y) < 30720;
        EXPECT_EQ(e.rawx(), toFixed(160) + (moves ? fixmul(e.internal[1], T) : 0));
        frames(T - 1);
        EXPECT_TRUE(e.isActive());
        EXPECT_EQ(shots(), 0);
        EXPECT_GE(e.rawy(), moves ? 30720 : toFixed(c.y));
        const Fixed x = e.rawx(), y = e.rawy();
        frame();
        EXPECT_FALSE(e.isActive());
        EXPECT_TRUE(e.killed);
        // The 32 bullets are 8 units apart, a full turn of 256. They start at the position read
        // before this frame, so the grenade is at rest when it bursts.
        ASSERT_EQ(shots(), 32);
        for (int k = 0; k < 32; ++k)
            expectShot(shot(k), x, y, 8 * k, 512, IMAGE_ENEMY_BULLET_0_LIGHT, LIGHT);
        frame();
        // The index is the slot's place in the pool's array; e still refers to that slot though
        // the grenade is gone. The kill mark must be back at 0 one frame later.
        const int slot = static_cast<int>(&e - enemies().data);
        EXPECT_EQ(G_killedThisFrame[slot], 0);
    }
}

}  // namespace
