#pragma once
#include "bosses/boss_data.h"
#include "enemies/entity.h"

// The boss of a chapter; its body turns by angle and turns the parts jointed to it.
class BossEnemy final : public Entity {
public:
    int id = 0;
    int angle = 0;

    BossEnemy() { isBoss = true; }
    // Readies the boss for its entrance; it cannot be hurt until it fights.
    void activate(const BossData* data) {
        id = data->id;
        angle = 0;
        active = false;
    }
};
