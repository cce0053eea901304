#pragma once
#include <cstdint>
#include <vector>

#include "bosses/boss_data.h"
#include "enemies/entity.h"

class Enemy;

constexpr int BOSS_REGISTERS = 32;
constexpr int HP_BAR_COLOURS = 16;

// Entry 0 is an empty bar, entry n the n-th bar.
extern const uint16_t color_HPbars[HP_BAR_COLOURS];

// The boss of a chapter: hit points shared out over its patterns, a fight clock in seconds and
// the callbacks of its current pattern. Its body turns by angle and turns the parts jointed
// to it.
class BossEnemy final : public Entity {
public:
    int id = 0;
    int bodyImage = 0;  // in bossImage_entries
    int angle = 0;
    bool damaged = false;  // the callbacks flash the part that was hit and clear it
    int HP = 0;            // the current pattern's share and those of all later patterns
    int maxHP = 0;
    int HPperBar = 0;
    int currentPattern = 0;
    int lastPattern = 0;  // the pattern the fight callback last saw
    const int* HPperPat = nullptr;
    const int* timeoutPerPat = nullptr;  // the fight clock, then the later patterns' thresholds
    int patternsNb = 0;
    bool fighting = false;
    bool introStarted = false;
    // One entry per pattern, except the single fight callback.
    const BossCallback* icb = nullptr;
    BossCallback cb = nullptr;
    const BossCollisionCallback* ccb = nullptr;
    const BossFragmentCallback* dcb = nullptr;
    const BossFragmentCallback* acb = nullptr;
    const BossPlayerCollisionCallback* pccb = nullptr;
    // Parts built out of enemies; the enemy pool owns them.
    std::vector<Enemy*> parts;
    int timeout = 0;  // seconds left
    // Being hurtable and being in play are the same flag for the boss.
    bool* hurtable = &active;
    int internal[BOSS_REGISTERS] = {};

    BossEnemy() { isBoss = true; }
    BossEnemy(const BossEnemy&) = delete;
    BossEnemy& operator=(const BossEnemy&) = delete;

    // Position, HP, bodyImage and lastPattern are the intro callback's to set.
    void activate(const BossData* data);
    // One frame of the boss; true once it is destroyed.
    bool handle();
    void damage(int amount) {
        HP -= amount;
        damaged = true;
    }
    bool isHurtable() const { return *hurtable; }
    void makeHurtable() { *hurtable = true; }

    void setInternal(int i, int v) { internal[i] = v; }
    void incInternal(int i) { internal[i] += 1; }
    void decInternal(int i) { internal[i] -= 1; }
    int getInternal(int i) const { return internal[i]; }

    int getTimeout() const { return timeout; }
    // Without a distance the boss is never nearer than an enemy; without an angle, no aim.
    int getDistance(PowerFragment* fragment);
    int getAngle(PowerFragment* fragment);
};

// values[from] + ... + values[to]; 0 when from > to.
int getHPsum(const int* values, int from, int to);
// The later of the patterns that the hit points and the clock call for.
int getPatternID(BossEnemy* boss);
