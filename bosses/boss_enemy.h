#pragma once
#include <climits>

#include "bosses/boss_data.h"
#include "enemies/entity.h"

class BossEnemy;
class Bullet;
class PowerFragment;

constexpr int BOSS_PATTERN_SLOTS = 3;

// Whether a player projectile meets the boss: 0 misses, a positive value is the damage to take,
// a negative one stops the projectile without damage.
typedef int (*BossCollisionCallback)(BossEnemy* boss, Bullet* bullet, int damage);
// Where power fragments go for: the squared distance in pixels, or the angle, to that point.
typedef int (*BossFragmentCallback)(BossEnemy* boss, PowerFragment* fragment);

// The boss of a chapter; its body turns by angle and turns the parts jointed to it.
class BossEnemy final : public Entity {
public:
    int id = 0;
    int angle = 0;
    bool damaged = false;
    int HP = 0;
    int currentPattern = 0;
    // One entry per pattern; a boss without an entry for its pattern is never met.
    const BossCollisionCallback* ccb = nullptr;
    const BossFragmentCallback* dcb = nullptr;
    const BossFragmentCallback* acb = nullptr;
    int timeout = 0;  // seconds left on the fight clock

    BossEnemy() { isBoss = true; }
    // The fight itself comes with the bosses; until then a boss stands and is never beaten.
    bool handle() { return false; }
    int getTimeout() const { return timeout; }

    // Being hurtable and being in play are the same flag for the boss.
    bool isHurtable() const { return active; }
    void damage(int amount) {
        HP -= amount;
        damaged = true;
    }
    // Without a distance the boss is never nearer than an enemy; without an angle, no aim.
    int getDistance(PowerFragment* fragment) {
        BossFragmentCallback cb = dcb ? dcb[currentPattern] : nullptr;
        return cb ? cb(this, fragment) : INT_MAX;
    }
    int getAngle(PowerFragment* fragment) {
        BossFragmentCallback cb = acb ? acb[currentPattern] : nullptr;
        return cb ? cb(this, fragment) : -1;
    }
    // Readies the boss for its entrance; it cannot be hurt until it fights.
    void activate(const BossData* data) {
        id = data->id;
        angle = 0;
        active = false;
    }
};
