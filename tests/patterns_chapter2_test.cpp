/*
 * Steps enemy patterns one frame at a time and checks their exact positions, rotations, internal
 * registers, beams and bullets. A typical test walks a table of cases: it spawns an enemy, sets up
 * the clocks or the ship, runs frames, compares, and deactivates the enemy so that the next row
 * starts without it. The two clocks, the camera, the bullet pool and the enemy slots are shared
 * between rows, so a row resets the ones its numbers depend on. Positions are fixed point with 256
 * units to a pixel. Angles have 256 units to a turn, with 64 pointing down the screen and 192 up.
 */
#include <gtest/gtest.h>

#include "enemies/pattern_moves.h"
#include "tests/game_fixture.h"

namespace {

constexpr int LAST_SLOT = ENEMY_SLOTS - 1;

class Chapter2Test : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The weak point test compares an enemy's image with this table, so it has to be filled
        // before a pattern reads it.
        for (int id = 0; id < BOSS_IMAGE_COUNT; ++id) bossImage_entries[id] = bossImageSources[id];
        Level::waveTimer = 0;
        G_gpTimer = 0;
        placeShip(160, 220, LIGHT);
    }

    // Takes whole pixels; spawnFixed takes raw units, for cases that sit one unit to either side
    // of a threshold.
    Enemy& spawn(int x, int y, int callback, int image = IMAGE_ENEMY_SHIP_0_LIGHT,
                 bool polarity = LIGHT, int waveIndex = 0, int type = ENEMY_ORDINARY,
                 bool rotated = false) {
        return spawnFixed(toFixed(x), toFixed(y), callback, image, polarity, waveIndex, type,
                          rotated);
    }
    Enemy& spawnFixed(Fixed x, Fixed y, int callback, int image = IMAGE_ENEMY_SHIP_0_LIGHT,
                      bool polarity = LIGHT, int waveIndex = 0, int type = ENEMY_ORDINARY,
                      bool rotated = false) {
        // Callers name the light image even for a shadow enemy, because the shadow version is the
        // next entry and is picked here from the polarity.
        return *enemies().add(x, y, 10, image + (polarity ? 1 : 0), callback, waveIndex, polarity,
                              rotated, 0, false, type);
    }
    // In the last slot, so that what it spawns waits for the next frame's update.
    Enemy& spawnLast(int x, int y, int callback, int image, bool polarity, int type) {
        // The slot search starts here and then wraps round, so the next enemies land in slots 0,
        // 1, 2 and so on. The generator tests rely on this when they look up what was spawned by
        // index.
        enemies().currentEnemy = LAST_SLOT;
        return spawn(x, y, callback, image, polarity, 0, type);
    }

    // One frame as the game loop runs it.
    void frame() {
        // Both clocks advance before the enemies update, so the first update after SetUp sees 1,
        // not 0. A test that wants an update at clock value t therefore sets the clock to t - 1.
        ++Level::waveTimer;
        ++G_gpTimer;
        enemies().handle();
        DC->flush();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the condition holds; the number run, or -1 past the limit.
    template <typename Condition>
    int runUntil(Condition done, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return -1;
    }

    Bullet& bullet(int i) { return pool().data[i]; }
    // The angle from a point in the wave's camera mode to the ship.
    static int aimFrom(Fixed x, Fixed y) {
        Entity probe;
        probe.x = x;
        probe.y = y;
        // The probe must use the same camera mode as the enemies, or its angle to the ship would
        // be measured from another origin.
        probe.camRel = 2;
        return probe.angleToEntity(Level::p);
    }
    bool burning(Enemy& e) { return laserOf(e) != nullptr; }
    int active(int callback) {
        int n = 0;
        for (Enemy& e : enemies().data)
            if (e.active && e.callback == enemyCallbacks[callback]) ++n;
        return n;
    }

    // The speed is in raw units per frame, so 512 is 2 pixels. The velocity is recomputed with the
    // same fixmul the comparison needs to match to the last unit, and the image is the light one,
    // as in spawnFixed.
    static void expectBullet(const Bullet& b, Fixed x, Fixed y, int angle, int speed, int image,
                             bool polarity) {
        EXPECT_TRUE(b.active);
        EXPECT_EQ(b.x, x);
        EXPECT_EQ(b.y, y);
        EXPECT_EQ(b.dx, fixmul(fixcos(angle), speed));
        EXPECT_EQ(b.dy, fixmul(fixsin(angle), speed));
        EXPECT_EQ(b.img, image_entries[image + (polarity ? 1 : 0)]);
        EXPECT_EQ(b.polarity, polarity);
        EXPECT_TRUE(b.hurtPlayer);
    }
};

// The ship flies in level, fires once on the way, circles the point (160, 120) with a growing
// radius and leaves in a straight line. Both rows mirror each other about x = 160.
TEST_F(Chapter2Test, SwoopTurnsWiderAroundTheMiddleThenFliesOff) {
    struct Case {
        int startX;
        int turn;
        int exitAngle;
        int fireX;
    };
    const Case cases[] = {{340, -1, 96, 240}, {-20, 1, 32, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        // Empties the pool so that this row's shot is bullet 0 and the count starts from zero.
        pool().clear();
        Enemy& e = spawn(c.startX, 60, PATTERN_2_SWOOP, IMAGE_ENEMY_SHIP_0_LIGHT, SHADOW);
        placeShip(c.fireX, 200, LIGHT);  // straight below the one shot
        const int entry = runUntil([&] { return e.internal[0] != 0; });
        // 340 and -20 are both 180 pixels from 160, so the two sides need the same number of
        // updates.
        EXPECT_EQ(entry, 91);
        EXPECT_EQ(e.x, toFixed(160));
        // Angle 192 with a radius of 60 pixels around y = 120 gives y = 60, the height of the
        // entry flight, so the ship doesn't jump when the circle starts.
        EXPECT_EQ(e.internal[1], 192);
        EXPECT_EQ(e.internal[2], toFixed(60));
        // An assertion that stops the test, since without a shot bullet 0 would hold nothing worth
        // comparing.
        ASSERT_EQ(pool().bulletCount, 1);
        expectBullet(bullet(0), toFixed(c.fireX), toFixed(60),
                     aimFrom(toFixed(c.fireX), toFixed(60)), 512, IMAGE_ENEMY_BULLET_0_LIGHT,
                     SHADOW);

        frame();  // the circle starts straight above the middle
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(60));
        // The 1 counts the frame already run above to check the start of the circle.
        const int circling = 1 + runUntil([&] { return e.internal[0] == 2; });
        EXPECT_EQ(circling, 288);
        // 288 updates move the angle by 96 units, one for three updates: 192 - 96 = 96, and 192 +
        // 96 = 288, which wraps to 32. Both point diagonally down, away from the side the ship
        // came from.
        EXPECT_EQ(e.internal[1], c.exitAngle);
        // The radius grows by 64 units, a quarter of a pixel, in each update: 288 * 64 is 72
        // pixels, so it ends at 132.
        EXPECT_EQ(e.internal[2], toFixed(60) + 288 * 64);
        EXPECT_EQ(e.rotation, c.turn * (entry + circling));

        // The exit is checked as a step from here, so it doesn't depend on where the circle
        // happened to end.
        const Fixed x = e.x, y = e.y;
        frame();
        EXPECT_EQ(e.x - x, 3 * fixcos(c.exitAngle));
        EXPECT_EQ(e.y - y, 3 * fixsin(c.exitAngle));
        EXPECT_EQ(pool().bulletCount, 1);
        e.deactivate();
    }
}

// The ship comes down at the edge of a circle of radius 120 around (160, 120): x is 280, at angle
// 0, or 40, at angle 128. It joins the circle at y = 120 without a jump.
TEST_F(Chapter2Test, CircleShipsFireOnceOnTheDiagonalAndLeaveAtTheirExitAngle) {
    struct Case {
        int startX;
        // The angle moves one unit per update for 224 updates. From 0 it rises to 224; from 128 it
        // falls to -96, which is 160 in its low eight bits.
        int exitBits;
        int side;
        // For the first row 0 - 224 = -224, for the second 128 - (-96) = 224. The rotation follows
        // the unwrapped angle, so it isn't reduced to a single turn.
        int exitRotation;  // 0 or 128 less the circle's angle, after its last step
    };
    const Case cases[] = {{280, 224, 1, -224}, {40, 160, -1, 128 + 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        pool().clear();
        Enemy& e = spawn(c.startX, -20, PATTERN_2_CIRCLE, IMAGE_ENEMY_SHIP_5_LIGHT);
        runUntil([&] { return e.internal[0] != 0; });
        EXPECT_EQ(e.y, toFixed(120));
        EXPECT_EQ(e.internal[2], toFixed(120));
        ASSERT_EQ(pool().bulletCount, 1);
        expectBullet(bullet(0), toFixed(c.startX), toFixed(40),
                     aimFrom(toFixed(c.startX), toFixed(40)), 512, IMAGE_ENEMY_BULLET_0_LIGHT,
                     LIGHT);

        const int circling = runUntil([&] { return (e.internal[1] & 255) == c.exitBits; });
        EXPECT_EQ(circling, 224);
        EXPECT_EQ(e.rotation, c.exitRotation);
        const Fixed x = e.x, y = e.y;
        frame();
        // Equal steps sideways and down match the circle's tangent at the exit angle: 224 + 64
        // wraps to 32, down and right, and 160 - 64 = 96, down and left. The ship leaves without a
        // kink.
        EXPECT_EQ(e.x - x, toFixed(2 * c.side));
        EXPECT_EQ(e.y - y, toFixed(2));
        EXPECT_EQ(pool().bulletCount, 1);
        e.deactivate();
    }
}

// The entry is level at y = 40, which is the top of a circle of radius 80 around (160, 120). The
// ship takes one and a quarter turns and then falls straight down.
TEST_F(Chapter2Test, CrossingShipsCircleFromAboveTheMiddleThenDrop) {
    struct Case {
        int startX;
        int entryRotation;
        int fireX;
        // Starting at 192, 320 updates of one unit give 192 - 320 = -128 or 192 + 320 = 512. The
        // angle is kept unwrapped, so these are compared as they stand.
        int lastAngle;
        int lastRotation;  // 0 or 128 less the circle's angle
    };
    const Case cases[] = {{340, -64, 280, -128, 128 + 128}, {-20, 64, 40, 512, -512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        pool().clear();
        Enemy& e = spawn(c.startX, 40, PATTERN_2_CROSSING, IMAGE_ENEMY_SHIP_5_LIGHT, LIGHT, 1);
        frame();
        EXPECT_EQ(e.rotation, c.entryRotation);
        runUntil([&] { return e.internal[0] != 0; });
        EXPECT_EQ(e.internal[2], toFixed(80));
        ASSERT_EQ(pool().bulletCount, 1);
        expectBullet(bullet(0), toFixed(c.fireX), toFixed(40),
                     aimFrom(toFixed(c.fireX), toFixed(40)), 512, IMAGE_ENEMY_BULLET_0_LIGHT,
                     LIGHT);

        frame();
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(40));
        // Includes the frame run just above, which put the ship at the top of the circle.
        EXPECT_EQ(1 + runUntil([&] { return e.internal[4] != 0; }), 320);
        EXPECT_EQ(e.internal[1], c.lastAngle);
        EXPECT_EQ(e.rotation, c.lastRotation);
        const Fixed x = e.x, y = e.y;
        frame();
        // At -128 the ship is at the left edge and turning backwards, at 512 at the right edge and
        // turning forwards. Both tangents point straight down, so x must stay put.
        EXPECT_EQ(e.x, x);
        EXPECT_EQ(e.y - y, toFixed(2));
        e.deactivate();
    }
}

// The beam starts while the ship is still flying in, stays on through the wait at the column and
// ends one update before the ship climbs away.
TEST_F(Chapter2Test, LaserShipsStopAtTheirColumnAndHoldTheBeam) {
    struct Case {
        int startX;
        int fireX;
        int stopX;
        bool polarity;
    };
    const Case cases[] = {{-40, 60, 120, LIGHT}, {360, 260, 200, SHADOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Enemy& e = spawn(c.startX, 30, PATTERN_2_LASER_STOP, IMAGE_ENEMY_SHIP_6_LIGHT, c.polarity);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(laserOf(e)->polarity, c.polarity);
        // The update that starts the beam also moves the ship one pixel inwards, so a beam due at
        // 60 is first seen at 61, and one due at 260 at 259.
        EXPECT_EQ(e.x, toFixed(c.fireX) + (c.fireX < 160 ? 1 : -1) * FIXED_ONE);
        runUntil([&] { return e.x == toFixed(c.stopX); });
        // The wait is 512 updates with the beam on. The next one only ends the beam, and the one
        // after that takes the first step up, so the two have to be checked in separate frames.
        frames(512);
        EXPECT_EQ(e.x, toFixed(c.stopX));
        EXPECT_EQ(e.y, toFixed(30));
        EXPECT_TRUE(burning(e));
        frame();
        EXPECT_FALSE(burning(e));
        EXPECT_EQ(e.y, toFixed(30));
        frame();
        EXPECT_EQ(e.x, toFixed(c.stopX));
        EXPECT_EQ(e.y, toFixed(29));
        e.deactivate();
    }
}

// Even ships stop 80 pixels from their side and odd ones 60, so neighbours in the column are
// staggered: 80 and 240, or 60 and 260.
TEST_F(Chapter2Test, ZigZagColumnStopsByParityWaitsAndGoesBack) {
    struct Case {
        int startX;
        int waveIndex;
        int stopX;
        int spin;
    };
    const Case cases[] = {{-20, 0, 80, -2}, {-20, 1, 60, 2}, {340, 0, 240, -2}, {340, 1, 260, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startX << " " << c.waveIndex);
        Enemy& e =
            spawn(c.startX, 50, PATTERN_2_ZIGZAG, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, c.waveIndex);
        // The entry length differs between rows, so it is measured and used later in the rotation
        // check.
        const int entry = runUntil([&] { return e.x == toFixed(c.stopX); });
        frames(384);
        EXPECT_EQ(e.x, toFixed(c.stopX));
        frame();
        EXPECT_EQ(e.x, toFixed(c.stopX + (c.startX < 0 ? -1 : 1)));
        // The spin of 2 units runs through the entry, the 384 waiting updates and the first step
        // back, which makes entry + 385 updates.
        EXPECT_EQ(e.rotation, c.spin * (entry + 385));
        e.deactivate();
    }
}

// The stopping row moves up 30 pixels for each later ship, 135 - 30 * (waveIndex - 14), so the
// first one stops lowest and the others queue above it. After 384 updates even ships leave to the
// left and odd ones to the right.
TEST_F(Chapter2Test, StackedShipsStopAtTheirRowWaitAndPeelOff) {
    struct Case {
        int waveIndex;
        int stopY;
        int side;
    };
    const Case cases[] = {{14, 135, -2}, {15, 105, 2}, {16, 75, -2}, {17, 45, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        Enemy& e = spawn(160, -20, PATTERN_2_STACK, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, c.waveIndex);
        runUntil([&] { return e.y == toFixed(c.stopY); });
        frames(384);
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(c.stopY));
        frame();
        EXPECT_EQ(e.x, toFixed(160 + c.side));
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SidewaysShipsSpeedUpAfterTheTurnHeight) {
    struct Case {
        Fixed startY;
        int waveIndex;
        Fixed firstStep;
    };
    // Only a ship exactly at the turn height starts with a sideways speed.
    const Case cases[] = {{toFixed(-20), 0, 0},
                          {toFixed(-30), 1, 0},
                          {toFixed(135), 0, 128},
                          {toFixed(135), 3, -128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startY << " " << c.waveIndex);
        Enemy& e = spawnFixed(toFixed(100), c.startY, PATTERN_2_SIDEWAYS, IMAGE_ENEMY_SHIP_5_LIGHT,
                              LIGHT, c.waveIndex);
        while (e.y <= toFixed(135) - 1) frame();
        // Odd ships go left. The sign applies to both the starting speed and the gain per update.
        const int sign = c.waveIndex % 2 != 0 ? -1 : 1;
        Fixed x = e.x;
        Fixed y = e.y;
        for (int k = 0; k < 3; ++k) {
            frame();
            // The speed grows by 16 units after each move, so the three steps are 0, 16 and 32 for
            // a ship that flew in, and 128, 144 and 160 for an even ship placed at the turn
            // height.
            EXPECT_EQ(e.x - x, c.firstStep + sign * 16 * k);
            EXPECT_EQ(e.y - y, FIXED_ONE);
            x = e.x;
            y = e.y;
        }
        e.deactivate();
    }
}

// Angle and radius come from the wave clock rather than from a count of updates, so a single frame
// at a chosen clock value is enough to check a point late in the wave.
TEST_F(Chapter2Test, RingsCloseTurnAndOpenWithTheWaveClock) {
    struct Case {
        int callback;
        int waveIndex;
        int waveTimer;
        int angle;
        int radius;
    };
    // The rows fit an angle of waveIndex * 64 / 3 plus half the clock, or minus it for the wide
    // ring: 15 * 64 / 3 - 1001 / 2 = 320 - 500 = -180. The radius shrinks by 2 pixels a frame to
    // 80 or 120, then widens by half a pixel a frame from 900 on: 80 + (1000 - 900) / 2 = 130.
    const Case cases[] = {
        {PATTERN_2_RING, 3, 0, 64, 160},
        {PATTERN_2_RING, 3, 40, 84, 80},
        {PATTERN_2_RING, 0, 899, 449, 80},
        {PATTERN_2_RING, 0, 1000, 500, 130},
        {PATTERN_2_WIDE_RING, 12, 0, 256, 200},
        {PATTERN_2_WIDE_RING, 12, 40, 236, 120},
        {PATTERN_2_WIDE_RING, 15, 1001, -180, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.waveTimer);
        Enemy& e = spawn(0, 0, c.callback, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, c.waveIndex,
                         ENEMY_ORDINARY, true);
        Level::waveTimer = c.waveTimer - 1;
        frame();
        EXPECT_EQ(e.internal[0], c.angle);
        EXPECT_EQ(e.internal[1], c.radius);
        EXPECT_EQ(e.rotation, 1);
        // The radius is in whole pixels and fixcos is already fixed point, so a plain product
        // gives raw units.
        EXPECT_EQ(e.x, c.radius * fixcos(c.angle) + toFixed(160));
        EXPECT_EQ(e.y, c.radius * fixsin(c.angle) + toFixed(120));
        e.deactivate();
    }
    // Checks one position against literal pixels instead of the sine table: ship 3 at clock 0 has
    // angle 64 and radius 160, so it sits straight below the middle at 120 + 160 = 280.
    Enemy& e = spawn(0, 0, PATTERN_2_RING, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, 3);
    Level::waveTimer = -1;
    frame();
    EXPECT_EQ(e.x, toFixed(160));
    EXPECT_EQ(e.y, toFixed(280));
}

// The radius starts at 160 and drops by one pixel per update without stopping at zero. Ship 2
// starts at angle 2 * 64 / 3, cut to 42, and the two patterns differ in the direction they turn.
TEST_F(Chapter2Test, SpiralsPassThroughTheMiddleAndComeOutOpposite) {
    struct Case {
        int callback;
        int turn;
    };
    for (const Case& c : {Case{PATTERN_2_SPIRAL_IN, 1}, Case{PATTERN_2_SPIRAL_OUT, -1}}) {
        SCOPED_TRACE(c.callback);
        Enemy& e = spawn(0, 0, c.callback, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, 2);
        frame();
        EXPECT_EQ(e.internal[1], 42 + c.turn);
        EXPECT_EQ(e.internal[2], 159);
        frames(159);
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(120));
        EXPECT_EQ(e.internal[1], 42 + 160 * c.turn);
        // A radius of -1 puts the ship on the far side of the middle at the same angle, which is
        // how it comes out opposite without a change of direction.
        frame();
        EXPECT_EQ(e.internal[2], -1);
        EXPECT_EQ(e.x, -fixcos(e.internal[1]) + toFixed(160));
        EXPECT_EQ(e.rotation, 161);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, BoxGeneratorsAlternateShadowAndLightEveryEightyFrames) {
    struct Case {
        int callback;
        int drift;
    };
    for (const Case& c : {Case{PATTERN_2_BOXES_RIGHT, 3}, Case{PATTERN_2_BOXES_LEFT, 2}}) {
        SCOPED_TRACE(c.callback);
        // The boxes appear at multiples of 80 on the wave clock, so each generator needs the clock
        // back at zero for the frame counts to hold.
        Level::waveTimer = 0;
        Enemy& gen = spawnLast(40, -480, c.callback, IMAGE_NULL, LIGHT, ENEMY_SOLID_PROP);
        frames(79);
        EXPECT_EQ(active(PATTERN_BOX), 0);
        const bool expected[] = {SHADOW, LIGHT, SHADOW};
        for (int n = 0; n < 3; ++n) {
            frame();
            Enemy& box = enemies().data[n];
            ASSERT_TRUE(box.active);
            EXPECT_EQ(box.callback, enemyCallbacks[PATTERN_BOX]);
            EXPECT_EQ(box.polarity, expected[n]);
            EXPECT_EQ(box.imageId, expected[n] ? IMAGE_BOX_SHADOW_1 : IMAGE_BOX_LIGHT_1);
            EXPECT_EQ(box.HP, 20);
            EXPECT_EQ(box.firebackAmount, 5);
            EXPECT_FALSE(box.hasRotation);
            EXPECT_TRUE(box.isProp());
            EXPECT_TRUE(box.isDamageable());
            // The box still stands exactly on its generator because its slot comes before the
            // generator's and won't be updated until the next frame.
            EXPECT_EQ(box.x, gen.x);
            EXPECT_EQ(box.y, gen.y);
            EXPECT_EQ(box.internal[1], c.drift);
            EXPECT_EQ(active(PATTERN_BOX), n + 1);
            // 79 frames without a new box, then the one at the top of the loop, make up the period
            // of 80.
            frames(79);
            EXPECT_EQ(active(PATTERN_BOX), n + 1);
        }
        // Clears the boxes along with the generator, as active() counts over the whole pool.
        for (Enemy& e : enemies().data) e.deactivate();
    }
}

TEST_F(Chapter2Test, FallingBoxGeneratorCyclesLightSolidShadowSolidThenLeaves) {
    Enemy& gen =
        spawnLast(160, -1320, PATTERN_2_FALLING_BOXES, IMAGE_NULL, LIGHT, ENEMY_SOLID_PROP);
    struct Spawned {
        int image;
        bool polarity;
        int type;
        int fire;
        int fireback;
    };
    // The cycle has four steps, so the fifth entry repeats the first to show that it wraps.
    const Spawned order[] = {
        {IMAGE_BOX_LIGHT_1, LIGHT, ENEMY_DESTRUCTIBLE_PROP, 6, 5},
        {IMAGE_BOX_SOLID_1, LIGHT, ENEMY_SOLID_PROP, 0, 0},
        {IMAGE_BOX_SHADOW_1, SHADOW, ENEMY_DESTRUCTIBLE_PROP, 6, 5},
        {IMAGE_BOX_SOLID_1, LIGHT, ENEMY_SOLID_PROP, 0, 0},
        {IMAGE_BOX_LIGHT_1, LIGHT, ENEMY_DESTRUCTIBLE_PROP, 6, 5},
    };
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        // The period is 119 frames: 118 in which the count stays the same, then the one that
        // spawns.
        frames(118);
        EXPECT_EQ(active(PATTERN_BOX), n);
        frame();
        Enemy& box = enemies().data[n];
        ASSERT_TRUE(box.active);
        EXPECT_EQ(box.imageId, order[n].image);
        EXPECT_EQ(box.polarity, order[n].polarity);
        EXPECT_EQ(box.isDamageable(), order[n].type == ENEMY_DESTRUCTIBLE_PROP);
        EXPECT_EQ(box.HP, order[n].type == ENEMY_DESTRUCTIBLE_PROP ? 20 : 1);
        EXPECT_EQ(box.internal[0], order[n].fire);
        EXPECT_EQ(box.internal[1], 1);
        EXPECT_EQ(box.firebackAmount, order[n].fireback);
        EXPECT_FALSE(box.hasRotation);
        EXPECT_EQ(box.x, gen.x);
    }
    // Retires once the scrolling has brought it onto the screen.
    DC->camera.y1 = -1320;
    frame();
    EXPECT_TRUE(gen.active);
    DC->camera.y1 = -1321;
    frame();
    EXPECT_FALSE(gen.active);
}

TEST_F(Chapter2Test, ShipGeneratorsSpawnOnTheirClockAtTheirScreenPosition) {
    struct Case {
        int callback;
        bool polarity;
        int firstWaveFrame;
        int period;
        int image;
        int spawnedCallback;
        int rotation;
    };
    // The chapter clock runs 7 frames ahead of the wave's, so the two can be told apart.
    const Case cases[] = {
        {PATTERN_2_SHIPS_SHADOW, SHADOW, 30, 30, IMAGE_ENEMY_SHIP_1_SHADOW, PATTERN_2_MIDDLE_COLUMN,
         128},
        {PATTERN_2_SHIPS_LIGHT, LIGHT, 15, 30, IMAGE_ENEMY_SHIP_1_LIGHT, PATTERN_2_MIDDLE_COLUMN,
         0},
        {PATTERN_2_DRIFTERS_LIGHT, LIGHT, 38, 45, IMAGE_ENEMY_SHIP_1_LIGHT, PATTERN_2_DRIFT_RIGHT,
         128},
        {PATTERN_2_DRIFTERS_SHADOW, SHADOW, 38, 45, IMAGE_ENEMY_SHIP_1_SHADOW, PATTERN_2_DRIFT_LEFT,
         0},
    };
    // A camera away from the origin separates screen from world position: the generator at (100,
    // 50) appears at (100 - 10, 50 + 100), and that is where the ships must start.
    DC->camera.x1 = 10;
    DC->camera.y1 = -100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        Level::waveTimer = 0;
        // The drifters follow this clock: 38 + 7 = 45 is their first multiple of 45. The other two
        // follow the wave clock and first spawn at 30 and 15.
        G_gpTimer = 7;
        Enemy& gen = spawnLast(100, 50, c.callback, IMAGE_ENEMY_GENERATOR_LIGHT, c.polarity,
                               ENEMY_DESTRUCTIBLE_PROP);
        frames(c.firstWaveFrame - 1);
        EXPECT_EQ(active(c.spawnedCallback), 0);
        frame();
        EXPECT_EQ(gen.rotation, c.rotation);
        Enemy& ship = enemies().data[0];
        ASSERT_TRUE(ship.active);
        EXPECT_EQ(ship.callback, enemyCallbacks[c.spawnedCallback]);
        EXPECT_EQ(ship.imageId, c.image);
        EXPECT_EQ(ship.polarity, c.polarity);
        EXPECT_EQ(ship.HP, 1);
        EXPECT_EQ(ship.firebackAmount, 2);
        EXPECT_TRUE(ship.hasRotation);
        EXPECT_FALSE(ship.isProp());
        EXPECT_EQ(ship.x, toFixed(90));
        EXPECT_EQ(ship.y, toFixed(150));
        frames(c.period - 1);
        EXPECT_EQ(active(c.spawnedCallback), 1);
        frame();
        EXPECT_EQ(active(c.spawnedCallback), 2);
        for (Enemy& e : enemies().data) e.deactivate();
    }
}

TEST_F(Chapter2Test, GeneratorsSkipTheSpawnWhenThePoolIsFullOfProps) {
    for (int callback : {PATTERN_2_BOXES_RIGHT, PATTERN_2_FALLING_BOXES, PATTERN_2_SHIPS_SHADOW}) {
        SCOPED_TRACE(callback);
        // Makes the props fill the slots from 0 up, which leaves the last one for the generator.
        enemies().resetEnemyCounter();
        for (int i = 0; i < LAST_SLOT; ++i)
            spawn(100, -400, PATTERN_STILL, IMAGE_NULL, LIGHT, 0, ENEMY_SOLID_PROP);
        Enemy& gen = spawn(100, -400, callback, IMAGE_ENEMY_GENERATOR_LIGHT, LIGHT, 0,
                           ENEMY_DESTRUCTIBLE_PROP);
        // The frame runs at 28560, which is 357 * 80, 240 * 119 and 952 * 30, so each of the three
        // generators is due to spawn.
        Level::waveTimer = 16 * 3 * 5 * 7 * 17 - 1;  // a multiple of every generator's period next
        frame();
        EXPECT_TRUE(gen.active);
        // The full count shows that no prop was replaced to make room.
        EXPECT_EQ(active(PATTERN_STILL), LAST_SLOT);
        for (Enemy& e : enemies().data) e.deactivate();
    }
}

TEST_F(Chapter2Test, MiddleColumnShipsDriftInAndFallDownTheMiddle) {
    struct Case {
        Fixed x;
        Fixed dx;
        Fixed dy;
        int rotation;
    };
    // The column runs from 150 to 170 with both ends included, so the rows sit on each edge and
    // one raw unit outside it. Outside, a ship moves inwards by 192 units and sinks slowly;
    // inside, it only falls, and faster.
    const Case cases[] = {
        {toFixed(150) - 1, 192, 85, 64},
        {toFixed(150), 0, 351, 0},
        {toFixed(170), 0, 351, 0},
        {toFixed(170) + 1, -192, 85, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = spawnFixed(c.x, toFixed(50), PATTERN_2_MIDDLE_COLUMN, IMAGE_ENEMY_SHIP_1_LIGHT);
        frame();
        EXPECT_EQ(e.x - c.x, c.dx);
        EXPECT_EQ(e.y - toFixed(50), c.dy);
        EXPECT_EQ(e.rotation, c.rotation);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, StraightMoversStepOncePerUpdate) {
    struct Case {
        int callback;
        Fixed dx;
        Fixed dy;
        int rotation;
    };
    // Rotation after two updates.
    const Case cases[] = {
        {PATTERN_2_FALL, 0, 256, 2},
        {PATTERN_2_SLOW_FALL, 0, 85, 2},
        {PATTERN_2_DRIFT_RIGHT, 256, 85, -64},
        {PATTERN_2_DRIFT_LEFT, -256, 85, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        Enemy& e = spawn(100, 50, c.callback);
        // Two updates show that the step repeats. 85 is a third of a pixel cut to a whole unit, so
        // the distance is 170, not 171.
        frames(2);
        EXPECT_EQ(e.x, toFixed(100) + 2 * c.dx);
        EXPECT_EQ(e.y, toFixed(50) + 2 * c.dy);
        EXPECT_EQ(e.rotation, c.rotation);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, CrossesTurnOnEvenFramesAndFireAlongTheirArmsEverySixFrames) {
    struct Case {
        int callback;
        int x;
        int startRotation;  // the even frame's turn brings it to 0
        bool alternate;
    };
    const Case cases[] = {
        {PATTERN_2_CROSS, 100, 1, true},
        {PATTERN_2_CROSS, 200, -1, true},
        {PATTERN_2_OWN_CROSS, 200, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.x);
        pool().clear();
        Enemy& e =
            spawn(c.x, 100, c.callback, IMAGE_BOX_SOLID_1, SHADOW, 0, ENEMY_SOLID_PROP, true);
        e.rotation = c.startRotation;
        // The update runs at 7, the second one at 6 and the last at 8. These cover an odd frame,
        // an even multiple of six, and an even frame that turns the cross but fires nothing.
        Level::waveTimer = 6;  // odd next: no turn, no volley
        frame();
        EXPECT_EQ(e.rotation, c.startRotation);
        EXPECT_EQ(pool().bulletCount, 0);
        Level::waveTimer = 5;
        frame();
        EXPECT_EQ(e.rotation, 0);
        ASSERT_EQ(pool().bulletCount, 4);
        // Arm k points at -64 * k: right, up, left and down, with the muzzle 24 pixels from the
        // centre. The angles are exact because the volley uses the rotation after this frame's
        // turn has brought it to 0.
        const int armX[] = {24, 0, -24, 0};
        const int armY[] = {0, -24, 0, 24};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // The alternating cross gives odd arms shadow and even arms light, whatever its own
            // polarity; the other one uses its own on each arm.
            const bool polarity = c.alternate ? k % 2 != 0 : SHADOW;
            expectBullet(bullet(k), toFixed(c.x + armX[k]), toFixed(100 + armY[k]), -64 * k, 256,
                         29, polarity);
        }
        Level::waveTimer = 7;
        frame();
        EXPECT_EQ(pool().bulletCount, 4);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, BoxesSetTheirFiringRegistersEveryUpdate) {
    struct Case {
        int callback;
        int x;
        int fire;
        int drift;
        int single;
    };
    const Case cases[] = {
        {PATTERN_2_TRIPLE_DOWN, 100, 1, -1, 0}, {PATTERN_2_SIDE_BOX, 100, 2, 0, 0},
        {PATTERN_2_SIDE_BOX, 200, 4, 0, 0},     {PATTERN_2_SHOOT_RIGHT, 100, 4, 3, 4},
        {PATTERN_2_SHOOT_LEFT, 100, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.x);
        Enemy& e =
            spawn(c.x, 100, c.callback, IMAGE_BOX_LIGHT_1, LIGHT, 0, ENEMY_DESTRUCTIBLE_PROP);
        // Seeds the registers with other values, so that a match on the firing register shows the
        // pattern wrote it. Where a drift of 3 is expected, the seeded value stands.
        e.internal[0] = 15;
        e.internal[1] = 3;
        frame();
        EXPECT_EQ(e.internal[0], c.fire);
        EXPECT_EQ(e.internal[1], c.drift);
        EXPECT_EQ(e.internal[2], c.single);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SideBoxAddsADownShotOfTheOtherPolarityOnTheWaveClock) {
    Enemy& e = spawn(200, 100, PATTERN_2_SIDE_BOX, IMAGE_BOX_SOLID_1, LIGHT, 0, ENEMY_SOLID_PROP);
    // The two frames run at 15 and 16, so the shot must come on the second one and not before.
    Level::waveTimer = 14;
    G_gpTimer = 100;  // never a multiple of 16 here, so the box's own volley stays out
    frame();
    EXPECT_EQ(pool().bulletCount, 0);
    frame();
    ASSERT_EQ(pool().bulletCount, 1);
    expectBullet(bullet(0), e.x, e.y + toFixed(24), ANGLE_DOWN, 256, 31, SHADOW);
}

TEST_F(Chapter2Test, PulsingRingDescendsWithItsRadiusOnTheWaveClock) {
    struct Case {
        int waveTimer;
        int waveIndex;
        Fixed x;
        Fixed radialY;  // y less the descending centre
    };
    // The radius is 40 pixels at a quarter turn of the clock and 20 at three quarters.
    const Case cases[] = {
        {64, 0, toFixed(160), toFixed(40)},
        {192, 0, toFixed(160), -toFixed(20)},
        {64, 7, toFixed(160) + 40 * fixcos(106), 40 * fixsin(106)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveTimer);
        Enemy& e = spawn(160, -30, PATTERN_2_PULSE, IMAGE_ENEMY_SHIP_0_LIGHT, LIGHT, c.waveIndex);
        Level::waveTimer = c.waveTimer - 1;
        frame();
        EXPECT_EQ(e.internal[0], -28);
        EXPECT_EQ(e.x, c.x);
        // The register starts at the spawn height in pixels and gains 2 per update, from -30 to
        // -28. Times 85 it gives the centre in raw units, about a third of its value in pixels: 85
        // * -28 = -2380, or -9.3 pixels.
        EXPECT_EQ(e.y, c.radialY + 85 * -28);
        frame();
        EXPECT_EQ(e.internal[0], -26);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SweepingLaserShipsBurnAcrossTheMiddleOnce) {
    struct Case {
        int callback;
        int startX;
        Fixed xAtStart;  // after the update that starts the beam
        Fixed xAtEnd;    // after the update that ends it
    };
    // In pixels the beam runs from 249 to 69.5 going left and from 71.5 to 251 going right. The
    // rows aren't exact mirror images, so each has its own literals.
    const Case cases[] = {
        {PATTERN_2_SWEEP_LEFT, 320, 63744, 17792},
        {PATTERN_2_SWEEP_RIGHT, 0, 18304, 64256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        // The counter carries on from row to row, so the check is on its growth.
        const int fired = pool().laserCounter;
        Enemy& e = spawn(c.startX, 30, c.callback, IMAGE_ENEMY_SHIP_3_LIGHT, LIGHT, 0,
                         ENEMY_ORDINARY, true);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(e.x, c.xAtStart);
        runUntil([&] { return !burning(e); });
        EXPECT_EQ(e.x, c.xAtEnd);
        // A few more frames to show that the ship doesn't start a second beam while it flies on.
        frames(5);
        EXPECT_FALSE(burning(e));
        EXPECT_EQ(pool().laserCounter, fired + 1);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SideLaserShipsHoldTheBeamThenLeaveByTheirSide) {
    struct Case {
        int startX;
        Fixed fireX;
        int side;
    };
    // The right-hand ship stops at 51392 / 256 = 200.75 pixels, not on a whole one, so this column
    // is in raw units.
    const Case cases[] = {{0, toFixed(120), -1}, {320, 51392, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Enemy& e = spawn(c.startX, 20, PATTERN_2_SIDE_LASER, IMAGE_ENEMY_SHIP_6_LIGHT, SHADOW);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(laserOf(e)->polarity, SHADOW);
        EXPECT_EQ(e.x, c.fireX);
        // The beam is still on after 360 more updates. The next one ends it and already takes the
        // first step back to the side the ship came from.
        frames(360);
        EXPECT_TRUE(burning(e));
        EXPECT_EQ(e.x, c.fireX);
        frame();
        EXPECT_FALSE(burning(e));
        EXPECT_EQ(e.x, c.fireX + c.side * FIXED_ONE);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, OpeningRingDescendsHoldsThenWidens) {
    struct Case {
        int waveIndex;
        bool polarity;
        int rotation;
        Fixed y;
    };
    // Ships on the upper part of the ring are held 80 pixels above the screen.
    const Case cases[] = {{0, LIGHT, 0, -20480}, {13, SHADOW, 32, -7500}, {23, LIGHT, 242, -20480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        Enemy& e = spawn(160, -100, PATTERN_2_OPENING_RING, IMAGE_ENEMY_SHIP_0_LIGHT, c.polarity,
                         c.waveIndex);
        Level::waveTimer = 0;  // odd next: no turn
        frame();
        EXPECT_EQ(e.rotation, c.rotation);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.internal[1], toFixed(-100) + 85);
        frame();
        // Shadow ships turn forwards and light ones backwards, one unit on even frames of the wave
        // clock.
        EXPECT_EQ(e.rotation, c.rotation + (c.polarity ? 1 : -1));
        runUntil([&] { return toPixels(e.internal[1]) > 119; });
        const Fixed centre = e.internal[1];
        // The centre stops at 120 pixels with the radius at 100. It holds for 359 more updates,
        // and the 360th is the first to widen the ring.
        frames(359);
        EXPECT_EQ(e.internal[1], centre);
        EXPECT_EQ(e.internal[2], 100);
        frame();
        EXPECT_EQ(e.internal[2], 101);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SteeringLaserShipsEnterAndFireAtTheirColumn) {
    struct Case {
        int startX;
        int rotation;
        Fixed fireX;
        Fixed leave;
    };
    const Case cases[] = {{0, 32, toFixed(120), -128}, {320, -32, toFixed(200), 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Enemy& e = spawn(c.startX, 30, PATTERN_2_STEERING, IMAGE_ENEMY_SHIP_3_LIGHT, LIGHT, 0,
                         ENEMY_ORDINARY, true);
        // Puts the ship straight below the column where the beam starts.
        placeShip(toPixels(c.fireX), 200, LIGHT);
        frame();
        EXPECT_EQ(e.rotation, c.rotation);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(e.x, c.fireX);
        frames(510);
        EXPECT_TRUE(burning(e));
        EXPECT_EQ(e.x, c.fireX);
        frame();
        EXPECT_FALSE(burning(e));
        // The update that ends the beam also moves the ship half a pixel back towards the side it
        // entered from.
        EXPECT_EQ(e.x, c.fireX + c.leave);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SteeringLaserTurnsTheShorterWayTowardsTheShip) {
    struct Case {
        int offset;  // rotation less the one that points the beam at the ship
        int turn;
        bool beamOver = false;  // it goes on steering after the beam ends
    };
    // Offsets are judged modulo 256: 129 is the same as -127, so the turn is forwards, and 256 is
    // already on target. Exactly half a turn, 128 or -128, goes backwards in both cases.
    const Case cases[] = {
        {0, 0},     {1, -1},  {33, -1},  {127, -1},      {128, -1},      {129, 1},
        {200, 1},   {-1, 1},  {-31, 1},  {-127, 1},      {-128, -1},     {-129, -1},
        {-200, -1}, {256, 0}, {-256, 0}, {33, -1, true}, {-31, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << (c.beamOver ? " beam over" : ""));
        Enemy& e = spawn(100, 60, PATTERN_2_STEERING, IMAGE_ENEMY_SHIP_3_LIGHT, LIGHT, 0,
                         ENEMY_ORDINARY, true);
        placeShip(140, 200, LIGHT);
        // Sets the registers directly to a ship that is past its entry, with the beam either
        // running or over, so that a single frame shows one steering step.
        e.internal[0] = c.beamOver ? 512 : 1;
        e.internal[1] = 1;
        const int target = rotationFacing(e.angleToEntity(Level::p));
        e.rotation = target + c.offset;
        // The next update runs at 6 and steers; the one after it runs at 7 and must leave the
        // rotation alone.
        Level::waveTimer = 5;
        frame();
        EXPECT_EQ(e.rotation, target + c.offset + c.turn);
        frame();  // only every sixth frame
        EXPECT_EQ(e.rotation, target + c.offset + c.turn);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, EscortCirclesItsJointAndFiresThreeShotsPerHundredUpdates) {
    for (int waveIndex : {0, 1}) {
        SCOPED_TRACE(waveIndex);
        pool().clear();
        Enemy& parent = spawn(100, 80, PATTERN_STILL, IMAGE_ENEMY_SHIP_3_LIGHT);
        Enemy& e = spawn(0, 0, PATTERN_2_ESCORT, IMAGE_ENEMY_SHIP_0_LIGHT, SHADOW, waveIndex);
        e.joint(&parent, 0, 0, 0, 0, -1, -1, image_entries[IMAGE_NULL], image_entries[IMAGE_NULL],
                false);
        frame();
        // The two escorts start half a turn apart, and the first update has already turned them by
        // one unit.
        const int rotation = 128 * waveIndex + 1;
        EXPECT_EQ(e.rotation, rotation);
        // For a jointed enemy x and y are offsets from the joint, so the parent's position doesn't
        // appear here. The bullets below are compared with getx and gety, which include it.
        EXPECT_EQ(e.x, 30 * fixcos(rotation));
        EXPECT_EQ(e.y, 30 * fixsin(rotation));
        // Shots fall on updates 0, 4 and 8 of each hundred. The first update is number 1, so the
        // opening round has only two of them.
        const int shotsAt[] = {4, 8, 100, 104, 108, 200};
        int updates = 1;
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(shotsAt[n]);
            // Runs to the update just before the shot. For the first one 4 - 1 - 1 = 2 frames lead
            // to update 3, and the next frame fires.
            frames(shotsAt[n] - 1 - updates);
            EXPECT_EQ(pool().bulletCount, n);
            frame();
            ASSERT_EQ(pool().bulletCount, n + 1);
            expectBullet(bullet(n), e.getx(), e.gety(), ANGLE_DOWN, 512, 31, SHADOW);
            updates = shotsAt[n];
        }
        e.deactivate();
        parent.deactivate();
    }
}

TEST_F(Chapter2Test, WallsSlideApartOnceInTheLowerHalf) {
    struct Case {
        Fixed x;
        int screenY;
        Fixed dx;
    };
    // A wall moves once its screen position reaches 120, the middle of the screen, and not at 119.
    // Walls at x = 160 or less go left, and one raw unit more sends them right.
    const Case cases[] = {
        {toFixed(100), 119, 0},      {toFixed(100), 120, -48}, {toFixed(160), 120, -48},
        {toFixed(160) + 1, 120, 48}, {toFixed(220), 119, 0},
    };
    DC->camera.y1 = -200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.screenY);
        Enemy& e = spawnFixed(c.x, toFixed(c.screenY - 200), PATTERN_2_WALL, IMAGE_ENEMY_WALL_LIGHT,
                              LIGHT, 0, ENEMY_SOLID_PROP);
        frame();
        EXPECT_EQ(e.x, c.x + c.dx);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, WeakPointsCycleTheirFiveImagesOnTheChapterClock) {
    for (bool polarity : {LIGHT, SHADOW}) {
        SCOPED_TRACE(polarity);
        G_gpTimer = 0;
        Enemy& e = spawn(100, 100, PATTERN_2_BOSS_WEAK_POINT, IMAGE_NULL, polarity);
        // Each image lasts 8 frames, so the cycle is 40 long, and 48 frames include the wrap: at
        // 40 the image is the first again, at 48 the second.
        for (int t = 1; t <= 48; ++t) {
            frame();
            EXPECT_EQ(e.img, bossImage_entries[(polarity ? BOSS_IMAGE_2_HITPOINT_RIGHT_1
                                                         : BOSS_IMAGE_2_HITPOINT_LEFT_1) +
                                               (t / 8) % 5])
                << t;
        }
        e.deactivate();
    }
}

TEST_F(Chapter2Test, ShieldSlidesBackOntoItsJointOrFallsAwayFromWhereItStands) {
    Enemy& parent = spawn(100, 80, PATTERN_STILL, IMAGE_ENEMY_SHIP_3_LIGHT);
    Enemy& shield = spawn(0, 0, PATTERN_2_BOSS_SHIELD, IMAGE_ENEMY_SHIP_0_LIGHT);
    shield.joint(&parent, 10, 20, 0, 0, -1, -1, image_entries[IMAGE_NULL],
                 image_entries[IMAGE_NULL], false);

    // In these modes the shield keeps its offset and its joint.
    for (int mode : {0, 3}) {
        shield.internal[0] = mode;
        shield.y = 30;
        frame();
        EXPECT_EQ(shield.y, 30);
        EXPECT_TRUE(shield.jointed);
    }
    shield.internal[0] = 1;
    // The shield slides by 12 raw units per update from 30 and stays at -6 once it gets there.
    for (Fixed expected : {18, 6, -6, -6}) {
        frame();
        EXPECT_EQ(shield.y, expected);
    }

    shield.internal[0] = 2;
    // The position is taken while the shield is still jointed. Its offsets have to become a full
    // position when the joint goes, or it would jump on release.
    const Fixed x = shield.getx(), y = shield.gety();
    frame();
    EXPECT_FALSE(shield.jointed);
    EXPECT_EQ(shield.getx(), x);
    EXPECT_EQ(shield.gety(), y);
    EXPECT_EQ(shield.rotation, 0);
    // The release itself neither moves nor turns the shield. From the next update on it falls one
    // pixel and turns one unit each time.
    frames(2);
    EXPECT_EQ(shield.getx(), x);
    EXPECT_EQ(shield.gety(), y + toFixed(2));
    EXPECT_EQ(shield.rotation, 2);
}

}  // namespace
