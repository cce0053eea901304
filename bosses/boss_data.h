#pragma once

class BossEnemy;
class Bullet;
class PowerFragment;

constexpr int BOSS_COUNT = 2;
constexpr int BOSS_PATTERN_SLOTS = 3;

// Plays the entrance or a transition (intro), or one frame of the fight proper.
typedef void (*BossCallback)(BossEnemy* boss);
// Whether a player projectile meets the boss: 0 misses, a positive value is the damage to take,
// a negative one stops the projectile without damage.
typedef int (*BossCollisionCallback)(BossEnemy* boss, Bullet* bullet, int damage);
// Whether the player ship touches the boss.
typedef bool (*BossPlayerCollisionCallback)(BossEnemy* boss);
// Where power fragments go for: the squared distance in pixels, or the angle, to that point.
typedef int (*BossFragmentCallback)(BossEnemy* boss, PowerFragment* fragment);

// What a boss is started with: its numbers and its rows of the callback tables.
struct BossData {
    int id;
    int HPperBar;
    BossCallback cb;
    int patternsNb;
    const int* HPperPat;
    const int* timeoutPerPat;
    const BossCallback* icb;
    const BossCollisionCallback* ccb;
    const BossFragmentCallback* dcb;
    const BossFragmentCallback* acb;
    const BossPlayerCollisionCallback* pccb;
};

// One entry or one row of BOSS_PATTERN_SLOTS per boss, indexed by pattern.
extern const int bossHPperBar[BOSS_COUNT];
extern const int bossPatternsNb[BOSS_COUNT];
extern const int bossHPperPat[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const int bossTimeoutPerPat[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const BossCallback bossICBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const BossCallback bossCBdata[BOSS_COUNT];
extern const BossCollisionCallback bossCCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const BossPlayerCollisionCallback bossPCCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const BossFragmentCallback bossDCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS];
extern const BossFragmentCallback bossACBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS];

// The boss number is 0 for the first chapter, 1 for the second.
BossData createBossData(int id);
