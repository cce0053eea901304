#pragma once
#include "bosses/boss_data.h"
#include "bosses/boss_enemy.h"
#include "effects/explosion_engine.h"
#include "platform/screen.h"
#include "tests/game_fixture.h"

// A game with the boss images and the explosion engine, and the boss of the given number just
// started; its fight clock reads 0, so the first fighting frame takes a second off.
class BossTest : public GameTest {
protected:
    BossData data = {};

    void SetUp() override {
        GameTest::SetUp();
        for (int id = 0; id < BOSS_IMAGE_COUNT; ++id) bossImage_entries[id] = bossImageSources[id];
        initExplosionEngine();
        timer_load(1, 0);
    }
    void TearDown() override {
        deinitExplosionEngine();
        GameTest::TearDown();
    }

    BossEnemy& boss() { return *Level::be; }
    void start(int id) {
        data = createBossData(id);
        boss().activate(&data);
    }
    // One frame of the boss; the draw queue is emptied for the next one.
    bool frame() {
        const bool beaten = boss().handle();
        DC->count = 0;
        return beaten;
    }
    int activeEnemies() {
        int count = 0;
        for (Enemy& enemy : enemies().data) count += enemy.isActive() && !enemy.killed;
        return count;
    }
};
