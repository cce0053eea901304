/*
 * Exercises the projectile pool through its public calls: projectiles are added, removed, cleared
 * or advanced by handle(), and the tests then read the pool's arrays and counts. Sounds come back
 * through played(), drawn images through DC->candidates and refusals through global counters.
 * Bullets, fragments and homing bullets are packed at the front of their arrays, with a count as
 * the boundary, while lasers sit in a ring that laserCounter walks. Positions and speeds are fixed
 * point with 256 units to a pixel, and y grows downwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy.h"
#include "platform/fixed.h"
#include "tests/game_fixture.h"

namespace {

// Angles split a full turn into 256 steps, clockwise on the screen from right, so a quarter turn
// is 64.
constexpr int UP = 192;
constexpr int DOWN = 64;
constexpr int LEFT = 128;
constexpr int RIGHT = 0;
constexpr Fixed OFF_SCREEN = -256;

class PoolTest : public GameTest {
protected:
    int enemyFireSounds() const {
        return played(SOUND_FIRE_ENEMY_0) + played(SOUND_FIRE_ENEMY_0 + 1) +
               played(SOUND_FIRE_ENEMY_0 + 2);
    }
    // Bullets told apart by their x, in slot order.
    std::vector<int> bulletXs() {
        std::vector<int> xs;
        for (int i = 0; i < pool().bulletCount; ++i) xs.push_back(pool().data[i].x);
        return xs;
    }
    // x goes in as raw fixed-point units, so addAt(3) is a tag rather than a place three pixels
    // in. Speed 0 keeps the bullet still.
    void addAt(int x) {
        pool().add(x, 100 * 256, DOWN, 0, IMAGE_ENEMY_BULLET_0_LIGHT, false, false, 0);
    }
};

TEST_F(PoolTest, NewPoolHoldsNothingInPlay) {
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(pool().fragmentCount, 0);
    EXPECT_EQ(pool().homingCount, 0);
    EXPECT_EQ(pool().laserCounter, 0);
    for (const Laser& laser : pool().lasers) {
        EXPECT_FALSE(laser.active);
        EXPECT_TRUE(laser.hurtPlayer);
    }
    for (const Homing& homing : pool().homings) EXPECT_TRUE(homing.hurtPlayer);
}

// Filling stops one short so that a bullet on the screen can take the last slot and be heard. The
// call after it finds the pool full: count and sound stay as they were and the refusal counter
// goes up by one.
TEST_F(PoolTest, FullPoolRefusesTheNextBulletAndItsSound) {
    for (int i = 0; i < BULLET_SLOTS - 1; ++i)
        pool().add(0, OFF_SCREEN, DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT, false, true, 0);
    EXPECT_EQ(enemyFireSounds(), 0) << "fired above the screen, silently";
    // The counter is global, so the test compares with its value here instead of assuming zero.
    const int refused = G_bulletsRefused;
    pool().add(0, 0, DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT, false, true, 0);
    EXPECT_EQ(pool().bulletCount, BULLET_SLOTS);
    EXPECT_EQ(played(SOUND_FIRE_ENEMY_0), 1);
    EXPECT_EQ(G_bulletsRefused, refused);
    pool().add(0, 0, DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT, false, true, 0);
    EXPECT_EQ(pool().bulletCount, BULLET_SLOTS);
    EXPECT_EQ(played(SOUND_FIRE_ENEMY_0), 1);
    EXPECT_EQ(G_bulletsRefused, refused + 1);
}

struct Firing {
    const char* what;
    int x;
    int y;
    int imageId;
    bool hostile;
    int sound;  // -1: none
};

class PoolFiringSound : public PoolTest, public ::testing::WithParamInterface<Firing> {};

TEST_P(PoolFiringSound, PlaysForAnEnemyBulletOnTheScreenEdgesIncluded) {
    const Firing& c = GetParam();
    pool().add(c.x, c.y, DOWN, 256, c.imageId, true, c.hostile, 1);
    EXPECT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(enemyFireSounds(), c.sound < 0 ? 0 : 1) << c.what;
    if (c.sound >= 0) {
        EXPECT_EQ(played(c.sound), 1) << c.what;
    }
}

// The limits are inclusive to the unit: x = 320 * 256 = 81920 sounds and 81921 is silent, just as
// y = 61440 sounds and 61441 is silent. At the left and top, 0 sounds and -1 is silent.
INSTANTIATE_TEST_SUITE_P(
    Positions, PoolFiringSound,
    ::testing::Values(
        Firing{"right edge", 320 * 256, 0, IMAGE_ENEMY_BULLET_0_LIGHT, true, 0},
        Firing{"past right edge", 320 * 256 + 1, 0, IMAGE_ENEMY_BULLET_0_LIGHT, true, -1},
        Firing{"above top", 0, -1, IMAGE_ENEMY_BULLET_0_LIGHT, true, -1},
        Firing{"left of screen", -1, 0, IMAGE_ENEMY_BULLET_0_LIGHT, true, -1},
        Firing{"bottom edge", 0, 240 * 256, IMAGE_ENEMY_BULLET_1_LIGHT, true, 1},
        Firing{"below bottom", 0, 240 * 256 + 1, IMAGE_ENEMY_BULLET_1_LIGHT, true, -1},
        Firing{"large bullet", 160 * 256, 120 * 256, IMAGE_ENEMY_BULLET_2_LIGHT, true, 2},
        Firing{"player's shot", 160 * 256, 120 * 256, IMAGE_PLAYER_BULLET_LIGHT, false, -1}));

// The caller passes the light image for both polarities; add() picks the shadow one when the
// polarity argument is true.
TEST_F(PoolTest, ShadowBulletShowsTheImageAfterItsLightOne) {
    pool().add(50 * 256, 60 * 256, DOWN, 256, IMAGE_ENEMY_BULLET_1_LIGHT, true, true, 0);
    pool().add(50 * 256, 60 * 256, DOWN, 256, IMAGE_ENEMY_BULLET_1_LIGHT, false, true, 0);
    EXPECT_EQ(pool().data[0].img, image_entries[IMAGE_ENEMY_BULLET_1_SHADOW]);
    EXPECT_EQ(pool().data[1].img, image_entries[IMAGE_ENEMY_BULLET_1_LIGHT]);
    EXPECT_TRUE(pool().data[0].getPolarity());
    EXPECT_TRUE(pool().data[0].hurtsPlayer());
}

struct Flight {
    const char* what;
    int angle;
    int startX;  // pixels
    int startY;
    int lastX;  // the last centre at which the bullet is still in play
    int lastY;
};

class PoolLeavingScreen : public PoolTest, public ::testing::WithParamInterface<Flight> {};

// The player's 3 x 12 shot, one pixel per frame: dropped once its whole image is more than 5
// pixels beyond the left or top edge or more than 4 beyond the right or bottom edge.
TEST_P(PoolLeavingScreen, DropsABulletOnceItsImageHasLeft) {
    const Flight& c = GetParam();
    pool().add(c.startX * 256, c.startY * 256, c.angle, 256, IMAGE_PLAYER_BULLET_LIGHT, false,
               false, 0);
    Fixed lastX = 0;
    Fixed lastY = 0;
    // The centre is saved before each handle(), so after the drop it is still the last one in
    // play. Flights start 20 pixels short of that centre, so the 21st call drops the bullet; the
    // cap of 40 ends the loop if it never leaves.
    for (int f = 0; f < 40 && pool().bulletCount == 1; ++f) {
        lastX = pool().data[0].x;
        lastY = pool().data[0].y;
        pool().handle();
    }
    EXPECT_EQ(pool().bulletCount, 0) << c.what;
    EXPECT_EQ(lastX, c.lastX * 256) << c.what;
    EXPECT_EQ(lastY, c.lastY * 256) << c.what;
    EXPECT_EQ(played(SOUND_IMPACT), 0);
}

// Going up, a centre of -11 puts the 12-pixel image between -17 and -5, which is still allowed,
// and -12 is too far. Going down, 250 puts its upper end at 244, 4 beyond the edge at 240, and 251
// is too far.
INSTANTIATE_TEST_SUITE_P(Edges, PoolLeavingScreen,
                         ::testing::Values(Flight{"top", UP, 100, 9, 100, -11},
                                           Flight{"bottom", DOWN, 100, 230, 100, 250},
                                           Flight{"left", LEFT, 14, 100, -6, 100},
                                           Flight{"right", RIGHT, 305, 100, 325, 100}));

// At 1536 / 256 = 6 pixels per frame the centre goes 1, -5, -11, -17: it survives exactly on the
// limit and is dropped one step later.
TEST_F(PoolTest, FastShotIsDroppedWhenItsCentrePassesAboveMinusEleven) {
    pool().add(100 * 256, 1 * 256, UP, 1536, IMAGE_PLAYER_BULLET_LIGHT, false, false, 0);
    pool().handle();
    pool().handle();
    ASSERT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(pool().data[0].y, -11 * 256);
    pool().handle();
    EXPECT_EQ(pool().bulletCount, 0);
}

// With the camera's top at -760, world y -700 is screen y -700 + 760 = 60. The bounds test has to
// use the screen value, because -700 itself would count as far above the screen and drop the
// bullet.
TEST_F(PoolTest, BulletInTheTravellingCameraIsTestedAndDrawnOnTheScreen) {
    DC->camera.y1 = -760;
    pool().add(100 * 256, -700 * 256, DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT, false, true, 1);
    EXPECT_EQ(pool().data[0].gety(), 60 * 256);
    pool().handle();
    ASSERT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(pool().data[0].gety(), 61 * 256);
    ASSERT_EQ(DC->count, 1);
    EXPECT_EQ(DC->candidates[0].cameraMode, 1);
    // The draw position stays in world coordinates and the camera mode travels with it; 3 takes
    // the centre to the image's corner.
    EXPECT_EQ(DC->candidates[0].pos.y, -699 - 3);
    EXPECT_EQ(DC->candidates[0].pos.x, 100 - 3);
}

// Later bullets slide down one slot, so an index goes stale after a removal: deactivate(4) here
// takes out the bullet with x 5. The old last slot keeps its active flag after a slide, whereas
// removing the last bullet slides nothing and clears its flag. Hence bulletCount, not active,
// tells which slots are live.
TEST_F(PoolTest, RemovalKeepsTheRestPackedInOrder) {
    for (int i = 0; i < 6; ++i) addAt(i);
    pool().deactivate(3, false);
    EXPECT_EQ(bulletXs(), (std::vector<int>{0, 1, 2, 4, 5}));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pool().data[i].active);
    EXPECT_TRUE(pool().data[5].active) << "the old last slot keeps its copy";
    EXPECT_EQ(played(SOUND_IMPACT), 0);
    pool().deactivate(4, true);
    EXPECT_EQ(bulletXs(), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_FALSE(pool().data[4].active);
    EXPECT_EQ(played(SOUND_IMPACT), 1);
    pool().deactivate(0, false);
    EXPECT_EQ(bulletXs(), (std::vector<int>{1, 2, 4}));
}

// The second bullet differs from the first in all the checked fields but dy, so a field left out
// of the copy would show the first one's value.
TEST_F(PoolTest, RemovalCopiesEveryFieldOfTheBulletsItMoves) {
    addAt(0);
    pool().add(7 * 256, 8 * 256, RIGHT, 512, IMAGE_ENEMY_BULLET_2_LIGHT, true, true, 2);
    pool().deactivate(0, false);
    const Bullet& b = pool().data[0];
    EXPECT_EQ(b.x, 7 * 256);
    EXPECT_EQ(b.y, 8 * 256);
    EXPECT_EQ(b.dx, 512);
    EXPECT_EQ(b.dy, 0);
    EXPECT_EQ(b.img, image_entries[IMAGE_ENEMY_BULLET_2_SHADOW]);
    EXPECT_TRUE(b.polarity);
    EXPECT_TRUE(b.hurtPlayer);
    EXPECT_EQ(b.camRel, 2);
}

// With three bullets, index 3 is one past the last. Out-of-range indexes are ignored even when a
// sound is asked for, and after clear() that includes index 0.
TEST_F(PoolTest, IndexOutsideTheCountRemovesNothingAndIsSilent) {
    for (int i = 0; i < 3; ++i) addAt(i);
    for (bool withSound : {false, true}) {
        pool().deactivate(3, withSound);
        pool().deactivate(-1, withSound);
    }
    EXPECT_EQ(bulletXs(), (std::vector<int>{0, 1, 2}));
    pool().clear();
    pool().deactivate(0, true);
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(played(SOUND_IMPACT), 0);
}

// Filling the gap with the last element would leave the fragments as 30, 20; the expected 20, 30
// needs a slide that keeps the order.
TEST_F(PoolTest, FragmentsAndHomingBulletsAreRemovedInOrderToo) {
    for (int angle : {10, 20, 30}) pool().add_fragment(0, 0, angle, &ship(), false, false);
    for (int angle : {40, 50, 60}) pool().add_homing(0, 0, angle, &ship(), true);
    EXPECT_EQ(played(SOUND_FIRE_ENEMY_HOMING), 3);
    EXPECT_EQ(played(SOUND_FIRE_FRAGMENT), 0);
    pool().deactivate_fragment(0);
    pool().deactivate_homing(1);
    ASSERT_EQ(pool().fragmentCount, 2);
    ASSERT_EQ(pool().homingCount, 2);
    EXPECT_EQ(pool().fragments[0].angle, 20);
    EXPECT_EQ(pool().fragments[1].angle, 30);
    EXPECT_EQ(pool().homings[0].angle, 40);
    EXPECT_EQ(pool().homings[1].angle, 60);
    EXPECT_EQ(pool().homings[1].steeringFrames, 96);
}

// Both loops ask for one more than fits. The last fragment slot keeps its own angle, so the extra
// request did not overwrite it.
TEST_F(PoolTest, FullFragmentAndHomingArraysRefuseMore) {
    const int homingsRefused = G_homingsRefused;
    for (int i = 0; i < FRAGMENT_SLOTS + 1; ++i)
        pool().add_fragment(0, 0, i, &ship(), false, false);
    for (int i = 0; i < HOMING_SLOTS + 1; ++i) pool().add_homing(0, 0, i, &ship(), false);
    EXPECT_EQ(pool().fragmentCount, FRAGMENT_SLOTS);
    EXPECT_EQ(pool().homingCount, HOMING_SLOTS);
    EXPECT_EQ(G_homingsRefused, homingsRefused + 1);
    EXPECT_EQ(pool().fragments[FRAGMENT_SLOTS - 1].angle, FRAGMENT_SLOTS - 1);
}

// The trail points all begin at the release point, so the first frame draws no positions left over
// in the slot.
TEST_F(PoolTest, FragmentStartsWithItsImageAndTrailAtTheReleasePoint) {
    pool().add_fragment(30 * 256, 40 * 256, 54, &ship(), true, false);
    const PowerFragment& f = pool().fragments[0];
    EXPECT_TRUE(f.active);
    EXPECT_EQ(f.img, image_entries[IMAGE_PLAYER_HOMING_BULLET_SHADOW_0]);
    EXPECT_EQ(f.speed, 512);
    EXPECT_FALSE(f.hasTurned);
    EXPECT_EQ(f.frameCounter, 0);
    for (int i = 0; i < TRAIL_POINTS; ++i) {
        EXPECT_EQ(f.previousX[i], 30 * 256);
        EXPECT_EQ(f.previousY[i], 40 * 256);
    }
    pool().handle();
    ASSERT_EQ(DC->count, 1 + TRAIL_POINTS) << "the head, then its trail";
    EXPECT_EQ(DC->candidates[0].image, image_entries[IMAGE_PLAYER_HOMING_BULLET_SHADOW_0]);
}

// Ending a laser takes a separate call, stop_laser(); clear() does not touch the laser slots.
TEST_F(PoolTest, ClearEmptiesTheCountedArraysButLeavesTheLasers) {
    Enemy& first = enemyAt(100, 50, false);
    Enemy& second = enemyAt(200, 50, true);
    for (int i = 0; i < 4; ++i) addAt(i);
    pool().add_fragment(0, 0, 54, &ship(), false, false);
    pool().add_homing(0, 0, 64, &ship(), false);
    pool().fire_laser(&first, false, 64);
    pool().fire_laser(&second, true, 64);
    pool().clear();
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(pool().fragmentCount, 0);
    EXPECT_EQ(pool().homingCount, 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(pool().data[i].active);
    EXPECT_FALSE(pool().fragments[0].active);
    EXPECT_FALSE(pool().homings[0].active);
    EXPECT_TRUE(pool().lasers[0].active);
    EXPECT_TRUE(pool().lasers[1].active);
}

// A slot taken again starts with no wait of its last projectile running, whatever its kind.
TEST_F(PoolTest, EveryKindStartsWithNoWaitArmed) {
    Enemy& shooter = enemyAt(100, 50, false);
    Entity* slots[] = {&pool().data[0], &pool().fragments[0], &pool().homings[0],
                       &pool().lasers[0]};
    // A stale wait is planted first, so the check below passes only if adding a projectile resets
    // it.
    for (Entity* slot : slots) slot->waitBase = 40;
    addAt(0);
    pool().add_fragment(0, 0, 54, &ship(), false, false);
    pool().add_homing(0, 0, 64, &ship(), false);
    pool().fire_laser(&shooter, false, 64);
    for (Entity* slot : slots) {
        EXPECT_TRUE(slot->active);
        EXPECT_EQ(slot->waitBase, Entity::NO_WAIT);
    }
}

// Slots fill in firing order, so the other enemy holds slot 0 and the shooter 1 and 2. One call
// stops the lowest active slot with a matching origin, so an enemy with two lasers needs two
// calls.
TEST_F(PoolTest, StopLaserEndsOnlyTheLowerSlotOfItsEnemy) {
    Enemy& shooter = enemyAt(100, 50, false);
    Enemy& other = enemyAt(200, 50, false);
    pool().fire_laser(&other, false, 64);
    pool().fire_laser(&shooter, false, 64);
    pool().fire_laser(&shooter, true, 64);
    pool().stop_laser(&shooter);
    EXPECT_TRUE(pool().lasers[0].active);
    EXPECT_FALSE(pool().lasers[1].active);
    EXPECT_TRUE(pool().lasers[2].active);
    pool().stop_laser(&shooter);
    EXPECT_FALSE(pool().lasers[2].active) << "a slot already stopped is passed over";
    EXPECT_TRUE(pool().lasers[0].active);
}

// Lasers are not refused when the slots run out. The counter wraps to 0 after LASER_SLOTS, so the
// extra laser replaces the one in slot 0, though nothing has stopped it, and the counter moves on
// to 1.
TEST_F(PoolTest, ThirteenthLaserTakesOverTheOldestSlot) {
    Enemy* shooters[LASER_SLOTS + 1];
    for (int i = 0; i <= LASER_SLOTS; ++i) {
        shooters[i] = &enemyAt(20 + 20 * i, 50, false);
        pool().fire_laser(shooters[i], false, 64);
    }
    EXPECT_EQ(pool().laserCounter, 1);
    EXPECT_EQ(pool().lasers[0].origin, shooters[LASER_SLOTS]);
    EXPECT_EQ(pool().lasers[1].origin, shooters[1]);
    EXPECT_EQ(pool().lasers[0].amplitude, 0);
    EXPECT_EQ(pool().lasers[0].angleOffset, 64);
}

// The first and third bullets leave at once, as -5 - 10 = -15 is past the limit of -11. Removing
// slot 0 slides the next bullet into it during the same pass, and that bullet must still be moved
// and drawn once: y going from 100 to 99 shows exactly one step.
TEST_F(PoolTest, HandleMovesAndDrawsWhatStaysInPlayInOrder) {
    pool().add(10 * 256, -5 * 256, UP, 256 * 10, IMAGE_PLAYER_BULLET_LIGHT, false, false, 0);
    pool().add(20 * 256, 100 * 256, UP, 256, IMAGE_PLAYER_BULLET_LIGHT, false, false, 0);
    pool().add(30 * 256, -5 * 256, UP, 256 * 10, IMAGE_PLAYER_BULLET_LIGHT, false, false, 0);
    pool().add(40 * 256, 100 * 256, DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT, true, true, 0);
    pool().handle();
    EXPECT_EQ(bulletXs(), (std::vector<int>{20 * 256, 40 * 256}));
    ASSERT_EQ(DC->count, 2);
    EXPECT_EQ(DC->candidates[0].pos.y, 99 - 6);
    EXPECT_EQ(DC->candidates[1].pos.y, 101 - 3);
    EXPECT_EQ(DC->candidates[1].image, image_entries[IMAGE_ENEMY_BULLET_0_SHADOW]);
}

}  // namespace
