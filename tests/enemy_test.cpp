/*
 * Follows enemies through activation, damage, return fire, drawing, culling, contact with the
 * ship, joints and waypoints. Most tests activate a slot with spawn, change a few fields and call
 * update, which empties the drawing queue first so that its count belongs to that one enemy. The
 * ship is parked far off in SetUp, and tests of contact or aiming move it. Positions are fixed
 * point with 256 units to the pixel, and enemies are placed in world coordinates, from which the
 * camera offset is taken to reach the ship's screen coordinates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/fixed.h"
#include "tests/fixture_images.h"
#include "tests/game_fixture.h"

namespace {

constexpr int SHIP_W = 24;
constexpr int SHIP_H = 21;

class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Far from every enemy these tests place.
        ship().x = toFixed(300);
        ship().y = toFixed(230);
    }

    Enemy& enemy(int slot = 0) { return enemies().data[slot]; }

    // Activates the slot directly instead of going through enemies().add, so a test knows which
    // slot it gets and can leave old state in it beforehand. Calling it again with the same slot
    // reuses the same object, and references from earlier calls then show the new enemy.
    Enemy& spawn(int px, int py, int hp = 10, bool polarity = LIGHT, int type = ENEMY_ORDINARY,
                 bool ghost = false, int fireback = 0, int slot = 0) {
        enemy(slot).activate(toFixed(px), toFixed(py), hp, IMAGE_ENEMY_SHIP_0_LIGHT, 0, 0, polarity,
                             false, fireback, ghost, type);
        return enemy(slot);
    }

    // One update of the enemy; the number of sprites it queued.
    int update(Enemy& e) {
        // Without this the count would include sprites queued by earlier updates.
        DC->flush();
        e.handle();
        return DC->count;
    }
};

TEST_F(EnemyTest, ActivationDerivesPropDamageAndCameraFromTheType) {
    struct Case {
        int type;
        bool ghost;
        bool prop;
        bool damageable;
        int camRel;
    };
    // Being a prop depends on the type alone, and so does the camera mode: 1 for props, 2 for the
    // ordinary type. Taking damage needs both a type other than the solid prop and no ghost flag,
    // so the ghost of a destructible prop is still a prop but cannot be hurt.
    const Case cases[] = {
        {ENEMY_ORDINARY, false, false, true, 2},         {ENEMY_SOLID_PROP, false, true, false, 1},
        {ENEMY_DESTRUCTIBLE_PROP, false, true, true, 1}, {ENEMY_ORDINARY, true, false, false, 2},
        {ENEMY_DESTRUCTIBLE_PROP, true, true, false, 1},
    };
    for (const Case& c : cases) {
        Enemy& e = enemy();
        // The slot is filled with leftovers of an earlier life. Activation has to clear all of
        // these but visible, which it does not touch.
        e.rotation = 40;
        e.internal[5] = 7;
        e.killed = true;
        e.jointed = true;
        e.visible = false;
        e.waitBase = 40;  // a wait its last life left running
        spawn(50, 60, 30, SHADOW, c.type, c.ghost);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ghost " << c.ghost);
        EXPECT_EQ(e.isProp(), c.prop);
        EXPECT_EQ(e.isDamageable(), c.damageable);
        EXPECT_EQ(e.camRel, c.camRel);
        EXPECT_EQ(e.HP, 30);
        EXPECT_EQ(e.maxHP, 30);
        EXPECT_EQ(e.img, image_entries[IMAGE_ENEMY_SHIP_0_LIGHT]);
        EXPECT_EQ(e.offscreenGrace, 512);
        EXPECT_EQ(e.rotation, 0);
        EXPECT_EQ(e.internal[5], 0);
        EXPECT_FALSE(e.killed);
        EXPECT_FALSE(e.jointed);
        EXPECT_EQ(e.waitBase, Entity::NO_WAIT);
        EXPECT_FALSE(e.visible);  // left as it was
        EXPECT_TRUE(e.isActive());
    }
}

TEST_F(EnemyTest, OtherPolarityDealsDoubleDamage) {
    struct Case {
        bool shot;
        int killingHit;
    };
    // With 10 hit points, shots of the enemy's own polarity take 1 each and kill on the tenth hit;
    // the other polarity takes 2 each and kills on the fifth. The inner loop stops one hit short
    // to show that the enemy is still alive then.
    for (const Case& c : {Case{LIGHT, 10}, Case{SHADOW, 5}}) {
        Enemy& e = spawn(100, 100, 10, LIGHT);
        for (int hit = 1; hit < c.killingHit; ++hit) {
            EXPECT_TRUE(e.damage(c.shot, 1));
            EXPECT_TRUE(e.isActive()) << "hit " << hit;
        }
        EXPECT_TRUE(e.damage(c.shot, 1));
        EXPECT_FALSE(e.isActive()) << "shot " << c.shot;
        EXPECT_TRUE(e.killed);
    }
}

TEST_F(EnemyTest, SolidPropsAndGhostsRefuseDamageWithoutFlashing) {
    struct Case {
        int type;
        bool ghost;
        bool takesHits;
    };
    const Case cases[] = {
        {ENEMY_SOLID_PROP, false, false},
        {ENEMY_ORDINARY, true, false},
        {ENEMY_DESTRUCTIBLE_PROP, false, true},
    };
    for (const Case& c : cases) {
        Enemy& e = spawn(100, 100, 10, LIGHT, c.type, c.ghost);
        // damage returns whether the hit counted. Where it did, 10 hit points less 3 leave 7;
        // where it was refused, neither the hit points nor the flash flag may change.
        EXPECT_EQ(e.damage(LIGHT, 3), c.takesHits);
        EXPECT_EQ(e.hitFlash, c.takesHits);
        EXPECT_EQ(e.HP, c.takesHits ? 7 : 10);
    }
}

TEST_F(EnemyTest, HitFlashesInTheNextDrawEvenWhenItCameWhileOutOfSight) {
    // At x 400 the enemy is past the right edge, so the first update draws nothing and the flash
    // stays pending. The first sprite drawn after it comes back uses the flag up, and the next one
    // is plain again.
    Enemy& e = spawn(400, 100);
    e.damage(LIGHT, 1);
    EXPECT_EQ(update(e), 0);
    EXPECT_TRUE(e.hitFlash);
    e.x = toFixed(100);
    ASSERT_EQ(update(e), 1);
    EXPECT_TRUE(DC->candidates[0].flash);
    EXPECT_FALSE(e.hitFlash);
    ASSERT_EQ(update(e), 1);
    EXPECT_FALSE(DC->candidates[0].flash);
}

// Whether some angle within aim-8..aim+7 and speed 768..1279 gives the bullet's velocity.
bool aimedWithinSpread(const Bullet& b, int aim) {
    // Tries all 16 angles with all 512 speeds. Both components must match for the same pair, since
    // dx alone could fit one pair and dy another. The cosine a quarter turn back serves as the
    // sine.
    for (int angle = aim - 8; angle <= aim + 7; ++angle)
        for (int speed = 768; speed < 1280; ++speed)
            if (fixmul(fixcos(angle), speed) == b.dx &&
                fixmul(fixcos(angle - ANGLE_QUARTER_TURN), speed) == b.dy)
                return true;
    return false;
}

TEST_F(EnemyTest, FirebackFollowsTheDifficulty) {
    struct Case {
        int difficulty;
        bool enemy;
        bool shot;
        int bullets;
    };
    // Easy never fires back. Normal answers only a killing shot of the enemy's own polarity, with
    // 5 bullets. Hard does the same and also answers the other polarity, with 2.
    const Case cases[] = {
        {DIFFICULTY_EASY, LIGHT, LIGHT, 0},     {DIFFICULTY_EASY, LIGHT, SHADOW, 0},
        {DIFFICULTY_NORMAL, LIGHT, LIGHT, 5},   {DIFFICULTY_NORMAL, LIGHT, SHADOW, 0},
        {DIFFICULTY_NORMAL, SHADOW, SHADOW, 5}, {DIFFICULTY_HARD, LIGHT, SHADOW, 2},
        {DIFFICULTY_HARD, LIGHT, LIGHT, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " enemy " << c.enemy
                                        << " shot " << c.shot);
        // The difficulty reaches the game as two flags: easy sets neither, normal only the first,
        // hard both.
        G_fireback = c.difficulty > DIFFICULTY_EASY;
        G_hardMode = c.difficulty == DIFFICULTY_HARD;
        pool().clear();
        ship().x = toFixed(100);
        ship().y = toFixed(200);
        DC->camera.x2 = 20;  // the bullets keep the enemy's camera mode and position
        Enemy& e = spawn(120, 50, 1, c.enemy, ENEMY_ORDINARY, false, 5);
        // World x 120 less the camera's 20 is 100 on the screen, straight above the ship at 100,
        // so the aim is 64, a quarter turn, which points down.
        const int aim = e.angleToEntity(&ship());
        ASSERT_EQ(aim, 64);
        // The seed is set a second time below so the test can repeat the draws made while firing.
        // That works only if nothing else draws between this line and the bullets: another call to
        // rand in damage would shift every expected value.
        std::srand(c.difficulty + 40);
        e.damage(c.shot, 1);
        ASSERT_EQ(pool().bulletCount, c.bullets);
        // Per bullet the first draw gives the speed, the second the spread.
        std::srand(c.difficulty + 40);
        for (int i = 0; i < c.bullets; ++i) {
            // Draws of 1000 and 35, for example, give a speed of 768 + 488 = 1256 and an angle of
            // 64 + 3 - 8 = 59.
            const int speed = 768 + std::rand() % 512;
            const int angle = aim + std::rand() % 16 - 8;
            const Bullet& b = pool().data[i];
            EXPECT_EQ(b.x, toFixed(120));
            EXPECT_EQ(b.y, toFixed(50));
            EXPECT_EQ(b.camRel, 2);
            EXPECT_EQ(b.polarity, c.enemy);
            EXPECT_TRUE(b.hurtPlayer);
            EXPECT_EQ(
                b.img,
                image_entries[c.enemy ? IMAGE_ENEMY_BULLET_0_SHADOW : IMAGE_ENEMY_BULLET_0_LIGHT]);
            // This check holds for any order of the draws; the two after it pin the exact values
            // to the seed.
            EXPECT_TRUE(aimedWithinSpread(b, aim)) << "bullet " << i;
            EXPECT_EQ(b.dx, fixmul(fixcos(angle), speed)) << "bullet " << i;
            EXPECT_EQ(b.dy, fixmul(fixcos(angle - ANGLE_QUARTER_TURN), speed)) << "bullet " << i;
        }
    }
}

TEST_F(EnemyTest, DeathSoundIsBigAboveTwentyHitPoints) {
    struct Case {
        int maxHP;
        int big;
        int small;
    };
    // The sound goes by the full hit points at the start, and 20 still counts as small.
    for (const Case& c : {Case{21, 1, 0}, Case{20, 0, 1}}) {
        // The play counts run on through the test, so each case looks at the difference.
        const int bigBefore = played(SOUND_EXPLOSION_BIG);
        const int smallBefore = played(SOUND_EXPLOSION_SMALL);
        Enemy& e = spawn(100, 100, c.maxHP);
        e.damage(LIGHT, c.maxHP);
        EXPECT_EQ(played(SOUND_EXPLOSION_BIG) - bigBefore, c.big) << "maxHP " << c.maxHP;
        EXPECT_EQ(played(SOUND_EXPLOSION_SMALL) - smallBefore, c.small) << "maxHP " << c.maxHP;
    }
}

TEST_F(EnemyTest, EnemyAboveTheScreenIsNeverDrawnAndLeavesAfterItsGraceTime) {
    Enemy& e = spawn(100, -100);
    // Activation gives a grace of 512 and each update uses up one. After 511 updates the enemy is
    // still there, and the 512th removes it. Leaving this way is not a kill, so killed stays
    // false.
    for (int n = 1; n < 512; ++n) ASSERT_EQ(update(e), 0) << "update " << n;
    EXPECT_TRUE(e.isActive());
    update(e);
    EXPECT_FALSE(e.isActive());
    EXPECT_FALSE(e.killed);
}

TEST_F(EnemyTest, EnemyThatEnteredTheBandIsCulledOnlyOnceOutWithNoGraceLeft) {
    Enemy& e = spawn(100, -100);
    for (int n = 0; n < 300; ++n) update(e);
    // The one update in view uses up grace as well: 300 outside, 1 inside and 210 outside again
    // make 511, and the next one removes the enemy.
    e.y = toFixed(100);
    EXPECT_EQ(update(e), 1);
    e.y = toFixed(-100);
    for (int n = 302; n < 512; ++n) ASSERT_EQ(update(e), 0) << "update " << n;
    EXPECT_TRUE(e.isActive());
    update(e);
    EXPECT_FALSE(e.isActive());
}

TEST_F(EnemyTest, ScreenBandReachesTheSpriteSizePastTheRightEdge) {
    struct Case {
        int screenX;
        bool drawn;
    };
    // Enemies are placed 50 further right than the screen position under test, to make up for this
    // offset.
    DC->camera.x2 = 50;
    // 344 is 320 plus the 24 of SHIP_W: the first position at which nothing is drawn, while 343
    // still is.
    for (const Case& c : {Case{330, true}, Case{343, true}, Case{344, false}}) {
        Enemy& e = spawn(c.screenX + 50, 100);
        EXPECT_EQ(update(e), c.drawn ? 1 : 0) << "x " << c.screenX;
        if (c.drawn) {
            EXPECT_EQ(DC->candidates[0].image, e.img);
        }
    }
}

TEST_F(EnemyTest, PropsAndGhostsAreNeverCulled) {
    for (const int type : {ENEMY_SOLID_PROP, ENEMY_DESTRUCTIBLE_PROP}) {
        Enemy& e = spawn(100, -200, 10, LIGHT, type);
        // An ordinary enemy this far out would leave at once with no grace left. A prop is not
        // only kept but drawn too, as it is not held to the screen band.
        e.offscreenGrace = 0;
        EXPECT_EQ(update(e), 1);
        EXPECT_TRUE(e.isActive());
    }
    Enemy& ghost = spawn(100, -200, 10, LIGHT, ENEMY_ORDINARY, true);
    // For the ghost only staying active is checked, not whether it is drawn.
    ghost.offscreenGrace = 0;
    update(ghost);
    EXPECT_TRUE(ghost.isActive());
}

TEST_F(EnemyTest, RotatedEnemyQueuesARotatedSprite) {
    Enemy& e = spawn(100, 80);
    e.hasRotation = true;
    e.rotation = 32;
    ASSERT_EQ(update(e), 1);
    const DrawingCandidate& drawn = DC->candidates[0];
    EXPECT_TRUE(drawn.rotated);
    // The rotation goes into the queue unchanged, 32 being an eighth of a turn, and the position
    // stays in world coordinates together with the camera mode that says how to shift it.
    EXPECT_EQ(drawn.angle, 32);
    EXPECT_EQ(drawn.pos.x, 100);
    EXPECT_EQ(drawn.pos.y, 80);
    EXPECT_EQ(drawn.cameraMode, 2);
}

TEST_F(EnemyTest, ContactHurtsOnlyThroughSolidKinds) {
    struct Case {
        int type;
        bool ghost;
        bool hurts;
    };
    const Case cases[] = {
        {ENEMY_ORDINARY, false, true},
        {ENEMY_SOLID_PROP, false, true},
        {ENEMY_DESTRUCTIBLE_PROP, false, true},
        {ENEMY_ORDINARY, true, false},
    };
    for (const Case& c : cases) {
        // A contact in the round before has cost a life, so the lives and the active flag are put
        // back for each case.
        Level::p->lives = PLAYER_LIVES;
        Level::p->active = true;
        ship().x = toFixed(100);
        ship().y = toFixed(100);
        update(spawn(100, 100, 10, LIGHT, c.type, c.ghost));
        EXPECT_EQ(ship().lives, c.hurts ? PLAYER_LIVES - 1 : PLAYER_LIVES)
            << "type " << c.type << " ghost " << c.ghost;
    }
}

TEST_F(EnemyTest, ContactBoxExcludesTheRightEdgeAndIncludesTheBottom) {
    // Half the size in fixed point: 24 * 256 / 2 = 3072 is 12 pixels. The half height, 21 * 128 =
    // 2688, is 10.5 pixels, which whole pixels could not express.
    const Fixed halfW = SHIP_W * 128;
    const Fixed halfH = SHIP_H * 128;
    struct Case {
        Fixed dx;
        Fixed dy;
        bool hurts;
    };
    // Offsets of the ship from the enemy's centre, on each limit and one unit past it.
    // Horizontally the left limit touches and the right one does not; vertically both do.
    const Case cases[] = {
        {-halfW, 0, true}, {-halfW - 1, 0, false}, {halfW - 1, 0, true}, {halfW, 0, false},
        {0, -halfH, true}, {0, -halfH - 1, false}, {0, halfH, true},     {0, halfH + 1, false},
    };
    // With this camera the enemy at world (130, 60) stands at (100, 100) on the screen, the point
    // the ship's offsets start from. The negative y catches a wrong sign.
    DC->camera.x2 = 30;
    DC->camera.y2 = -40;
    for (const Case& c : cases) {
        Level::p->lives = PLAYER_LIVES;
        Level::p->active = true;
        ship().x = toFixed(100) + c.dx;
        ship().y = toFixed(100) + c.dy;
        update(spawn(130, 60));
        EXPECT_EQ(ship().lives < PLAYER_LIVES, c.hurts) << "dx " << c.dx << " dy " << c.dy;
    }
}

TEST_F(EnemyTest, InactiveEnemyOnlyForgetsItsKillAndJoint) {
    Enemy& e = spawn(100, 100);
    e.damage(LIGHT, 10);
    e.jointed = true;
    // The slot is inactive after the killing hit, so this update draws nothing and clears both
    // flags, which keeps the kill from being seen twice.
    EXPECT_EQ(update(e), 0);
    EXPECT_FALSE(e.killed);
    EXPECT_FALSE(e.jointed);
}

TEST_F(EnemyTest, ChildDiesWithItsParentOnlyWhenAskedTo) {
    for (const bool dies : {true, false}) {
        SCOPED_TRACE(testing::Message() << "diesWithParent " << dies);
        // Puts the parent in slot 0 and the child in slot 1 again, the numbers expected in
        // G_killedThisFrame below.
        enemies().resetEnemyCounter();
        Enemy* parent = enemies().add(toFixed(100), toFixed(100), 10, IMAGE_ENEMY_SHIP_0_LIGHT, 0,
                                      0, LIGHT, false, 0, false, ENEMY_ORDINARY);
        Enemy* child = enemies().add(toFixed(2), toFixed(3), 10, IMAGE_ENEMY_SHIP_0_LIGHT, 0, 0,
                                     SHADOW, false, 0, false, ENEMY_ORDINARY);
        child->joint(parent, 20, -10, 0, 0, -1, -1, image_entries[IMAGE_NULL],
                     image_entries[IMAGE_NULL], dies);
        // The child's own position becomes an offset from the parent, added to that of the joint:
        // 100 + 2 + 20 = 122 and 100 + 3 - 10 = 93.
        EXPECT_EQ(child->getx(), toFixed(122));
        EXPECT_EQ(child->gety(), toFixed(93));
        enemies().handle();
        parent->damage(LIGHT, 10);
        enemies().handle();  // records the parent, and the child notices
        EXPECT_EQ(G_killedThisFrame[0], 0);
        // The list of kills ends at -1. A child that dies in this pass is not on it yet; it is
        // recorded by the next pass, which the check after the third handle relies on.
        EXPECT_EQ(G_killedThisFrame[1], -1);
        EXPECT_EQ(child->isActive(), !dies);
        EXPECT_EQ(child->killed, dies);
        enemies().handle();
        EXPECT_EQ(G_killedThisFrame[1], dies ? 1 : -1);
        // A surviving child keeps the place it had when its parent went.
        if (!dies) {
            EXPECT_EQ(child->getx(), toFixed(122));
            EXPECT_EQ(child->gety(), toFixed(93));
        }
    }
}

TEST_F(EnemyTest, UndamageableChildOfAGoneParentStaysButIsNeitherDrawnNorTouched) {
    Enemy& parent = spawn(100, 100);
    Enemy& child = spawn(0, 0, 10, LIGHT, ENEMY_SOLID_PROP, false, 0, 1);
    child.joint(&parent, 0, 0, 0, 0, -1, -1, image_entries[IMAGE_NULL], image_entries[IMAGE_NULL],
                true);
    ASSERT_EQ(update(child), 1);
    // The parent goes without being killed. The ship is then put right on the child, so the
    // unchanged lives show that contact is off, not that the two are apart.
    parent.deactivate();
    ship().x = toFixed(100);
    ship().y = toFixed(100);
    EXPECT_EQ(update(child), 0);
    EXPECT_TRUE(child.isActive());
    EXPECT_EQ(ship().lives, PLAYER_LIVES);
}

TEST_F(EnemyTest, HitBoxTurnsWithTheEnemyAndExcludesItsEdges) {
    const std::vector<uint16_t> bar = solidImage(40, 10, 0x07E0);
    struct Case {
        bool hasRotation;
        int rotation;
        int dx;  // Fixed offsets from the centre
        int dy;
        bool inside;
    };
    // The bar reaches 20 pixels to each side and 5 up and down. A quarter turn stands it upright,
    // so 15 above the centre is inside and 15 to the right is not. Without hasRotation the angle
    // is ignored. Points exactly on an edge are outside on the sides tested, unlike in the contact
    // box with the ship.
    const Case cases[] = {
        {true, 64, 0, -15 * 256, true},
        {true, 64, 15 * 256, 0, false},
        // An eighth of a turn lays the bar from bottom left to top right, as joints turn.
        {true, 32, 10 * 256, -10 * 256, true},
        {true, 32, 10 * 256, 10 * 256, false},
        {false, 64, 0, -15 * 256, false},
        {false, 64, 15 * 256, 0, true},
        {false, 64, 20 * 256 - 1, 0, true},
        {false, 64, 20 * 256, 0, false},
        {false, 64, -20 * 256, 0, false},
        {false, 64, 0, 5 * 256 - 1, true},
        {false, 64, 0, -5 * 256, false},
    };
    // The enemy at world x 110 is at 100 on the screen, and the points given to collide are screen
    // positions.
    DC->camera.x2 = 10;
    for (const Case& c : cases) {
        Enemy& e = spawn(110, 50);
        // Replaces the sprite after spawn has set its own; the hit box takes its size from this
        // image, and bar has to outlive its use.
        e.img = bar.data();
        e.hasRotation = c.hasRotation;
        e.rotation = c.rotation;
        EXPECT_EQ(e.collide(toFixed(100) + c.dx, toFixed(50) + c.dy, 0, 0), c.inside)
            << "turned " << c.hasRotation << " by " << c.rotation << " dx " << c.dx << " dy "
            << c.dy;
    }
}

TEST_F(EnemyTest, WaypointsKeepTheirStorageWhileTheLengthStays) {
    Enemy& e = enemy();
    // Blocks larger than the paths need: a new allocation could not land on them again.
    e.ax = static_cast<float*>(std::malloc(64 * sizeof(float)));
    e.axCount = 3;
    e.at = static_cast<int*>(std::malloc(64 * sizeof(int)));
    e.atCount = 3;
    const float* xs = e.ax;
    const int* ts = e.at;
    // The first argument is the number of values that follow. The values used are exact in a
    // float, so comparing them with == is sound.
    e.setAX(3, 7.5, 8.0, -9.25);
    e.setAY(3, 4.0f, 5.0f, 6.0f);
    e.setAT(3, 10, 20, 30);
    EXPECT_EQ(e.ax, xs);
    EXPECT_EQ(e.at, ts);
    EXPECT_EQ(std::vector<float>(e.ax, e.ax + 3), (std::vector<float>{7.5f, 8.0f, -9.25f}));
    EXPECT_EQ(std::vector<float>(e.ay, e.ay + 3), (std::vector<float>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(std::vector<int>(e.at, e.at + 3), (std::vector<int>{10, 20, 30}));
}

TEST_F(EnemyTest, WaypointsOfANewLengthGetStorageOfThatLength) {
    Enemy& e = enemy();
    e.setAX(2, 1.0, 2.0);
    e.setAT(2, 0, 60);
    // The x path grows from 2 to 5 and the times shrink from 2 to 1. The stored counts must follow
    // in both directions, since they are what the next call compares its length with.
    e.setAX(5, 1.0, 2.0, 3.0, 4.0, 5.5);
    e.setAT(1, 99);
    EXPECT_EQ(std::vector<float>(e.ax, e.ax + 5), (std::vector<float>{1, 2, 3, 4, 5.5f}));
    EXPECT_EQ(e.axCount, 5);
    EXPECT_EQ(e.at[0], 99);
    EXPECT_EQ(e.atCount, 1);
}

}  // namespace
