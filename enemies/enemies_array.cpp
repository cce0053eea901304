#include "enemies/enemies_array.h"

#include "level/drawing_candidates.h"
#include "platform/fixed.h"

namespace {

constexpr int NO_KILL = -1;
constexpr int DESTROY_ALL_DAMAGE = 9999;  // more than any enemy has

int screenX(Enemy& enemy) {
    return iToScreenX(toPixels(enemy.getx()), enemy.camRel);
}

int screenY(Enemy& enemy) {
    return iToScreenY(toPixels(enemy.gety()), enemy.camRel);
}

int nextSlot(int slot) {
    return (slot + 1) % ENEMY_SLOTS;
}

}  // namespace

int G_enemiesRefused = 0;

void DestroyedEnemies::activate(Enemy& enemy, int slot) {
    x[slot] = screenX(enemy);
    y[slot] = screenY(enemy);
    relevant[slot] = true;
}

void DestroyedEnemies::clear() {
    for (bool& r : relevant) r = false;
}

// Active props keep their slots; an ordinary enemy still in play is replaced. After one full
// turn of the ring finding nothing but active props, the call is refused.
Enemy* EnemiesArray::add(Fixed x, Fixed y, int HP, int imageId, int callbackId, int waveIndex,
                         bool polarity, bool hasRotation, int firebackAmount, bool ghost,
                         int enemyType) {
    for (int tried = 0; data[currentEnemy].isActive() && data[currentEnemy].isProp();) {
        currentEnemy = nextSlot(currentEnemy);
        if (++tried == ENEMY_SLOTS) {
            ++G_enemiesRefused;
            return nullptr;
        }
    }
    Enemy* enemy = &data[currentEnemy];
    enemy->activate(x, y, HP, imageId, callbackId, waveIndex, polarity, hasRotation, firebackAmount,
                    ghost, enemyType);
    currentEnemy = nextSlot(currentEnemy);
    return enemy;
}

// A slot's kill is recorded before its own update, which clears the flag.
void EnemiesArray::handle() {
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Enemy& enemy = data[i];
        G_killedThisFrame[i] = NO_KILL;
        if (enemy.killed) {
            G_killedThisFrame[i] = enemy.polarity ? 1 : 0;
            destroyedEnemies.activate(enemy, i);
            explosions[currentExplosion].activate(screenX(enemy), screenY(enemy), enemy.polarity);
            currentExplosion = nextSlot(currentExplosion);
        }
        enemy.handle();
    }
}

void EnemiesArray::handleExplosions() {
    for (ExplosionAnim& explosion : explosions) explosion.handle();
}

void EnemiesArray::destroyAllEnemies() {
    for (Enemy& enemy : data)
        if (enemy.isActive()) enemy.damage(enemy.polarity, DESTROY_ALL_DAMAGE);
}

// Props never hold a wave back.
bool EnemiesArray::enemiesKilled() {
    for (Enemy& enemy : data)
        if (enemy.isActive() && !enemy.isProp()) return false;
    return true;
}
