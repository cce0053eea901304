#pragma once
#include "enemies/entity.h"

// The boss of a chapter; its body turns by angle and turns the parts jointed to it.
class BossEnemy final : public Entity {
public:
    int angle = 0;
    int timeout = 0;  // seconds left on the fight clock

    BossEnemy() { isBoss = true; }
    // The fight itself comes with the bosses; until then a boss stands and is never beaten.
    bool handle() { return false; }
    int getTimeout() const { return timeout; }
};
