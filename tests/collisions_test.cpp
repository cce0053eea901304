/*
 * Checks what happens when projectiles meet the ship, enemies, scenery or a boss. Each test places
 * its objects with the helpers of CollisionTest, runs pool().handle() for one frame, and reads
 * lives, hit points, score, power, sounds and the number of projectiles left. The ship is light
 * throughout, so light enemy fire is absorbed and shadow fire hurts. Boss tests go through a
 * callback with a preset answer, and they share the static Level::fightingBoss, which must be
 * false again when they end.
 */
#include <gtest/gtest.h>

#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "tests/game_fixture.h"

namespace {

constexpr int UP = 192;
constexpr int DOWN = 64;
constexpr int SHIP_X = 160;
constexpr int SHIP_Y = 180;

class CollisionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The ship's polarity decides the outcome of the tests below: a LIGHT bullet near it is
        // absorbed for score and power, a SHADOW one costs a life.
        placeShip(SHIP_X, SHIP_Y, LIGHT);
    }
    // A bullet that stands still, its centre (dx, dy) Fixed from the ship's.
    void enemyBulletNearShip(Fixed dx, Fixed dy, bool polarity) {
        // Speed 0 means the bullet is tested exactly where it was put, so offsets of a single
        // Fixed unit are meaningful.
        pool().add(toFixed(SHIP_X) + dx, toFixed(SHIP_Y) + dy, DOWN, 0, IMAGE_ENEMY_BULLET_0_LIGHT,
                   polarity, true, 0);
    }
    void playerShotAt(int x, int y, bool polarity) {
        pool().add(toFixed(x), toFixed(y), UP, 0, IMAGE_PLAYER_BULLET_LIGHT, polarity, false, 0);
    }
    void fragmentAt(int x, int y, bool polarity) {
        pool().add_fragment(toFixed(x), toFixed(y), DOWN, &ship(), polarity, false);
    }
    void homingNearShip(Fixed dx, Fixed dy, bool polarity) {
        pool().add_homing(toFixed(SHIP_X) + dx, toFixed(SHIP_Y) + dy, DOWN, &ship(), polarity);
    }
};

struct Offset {
    Fixed dx;
    Fixed dy;
    bool met;
};

class AbsorbRange : public CollisionTest, public ::testing::WithParamInterface<Offset> {};

// Both differences are floored to whole pixels before they are squared.
TEST_P(AbsorbRange, AbsorbsABulletOfTheShipsPolarityWithinNineteenPixels) {
    const Offset& c = GetParam();
    G_power = 7;
    enemyBulletNearShip(c.dx, c.dy, LIGHT);
    pool().handle();
    EXPECT_EQ(pool().bulletCount, c.met ? 0 : 1);
    EXPECT_EQ(G_score, c.met ? 100 : 0);
    EXPECT_EQ(G_power, c.met ? 8 : 7);
    EXPECT_EQ(played(SOUND_IMPACT), c.met ? 1 : 0);
    // Absorbing must not trigger the protection that follows a hit.
    EXPECT_TRUE(ship().isHurtable());
}

// Squared distances: 18 gives 324 and 13, 13 gives 169 + 169 = 338, both met; 19 gives 361 and 14,
// 13 gives 365, both missed. Flooring makes the reach uneven: 18 pixels and 255/256 counts as 18,
// but a single unit beyond -18 counts as -19.
INSTANTIATE_TEST_SUITE_P(Distances, AbsorbRange,
                         ::testing::Values(Offset{18 * 256, 0, true}, Offset{19 * 256, 0, false},
                                           Offset{0, -18 * 256, true}, Offset{-19 * 256, 0, false},
                                           Offset{13 * 256, 13 * 256, true},
                                           Offset{14 * 256, 13 * 256, false},
                                           Offset{18 * 256 + 255, 0, true},
                                           Offset{-18 * 256 - 1, 0, false}));

class HurtBox : public CollisionTest, public ::testing::WithParamInterface<Offset> {};

// The ship's centre against the 6 x 6 box: 3 pixels left and above included, right and below
// excluded.
TEST_P(HurtBox, BulletOfTheOtherPolarityHurtsOnlyInsideItsImageBox) {
    const Offset& c = GetParam();
    G_power = 50;
    // The table gives the ship relative to the bullet, while the helper wants the bullet relative
    // to the ship, hence the minus signs. The box is half open, so a wrong sign would swap its
    // included and excluded edges.
    enemyBulletNearShip(-c.dx, -c.dy, SHADOW);
    pool().handle();
    EXPECT_EQ(ship().getLives(), c.met ? PLAYER_LIVES - 1 : PLAYER_LIVES);
    EXPECT_EQ(ship().isHurtable(), !c.met);
    EXPECT_EQ(pool().bulletCount, c.met ? 0 : 1);
    // A hit empties the power gauge and gives no score.
    EXPECT_EQ(G_power, c.met ? 0 : 50);
    EXPECT_EQ(G_score, 0);
}

// dx, dy: the ship's centre relative to the bullet's.
INSTANTIATE_TEST_SUITE_P(
    Grazes, HurtBox,
    ::testing::Values(Offset{-3 * 256, -3 * 256, true}, Offset{3 * 256 - 1, 3 * 256 - 1, true},
                      Offset{0, 0, true}, Offset{3 * 256, 0, false}, Offset{0, 3 * 256, false},
                      Offset{-3 * 256 - 1, 0, false}, Offset{0, -3 * 256 - 1, false}));

struct Gauge {
    bool homing;
    int before;
    int after;
    int score;
};

class GaugeCeiling : public CollisionTest, public ::testing::WithParamInterface<Gauge> {};

// The gauge is capped but the score isn't: a full gauge still earns the whole 100 or 500.
TEST_P(GaugeCeiling, AbsorbingScoresInFullAndFillsTheGaugeUpTo120) {
    const Gauge& c = GetParam();
    G_power = c.before;
    if (c.homing) {
        homingNearShip(11 * 256, 0, LIGHT);
    } else {
        enemyBulletNearShip(0, 0, LIGHT);
    }
    pool().handle();
    EXPECT_EQ(G_power, c.after);
    EXPECT_EQ(G_score, c.score);
    EXPECT_EQ(pool().bulletCount + pool().homingCount, 0);
}

// A bullet adds 1 to the gauge and a homing bullet 5. From 6 below the ceiling, a homing bullet
// leads to 1 below it; from 3 below, the sum would pass the ceiling and is cut to it.
INSTANTIATE_TEST_SUITE_P(Gauges, GaugeCeiling,
                         ::testing::Values(Gauge{false, POWER_CEILING - 1, POWER_CEILING, 100},
                                           Gauge{false, POWER_CEILING, POWER_CEILING, 100},
                                           Gauge{true, POWER_CEILING - 6, POWER_CEILING - 1, 500},
                                           Gauge{true, POWER_CEILING - 3, POWER_CEILING, 500},
                                           Gauge{true, POWER_CEILING, POWER_CEILING, 500}));

struct HomingMeeting {
    Fixed dx;  // the homing bullet's centre from the ship's
    Fixed dy;
    bool polarity;
    bool met;
};

class HomingReach : public CollisionTest, public ::testing::WithParamInterface<HomingMeeting> {};

// Absorbed within the ship's half width (12 pixels); hurts in a 16 x 16 box around the bullet.
TEST_P(HomingReach, AbsorbsWithinTheShipsHalfWidthAndHurtsInASixteenPixelBox) {
    // The polarity chooses the shape of the test: a distance for LIGHT, a box for SHADOW. So 8, 8
    // hurts, while 12 straight to the side is already too far to absorb.
    const HomingMeeting& c = GetParam();
    homingNearShip(c.dx, c.dy, c.polarity);
    pool().handle();
    EXPECT_EQ(pool().homingCount, c.met ? 0 : 1);
    EXPECT_EQ(G_score, c.met && c.polarity == LIGHT ? 500 : 0);
    EXPECT_EQ(ship().getLives(), c.met && c.polarity == SHADOW ? PLAYER_LIVES - 1 : PLAYER_LIVES);
}

// The hurting box is half open. A bullet 8 pixels right of the ship has the ship on its included
// left edge, and one 8 pixels to the left has it on the excluded right edge.
INSTANTIATE_TEST_SUITE_P(Reach, HomingReach,
                         ::testing::Values(HomingMeeting{11 * 256, 0, LIGHT, true},
                                           HomingMeeting{12 * 256, 0, LIGHT, false},
                                           HomingMeeting{0, -12 * 256, LIGHT, false},
                                           HomingMeeting{8 * 256, 8 * 256, SHADOW, true},
                                           HomingMeeting{-7 * 256, -7 * 256, SHADOW, true},
                                           HomingMeeting{-8 * 256, 0, SHADOW, false},
                                           HomingMeeting{0, -8 * 256, SHADOW, false}));

struct Shield {
    const char* what;
    int deathCounter;
    bool active;
};

class ShipNotHurtable : public CollisionTest, public ::testing::WithParamInterface<Shield> {};

TEST_P(ShipNotHurtable, HostileProjectilesPassThroughWithNoEffect) {
    const Shield& c = GetParam();
    // Two separate states protect the ship: a running deathCounter while it is active, and not
    // being active at all. Neither lets it absorb or be hurt.
    ship().deathCounter = c.deathCounter;
    ship().active = c.active;
    G_power = 30;
    enemyBulletNearShip(0, 0, LIGHT);
    enemyBulletNearShip(0, 0, SHADOW);
    homingNearShip(0, 0, LIGHT);
    homingNearShip(0, 0, SHADOW);
    pool().handle();
    EXPECT_EQ(pool().bulletCount, 2) << c.what;
    EXPECT_EQ(pool().homingCount, 2) << c.what;
    EXPECT_EQ(G_score, 0) << c.what;
    EXPECT_EQ(G_power, 30) << c.what;
    EXPECT_EQ(ship().getLives(), PLAYER_LIVES) << c.what;
    // Two bullets and two homing bullets: being ignored by the ship doesn't stop them from being
    // drawn.
    EXPECT_EQ(DC->count, 4) << c.what << ": all still drawn";
}

INSTANTIATE_TEST_SUITE_P(States, ShipNotHurtable,
                         ::testing::Values(Shield{"invincible", 40, true},
                                           Shield{"destroyed", 0, false}));

TEST_F(CollisionTest, BulletThatDestroysTheShipSparesItFromTheOnesAfterIt) {
    // Slot order decides. The shadow bullet hits first and leaves the ship unhurtable, so the
    // light one, which would otherwise be absorbed for 100, stays in play within the same frame.
    enemyBulletNearShip(0, 0, SHADOW);
    enemyBulletNearShip(0, 0, LIGHT);
    pool().handle();
    EXPECT_EQ(ship().getLives(), PLAYER_LIVES - 1);
    EXPECT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(G_score, 0);
}

TEST_F(CollisionTest, OneShotDamagesEveryEnemyItOverlapsAndIsRemovedOnce) {
    Enemy& light = enemyAt(100, 100, LIGHT);
    Enemy& shadow = enemyAt(104, 102, SHADOW);
    // The shot must be tested against both enemies before it is removed. Stopping at the first
    // would leave the second at 10 hit points, and removing it once per enemy would take other
    // bullets with it.
    playerShotAt(102, 101, LIGHT);
    pool().handle();
    EXPECT_EQ(light.HP, 9);
    EXPECT_EQ(shadow.HP, 8) << "the other polarity takes double damage";
    EXPECT_EQ(G_score, 20 + 40);
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(played(SOUND_IMPACT), 1);
}

struct Hit {
    bool shot;
    bool enemy;
    int hpLeft;
    int score;
};

class ShotScore : public CollisionTest, public ::testing::WithParamInterface<Hit> {};

// Same polarity costs the enemy 1 hit point and scores 20, the other costs 2 and scores 40.
TEST_P(ShotScore, OtherPolarityScoresFortyForTwoHitPoints) {
    const Hit& c = GetParam();
    Enemy& enemy = enemyAt(100, 100, c.enemy);
    playerShotAt(100, 100, c.shot);
    pool().handle();
    EXPECT_EQ(enemy.HP, c.hpLeft);
    EXPECT_EQ(G_score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Polarities, ShotScore,
                         ::testing::Values(Hit{SHADOW, LIGHT, 8, 40}, Hit{LIGHT, LIGHT, 9, 20},
                                           Hit{LIGHT, SHADOW, 8, 40}, Hit{SHADOW, SHADOW, 9, 20}));

TEST_F(CollisionTest, KillingShotScoresByThePolarityItHit) {
    Enemy& enemy = enemyAt(100, 100, SHADOW, 1);
    playerShotAt(100, 100, LIGHT);
    pool().handle();
    EXPECT_FALSE(enemy.isActive());
    // The shot does 2 damage to an enemy with 1 hit point left, and the score is still the full
    // 40.
    EXPECT_EQ(G_score, 40);
}

TEST_F(CollisionTest, ShotPassesThroughAGhost) {
    Enemy& ghost = enemyAt(100, 100, LIGHT, 10, ENEMY_ORDINARY, true);
    playerShotAt(100, 100, SHADOW);
    pool().handle();
    // A ghost neither takes damage nor uses up the shot.
    EXPECT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(ghost.HP, 10);
    EXPECT_EQ(G_score, 0);
}

struct Scenery {
    const char* what;
    bool hostile;
};

class SolidScenery : public CollisionTest, public ::testing::WithParamInterface<Scenery> {};

TEST_P(SolidScenery, StopsEveryBulletWithoutScore) {
    const Scenery& c = GetParam();
    enemyAt(100, 100, LIGHT, 10, ENEMY_SOLID_PROP);
    // The shot's polarity is opposite to the scenery's, which would score 40 on an ordinary enemy;
    // a solid prop gives nothing.
    pool().add(toFixed(100), toFixed(100), DOWN, 0,
               c.hostile ? IMAGE_ENEMY_BULLET_0_LIGHT : IMAGE_PLAYER_BULLET_LIGHT, SHADOW,
               c.hostile, 0);
    pool().handle();
    EXPECT_EQ(pool().bulletCount, 0) << c.what;
    EXPECT_EQ(played(SOUND_IMPACT), 1) << c.what;
    EXPECT_EQ(G_score, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Bullets, SolidScenery,
                         ::testing::Values(Scenery{"player's shot", false},
                                           Scenery{"enemy bullet", true}));

// Fragments treat these two the other way round from shots, which stop at solid scenery and fly
// through ghosts.
TEST_F(CollisionTest, FragmentCrossesSolidSceneryAndStopsOnAGhostWithoutScore) {
    Enemy& far = enemyAt(300, 20, LIGHT);  // something to aim at
    Enemy& ghost = enemyAt(100, 100, LIGHT, 10, ENEMY_ORDINARY, true);
    enemyAt(200, 100, LIGHT, 10, ENEMY_SOLID_PROP);
    fragmentAt(200, 100, LIGHT);
    fragmentAt(100, 100, LIGHT);
    pool().handle();
    ASSERT_EQ(pool().fragmentCount, 1);
    // The shift drops the Fixed fraction. A whole pixel x of 200 shows that the survivor is the
    // fragment over the scenery, not the one on the ghost.
    EXPECT_EQ(pool().fragments[0].x >> 8, 200);
    EXPECT_EQ(ghost.HP, 10);
    EXPECT_EQ(far.HP, 10);
    EXPECT_EQ(G_score, 0);
    EXPECT_EQ(played(SOUND_IMPACT), 0);
}

struct FragmentHit {
    int dx;  // pixels from the 24 x 21 enemy's centre
    int dy;
    bool met;
};

class FragmentBox : public CollisionTest, public ::testing::WithParamInterface<FragmentHit> {};

// The fragment's 8 x 8 box against the enemy's image box, edges included.
TEST_P(FragmentBox, HitsForTenOrTwentyWhenTheBoxesTouch) {
    const FragmentHit& c = GetParam();
    // With 30 hit points the enemy survives the 20 damage a fragment does to the other polarity.
    // The score is 40, the same as for a shot that does 2.
    Enemy& enemy = enemyAt(100, 100, SHADOW, 30);
    fragmentAt(100 + c.dx, 100 + c.dy, LIGHT);
    pool().handle();
    EXPECT_EQ(enemy.HP, c.met ? 10 : 30);
    EXPECT_EQ(G_score, c.met ? 40 : 0);
    EXPECT_EQ(pool().fragmentCount, c.met ? 0 : 1);
}

// Sideways, half of 24 plus half of 8 is 12 + 4 = 16, where the boxes just touch; 17 misses.
// Upwards, half of 21 rounds down to 10, so at -15 the fragment's lower edge, at -11, falls one
// pixel short.
INSTANTIATE_TEST_SUITE_P(Edges, FragmentBox,
                         ::testing::Values(FragmentHit{16, 0, true}, FragmentHit{17, 0, false},
                                           FragmentHit{-16, 0, true}, FragmentHit{0, 14, true},
                                           FragmentHit{0, -15, false}));

TEST_F(CollisionTest, BulletsRemovedTogetherLeaveTheOthersMovedAndDrawn) {
    for (int i = 0; i < 8; ++i) {
        // The two absorbed bullets are neighbours on purpose of the check: removing slot 4 moves
        // the second into slot 4, so handle() must test that slot again before going on.
        if (i == 4 || i == 5) {
            enemyBulletNearShip(0, 0, LIGHT);
        } else {
            pool().add(toFixed(20 + 10 * i), toFixed(50), DOWN, 256, IMAGE_ENEMY_BULLET_0_LIGHT,
                       LIGHT, true, 0);
        }
    }
    pool().handle();
    ASSERT_EQ(pool().bulletCount, 6);
    EXPECT_EQ(DC->count, 6);
    // The x of 60 and 70 are missing because those turns of the loop placed the absorbed bullets.
    const int xs[] = {20, 30, 40, 50, 80, 90};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pool().data[i].x, toFixed(xs[i])) << i;
        EXPECT_EQ(pool().data[i].y, toFixed(51)) << i << " moved once";
    }
    EXPECT_EQ(G_score, 200);
}

// Test bosses: a fixed answer for every projectile, and a record of the damage asked.
int G_bossAnswer = 0;
// Records the damage the pool asked for. It stays 0 if the callback is not called.
int G_bossAskedDamage = 0;
int answerBoss(BossEnemy*, Bullet*, int damage) {
    G_bossAskedDamage = damage;
    return G_bossAnswer;
}
const BossCollisionCallback answeringBoss[BOSS_PATTERN_SLOTS] = {answerBoss, answerBoss,
                                                                 answerBoss};

// The answer has three meanings: above zero it is the damage taken, zero is a miss that lets the
// projectile fly on, and -1 uses it up without harm to the boss.
struct BossMeeting {
    const char* what;
    bool fragment;
    bool fighting;
    int answer;
    bool consumed;
    int hpLeft;
};

class BossHit : public CollisionTest, public ::testing::WithParamInterface<BossMeeting> {
protected:
    void TearDown() override {
        // The flag is static and outlives the test, so if left set, later tests would run as if a
        // boss fight were on.
        Level::fightingBoss = false;
        CollisionTest::TearDown();
    }
};

TEST_P(BossHit, CollisionCallbackDecidesDamageAndRemoval) {
    const BossMeeting& c = GetParam();
    BossEnemy& boss = *Level::be;
    boss.ccb = answeringBoss;
    boss.currentPattern = 2;
    boss.HP = 100;
    boss.active = true;
    Level::fightingBoss = c.fighting;
    G_bossAnswer = c.answer;
    G_bossAskedDamage = 0;
    if (c.fragment) {
        fragmentAt(100, 100, LIGHT);
    } else {
        playerShotAt(100, 100, LIGHT);
    }
    pool().handle();
    EXPECT_EQ(pool().bulletCount + pool().fragmentCount, c.consumed ? 0 : 1) << c.what;
    // The boss loses what the callback answers, not what the pool asked: a shot asks for 1, the
    // answer is 3, and 100 becomes 97.
    EXPECT_EQ(boss.HP, c.hpLeft) << c.what;
    EXPECT_EQ(boss.damaged, c.hpLeft != 100) << c.what;
    // A shot asks for 1 and a fragment for 10. Outside a fight the callback isn't consulted, so
    // the value set before handle() remains.
    EXPECT_EQ(G_bossAskedDamage, c.fighting ? (c.fragment ? 10 : 1) : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Answers, BossHit,
                         ::testing::Values(BossMeeting{"shot hits", false, true, 3, true, 97},
                                           BossMeeting{"shot misses", false, true, 0, false, 100},
                                           BossMeeting{"shot stopped", false, true, -1, true, 100},
                                           BossMeeting{"no fight", false, false, 3, false, 100},
                                           BossMeeting{"fragment hits", true, true, 10, true, 90},
                                           BossMeeting{"fragment stopped", true, true, -1, true,
                                                       100}));

TEST_F(CollisionTest, BossWithoutACollisionEntryIsNeverMet) {
    // The boss is active and the fight is on, so the absent collision entry is what lets the shot
    // pass.
    Level::be->active = true;
    Level::fightingBoss = true;
    playerShotAt(100, 100, LIGHT);
    pool().handle();
    // This test uses plain CollisionTest, which doesn't reset the flag in its teardown as BossHit
    // does, so it is reset here.
    Level::fightingBoss = false;
    EXPECT_EQ(pool().bulletCount, 1);
}

}  // namespace
