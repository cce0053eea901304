#pragma once
#include "enemies/enemy.h"
#include "shell/services/game_state.h"

// The enemies active as the projectile update begins, in slot order. Nothing the update does
// activates an enemy, so its walks need look no further than this list; each still asks
// whether its enemy is active, since a hit earlier in the frame may have destroyed it.
struct ActiveEnemies {
    Enemy* slots[ENEMY_SLOTS];
    int count = 0;

    Enemy** begin() { return slots; }
    Enemy** end() { return slots + count; }
};

void gatherActiveEnemies(Enemy* pool, ActiveEnemies* out);
