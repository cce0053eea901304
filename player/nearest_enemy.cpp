/*
 * Walks the whole enemy pool on each call, turning each hittable enemy's position into screen
 * pixels before ranking it against the caller's fixed-point screen position.
 */
#include "player/nearest_enemy.h"

#include "enemies/enemies_array.h"
#include "enemies/enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"

namespace {

bool canBeHit(Enemy& enemy) {
    return enemy.isActive() && enemy.isDamageable();
}

// The squared distance in screen pixels.
int measure(Enemy& enemy, int px, int py) {
    return distance(iToScreenX(toPixels(enemy.getx()), enemy.getCamRel()),
                    iToScreenY(toPixels(enemy.gety()), enemy.getCamRel()), px, py);
}

}  // namespace

Enemy* findNearestEnemy(int x, int y) {
    Enemy* best = nullptr;
    int bestDistance = 0;
    for (Enemy& enemy : Level::enemiesArray->data) {
        if (!canBeHit(enemy)) continue;
        const int d = measure(enemy, toPixels(x), toPixels(y));
        // The null test admits the first candidate at any distance, so the starting zero in
        // bestDistance never competes.
        if (!best || d < bestDistance) {
            best = &enemy;
            bestDistance = d;
        }
    }
    return best;
}
