/*
 * Exercises the fixed set of enemy slots: how add() walks them as a ring and how deaths are passed
 * on. Fatal damage only marks the slot; the next handle() turns the mark into an entry in
 * G_killedThisFrame, a record in destroyedEnemies and an explosion. The order of damage, reuse and
 * handle() therefore decides whether a kill is seen. Tests that loop over cases deactivate every
 * enemy first, because resetEnemyCounter() rewinds the ring without emptying the slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fixed.h"
#include "tests/game_fixture.h"

namespace {

// An explosion's position lies this many pixels left of and above the recorded kill.
constexpr int EXPLOSION_HALF = 16;

class EnemiesArrayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Keeps the ship well away from (100, 100), where add() and place() put enemies by
        // default.
        ship().x = toFixed(300);
        ship().y = toFixed(230);
    }

    Enemy* add(int type = ENEMY_ORDINARY, bool polarity = LIGHT, bool ghost = false, int px = 100,
               int py = 100, int hp = 10, int fireback = 0) {
        return enemies().add(toFixed(px), toFixed(py), hp, IMAGE_ENEMY_SHIP_0_LIGHT, 0, 0, polarity,
                             false, fireback, ghost, type);
    }
    // Valid only for a pointer into the data array, so a null result from add() must not be passed
    // in.
    int slotOf(const Enemy* e) { return static_cast<int>(e - enemies().data); }
    // Puts an active enemy of the type in the slot without moving the ring.
    void place(int slot, int type) {
        enemies().data[slot].activate(toFixed(100), toFixed(100), 10, IMAGE_ENEMY_SHIP_0_LIGHT, 0,
                                      0, LIGHT, false, 0, false, type);
    }
    std::vector<int> killedSlots() {
        std::vector<int> slots;
        // An entry of -1 means no kill in that slot; otherwise it holds the dead enemy's own
        // polarity.
        for (int i = 0; i < ENEMY_SLOTS; ++i)
            if (G_killedThisFrame[i] != -1) slots.push_back(i);
        return slots;
    }
};

TEST_F(EnemiesArrayTest, RingSkipsOnlyActiveProps) {
    struct Case {
        // -1 leaves slot 1 empty.
        int typeInSlot1;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {-1, {0, 1, 2}},
        {ENEMY_SOLID_PROP, {0, 2, 3}},
        {ENEMY_DESTRUCTIBLE_PROP, {0, 2, 3}},
        {ENEMY_ORDINARY, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        for (Enemy& e : enemies().data) e.deactivate();
        if (c.typeInSlot1 >= 0) place(1, c.typeInSlot1);
        // Any value but 0 will do here; it shows that the reset really rewinds the ring.
        enemies().currentEnemy = 7;
        enemies().resetEnemyCounter();
        std::vector<int> slots;
        for (int n = 0; n < 3; ++n) slots.push_back(slotOf(add()));
        EXPECT_EQ(slots, c.slots) << "slot 1 type " << c.typeInSlot1;
    }
}

TEST_F(EnemiesArrayTest, RingWrapsAroundItsLastSlot) {
    // The ring stands on its last slot, which a prop occupies, so the search passes on to slot 0
    // and leaves the counter at 1.
    enemies().currentEnemy = ENEMY_SLOTS - 1;
    place(ENEMY_SLOTS - 1, ENEMY_SOLID_PROP);
    EXPECT_EQ(slotOf(add()), 0);
    EXPECT_EQ(enemies().currentEnemy, 1);
}

TEST_F(EnemiesArrayTest, EnemyStillInPlayIsReplacedWithoutAKill) {
    add(ENEMY_ORDINARY, LIGHT, false, 100, 100, 10);
    enemies().handle();
    enemies().resetEnemyCounter();
    Enemy* replaced = add(ENEMY_ORDINARY, SHADOW, false, 50, 60, 40);
    EXPECT_EQ(slotOf(replaced), 0);
    EXPECT_EQ(replaced->HP, 40);
    EXPECT_EQ(replaced->polarity, SHADOW);
    enemies().handle();
    EXPECT_TRUE(killedSlots().empty());
    EXPECT_EQ(enemies().currentExplosion, 0);
    EXPECT_EQ(enemies().explosions[0].timer, 0);
}

TEST_F(EnemiesArrayTest, KillReachedAgainByTheRingBeforeItsUpdateIsLost) {
    // The damage equals the default 10 HP, so the enemy dies. Its mark lives in the slot, and the
    // second add() overwrites it before handle() can report it.
    add()->damage(LIGHT, 10);
    enemies().resetEnemyCounter();
    add();
    enemies().handle();
    EXPECT_TRUE(killedSlots().empty());
    EXPECT_FALSE(enemies().destroyedEnemies.relevant[0]);
}

TEST_F(EnemiesArrayTest, WaveIsClearedWhenOnlyPropsRemain) {
    struct Case {
        const char* what;
        std::vector<int> types;  // one enemy per entry; a type above 2 is a ghost
        int y;
        bool cleared;
    };
    constexpr int GHOST = 3;
    const Case cases[] = {
        {"nothing", {}, 100, true},
        {"props", {ENEMY_SOLID_PROP, ENEMY_DESTRUCTIBLE_PROP}, 100, true},
        {"a ghost", {ENEMY_SOLID_PROP, GHOST}, 100, false},
        {"an enemy off screen in its grace", {ENEMY_ORDINARY}, -200, false},
    };
    for (const Case& c : cases) {
        for (Enemy& e : enemies().data) e.deactivate();
        enemies().resetEnemyCounter();
        for (const int type : c.types)
            add(type == GHOST ? ENEMY_ORDINARY : type, LIGHT, type == GHOST, 100, c.y);
        enemies().handle();
        EXPECT_EQ(enemies().enemiesKilled(), c.cleared) << c.what;
    }
}

TEST_F(EnemiesArrayTest, DestroyAllKillsWhatCanBeDamagedAsASamePolarityKill) {
    Enemy* light = add(ENEMY_ORDINARY, LIGHT, false, 100, 50, 10, 3);
    Enemy* shadow = add(ENEMY_ORDINARY, SHADOW, false, 100, 50, 10, 2);
    Enemy* box = add(ENEMY_DESTRUCTIBLE_PROP);
    Enemy* scenery = add(ENEMY_SOLID_PROP);
    Enemy* ghost = add(ENEMY_ORDINARY, LIGHT, true);
    enemies().destroyAllEnemies();
    for (Enemy* e : {light, shadow, box}) {
        EXPECT_FALSE(e->isActive()) << "slot " << slotOf(e);
        EXPECT_TRUE(e->killed) << "slot " << slotOf(e);
    }
    for (Enemy* e : {scenery, ghost}) {
        EXPECT_TRUE(e->isActive()) << "slot " << slotOf(e);
        EXPECT_FALSE(e->hitFlash) << "slot " << slotOf(e);
    }
    // On Normal only a kill by the enemy's own polarity fires back.
    EXPECT_EQ(pool().bulletCount, 5);
    enemies().handle();
    EXPECT_EQ(killedSlots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(G_killedThisFrame[1], 1);
}

TEST_F(EnemiesArrayTest, KillsOfOneFrameAreRecordedInSlotOrder) {
    // Screen position is world position minus camera: 102 - 40 = 62 and 105 - 40 = 65 across, 80 +
    // 20 = 100 down.
    DC->camera.x2 = 40;
    DC->camera.y2 = -20;
    for (int n = 0; n < 6; ++n) add(ENEMY_ORDINARY, n == 5 ? SHADOW : LIGHT, false, 100 + n, 80);
    // Starting at the last explosion makes the second kill wrap to explosion 0 and leaves the
    // counter at 1.
    enemies().currentExplosion = ENEMY_SLOTS - 1;
    // Stale values that handle() has to replace with -1 even when nothing died.
    for (int& kill : G_killedThisFrame) kill = 7;
    enemies().handle();
    EXPECT_TRUE(killedSlots().empty());
    // Slot 5 is hit first, yet slot 2 gets the earlier explosion, because handle() goes by slot
    // and not by time of death. Slot 2 is a light enemy killed by SHADOW and records 0, its own
    // polarity.
    enemies().data[5].damage(SHADOW, 10);
    enemies().data[2].damage(SHADOW, 10);
    enemies().handle();
    EXPECT_EQ(killedSlots(), (std::vector<int>{2, 5}));
    EXPECT_EQ(G_killedThisFrame[2], 0);
    EXPECT_EQ(G_killedThisFrame[5], 1);
    struct Expected {
        int slot;
        int explosion;
        int screenX;
        bool polarity;
    };
    for (const Expected& k :
         {Expected{2, ENEMY_SLOTS - 1, 62, LIGHT}, Expected{5, 0, 65, SHADOW}}) {
        const DestroyedEnemies& record = enemies().destroyedEnemies;
        EXPECT_TRUE(record.relevant[k.slot]);
        EXPECT_EQ(record.x[k.slot], k.screenX);
        EXPECT_EQ(record.y[k.slot], 100);
        const ExplosionAnim& explosion = enemies().explosions[k.explosion];
        EXPECT_GT(explosion.timer, 0);
        EXPECT_EQ(explosion.x, k.screenX - EXPLOSION_HALF);
        EXPECT_EQ(explosion.y, 100 - EXPLOSION_HALF);
        EXPECT_EQ(explosion.polarity, k.polarity);
    }
    EXPECT_EQ(enemies().currentExplosion, 1);
    enemies().handle();
    EXPECT_TRUE(killedSlots().empty());  // each kill once
}

TEST_F(EnemiesArrayTest, AddIsRefusedWhenEverySlotHoldsAnActiveProp) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) place(slot, ENEMY_SOLID_PROP);
    // A refused add() must leave the ring where it was and raise the refusal count by one.
    enemies().currentEnemy = 5;
    const int refused = G_enemiesRefused;
    EXPECT_EQ(add(), nullptr);
    EXPECT_EQ(enemies().currentEnemy, 5);
    EXPECT_EQ(G_enemiesRefused, refused + 1);
    // The last free slot is found even a whole turn away.
    enemies().data[4].deactivate();
    // The search starts at 5, wraps past the end and reaches slot 4 last, after which the counter
    // is back at 5.
    EXPECT_EQ(slotOf(add()), 4);
    EXPECT_EQ(enemies().currentEnemy, 5);
    EXPECT_EQ(G_enemiesRefused, refused + 1);
}

}  // namespace
