#pragma once
#include "bosses/boss_data.h"
#include "platform/types.h"

constexpr int BOSS1_STREAMS = 3;

// Rows of boss1_jointData: what is fastened where.
enum Boss1Joint {
    BOSS1_ROW_LEFT_ARM_ARMED = 0,
    BOSS1_ROW_RIGHT_ARM_FIRST = 1,
    BOSS1_ROW_LEFT_STUMP = 2,
    BOSS1_ROW_RIGHT_ARM_ARMED = 3,
    BOSS1_ROW_RIGHT_STUMP = 4,
};

constexpr int BOSS1_RIGHT_ARM_SIZE = 79;  // pixels, square

// By pattern: the polarity the left arm, the right arm and then the body are weak to.
constexpr bool BOSS1_WEAK_POLARITY[BOSS_PATTERN_SLOTS] = {SHADOW, LIGHT, SHADOW};

// The three shadow streams of the second pattern: volleys counted and whether each fires.
// Set once at program start and kept from one fight to the next.
struct Boss1Streams {
    int bulletFired[BOSS1_STREAMS];
    bool canFire[BOSS1_STREAMS];
};

constexpr Boss1Streams BOSS1_STREAMS_AT_START = {{2, 2, 0}, {false, true, true}};
extern Boss1Streams G_boss1Streams;

// The boss that ends the first chapter: an armed left arm, then an armed right arm, then the
// body itself.
void boss1_icb1(BossEnemy* boss);
void boss1_icb2(BossEnemy* boss);
void boss1_cb(BossEnemy* boss);
int boss1_ccb1(BossEnemy* boss, Bullet* bullet, int damage);
int boss1_ccb2(BossEnemy* boss, Bullet* bullet, int damage);
int boss1_ccb3(BossEnemy* boss, Bullet* bullet, int damage);
bool boss1_pccb1(BossEnemy* boss);
bool boss1_pccb2(BossEnemy* boss);
bool boss1_pccb3(BossEnemy* boss);
int boss1_dcb1(BossEnemy* boss, PowerFragment* fragment);
int boss1_dcb2(BossEnemy* boss, PowerFragment* fragment);
int boss1_dcb3(BossEnemy* boss, PowerFragment* fragment);
int boss1_acb1(BossEnemy* boss, PowerFragment* fragment);
int boss1_acb2(BossEnemy* boss, PowerFragment* fragment);
int boss1_acb3(BossEnemy* boss, PowerFragment* fragment);
