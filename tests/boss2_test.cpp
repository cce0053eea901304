#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

#include "bosses/boss2.h"
#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "tests/boss_fixture.h"

namespace {

constexpr int SECOND_BOSS = 1;
constexpr int UP = 192;

// The parts, in the order the boss creates them.
enum { LEFT_WEAK, RIGHT_WEAK, LEFT_SHIELD, RIGHT_SHIELD, LEFT_UPPER, RIGHT_UPPER, LEFT_FORE };

// Registers the boss keeps its state in.
enum { LEFT_WING = 0, RIGHT_WING = 1, WING_FRAME = 28, STEP = 31 };

// Frames of the entrance: the set-up, the descent, the wings folding, the shields rising.
constexpr int DESCENT_END = 1 + 644;
constexpr int WINGS_END = DESCENT_END + 114;
constexpr int SHIELDS_END = WINGS_END + 91;

constexpr int SHIP_X = 160;
constexpr int SHIP_Y = 220;

// The angle of a bullet's course, in 256ths of a turn, 0 to 255.
int course(const Bullet& b) {
    const double a = std::atan2(b.dy, b.dx) * 128.0 / std::numbers::pi;
    return (static_cast<int>(std::lround(a)) + 256) % 256;
}

// The smallest turn from one angle to another, -128 to 127.
int turnBetween(int from, int to) {
    return ((to - from) % 256 + 384) % 256 - 128;
}

// The second boss in a fight on the headless backend: the ship stands still below it, out of
// reach of its own shots, and frames run the boss alone unless a test asks for more.
class Boss2Test : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        Level::fightingBoss = true;
        start(SECOND_BOSS);
        placeShip(SHIP_X, SHIP_Y, LIGHT);
        ship().active = false;
    }
    void TearDown() override {
        Level::fightingBoss = false;
        BossTest::TearDown();
    }

    Enemy& part(int i) { return *boss().parts[i]; }
    int reg(int i) { return boss().getInternal(i); }

    // One frame of the boss; true once it is destroyed. The draw queue is emptied undrawn.
    bool frame() {
        ++G_gpTimer;
        const bool beaten = boss().handle();
        queue->count = 0;
        return beaten;
    }
    // A frame of the whole fight: the boss, its parts and the projectiles with their hits.
    bool fullFrame() {
        ++G_gpTimer;
        const bool beaten = boss().handle();
        enemies().handle();
        pool().handle();
        queue->count = 0;
        return beaten;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void enterFight() {
        frames(SHIELDS_END + 1);
        ASSERT_TRUE(boss().fighting);
    }
    // Frames until the attack cycle reaches the step, the bullets of the frames before thrown
    // away; the step's first frame is not run yet.
    void runToStep(int step) {
        while (reg(STEP) != step) {
            frame();
            pool().clear();
        }
    }
    // The shoulder shot comes first on every 10th frame.
    static bool shoulderShotFrame() { return G_gpTimer % 10 == 0; }
    // The bullets of one frame, past the shoulder shot.
    void collectAttacks(int before, std::vector<Bullet>* fired) {
        const int first = before + (shoulderShotFrame() ? 1 : 0);
        for (int b = first; b < pool().bulletCount; ++b) fired->push_back(pool().data[b]);
    }
    // The attack bullets of the next n frames. With a seed, rand() restarts from it before each
    // frame, and afterShoulderShot tells whether the last frame that fired any had fired the
    // shoulder shot first.
    std::vector<Bullet> firedBy(int n, std::optional<unsigned> seed = std::nullopt,
                                bool* afterShoulderShot = nullptr) {
        std::vector<Bullet> fired;
        if (afterShoulderShot) *afterShoulderShot = false;
        for (int i = 0; i < n; ++i) {
            const int before = pool().bulletCount;
            if (seed) std::srand(*seed);
            frame();
            const size_t had = fired.size();
            collectAttacks(before, &fired);
            if (afterShoulderShot && fired.size() > had) *afterShoulderShot = shoulderShotFrame();
        }
        return fired;
    }
    // The frames of the current step until it hands over, the attack bullets they fire.
    std::vector<Bullet> firedByStep(int* frameCount) {
        const int step = reg(STEP);
        std::vector<Bullet> fired;
        *frameCount = 0;
        while (reg(STEP) == step) {
            const int before = pool().bulletCount;
            frame();
            ++*frameCount;
            collectAttacks(before, &fired);
            pool().clear();
        }
        return fired;
    }
    void playerShotAt(Fixed x, Fixed y, bool polarity) {
        pool().add(x, y, UP, 0, IMAGE_PLAYER_BULLET_LIGHT, polarity, false, 0);
    }
    // The weak point's offset below the shield's joint, Fixed.
    void lowerShield(int side, Fixed offset) { part(LEFT_SHIELD + side).y = offset; }
};

TEST_F(Boss2Test, TheFirstEntranceFrameBuildsTheBodyAndItsEightPartsAboveTheScreen) {
    frame();
    EXPECT_EQ(boss().bodyImage, 6);
    EXPECT_EQ(boss().x, toFixed(160));
    EXPECT_EQ(boss().y, toFixed(-215));
    EXPECT_EQ(boss().HP, 1200);
    EXPECT_EQ(boss().maxHP, 1200);
    EXPECT_EQ(reg(LEFT_WING), 46);
    EXPECT_EQ(reg(RIGHT_WING), -46);
    ASSERT_EQ(boss().parts.size(), 9u);
    EXPECT_EQ(boss().parts[8], nullptr);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(part(i).isActive()) << i;
        EXPECT_FALSE(part(i).isDamageable()) << i;
    }
    EXPECT_EQ(part(LEFT_WEAK).HP, 600);
    EXPECT_EQ(part(RIGHT_WEAK).HP, 600);
    EXPECT_EQ(part(LEFT_WEAK).polarity, LIGHT);
    EXPECT_EQ(part(RIGHT_WEAK).polarity, SHADOW);
    EXPECT_EQ(part(LEFT_SHIELD).rawy(), toFixed(60));
    EXPECT_EQ(part(LEFT_UPPER).rotation, -96);
    EXPECT_EQ(part(RIGHT_UPPER).rotation, 96);
    EXPECT_TRUE(part(LEFT_FORE).isGhost());
    EXPECT_TRUE(part(LEFT_WEAK).visible);
    for (int i = LEFT_SHIELD; i < 8; ++i) EXPECT_FALSE(part(i).visible) << i;
    EXPECT_FALSE(boss().isHurtable());
}

TEST_F(Boss2Test, TheBodyIsQueuedLastOverEveryPartItDraws) {
    ++G_gpTimer;
    boss().handle();
    ASSERT_EQ(queue->count, 10);
    EXPECT_EQ(queue->candidates[0].image,
              bossImage_entries[BOSS_IMAGE_2_RAILS]);  // the rails first
    EXPECT_EQ(queue->candidates[1].image,
              bossImage_entries[BOSS_IMAGE_2_LEFT_WING]);  // the closed left wing
    EXPECT_EQ(queue->candidates[2].image, bossImage_entries[BOSS_IMAGE_2_RIGHT_WING]);
    EXPECT_EQ(queue->candidates[9].image, bossImage_entries[BOSS_IMAGE_2_BODY]);
    EXPECT_EQ(queue->candidates[9].pos.x, 160 - 71);
    EXPECT_EQ(queue->candidates[9].pos.y, -215 - 107);
}

// The weak points hang on the body; the forearms follow the upper arms' turn.
TEST_F(Boss2Test, PartsFollowTheirJoints) {
    frame();
    EXPECT_EQ(part(LEFT_WEAK).getx(), toFixed(160 - 71 + 49));
    EXPECT_EQ(part(LEFT_WEAK).gety(), toFixed(-215 - 107 + 113));
    EXPECT_EQ(part(RIGHT_WEAK).getx(), toFixed(160 - 71 + 99));
    // The shield's centre is 2 pixels below its joint point, plus its offset.
    EXPECT_EQ(part(LEFT_SHIELD).gety(), toFixed(-215 - 107 + 113 + 2 + 60));
    const Fixed raisedX = part(LEFT_FORE).getx();
    part(LEFT_UPPER).rotation = 0;
    EXPECT_NE(part(LEFT_FORE).getx(), raisedX);
}

struct EntranceMark {
    int frames;
    int y;  // pixels
    int leftWing;
    Fixed shieldOffset;  // -1: still rising
    bool fighting;
};

void PrintTo(const EntranceMark& m, std::ostream* os) {
    *os << "after " << m.frames << " frames";
}

class Boss2Entrance : public Boss2Test, public ::testing::WithParamInterface<EntranceMark> {};

TEST_P(Boss2Entrance, DescendsFoldsItsWingsRaisesItsShieldsThenFights) {
    const EntranceMark& m = GetParam();
    frames(m.frames);
    EXPECT_EQ(toPixels(boss().y), m.y);
    EXPECT_EQ(reg(LEFT_WING), m.leftWing);
    EXPECT_EQ(reg(RIGHT_WING), -m.leftWing);
    if (m.shieldOffset >= 0) {
        EXPECT_EQ(part(LEFT_SHIELD).rawy(), m.shieldOffset);
        EXPECT_EQ(part(RIGHT_SHIELD).rawy(), m.shieldOffset);
    } else {
        EXPECT_GT(part(LEFT_SHIELD).rawy(), 0);
        EXPECT_LT(part(LEFT_SHIELD).rawy(), toFixed(60));
    }
    EXPECT_EQ(boss().fighting, m.fighting);
    EXPECT_EQ(part(LEFT_WEAK).isDamageable(), m.fighting);
    EXPECT_EQ(part(LEFT_SHIELD).internal[0], m.fighting ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, Boss2Entrance,
    ::testing::Values(EntranceMark{DESCENT_END - 1, 106, 46, toFixed(60), false},
                      EntranceMark{DESCENT_END, 107, 46, toFixed(60), false},
                      EntranceMark{DESCENT_END + 2, 107, 45, toFixed(60), false},
                      EntranceMark{WINGS_END - 1, 107, -10, toFixed(60), false},
                      EntranceMark{WINGS_END, 107, -11, toFixed(60), false},
                      EntranceMark{WINGS_END + 50, 107, -11, -1, false},
                      EntranceMark{SHIELDS_END, 107, -11, 0, false},
                      EntranceMark{SHIELDS_END + 1, 107, -11, 0, true}));

TEST_F(Boss2Test, TheFightOpensWithAFullStripOfTheFifthBarsColour) {
    enterFight();
    frame();
    EXPECT_TRUE(boss().isHurtable());
    for (int y = 0; y < 239; ++y) ASSERT_EQ(at(317, y), 0x03E0) << y;
}

// The first fight frame swings the boss right of the middle, slowly: the sway's phase counts
// fight frames from 0, and a quarter of it is the angle, so the boss is furthest right at
// phase 256 and furthest left at 768.
TEST_F(Boss2Test, SwaysEighteenPixelsEitherSideOfTheMiddle) {
    enterFight();
    Fixed least = INT_MAX, most = INT_MIN;
    int firstRight = -1, firstLeft = -1;
    for (int i = 0; i < 1024; ++i) {
        frame();
        if (i == 0) {
            EXPECT_EQ(boss().x, toFixed(160));
        }
        if (firstRight < 0 && boss().x == toFixed(160 + 18)) firstRight = i;
        if (firstLeft < 0 && boss().x == toFixed(160 - 18)) firstLeft = i;
        least = std::min(least, boss().x);
        most = std::max(most, boss().x);
        pool().clear();
    }
    EXPECT_EQ(least, toFixed(160 - 18));
    EXPECT_EQ(most, toFixed(160 + 18));
    EXPECT_EQ(firstRight, 256);
    EXPECT_EQ(firstLeft, 768);
}

// Step 0 brings only the shoulder shots: one every 10 frames, light from the left shoulder,
// shadow from the right, aimed at the ship.
TEST_F(Boss2Test, TheWaitAtTheStartOfTheCycleBringsOnlyShoulderShots) {
    enterFight();
    int frameCount = 0;
    int light = 0, shadow = 0;
    constexpr unsigned SEED = 11;
    for (int i = 0; reg(STEP) == 0; ++i) {
        const int before = pool().bulletCount;
        std::srand(SEED);
        frame();
        ++frameCount;
        const int fired = pool().bulletCount - before;
        ASSERT_EQ(fired, G_gpTimer % 10 == 0 ? 1 : 0) << G_gpTimer;
        if (fired == 0) continue;
        const Bullet& b = pool().data[before];
        const bool left = G_gpTimer % 20 == 0;
        EXPECT_EQ(b.polarity, left ? LIGHT : SHADOW);
        EXPECT_EQ(b.x, boss().x + toFixed(left ? -50 : 50));
        EXPECT_EQ(b.y, boss().y - toFixed(53));
        const double aim =
            std::atan2(toFixed(SHIP_Y) - b.y, toFixed(SHIP_X) - b.x) * 128.0 / std::numbers::pi;
        EXPECT_LE(std::abs(turnBetween(static_cast<int>(aim), course(b))), 18);
        // Exactly: from the ship towards the shoulder, turned round, plus a seeded spread.
        std::srand(SEED);
        const int spread = std::rand() % 32 - 16;
        Bullet expected;
        expected.activate(b.x, b.y, Level::p->angleToXY(b.x, b.y) + 128 + spread, 192,
                          IMAGE_ENEMY_BULLET_0_LIGHT, b.polarity, true, 0);
        EXPECT_EQ(b.dx, expected.dx);
        EXPECT_EQ(b.dy, expected.dy);
        (left ? light : shadow) += 1;
        pool().clear();
    }
    EXPECT_EQ(frameCount, 513);
    EXPECT_EQ(light, 26);
    EXPECT_EQ(shadow, 25);
}

struct StepRun {
    int step;
    int frames;   // 0: depends on the frame counter's phase
    int attacks;  // bullets besides the shoulder shots
};

// Shoulder shots come every 10 frames in every step; the rest are the step's own.
TEST_F(Boss2Test, TheCycleRunsItsThirteenStepsAndStartsAgain) {
    const StepRun runs[] = {
        {0, 513, 0},  {1, 97, 0},      {2, 261, 4 * 16 * 4}, {3, 129, 0}, {4, 709, 4 * 32 * 6},
        {5, 97, 0},   {6, 257, 0},     {7, 115, 0},          {8, 129, 0}, {9, 0, 4 * 6 * 6},
        {10, 129, 0}, {11, 0, 8 * 12}, {12, 115, 0},
    };
    enterFight();
    for (const StepRun& run : runs) {
        ASSERT_EQ(reg(STEP), run.step);
        int frameCount = 0;
        const std::vector<Bullet> fired = firedByStep(&frameCount);
        if (run.frames) {
            EXPECT_EQ(frameCount, run.frames) << "step " << run.step;
        }
        EXPECT_EQ(static_cast<int>(fired.size()), run.attacks) << "step " << run.step;
        if (run.step == 4) {
            EXPECT_EQ(part(LEFT_UPPER).rotation, 0);
            EXPECT_EQ(part(RIGHT_UPPER).rotation, 0);
        }
        if (run.step == 8) {
            EXPECT_EQ(reg(WING_FRAME), 4);
        }
    }
    EXPECT_EQ(reg(STEP), 0);
    EXPECT_EQ(reg(LEFT_WING), -11);
    EXPECT_EQ(reg(RIGHT_WING), 11);
    EXPECT_EQ(reg(WING_FRAME), 0);
    EXPECT_EQ(part(LEFT_UPPER).rotation, -96);
    EXPECT_EQ(part(RIGHT_UPPER).rotation, 96);
}

// Four bullets on a 15-pixel circle beside the forearms, leaving along it: light on the left
// in even passes, shadow on the right in odd ones, faster with every burst.
TEST_F(Boss2Test, SpiralsTurnOnBothSidesOfTheBody) {
    enterFight();
    runToStep(2);
    const std::vector<Bullet> first = firedBy(3);
    ASSERT_EQ(first.size(), 4u);
    const Fixed bx = boss().x;
    Fixed sumX = 0;
    for (const Bullet& b : first) {
        EXPECT_EQ(b.polarity, LIGHT);
        EXPECT_EQ(std::lround(std::hypot(b.dx, b.dy)), 128);
        sumX += b.x;
    }
    const Fixed leftCentre = sumX / 4 - bx;
    EXPECT_EQ(course(first[0]), 192);
    EXPECT_EQ(course(first[1]), 128);
    EXPECT_LT(leftCentre, toFixed(-40));
    frames(62);
    pool().clear();
    const std::vector<Bullet> second = firedBy(3);
    ASSERT_EQ(second.size(), 4u);
    sumX = 0;
    for (const Bullet& b : second) {
        EXPECT_EQ(b.polarity, SHADOW);
        sumX += b.x;
    }
    EXPECT_EQ(sumX / 4 - boss().x, -leftCentre);
    EXPECT_EQ(course(second[0]), 64);
}

// Six bullets from the claw tips, scattered about a fixed course down the screen.
TEST_F(Boss2Test, ClawVolleysComeFromTheLeftForearmThenTheRight) {
    struct Pass {
        int skip;  // frames before the pass's first volley
        bool polarity;
        int aim;
    };
    const Pass passes[] = {{0, LIGHT, 35}, {156, SHADOW, 92}};
    // The claw tips in the left forearm's image; the right one's are mirrored.
    const int tips[6][2] = {{45, 37}, {48, 31}, {52, 26}, {55, 19}, {56, 12}, {54, 7}};
    constexpr unsigned SEED = 7;
    enterFight();
    runToStep(4);
    for (const Pass& pass : passes) {
        SCOPED_TRACE(testing::Message() << "aim " << pass.aim);
        frames(pass.skip);
        pool().clear();
        bool afterShoulderShot = false;
        const std::vector<Bullet> volley = firedBy(5, SEED, &afterShoulderShot);
        ASSERT_EQ(volley.size(), 6u);
        for (const Bullet& b : volley) {
            EXPECT_EQ(b.polarity, pass.polarity);
            EXPECT_LE(std::abs(turnBetween(pass.aim, course(b))), 17);
            const long speed = std::lround(std::hypot(b.dx, b.dy));
            EXPECT_GE(speed, 191);
            EXPECT_LE(speed, 384);
            EXPECT_EQ(b.x < boss().x, pass.polarity == LIGHT);
        }
        // A seeded rand(): the shoulder shot draws first on its frames, then each tip its
        // speed and then its spread.
        Enemy& forearm = part(LEFT_FORE + (pass.polarity == SHADOW ? 1 : 0));
        std::srand(SEED);
        if (afterShoulderShot) std::rand();
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const int speed = std::rand() % 192 + 192;
            const int angle = pass.aim + std::rand() % 32 - 16;
            const int tipX = pass.polarity == LIGHT ? tips[k][0] : 63 - tips[k][0];
            Bullet expected;
            expected.activate(forearm.getx() - 63 * 256 / 2 + toFixed(tipX),
                              forearm.gety() - 85 * 256 / 2 + toFixed(tips[k][1]), angle, speed,
                              IMAGE_ENEMY_BULLET_0_LIGHT, pass.polarity, true, 0);
            EXPECT_EQ(volley[k].x, expected.x);
            EXPECT_EQ(volley[k].y, expected.y);
            EXPECT_EQ(volley[k].dx, expected.dx);
            EXPECT_EQ(volley[k].dy, expected.dy);
        }
    }
}

// The open wings fire along their turn: one wing at a time first, then both, right first.
TEST_F(Boss2Test, WingVolleysLeaveAlongTheWingsTurn) {
    enterFight();
    runToStep(9);
    std::vector<Bullet> volley;
    while (volley.size() < 6) volley = firedBy(1);
    Bullet expected;
    expected.activate(0, 0, 64 - 46, 384, IMAGE_ENEMY_BULLET_0_LIGHT, LIGHT, true, 0);
    for (const Bullet& b : volley) {
        EXPECT_EQ(b.polarity, LIGHT);
        EXPECT_EQ(b.dx, expected.dx);
        EXPECT_EQ(b.dy, expected.dy);
        EXPECT_LT(b.x, boss().x);
    }
    runToStep(11);
    volley.clear();
    while (volley.size() < 12) volley = firedBy(1);
    for (size_t i = 0; i < volley.size(); ++i) {
        const bool right = i % 2 == 0;
        EXPECT_EQ(volley[i].polarity, right ? SHADOW : LIGHT);
        EXPECT_EQ(volley[i].x > boss().x, right);
    }
}

struct ShieldShot {
    bool polarity;
    Fixed offsetBefore;
    Fixed offsetAfter;
};

void PrintTo(const ShieldShot& c, std::ostream* os) {
    *os << (c.polarity ? "shadow" : "light") << " shot, offset " << c.offsetBefore;
}

class Boss2ShieldShot : public Boss2Test, public ::testing::WithParamInterface<ShieldShot> {};

// Shots of the shield's own polarity push it down, never beyond 60 pixels; every shot on a
// shield is stopped, and the weak point behind it is not hurt.
TEST_P(Boss2ShieldShot, TheShieldStopsTheShot) {
    const ShieldShot& c = GetParam();
    enterFight();
    lowerShield(0, c.offsetBefore);
    Enemy& cover = part(LEFT_SHIELD);
    playerShotAt(cover.getx(), cover.gety() + toFixed(8), c.polarity);
    boss().handle();
    enemies().handle();
    pool().handle();
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(cover.rawy(), c.offsetAfter);
    EXPECT_EQ(part(LEFT_WEAK).HP, 600);
    EXPECT_EQ(boss().HP, 1200);
}

INSTANTIATE_TEST_SUITE_P(Polarities, Boss2ShieldShot,
                         ::testing::Values(ShieldShot{LIGHT, 0, toFixed(2)},
                                           ShieldShot{SHADOW, 0, 0},
                                           ShieldShot{LIGHT, toFixed(60) - 100, toFixed(60)},
                                           ShieldShot{LIGHT, toFixed(60), toFixed(60)}));

TEST_F(Boss2Test, TheRightShieldIsPushedByShadowShots) {
    enterFight();
    Enemy& cover = part(RIGHT_SHIELD);
    playerShotAt(cover.getx(), cover.gety(), SHADOW);
    EXPECT_EQ(boss2_ccb(&boss(), &pool().data[0], 1), -1);
    EXPECT_EQ(cover.rawy(), toFixed(2));
    EXPECT_EQ(part(LEFT_SHIELD).rawy(), 0);
    playerShotAt(boss().x, boss().y - toFixed(80), SHADOW);
    EXPECT_EQ(boss2_ccb(&boss(), &pool().data[1], 1), 0);
}

// A shield that has come loose is no longer pushed about by the shots it stops.
TEST_F(Boss2Test, AFallingShieldStopsShotsWithoutBeingPushed) {
    enterFight();
    Enemy& cover = part(LEFT_SHIELD);
    cover.setx(cover.getx());
    cover.sety(cover.gety());
    cover.jointed = false;
    const Fixed y = cover.rawy();
    playerShotAt(cover.getx(), cover.gety(), LIGHT);
    EXPECT_EQ(boss2_ccb(&boss(), &pool().data[0], 1), -1);
    EXPECT_EQ(cover.rawy(), y);
}

struct Cover {
    Fixed offset;
    bool bare;
};

void PrintTo(const Cover& c, std::ostream* os) {
    *os << "offset " << c.offset;
}

class Boss2Cover : public Boss2Test, public ::testing::WithParamInterface<Cover> {};

// The weak point is bare once its centre leaves the shield's 39 x 28 box: the shield's centre
// lies 2 pixels below the weak point's plus its offset.
TEST_P(Boss2Cover, AWeakPointIsHurtOnlyOnceItsShieldLeavesItsCentre) {
    const Cover& c = GetParam();
    enterFight();
    lowerShield(0, c.offset);
    frame();
    EXPECT_EQ(part(LEFT_WEAK).isDamageable(), c.bare);
    playerShotAt(part(LEFT_WEAK).getx(), part(LEFT_WEAK).gety(), SHADOW);
    pool().handle();
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(part(LEFT_WEAK).HP, c.bare ? 598 : 600);
    EXPECT_EQ(part(RIGHT_WEAK).isDamageable(), false);
}

INSTANTIATE_TEST_SUITE_P(Offsets, Boss2Cover,
                         ::testing::Values(Cover{0, false}, Cover{toFixed(12), false},
                                           Cover{toFixed(12) + 1, true}, Cover{toFixed(60), true}));

TEST_F(Boss2Test, APowerFragmentOnAShieldIsStoppedWithoutHarm) {
    enterFight();
    frame();
    Enemy& cover = part(RIGHT_SHIELD);
    pool().add_fragment(cover.getx(), cover.gety() + toFixed(6), 64, &ship(), SHADOW, false);
    pool().handle();
    EXPECT_EQ(pool().fragmentCount, 0);
    frame();
    EXPECT_EQ(part(LEFT_WEAK).HP, 600);
    EXPECT_EQ(part(RIGHT_WEAK).HP, 600);
    EXPECT_EQ(boss().HP, 1200);
}

// The boss's hit points are its weak points'; when one dies its shield falls away, and the
// boss is destroyed with the second.
TEST_F(Boss2Test, DiesWithItsSecondWeakPoint) {
    enterFight();
    for (int side = 0; side < 2; ++side) lowerShield(side, toFixed(60));
    part(LEFT_WEAK).HP = 1;
    part(RIGHT_WEAK).HP = 2;
    frame();
    playerShotAt(part(LEFT_WEAK).getx(), part(LEFT_WEAK).gety(), LIGHT);
    pool().handle();
    EXPECT_FALSE(part(LEFT_WEAK).isActive());
    EXPECT_EQ(part(LEFT_SHIELD).internal[0], 1);
    EXPECT_FALSE(frame());
    EXPECT_EQ(part(LEFT_SHIELD).internal[0], 2);
    EXPECT_EQ(part(RIGHT_SHIELD).internal[0], 1);
    EXPECT_EQ(boss().HP, 2);
    pool().clear();
    playerShotAt(part(RIGHT_WEAK).getx(), part(RIGHT_WEAK).gety(), LIGHT);
    pool().handle();
    EXPECT_FALSE(part(RIGHT_WEAK).isActive());
    EXPECT_TRUE(frame());
    EXPECT_EQ(boss().HP, 0);
}

// With every slot of the pool held by a prop, no part gets one: the boss still comes on with
// all its parts drawn, fights, and runs out its clock.
TEST_F(Boss2Test, APoolFullOfPropsLeavesAFightThatEndsByTheClock) {
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        enemyAt(10 + i % 300, 10 + i / 300, LIGHT, 1, ENEMY_SOLID_PROP);
    const int refused = G_enemiesRefused;
    for (int i = 0; i < SHIELDS_END + 1; ++i) fullFrame();
    EXPECT_EQ(G_enemiesRefused, refused + 8);
    ASSERT_TRUE(boss().fighting);
    EXPECT_EQ(boss().HP, 1200);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(part(i).isActive()) << i;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(fullFrame());
    boss().timeout = 1;
    timer_load(1, 0);
    EXPECT_TRUE(fullFrame());
}

struct Contact {
    int dx;
    int dy;  // pixels from the point 57 pixels above the body's centre
    bool touches;
};

void PrintTo(const Contact& c, std::ostream* os) {
    *os << "(" << c.dx << ", " << c.dy << ")";
}

class Boss2Contact : public Boss2Test, public ::testing::WithParamInterface<Contact> {};

TEST_P(Boss2Contact, TheShipIsHurtWithinSixtyFourPixelsOfTheChest) {
    const Contact& c = GetParam();
    enterFight();
    placeShip(toPixels(boss().x) + c.dx, toPixels(boss().y) - 57 + c.dy, LIGHT);
    EXPECT_EQ(boss2_pccb(&boss()), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Distances, Boss2Contact,
                         ::testing::Values(Contact{0, 0, true}, Contact{64, 0, true},
                                           Contact{0, -64, true}, Contact{65, 0, false},
                                           Contact{46, 46, false}, Contact{45, 45, true}));

TEST_F(Boss2Test, PowerFragmentsNeverPreferTheBoss) {
    enterFight();
    EXPECT_EQ(boss().getDistance(&pool().fragments[0]), INT_MAX);
    EXPECT_EQ(boss().getAngle(&pool().fragments[0]), 0);
}

}  // namespace
