#include <gtest/gtest.h>

#include "enemies/pattern_moves.h"
#include "tests/game_fixture.h"

namespace {

constexpr bool LIGHT = false;
constexpr bool SHADOW = true;

// Callback ids.
constexpr int CB_STILL = 0;
constexpr int CB_BOX = 1;
constexpr int CB_SWOOP = 26;
constexpr int CB_CIRCLE = 27;
constexpr int CB_CROSSING = 28;
constexpr int CB_LASER_STOP = 29;
constexpr int CB_ZIGZAG = 30;
constexpr int CB_STACK = 31;
constexpr int CB_SIDEWAYS = 32;
constexpr int CB_RING = 33;
constexpr int CB_WIDE_RING = 34;
constexpr int CB_SPIRAL_IN = 35;
constexpr int CB_SPIRAL_OUT = 36;
constexpr int CB_BOXES_RIGHT = 37;
constexpr int CB_BOXES_LEFT = 38;
constexpr int CB_TRIPLE_DOWN = 39;
constexpr int CB_SIDE_BOX = 40;
constexpr int CB_FALLING_BOXES = 41;
constexpr int CB_FALL = 42;
constexpr int CB_SHIPS_SHADOW = 43;
constexpr int CB_SHIPS_LIGHT = 44;
constexpr int CB_MIDDLE_COLUMN = 45;
constexpr int CB_CROSS = 46;
constexpr int CB_SLOW_FALL = 47;
constexpr int CB_PULSE = 48;
constexpr int CB_SWEEP_LEFT = 49;
constexpr int CB_SIDE_LASER = 50;
constexpr int CB_SWEEP_RIGHT = 51;
constexpr int CB_SHOOT_RIGHT = 52;
constexpr int CB_SHOOT_LEFT = 53;
constexpr int CB_OWN_CROSS = 54;
constexpr int CB_DRIFTERS_LIGHT = 55;
constexpr int CB_DRIFTERS_SHADOW = 56;
constexpr int CB_DRIFT_RIGHT = 57;
constexpr int CB_DRIFT_LEFT = 58;
constexpr int CB_OPENING_RING = 59;
constexpr int CB_STEERING = 60;
constexpr int CB_ESCORT = 61;
constexpr int CB_WALL = 62;
constexpr int CB_WEAK_POINT = 63;
constexpr int CB_SHIELD = 64;

// Image ids.
constexpr int IMG_NULL = 0;
constexpr int IMG_GENERATOR = 39;
constexpr int IMG_SHIP_0 = 43;
constexpr int IMG_SHIP_1_LIGHT = 45;
constexpr int IMG_SHIP_1_SHADOW = 46;
constexpr int IMG_SHIP_3 = 49;
constexpr int IMG_SHIP_5 = 55;
constexpr int IMG_SHIP_6 = 57;
constexpr int IMG_BOX_LIGHT = 59;
constexpr int IMG_BOX_SHADOW = 65;
constexpr int IMG_BOX_SOLID = 71;
constexpr int IMG_WALL = 41;

constexpr int LAST_SLOT = ENEMY_SLOTS - 1;

class Chapter2Test : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int id = 0; id < BOSS_IMAGE_COUNT; ++id) bossImage_entries[id] = bossImageSources[id];
        Level::waveTimer = 0;
        G_gpTimer = 0;
        placeShip(160, 220, LIGHT);
    }

    Enemy& spawn(int x, int y, int callback, int image = IMG_SHIP_0, bool polarity = LIGHT,
                 int waveIndex = 0, int type = ENEMY_ORDINARY, bool rotated = false) {
        return spawnFixed(toFixed(x), toFixed(y), callback, image, polarity, waveIndex, type,
                          rotated);
    }
    Enemy& spawnFixed(Fixed x, Fixed y, int callback, int image = IMG_SHIP_0, bool polarity = LIGHT,
                      int waveIndex = 0, int type = ENEMY_ORDINARY, bool rotated = false) {
        return *enemies().add(x, y, 10, image + (polarity ? 1 : 0), callback, waveIndex, polarity,
                              rotated, 0, false, type);
    }
    // In the last slot, so that what it spawns waits for the next frame's update.
    Enemy& spawnLast(int x, int y, int callback, int image, bool polarity, int type) {
        enemies().currentEnemy = LAST_SLOT;
        return spawn(x, y, callback, image, polarity, 0, type);
    }

    // One frame as the game loop runs it.
    void frame() {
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
        probe.camRel = 2;
        return probe.angleToEntity(Level::p);
    }
    bool burning(Enemy& e) {
        for (Laser& laser : pool().lasers)
            if (laser.active && laser.origin == &e) return true;
        return false;
    }
    int active(int callback) {
        int n = 0;
        for (Enemy& e : enemies().data)
            if (e.active && e.callback == enemyCallbacks[callback]) ++n;
        return n;
    }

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
        pool().clear();
        Enemy& e = spawn(c.startX, 60, CB_SWOOP, IMG_SHIP_0, SHADOW);
        placeShip(c.fireX, 200, LIGHT);  // straight below the one shot
        const int entry = runUntil([&] { return e.internal[0] != 0; });
        EXPECT_EQ(entry, 91);
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.internal[1], 192);
        EXPECT_EQ(e.internal[2], toFixed(60));
        ASSERT_EQ(pool().bulletCount, 1);
        expectBullet(bullet(0), toFixed(c.fireX), toFixed(60),
                     aimFrom(toFixed(c.fireX), toFixed(60)), 512, 29, SHADOW);

        frame();  // the circle starts straight above the middle
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(60));
        const int circling = 1 + runUntil([&] { return e.internal[0] == 2; });
        EXPECT_EQ(circling, 288);
        EXPECT_EQ(e.internal[1], c.exitAngle);
        EXPECT_EQ(e.internal[2], toFixed(60) + 288 * 64);
        EXPECT_EQ(e.rotation, c.turn * (entry + circling));

        const Fixed x = e.x, y = e.y;
        frame();
        EXPECT_EQ(e.x - x, 3 * fixcos(c.exitAngle));
        EXPECT_EQ(e.y - y, 3 * fixsin(c.exitAngle));
        EXPECT_EQ(pool().bulletCount, 1);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, CircleShipsFireOnceOnTheDiagonalAndLeaveAtTheirExitAngle) {
    struct Case {
        int startX;
        int exitBits;
        int side;
    };
    const Case cases[] = {{280, 224, 1}, {40, 160, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        pool().clear();
        Enemy& e = spawn(c.startX, -20, CB_CIRCLE, IMG_SHIP_5);
        runUntil([&] { return e.internal[0] != 0; });
        EXPECT_EQ(e.y, toFixed(120));
        EXPECT_EQ(e.internal[2], toFixed(120));
        ASSERT_EQ(pool().bulletCount, 1);
        EXPECT_EQ(bullet(0).y, toFixed(40));
        EXPECT_EQ(bullet(0).x, toFixed(c.startX));

        const int circling = runUntil([&] { return (e.internal[1] & 255) == c.exitBits; });
        EXPECT_EQ(circling, 224);
        const Fixed x = e.x, y = e.y;
        frame();
        EXPECT_EQ(e.x - x, toFixed(2 * c.side));
        EXPECT_EQ(e.y - y, toFixed(2));
        EXPECT_EQ(pool().bulletCount, 1);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, CrossingShipsCircleFromAboveTheMiddleThenDrop) {
    struct Case {
        int startX;
        int entryRotation;
        int fireX;
        int lastAngle;
    };
    const Case cases[] = {{340, -64, 280, -128}, {-20, 64, 40, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        pool().clear();
        Enemy& e = spawn(c.startX, 40, CB_CROSSING, IMG_SHIP_5, LIGHT, 1);
        frame();
        EXPECT_EQ(e.rotation, c.entryRotation);
        runUntil([&] { return e.internal[0] != 0; });
        EXPECT_EQ(e.internal[2], toFixed(80));
        ASSERT_EQ(pool().bulletCount, 1);
        EXPECT_EQ(bullet(0).x, toFixed(c.fireX));
        EXPECT_EQ(bullet(0).y, toFixed(40));

        frame();
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(40));
        EXPECT_EQ(1 + runUntil([&] { return e.internal[4] != 0; }), 320);
        EXPECT_EQ(e.internal[1], c.lastAngle);
        const Fixed x = e.x, y = e.y;
        frame();
        EXPECT_EQ(e.x, x);
        EXPECT_EQ(e.y - y, toFixed(2));
        e.deactivate();
    }
}

TEST_F(Chapter2Test, LaserShipsStopAtTheirColumnAndHoldTheBeam) {
    struct Case {
        int startX;
        int fireX;
        int stopX;
    };
    const Case cases[] = {{-40, 60, 120}, {360, 260, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Enemy& e = spawn(c.startX, 30, CB_LASER_STOP, IMG_SHIP_6, LIGHT);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(e.x, toFixed(c.fireX) + (c.fireX < 160 ? 1 : -1) * FIXED_ONE);
        runUntil([&] { return e.x == toFixed(c.stopX); });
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
        Enemy& e = spawn(c.startX, 50, CB_ZIGZAG, IMG_SHIP_0, LIGHT, c.waveIndex);
        const int entry = runUntil([&] { return e.x == toFixed(c.stopX); });
        frames(384);
        EXPECT_EQ(e.x, toFixed(c.stopX));
        frame();
        EXPECT_EQ(e.x, toFixed(c.stopX + (c.startX < 0 ? -1 : 1)));
        EXPECT_EQ(e.rotation, c.spin * (entry + 385));
        e.deactivate();
    }
}

TEST_F(Chapter2Test, StackedShipsStopAtTheirRowWaitAndPeelOff) {
    struct Case {
        int waveIndex;
        int stopY;
        int side;
    };
    const Case cases[] = {{14, 135, -2}, {15, 105, 2}, {16, 75, -2}, {17, 45, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        Enemy& e = spawn(160, -20, CB_STACK, IMG_SHIP_0, LIGHT, c.waveIndex);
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
        Enemy& e = spawnFixed(toFixed(100), c.startY, CB_SIDEWAYS, IMG_SHIP_5, LIGHT, c.waveIndex);
        while (e.y <= toFixed(135) - 1) frame();
        const int sign = c.waveIndex % 2 != 0 ? -1 : 1;
        Fixed x = e.x;
        Fixed y = e.y;
        for (int k = 0; k < 3; ++k) {
            frame();
            EXPECT_EQ(e.x - x, c.firstStep + sign * 16 * k);
            EXPECT_EQ(e.y - y, FIXED_ONE);
            x = e.x;
            y = e.y;
        }
        e.deactivate();
    }
}

TEST_F(Chapter2Test, RingsCloseTurnAndOpenWithTheWaveClock) {
    struct Case {
        int callback;
        int waveIndex;
        int waveTimer;
        int angle;
        int radius;
    };
    const Case cases[] = {
        {CB_RING, 3, 0, 64, 160},
        {CB_RING, 3, 40, 84, 80},
        {CB_RING, 0, 899, 449, 80},
        {CB_RING, 0, 1000, 500, 130},
        {CB_WIDE_RING, 12, 0, 256, 200},
        {CB_WIDE_RING, 12, 40, 236, 120},
        {CB_WIDE_RING, 15, 1001, -180, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.waveTimer);
        Enemy& e = spawn(0, 0, c.callback, IMG_SHIP_0, LIGHT, c.waveIndex, ENEMY_ORDINARY, true);
        Level::waveTimer = c.waveTimer - 1;
        frame();
        EXPECT_EQ(e.internal[0], c.angle);
        EXPECT_EQ(e.internal[1], c.radius);
        EXPECT_EQ(e.rotation, 1);
        EXPECT_EQ(e.x, c.radius * fixcos(c.angle) + toFixed(160));
        EXPECT_EQ(e.y, c.radius * fixsin(c.angle) + toFixed(120));
        e.deactivate();
    }
    Enemy& e = spawn(0, 0, CB_RING, IMG_SHIP_0, LIGHT, 3);
    Level::waveTimer = -1;
    frame();
    EXPECT_EQ(e.x, toFixed(160));
    EXPECT_EQ(e.y, toFixed(280));
}

TEST_F(Chapter2Test, SpiralsPassThroughTheMiddleAndComeOutOpposite) {
    struct Case {
        int callback;
        int turn;
    };
    for (const Case& c : {Case{CB_SPIRAL_IN, 1}, Case{CB_SPIRAL_OUT, -1}}) {
        SCOPED_TRACE(c.callback);
        Enemy& e = spawn(0, 0, c.callback, IMG_SHIP_0, LIGHT, 2);
        frame();
        EXPECT_EQ(e.internal[1], 42 + c.turn);
        EXPECT_EQ(e.internal[2], 159);
        frames(159);
        EXPECT_EQ(e.x, toFixed(160));
        EXPECT_EQ(e.y, toFixed(120));
        EXPECT_EQ(e.internal[1], 42 + 160 * c.turn);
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
    for (const Case& c : {Case{CB_BOXES_RIGHT, 3}, Case{CB_BOXES_LEFT, 2}}) {
        SCOPED_TRACE(c.callback);
        Level::waveTimer = 0;
        Enemy& gen = spawnLast(40, -480, c.callback, IMG_NULL, LIGHT, ENEMY_SOLID_PROP);
        frames(79);
        EXPECT_EQ(active(CB_BOX), 0);
        const bool expected[] = {SHADOW, LIGHT, SHADOW};
        for (int n = 0; n < 3; ++n) {
            frame();
            Enemy& box = enemies().data[n];
            ASSERT_TRUE(box.active);
            EXPECT_EQ(box.callback, enemyCallbacks[CB_BOX]);
            EXPECT_EQ(box.polarity, expected[n]);
            EXPECT_EQ(box.imageId, expected[n] ? IMG_BOX_SHADOW : IMG_BOX_LIGHT);
            EXPECT_EQ(box.HP, 20);
            EXPECT_EQ(box.firebackAmount, 5);
            EXPECT_TRUE(box.isProp());
            EXPECT_TRUE(box.isDamageable());
            EXPECT_EQ(box.x, gen.x);
            EXPECT_EQ(box.y, gen.y);
            EXPECT_EQ(box.internal[1], c.drift);
            EXPECT_EQ(active(CB_BOX), n + 1);
            frames(79);
            EXPECT_EQ(active(CB_BOX), n + 1);
        }
        for (Enemy& e : enemies().data) e.deactivate();
    }
}

TEST_F(Chapter2Test, FallingBoxGeneratorCyclesLightSolidShadowSolidThenLeaves) {
    Enemy& gen = spawnLast(160, -1320, CB_FALLING_BOXES, IMG_NULL, LIGHT, ENEMY_SOLID_PROP);
    struct Spawned {
        int image;
        bool polarity;
        int type;
        int fire;
    };
    const Spawned order[] = {
        {IMG_BOX_LIGHT, LIGHT, ENEMY_DESTRUCTIBLE_PROP, 6},
        {IMG_BOX_SOLID, LIGHT, ENEMY_SOLID_PROP, 0},
        {IMG_BOX_SHADOW, SHADOW, ENEMY_DESTRUCTIBLE_PROP, 6},
        {IMG_BOX_SOLID, LIGHT, ENEMY_SOLID_PROP, 0},
        {IMG_BOX_LIGHT, LIGHT, ENEMY_DESTRUCTIBLE_PROP, 6},
    };
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        frames(118);
        EXPECT_EQ(active(CB_BOX), n);
        frame();
        Enemy& box = enemies().data[n];
        ASSERT_TRUE(box.active);
        EXPECT_EQ(box.imageId, order[n].image);
        EXPECT_EQ(box.polarity, order[n].polarity);
        EXPECT_EQ(box.isDamageable(), order[n].type == ENEMY_DESTRUCTIBLE_PROP);
        EXPECT_EQ(box.HP, order[n].type == ENEMY_DESTRUCTIBLE_PROP ? 20 : 1);
        EXPECT_EQ(box.internal[0], order[n].fire);
        EXPECT_EQ(box.internal[1], 1);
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
        {CB_SHIPS_SHADOW, SHADOW, 30, 30, IMG_SHIP_1_SHADOW, CB_MIDDLE_COLUMN, 128},
        {CB_SHIPS_LIGHT, LIGHT, 15, 30, IMG_SHIP_1_LIGHT, CB_MIDDLE_COLUMN, 0},
        {CB_DRIFTERS_LIGHT, LIGHT, 38, 45, IMG_SHIP_1_LIGHT, CB_DRIFT_RIGHT, 128},
        {CB_DRIFTERS_SHADOW, SHADOW, 38, 45, IMG_SHIP_1_SHADOW, CB_DRIFT_LEFT, 0},
    };
    DC->camera.x1 = 10;
    DC->camera.y1 = -100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        Level::waveTimer = 0;
        G_gpTimer = 7;
        Enemy& gen =
            spawnLast(100, 50, c.callback, IMG_GENERATOR, c.polarity, ENEMY_DESTRUCTIBLE_PROP);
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
    for (int callback : {CB_BOXES_RIGHT, CB_FALLING_BOXES, CB_SHIPS_SHADOW}) {
        SCOPED_TRACE(callback);
        enemies().resetEnemyCounter();
        for (int i = 0; i < LAST_SLOT; ++i)
            spawn(100, -400, CB_STILL, IMG_NULL, LIGHT, 0, ENEMY_SOLID_PROP);
        Enemy& gen = spawn(100, -400, callback, IMG_GENERATOR, LIGHT, 0, ENEMY_DESTRUCTIBLE_PROP);
        Level::waveTimer = 16 * 3 * 5 * 7 * 17 - 1;  // a multiple of every generator's period next
        frame();
        EXPECT_TRUE(gen.active);
        EXPECT_EQ(active(CB_STILL), LAST_SLOT);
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
    const Case cases[] = {
        {toFixed(150) - 1, 192, 85, 64},
        {toFixed(150), 0, 351, 0},
        {toFixed(170), 0, 351, 0},
        {toFixed(170) + 1, -192, 85, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Enemy& e = spawnFixed(c.x, toFixed(50), CB_MIDDLE_COLUMN, IMG_SHIP_1_LIGHT);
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
        {CB_FALL, 0, 256, 2},
        {CB_SLOW_FALL, 0, 85, 2},
        {CB_DRIFT_RIGHT, 256, 85, -64},
        {CB_DRIFT_LEFT, -256, 85, -64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        Enemy& e = spawn(100, 50, c.callback);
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
        {CB_CROSS, 100, 1, true},
        {CB_CROSS, 200, -1, true},
        {CB_OWN_CROSS, 200, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.x);
        pool().clear();
        Enemy& e = spawn(c.x, 100, c.callback, IMG_BOX_SOLID, SHADOW, 0, ENEMY_SOLID_PROP, true);
        e.rotation = c.startRotation;
        Level::waveTimer = 6;  // odd next: no turn, no volley
        frame();
        EXPECT_EQ(e.rotation, c.startRotation);
        EXPECT_EQ(pool().bulletCount, 0);
        Level::waveTimer = 5;
        frame();
        EXPECT_EQ(e.rotation, 0);
        ASSERT_EQ(pool().bulletCount, 4);
        const int armX[] = {24, 0, -24, 0};
        const int armY[] = {0, -24, 0, 24};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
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
        {CB_TRIPLE_DOWN, 100, 1, -1, 0}, {CB_SIDE_BOX, 100, 2, 0, 0},   {CB_SIDE_BOX, 200, 4, 0, 0},
        {CB_SHOOT_RIGHT, 100, 4, 3, 4},  {CB_SHOOT_LEFT, 100, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.x);
        Enemy& e = spawn(c.x, 100, c.callback, IMG_BOX_LIGHT, LIGHT, 0, ENEMY_DESTRUCTIBLE_PROP);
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
    Enemy& e = spawn(200, 100, CB_SIDE_BOX, IMG_BOX_SOLID, LIGHT, 0, ENEMY_SOLID_PROP);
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
        Enemy& e = spawn(160, -30, CB_PULSE, IMG_SHIP_0, LIGHT, c.waveIndex);
        Level::waveTimer = c.waveTimer - 1;
        frame();
        EXPECT_EQ(e.internal[0], -28);
        EXPECT_EQ(e.x, c.x);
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
    const Case cases[] = {
        {CB_SWEEP_LEFT, 320, 63744, 17792},
        {CB_SWEEP_RIGHT, 0, 18304, 64256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        const int fired = pool().laserCounter;
        Enemy& e = spawn(c.startX, 30, c.callback, IMG_SHIP_3, LIGHT, 0, ENEMY_ORDINARY, true);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(e.x, c.xAtStart);
        runUntil([&] { return !burning(e); });
        EXPECT_EQ(e.x, c.xAtEnd);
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
    const Case cases[] = {{0, toFixed(120), -1}, {320, 51392, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        Enemy& e = spawn(c.startX, 20, CB_SIDE_LASER, IMG_SHIP_6, SHADOW);
        runUntil([&] { return burning(e); });
        EXPECT_EQ(e.x, c.fireX);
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
        Enemy& e = spawn(160, -100, CB_OPENING_RING, IMG_SHIP_0, c.polarity, c.waveIndex);
        Level::waveTimer = 0;  // odd next: no turn
        frame();
        EXPECT_EQ(e.rotation, c.rotation);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.internal[1], toFixed(-100) + 85);
        frame();
        EXPECT_EQ(e.rotation, c.rotation + (c.polarity ? 1 : -1));
        runUntil([&] { return toPixels(e.internal[1]) > 119; });
        const Fixed centre = e.internal[1];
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
        Enemy& e = spawn(c.startX, 30, CB_STEERING, IMG_SHIP_3, LIGHT, 0, ENEMY_ORDINARY, true);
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
        EXPECT_EQ(e.x, c.fireX + c.leave);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, SteeringLaserTurnsTheShorterWayTowardsTheShip) {
    struct Case {
        int offset;  // rotation less the one that points the beam at the ship
        int turn;
    };
    const Case cases[] = {
        {0, 0},   {1, -1},   {33, -1},   {127, -1},  {128, -1},  {129, 1}, {200, 1},  {-1, 1},
        {-31, 1}, {-127, 1}, {-128, -1}, {-129, -1}, {-200, -1}, {256, 0}, {-256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Enemy& e = spawn(100, 60, CB_STEERING, IMG_SHIP_3, LIGHT, 0, ENEMY_ORDINARY, true);
        placeShip(140, 200, LIGHT);
        e.internal[0] = 1;
        e.internal[1] = 1;
        const int target = rotationFacing(e.angleToEntity(Level::p));
        e.rotation = target + c.offset;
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
        Enemy& parent = spawn(100, 80, CB_STILL, IMG_SHIP_3);
        Enemy& e = spawn(0, 0, CB_ESCORT, IMG_SHIP_0, SHADOW, waveIndex);
        e.joint(&parent, 0, 0, 0, 0, -1, -1, image_entries[IMG_NULL], image_entries[IMG_NULL],
                false);
        frame();
        const int rotation = 128 * waveIndex + 1;
        EXPECT_EQ(e.rotation, rotation);
        EXPECT_EQ(e.x, 30 * fixcos(rotation));
        EXPECT_EQ(e.y, 30 * fixsin(rotation));
        const int shotsAt[] = {4, 8, 100, 104, 108, 200};
        int updates = 1;
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(shotsAt[n]);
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
    const Case cases[] = {
        {toFixed(100), 119, 0},      {toFixed(100), 120, -48}, {toFixed(160), 120, -48},
        {toFixed(160) + 1, 120, 48}, {toFixed(220), 119, 0},
    };
    DC->camera.y1 = -200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.screenY);
        Enemy& e = spawnFixed(c.x, toFixed(c.screenY - 200), CB_WALL, IMG_WALL, LIGHT, 0,
                              ENEMY_SOLID_PROP);
        frame();
        EXPECT_EQ(e.x, c.x + c.dx);
        e.deactivate();
    }
}

TEST_F(Chapter2Test, WeakPointsCycleTheirFiveImagesOnTheChapterClock) {
    for (bool polarity : {LIGHT, SHADOW}) {
        SCOPED_TRACE(polarity);
        G_gpTimer = 0;
        Enemy& e = spawn(100, 100, CB_WEAK_POINT, IMG_NULL, polarity);
        for (int t = 1; t <= 48; ++t) {
            frame();
            EXPECT_EQ(e.img, bossImage_entries[(polarity ? 29 : 24) + (t / 8) % 5]) << t;
        }
        e.deactivate();
    }
}

TEST_F(Chapter2Test, ShieldSlidesBackOntoItsJointOrFallsAwayFromWhereItStands) {
    Enemy& parent = spawn(100, 80, CB_STILL, IMG_SHIP_3);
    Enemy& shield = spawn(0, 0, CB_SHIELD, IMG_SHIP_0);
    shield.joint(&parent, 10, 20, 0, 0, -1, -1, image_entries[IMG_NULL], image_entries[IMG_NULL],
                 false);

    for (int mode : {0, 3}) {
        shield.internal[0] = mode;
        shield.y = 30;
        frame();
        EXPECT_EQ(shield.y, 30);
        EXPECT_TRUE(shield.jointed);
    }
    shield.internal[0] = 1;
    for (Fixed expected : {18, 6, -6, -6}) {
        frame();
        EXPECT_EQ(shield.y, expected);
    }

    shield.internal[0] = 2;
    const Fixed x = shield.getx(), y = shield.gety();
    frame();
    EXPECT_FALSE(shield.jointed);
    EXPECT_EQ(shield.getx(), x);
    EXPECT_EQ(shield.gety(), y);
    EXPECT_EQ(shield.rotation, 0);
    frames(2);
    EXPECT_EQ(shield.getx(), x);
    EXPECT_EQ(shield.gety(), y + toFixed(2));
    EXPECT_EQ(shield.rotation, 2);
}

}  // namespace
