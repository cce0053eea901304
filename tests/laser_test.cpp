/*
 * Checks the enemy laser by firing one from a single enemy and stepping the object pool frame by
 * frame. fire places the enemy and returns the beam, and frames then calls handle, in which the
 * beam follows its enemy, grows, meets the ship and draws itself. frames does not set G_gpTimer,
 * so the tests that depend on it set it themselves. Tests that put the ship in the beam's path do
 * so after 54 frames, once the beam has its full length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/enemy.h"
#include "tests/game_fixture.h"

namespace {

// Angles run 256 to the turn: 0 points right, 64 down, 128 left and 192 up.
constexpr int BEAM_DOWN = 64;
constexpr int ENEMY_X = 100;  // a 24 x 21 enemy
constexpr int ENEMY_Y = 50;
constexpr int START_Y = 60;  // half of 21, truncated after the scaling
constexpr uint16_t GREY = 0x7BEF;

class LaserTest : public GameTest {
protected:
    Enemy* origin = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        placeShip(300, 10, LIGHT);  // out of the way
    }
    // Meant for one call per test, since the beam is read from slot 0, where the first one lands.
    // The enemy stays in origin so that a test can move, turn or remove it later.
    Laser& fire(bool polarity) {
        origin = &enemyAt(ENEMY_X, ENEMY_Y, polarity);
        pool().fire_laser(origin, polarity, BEAM_DOWN);
        return pool().lasers[0];
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) pool().handle();
    }
    int count(uint16_t colour) const {
        return static_cast<int>(std::count(frame.begin(), frame.end(), colour));
    }
    // Glow pixels of a light beam: full blue, not white.
    int blueGlow() const {
        return static_cast<int>(std::count_if(frame.begin(), frame.end(), [](uint16_t p) {
            return (p & 0x1F) == 0x1F && p != 0xFFFF && p != GREY;
        }));
    }
};

TEST_F(LaserTest, StartsOnTheEdgeOfItsEnemyAndGrowsToFullLength) {
    Laser& laser = fire(LIGHT);
    EXPECT_EQ(laser.x, ENEMY_X);
    EXPECT_EQ(laser.y, START_Y);
    EXPECT_EQ(laser.getAmplitude(), 0);
    // The beam grows six pixels a frame: 53 frames give 318 and the 54th gives 324, where it stops
    // because 324 is over 319.
    frames(53);
    EXPECT_EQ(laser.getAmplitude(), 318);
    frames(1);
    const Rect v = *laser.getVector();
    EXPECT_EQ(v.x, ENEMY_X);
    EXPECT_EQ(v.y, START_Y);
    EXPECT_EQ(v.w, 0);
    EXPECT_EQ(v.h, 324);
    frames(10);
    EXPECT_EQ(laser.getAmplitude(), 324);
    // It grows while at most 319 pixels long, whatever length a cut has left it at.
    struct Cut {
        int length, next;
    };
    for (const Cut& c : {Cut{319, 325}, Cut{320, 320}, Cut{313, 319}}) {
        laser.setAmplitude(c.length);
        frames(1);
        EXPECT_EQ(laser.getAmplitude(), c.next) << "cut at " << c.length;
    }
}

TEST_F(LaserTest, SidesAreTheEndsOfASegmentAcrossTheStart) {
    Laser& laser = fire(LIGHT);
    Rect a, b;
    laser.getSides(&a, &b);
    EXPECT_EQ(a.x, ENEMY_X + 13);  // -12.5 floored by the shift
    EXPECT_EQ(a.y, START_Y);
    // Both ends come out 13 away, as the same floored half-width is added on one side and taken
    // off on the other.
    EXPECT_EQ(b.x, ENEMY_X - 13);
    EXPECT_EQ(b.y, START_Y);
}

// The angle is 64 - rotation within one turn, and x, y is the point on the enemy's edge in that
// direction. For rotation 16 the angle is 48, so x is 100 + 12 * cos(67.5 degrees) = 104.6, kept
// as 104, and y is 50 + 10.5 * sin(67.5 degrees) = 59.7, kept as 59.
struct Turned {
    int rotation;
    int angle;
    int x;
    int y;
};

class LaserFollowsRotation : public LaserTest, public ::testing::WithParamInterface<Turned> {};

TEST_P(LaserFollowsRotation, TurnsWithItsEnemyAtItsNextUpdate) {
    const Turned& c = GetParam();
    Laser& laser = fire(LIGHT);
    origin->setRotation(c.rotation);
    // Turning the enemy must not reach the beam before the next handle call.
    EXPECT_EQ(laser.angle, BEAM_DOWN);
    frames(1);
    EXPECT_EQ(laser.angle & 255, c.angle);
    EXPECT_EQ(laser.x, c.x);
    EXPECT_EQ(laser.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Rotations, LaserFollowsRotation,
                         ::testing::Values(Turned{0, 64, 100, 60}, Turned{16, 48, 104, 59},
                                           Turned{64, 0, 112, 50}, Turned{-64, 128, 88, 50},
                                           Turned{-128, 192, 100, 39}));

TEST_F(LaserTest, FollowsItsEnemyAsItMoves) {
    Laser& laser = fire(LIGHT);
    origin->x += toFixed(30);
    frames(1);
    EXPECT_EQ(laser.x, ENEMY_X + 30);
}

// The rows probe both sides of each edge. For the other polarity the ship's centre is inside from
// dx -13 to 12. For its own polarity dx 24 is blocked, with the ship's left side at 12, and 25 is
// not, with that side at 13. Along the beam, dy 0 does not count as ahead, 324 still hurts and 325
// does not.
struct Meeting {
    const char* what;
    bool sameAsShip;
    int dx;  // the ship's centre from the beam's start
    int dy;
    bool hurt;
    bool blocked;
};

class LaserMeetsShip : public LaserTest, public ::testing::WithParamInterface<Meeting> {};

// The other polarity destroys the ship's centre inside the 25-pixel band; its own polarity is
// blocked when either side of the ship (12 pixels out) lies inside it.
TEST_P(LaserMeetsShip, HurtsOrIsBlockedInsideTheBandAheadOfItsStart) {
    const Meeting& c = GetParam();
    Laser& laser = fire(c.sameAsShip ? LIGHT : SHADOW);
    frames(54);
    placeShip(ENEMY_X + c.dx, START_Y + c.dy, LIGHT);
    // A blocked ship is fed every other frame, and timer 10 is one of the frames that feed it.
    G_gpTimer = 10;
    frames(1);
    EXPECT_EQ(ship().getLives(), c.hurt ? PLAYER_LIVES - 1 : PLAYER_LIVES) << c.what;
    EXPECT_EQ(G_score, c.blocked ? 100 : 0) << c.what;
    EXPECT_EQ(G_power, c.blocked ? 1 : 0) << c.what;
    // A block pushes the ship half a pixel along the beam, 128 of the 256 fixed-point units in a
    // pixel.
    EXPECT_EQ(ship().y, toFixed(START_Y + c.dy) + (c.blocked ? 128 : 0)) << c.what;
    if (c.blocked) {
        // The length is the distance in whole pixels plus 6: for dx 24 and dy 100 that is 102 + 6
        // = 108.
        EXPECT_EQ(laser.getAmplitude(), static_cast<int>(sqrtf(c.dx * c.dx + c.dy * c.dy)) + 6)
            << c.what;
    } else {
        EXPECT_EQ(laser.getAmplitude(), 324) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ships, LaserMeetsShip,
    ::testing::Values(Meeting{"other, centre", false, 0, 100, true, false},
                      Meeting{"other, 12 right", false, 12, 100, true, false},
                      Meeting{"other, 13 right", false, 13, 100, false, false},
                      Meeting{"other, 13 left", false, -13, 100, true, false},
                      Meeting{"other, 14 left", false, -14, 100, false, false},
                      Meeting{"other, at the start", false, 0, 0, false, false},
                      Meeting{"other, at the tip", false, 0, 324, true, false},
                      Meeting{"other, past the tip", false, 0, 325, false, false},
                      Meeting{"same, centre", true, 0, 100, false, true},
                      Meeting{"same, 24 right", true, 24, 100, false, true},
                      Meeting{"same, 25 right", true, 25, 100, false, false},
                      Meeting{"same, 25 left", true, -25, 100, false, true},
                      Meeting{"same, 26 left", true, -26, 100, false, false},
                      Meeting{"same, behind", true, 0, -5, false, false}));

TEST_F(LaserTest, BlockedBeamEndsAtTheShipPushesItAndFeedsItEveryOtherFrame) {
    Laser& laser = fire(LIGHT);
    frames(54);
    placeShip(ENEMY_X, START_Y + 80, LIGHT);
    // The push takes the distance through 80, 80.5, 81 and 81.5; cut to whole pixels, plus 6, that
    // gives these lengths.
    const int amplitudes[] = {86, 86, 87, 87};
    for (int f = 0; f < 4; ++f) {
        G_gpTimer = 1 + f;
        frames(1);
        EXPECT_EQ(laser.getAmplitude(), amplitudes[f]) << f;
    }
    EXPECT_EQ(ship().y, toFixed(START_Y + 82));
    EXPECT_EQ(ship().x, toFixed(ENEMY_X));
    EXPECT_EQ(G_power, 2);
    EXPECT_EQ(G_score, 200);
    EXPECT_EQ(ship().getLives(), PLAYER_LIVES);
}

struct Colours {
    bool polarity;
    uint16_t core;
    bool blue;
    int red;  // 1: some red glow, 0: none
};

class LaserColours : public LaserTest, public ::testing::WithParamInterface<Colours> {};

TEST_P(LaserColours, CoreAndGlowGoStraightIntoTheFrame) {
    const Colours& c = GetParam();
    fire(c.polarity);
    frames(10);
    // The beam is 60 pixels long by now. Painting over it leaves just what the next call draws,
    // when it reaches 66, so the pixel 67 below the start must stay grey.
    std::fill(frame.begin(), frame.end(), GREY);
    frames(1);
    EXPECT_EQ(at(ENEMY_X, START_Y + 20), c.core);
    EXPECT_EQ(at(ENEMY_X + 3, START_Y + 20), c.core);
    EXPECT_EQ(at(ENEMY_X + 14, START_Y + 20), GREY) << "beyond the widest glow";
    EXPECT_EQ(at(ENEMY_X, START_Y + 67), GREY) << "beyond the tip";
    EXPECT_EQ(blueGlow() > 0, c.blue);
    EXPECT_EQ(std::min(count(0xF800), 1), c.red);
    EXPECT_EQ(DC->count, 0) << "nothing queued";
}

INSTANTIATE_TEST_SUITE_P(Polarities, LaserColours,
                         ::testing::Values(Colours{LIGHT, 0xFFFF, true, 0},
                                           Colours{SHADOW, 0x0000, false, 1}));

struct Loss {
    const char* what;
    bool shotThisFrame;
};

class LaserOriginLost : public LaserTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LaserOriginLost, IsSwitchedOffAtItsTurnWithoutBeingDrawn) {
    const Loss& c = GetParam();
    Laser& laser = fire(SHADOW);
    // With one hit point left, the single bullet below destroys the enemy inside the same handle
    // call, before the laser has its turn.
    origin->HP = 1;
    frames(20);
    // Wiped after 20 frames of drawing, so that changed() reports on the last call alone.
    clear();
    if (c.shotThisFrame) {
        pool().add(toFixed(ENEMY_X), toFixed(ENEMY_Y), 192, 0, IMAGE_PLAYER_BULLET_LIGHT, SHADOW,
                   false, 0);
    } else {
        origin->deactivate();
    }
    const int particlesBefore = particles->next;
    frames(1);
    EXPECT_FALSE(laser.isActive()) << c.what;
    EXPECT_FALSE(origin->isActive()) << c.what;
    EXPECT_EQ(changed(), 0) << c.what;
    EXPECT_EQ(particles->next, particlesBefore) << c.what << ": no sparks";
}

INSTANTIATE_TEST_SUITE_P(Losses, LaserOriginLost,
                         ::testing::Values(Loss{"gone before the frame", false},
                                           Loss{"destroyed earlier in the frame", true}));

}  // namespace
