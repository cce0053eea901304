#pragma once
#include "enemies/entity.h"

// The boss of a chapter; its body turns by angle and turns the parts jointed to it.
class BossEnemy final : public Entity {
public:
    int angle = 0;

    BossEnemy() { isBoss = true; }
};
