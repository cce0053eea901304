#pragma once
#include <cstdint>

#include "enemies/enemy.h"
#include "player/bullet.h"
#include "shell/services/game_state.h"

namespace reference {

// What a plain bullet meets when the projectile update asks every one of the 500 pool slots in
// turn: a player shot the enemies that are not ghosts, every bullet the scenery. The slots hit
// are summed, each weighted by its place in the walk, so that order counts.
inline uint64_t bulletContacts(Enemy* pool, Bullet& b) {
    uint64_t sum = 0;
    uint64_t visit = 0;
    if (!b.hurtsPlayer())
        for (int i = 0; i < ENEMY_SLOTS; ++i)
            if (pool[i].isActive() && !pool[i].isGhost() &&
                pool[i].collide(b.getx(), b.gety(), 0, 0))
                sum += ++visit * (i + 1);
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (pool[i].isActive() && pool[i].isProp() && pool[i].collide(b.getx(), b.gety(), 0, 0))
            sum += ++visit * (i + 1);
    return sum;
}

}  // namespace reference
