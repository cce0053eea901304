/*
 * Checks how homing shots aim, gain speed, leave trails, are drawn and are removed. Most tests
 * activate a fragment or a homing shot, call handle() once per frame and read its fields; a true
 * result means that it has left its area. Angles have 256 steps and wrap: 0 is right, 64 down, 128
 * left and 192 up. Positions and speeds are Fixed, with 256 to the pixel. A fragment begins with
 * an opening turn, so the tests of its aim play that out with framesToTurn() first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "player/nearest_enemy.h"
#include "tests/game_fixture.h"

namespace {

constexpr int DOWN = 64;

class SteeringTest : public GameTest {
protected:
    PowerFragment fragment;
    Homing homing;

    void release(int x, int y, int angle) {
        fragment.activate(toFixed(x), toFixed(y), angle, &ship(), LIGHT, false);
    }
    // Frames of handle until the opening turn is over; -1 if it never is.
    int framesToTurn() {
        // The longest turn tested here takes 29 frames, so the limit of 100 only stops a turn that
        // would not end.
        for (int f = 1; f <= 100; ++f) {
            fragment.handle();
            if (fragment.hasTurned) return f;
        }
        return -1;
    }
};

// Both released and homingAt are angles; frames counts the calls of handle() up to and including
// the one that sets hasTurned.
struct Turn {
    int released;
    int frames;
    int homingAt;
};

class OpeningTurn : public SteeringTest, public ::testing::WithParamInterface<Turn> {};

// Each fragment swings four steps a frame the shorter way towards straight up.
TEST_P(OpeningTurn, HomesOnceWithinThreeStepsOfStraightUp) {
    const Turn& c = GetParam();
    release(160, 200, c.released);
    // The offset from 192, wrapped into 0 to 255, tells the shorter way: 179 gives 243, above 128,
    // so the angle rises; 54 gives 118, so it falls and wraps below 0.
    const int step = ((c.released - 192) & 255) > 128 ? 4 : -4;
    for (int f = 1; f < c.frames; ++f) {
        fragment.handle();
        ASSERT_FALSE(fragment.hasTurned) << "frame " << f;
        ASSERT_EQ(fragment.angle, (c.released + f * step) & 255) << "frame " << f;
        ASSERT_EQ(fragment.speed, 512);
    }
    // The loop played one frame less than the case asks for, so the turn has to end on exactly the
    // next one.
    EXPECT_EQ(framesToTurn(), 1);
    EXPECT_EQ(fragment.angle, c.homingAt);
}

// From 179 the angle passes 183 and 187, still 5 short of 192, and stops at 191. From 12 it falls
// through 0 to 196, still 4 away, and stops at 192. 54 and 74 lie on either side of straight down,
// so they turn opposite ways and end at 194 and 190.
INSTANTIATE_TEST_SUITE_P(Fan, OpeningTurn,
                         ::testing::Values(Turn{179, 3, 191}, Turn{54, 29, 194}, Turn{74, 29, 190},
                                           Turn{12, 19, 192}, Turn{116, 19, 192}));

TEST_F(SteeringTest, TurnedFragmentWithNothingToChaseKeepsItsHeadingAndSpeedsUp) {
    release(160, 200, 179);
    ASSERT_EQ(framesToTurn(), 3);
    ASSERT_EQ(fragment.angle, 191);
    // Holds the last height at which handle() kept the fragment; after the loop fragment.y is the
    // one at which it was removed.
    Fixed lastY = fragment.y;
    int frames = 0;
    while (!fragment.handle()) {
        ASSERT_EQ(fragment.angle, 191);
        ASSERT_LE(fragment.speed, 3072);
        lastY = fragment.y;
        ASSERT_LT(++frames, 200);
    }
    EXPECT_GE(lastY, -34 * 256) << "kept while its centre is within 34 pixels of the top";
    EXPECT_LT(fragment.y, -34 * 256);
}

TEST_F(SteeringTest, SpeedGrowsBy64AFrameOnceTurnedUpTo12Pixels) {
    release(160, 200, 179);
    framesToTurn();
    // From 512 it takes (3072 - 512) / 64 = 40 steps to reach the limit, so 45 samples also show
    // the speed staying there. The result of handle() is ignored: sampling goes on even if the
    // fragment has left its area.
    std::vector<Fixed> speeds;
    for (int f = 0; f < 45; ++f) {
        speeds.push_back(fragment.speed);
        fragment.handle();
    }
    for (size_t i = 1; i < speeds.size(); ++i)
        EXPECT_EQ(speeds[i], std::min(speeds[i - 1] + 64, 3072)) << i;
    EXPECT_EQ(speeds.back(), 3072);
}

TEST_F(SteeringTest, TurnedFragmentFacesTheNearestEnemyAtOnce) {
    Enemy& enemy = enemyAt(260, 100, SHADOW);
    release(160, 100, 179);
    framesToTurn();
    // One call takes the heading from 191 to nearly 0, far more than the four steps a frame of the
    // opening turn.
    fragment.handle();
    EXPECT_EQ(fragment.target, &enemy);
    EXPECT_EQ(fragment.angle, fragment.angleToEntity(&enemy));
}

TEST_F(SteeringTest, FragmentTrailSamplesEverySecondFrame) {
    release(100, 100, DOWN);
    const Fixed y0 = fragment.y;
    fragment.handle();
    fragment.handle();
    EXPECT_EQ(fragment.previousY[0], y0) << "nothing taken on the second frame";
    EXPECT_EQ(fragment.previousY[1], y0);
    // The third frame stores the position it starts from and moves the older sample down. The
    // position after the first frame is skipped, so neighbouring samples lie two frames apart.
    const Fixed x2 = fragment.x;
    const Fixed y2 = fragment.y;
    fragment.handle();
    EXPECT_EQ(fragment.previousX[0], x2);
    EXPECT_EQ(fragment.previousY[0], y2);
    EXPECT_EQ(fragment.previousY[1], y0);
}

TEST_F(SteeringTest, FragmentQueuesItsHeadThenItsTrail) {
    fragment.activate(toFixed(50), toFixed(60), DOWN, &ship(), SHADOW, false);
    fragment.draw();
    // One head and seven trail points: four with the second image, then three with the third.
    ASSERT_EQ(DC->count, 8);
    const int images[] = {IMAGE_PLAYER_HOMING_BULLET_SHADOW_0, IMAGE_PLAYER_HOMING_BULLET_SHADOW_1,
                          IMAGE_PLAYER_HOMING_BULLET_SHADOW_1, IMAGE_PLAYER_HOMING_BULLET_SHADOW_1,
                          IMAGE_PLAYER_HOMING_BULLET_SHADOW_1, IMAGE_PLAYER_HOMING_BULLET_SHADOW_2,
                          IMAGE_PLAYER_HOMING_BULLET_SHADOW_2, IMAGE_PLAYER_HOMING_BULLET_SHADOW_2};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(DC->candidates[i].image, image_entries[images[i]]) << i;
        EXPECT_EQ(DC->candidates[i].cameraMode, 0);
    }
}

struct Nearest {
    const char* what;
    std::vector<std::pair<int, int>> enemies;  // pool slots in order
    int expected;                              // slot, or -1 for none
};

class NearestEnemy : public GameTest, public ::testing::WithParamInterface<Nearest> {};

TEST_P(NearestEnemy, PicksTheNearestOnTheScreenTiesToTheLowestSlot) {
    const Nearest& c = GetParam();
    for (const auto& [x, y] : c.enemies) enemyAt(x, y, LIGHT);
    Enemy* found = findNearestEnemy(toFixed(100), toFixed(100));
    EXPECT_EQ(found, c.expected < 0 ? nullptr : &enemies().data[c.expected]) << c.what;
}

// The diagonal case needs true distances: (3, 4) and (-5, 0) are both 5 away, as 9 + 16 = 25, so
// the lower slot wins. Adding up the offsets would give 7 against 5 and pick slot 1.
INSTANTIATE_TEST_SUITE_P(
    Pools, NearestEnemy,
    ::testing::Values(Nearest{"empty pool", {}, -1},
                      Nearest{"equal distances", {{130, 100}, {70, 100}}, 0},
                      Nearest{"equal distances, diagonal", {{103, 104}, {95, 100}}, 0},
                      Nearest{"nearer in the higher slot", {{140, 100}, {70, 100}}, 1},
                      Nearest{
                          "nearest between two others", {{200, 100}, {110, 100}, {150, 100}}, 1}));

// The first three stand within 2 pixels of the point and the box 200 pixels away, so any of them
// wrongly counted would be found before it.
TEST_F(GameTest, NearestEnemySkipsWhatCannotBeHit) {
    enemyAt(100, 100, LIGHT, 10, ENEMY_ORDINARY, true);
    enemyAt(101, 100, LIGHT, 10, ENEMY_SOLID_PROP);
    enemyAt(102, 100, LIGHT).deactivate();
    EXPECT_EQ(findNearestEnemy(toFixed(100), toFixed(100)), nullptr);
    Enemy& box = enemyAt(300, 100, LIGHT, 10, ENEMY_DESTRUCTIBLE_PROP);
    EXPECT_EQ(findNearestEnemy(toFixed(100), toFixed(100)), &box);
}

TEST_F(GameTest, NearestEnemyComparesEnemiesOnTheScreen) {
    enemyAt(130, 100, LIGHT);
    Enemy& moved = enemyAt(300, 100, LIGHT);  // both relative to the wave
    // The enemy at 300 appears at 300 - 210 = 90, while the one at 130 appears at -80, 180 pixels
    // off. Without the camera the one at 130 would win, 30 against 200.
    DC->camera.x2 = 210;                      // shows this one 10 pixels from the point
    EXPECT_EQ(findNearestEnemy(toFixed(100), toFixed(100)), &moved);
}

// Boss answers for the fragment's aim: a fixed distance and angle.
int G_bossDistance = 0;
int bossDistance(BossEnemy*, PowerFragment*) {
    return G_bossDistance;
}
// The enemy in these tests stands to the right, at an angle near 0, so 77 can only come from the
// boss.
int bossAngle(BossEnemy*, PowerFragment*) {
    return 77;
}
// The same answer fills each slot, so the result does not depend on which slot is asked.
const BossFragmentCallback distances[BOSS_PATTERN_SLOTS] = {bossDistance, bossDistance,
                                                            bossDistance};
const BossFragmentCallback angles[BOSS_PATTERN_SLOTS] = {bossAngle, bossAngle, bossAngle};

struct BossAim {
    const char* what;
    bool enemy;
    int bossDistance;
    bool towardsBoss;
};

class FragmentBossAim : public SteeringTest, public ::testing::WithParamInterface<BossAim> {
protected:
    // The flag is not part of the fixture and would outlive it, so it is cleared here.
    void TearDown() override {
        Level::fightingBoss = false;
        SteeringTest::TearDown();
    }
};

// The enemy stands about 50 pixels right of the fragment: some 2500 squared pixels.
TEST_P(FragmentBossAim, GoesForTheBossWhenItIsNearerThanTheNearestEnemy) {
    const BossAim& c = GetParam();
    Level::be->dcb = distances;
    Level::be->acb = angles;
    Level::fightingBoss = true;
    G_bossDistance = c.bossDistance;
    // From 187 a single swing reaches 191. The enemy is placed only after it, measured from where
    // the fragment then is, so that the distance stays near 50.
    release(100, 100, 187);
    ASSERT_EQ(framesToTurn(), 1);
    Enemy* enemy =
        c.enemy ? &enemyAt(toPixels(fragment.x) + 50, toPixels(fragment.y), LIGHT) : nullptr;
    fragment.handle();
    // Without an enemy the pointer is null, but such a case expects 77 and angleToEntity is not
    // called.
    EXPECT_EQ(fragment.angle, c.towardsBoss ? 77 : fragment.angleToEntity(enemy)) << c.what;
}

// Against the enemy's 2500 or so, 1000 is nearer and 5000 is not. With no enemy to compare, the
// boss is taken even at 99999.
INSTANTIATE_TEST_SUITE_P(Aims, FragmentBossAim,
                         ::testing::Values(BossAim{"boss nearer", true, 1000, true},
                                           BossAim{"enemy nearer", true, 5000, false},
                                           BossAim{"no enemy", false, 99999, true}));

struct Wobble {
    const char* what;
    int start;
    bool shipActive;
    std::vector<int> angles;
};

class HomingSteering : public SteeringTest, public ::testing::WithParamInterface<Wobble> {};

TEST_P(HomingSteering, TurnsOneStepAFrameTowardsTheShip) {
    const Wobble& c = GetParam();
    placeShip(100, 200, LIGHT);
    ship().active = c.shipActive;
    homing.activate(toFixed(100), toFixed(50), c.start, &ship(), SHADOW);
    std::vector<int> angles;
    for (size_t f = 0; f < c.angles.size(); ++f) {
        homing.handle();
        angles.push_back(homing.angle);
    }
    EXPECT_EQ(angles, c.angles) << c.what;
}

// The shot turns in every steering frame, even when it is already on its aim: at 64 it steps down
// to 63, then back. Without a ship it does the same around 255, which it reaches from 1 by
// wrapping through 0.
INSTANTIATE_TEST_SUITE_P(
    Headings, HomingSteering,
    ::testing::Values(Wobble{"straight at the ship", DOWN, true, {63, 64, 63, 64, 63, 64}},
                      Wobble{"off to the right", 60, true, {61, 62, 63, 64, 63}},
                      Wobble{"no ship: towards 255", 1, false, {0, 255, 254, 255, 254}}));

TEST_F(SteeringTest, HomingFliesStraightAfterNinetySixFrames) {
    placeShip(300, 200, LIGHT);
    homing.activate(toFixed(20), toFixed(20), DOWN, &ship(), LIGHT);
    for (int f = 0; f < 96; ++f) homing.handle();
    EXPECT_EQ(homing.steeringFrames, 0);
    // A steering frame would change the angle by one step even on target, so an unchanged angle
    // shows that steering has stopped, wherever the ship now is.
    const int angle = homing.angle;
    placeShip(20, 230, LIGHT);
    homing.handle();
    EXPECT_EQ(homing.angle, angle);
}

TEST_F(SteeringTest, HomingTrailShowsEveryFrame) {
    homing.activate(toFixed(100), toFixed(100), DOWN, &ship(), LIGHT);
    homing.handle();
    homing.handle();
    // The newest sample is where the second frame began, 384 / 256 = 1.5 pixels below the start.
    EXPECT_EQ(homing.previousY[0], toFixed(100) + 384);
    EXPECT_EQ(homing.previousY[1], toFixed(100));
}

// The glow goes into the frame at once: the queued sprites are drawn over it later.
TEST_F(SteeringTest, HomingGlowLiesUnderTheSprites) {
    homing.activate(toFixed(100), toFixed(100), DOWN, &ship(), LIGHT);
    homing.draw();
    // Read before the flush: the glow reaches 8 pixels above the centre and no further.
    EXPECT_EQ(at(100, 92), 0x65BF);
    EXPECT_EQ(at(100, 91), 0);
    ASSERT_EQ(DC->count, 1);
    const Image head = image_entries[IMAGE_ENEMY_HOMING_BULLET_LIGHT];
    EXPECT_EQ(DC->candidates[0].image, head);
    DC->flush();
    const int left = 100 - imageWidth(head) / 2;
    const int top = 100 - imageHeight(head) / 2;
    int shown = 0;
    for (int j = 0; j < imageHeight(head); ++j)
        for (int i = 0; i < imageWidth(head); ++i) {
            // Pixels follow three leading words, row by row. Transparent ones are skipped, as the
            // sprite leaves what lies beneath them.
            const uint16_t pixel = head[3 + j * imageWidth(head) + i];
            if (pixel == imageTransparent(head)) continue;
            EXPECT_EQ(at(left + i, top + j), pixel);
            ++shown;
        }
    // Guards against a head with no opaque pixel, for which the loop would check nothing.
    EXPECT_GT(shown, 0);
}

struct HomingExit {
    int angle;
    int x;
    int y;
};

class HomingLeaving : public SteeringTest, public ::testing::WithParamInterface<HomingExit> {};

// Removed once its centre is more than 38 pixels beyond the left or top edge, or beyond 357
// pixels across or 287 down.
TEST_P(HomingLeaving, IsRemovedOnceItsCentreLeavesTheArea) {
    const HomingExit& c = GetParam();
    homing.activate(toFixed(c.x), toFixed(c.y), c.angle, &ship(), LIGHT);
    // Ends the steering at once; otherwise the angle would move a step each frame and the shot
    // would not fly straight at its edge.
    homing.steeringFrames = 0;
    Fixed lastX = homing.x;
    Fixed lastY = homing.y;
    int frames = 0;
    while (!homing.handle()) {
        lastX = homing.x;
        lastY = homing.y;
        ASSERT_LT(++frames, 100);
    }
    EXPECT_TRUE(lastX >= -38 * 256 && lastX <= 357 * 256) << lastX;
    EXPECT_TRUE(lastY >= -38 * 256 && lastY <= 287 * 256) << lastY;
    EXPECT_TRUE(homing.x < -38 * 256 || homing.x > 357 * 256 || homing.y < -38 * 256 ||
                homing.y > 287 * 256);
}

// Each shot starts 27 or 28 pixels inside the limit it flies towards. Those at -10 and 330 are
// already beyond the 320 pixels of the screen's width, so leaving the screen alone must not remove
// them.
INSTANTIATE_TEST_SUITE_P(Edges, HomingLeaving,
                         ::testing::Values(HomingExit{128, -10, 100}, HomingExit{0, 330, 100},
                                           HomingExit{192, 100, -10}, HomingExit{64, 100, 260}));

}  // namespace
