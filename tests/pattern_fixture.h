#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/game_fixture.h"

// Bullets fired on one frame, by the wave timer's count.
struct Volley {
    int frame;
    int bullets;
    bool operator==(const Volley&) const = default;
};

// Behaviours driven as the game loop drives them: each frame the counters advance, then the
// enemy pool updates every enemy. The ship waits at the bottom centre as the aiming target.
class PatternTest : public GameTest {
protected:
    static constexpr int SHIP_X = 160;
    static constexpr int SHIP_Y = 230;

    void SetUp() override {
        GameTest::SetUp();
        Level::waveTimer = 0;
        placeShip(SHIP_X, SHIP_Y, LIGHT);
    }

    Enemy& spawn(int callbackId, int x, int y, int imageId, int waveIndex = 0,
                 bool polarity = LIGHT, int HP = 1, bool ghost = false, int type = ENEMY_ORDINARY) {
        return *enemies().add(toFixed(x), toFixed(y), HP, imageId, callbackId, waveIndex, polarity,
                              true, 0, ghost, type);
    }

    void frame() {
        ++G_gpTimer;
        ++Level::waveTimer;
        DC->flush();
        enemies().handle();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The frames among the next n on which bullets were fired, with how many on each.
    std::vector<Volley> volleys(int n) {
        std::vector<Volley> fired;
        for (int i = 0; i < n; ++i) {
            const int before = pool().bulletCount;
            frame();
            if (pool().bulletCount > before)
                fired.push_back({Level::waveTimer, pool().bulletCount - before});
        }
        return fired;
    }

    int shots() { return pool().bulletCount; }
    Bullet& shot(int i) { return pool().data[i]; }

    // The bullet left from (x, y) Fixed at the angle and speed, with the image of its polarity.
    static void expectShot(const Bullet& b, Fixed x, Fixed y, int angle, int speed, int imageId,
                           bool polarity) {
        EXPECT_EQ(b.x, x);
        EXPECT_EQ(b.y, y);
        EXPECT_EQ(b.dx, fixmul(fixcos(angle), speed)) << "angle " << angle;
        EXPECT_EQ(b.dy, fixmul(fixcos(angle - 64), speed)) << "angle " << angle;
        EXPECT_EQ(b.img, image_entries[imageId + (polarity ? 1 : 0)]);
        EXPECT_EQ(b.getPolarity(), polarity);
        EXPECT_TRUE(b.hurtsPlayer());
    }
    // Only the direction and speed, for bullets whose start is checked elsewhere.
    static void expectHeading(const Bullet& b, int angle, int speed) {
        EXPECT_EQ(b.dx, fixmul(fixcos(angle), speed)) << "angle " << angle;
        EXPECT_EQ(b.dy, fixmul(fixcos(angle - 64), speed)) << "angle " << angle;
    }
};
