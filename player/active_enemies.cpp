/*
 * Rebuilds the list of active enemies from the pool, in slot order.
 */
#include "player/active_enemies.h"

void gatherActiveEnemies(Enemy* pool, ActiveEnemies* out) {
    out->count = 0;
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (pool[i].isActive()) out->slots[out->count++] = &pool[i];
}
