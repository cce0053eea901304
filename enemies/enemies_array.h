#pragma once
#include "effects/explosion_anim.h"
#include "enemies/enemy.h"
#include "platform/types.h"
#include "shell/services/game_state.h"

// Where on the screen each pool slot's last kill happened, until the chain rule consumes it.
class DestroyedEnemies {
public:
    int x[ENEMY_SLOTS] = {};  // screen pixels
    int y[ENEMY_SLOTS] = {};
    bool relevant[ENEMY_SLOTS];

    DestroyedEnemies() { clear(); }
    void activate(Enemy& enemy, int slot);
    void clear();
};

// Calls to EnemiesArray::add refused because every slot held an active prop, over the whole run.
extern int G_enemiesRefused;

// Every enemy of a game, a ring that skips active props, with the explosions of their deaths.
class EnemiesArray {
public:
    Enemy data[ENEMY_SLOTS];
    DestroyedEnemies destroyedEnemies;
    ExplosionAnim explosions[ENEMY_SLOTS];
    int currentExplosion = 0;
    int currentEnemy = 0;

    EnemiesArray() = default;
    EnemiesArray(const EnemiesArray&) = delete;
    EnemiesArray& operator=(const EnemiesArray&) = delete;

    // Null when every slot holds an active prop.
    Enemy* add(Fixed x, Fixed y, int HP, int imageId, int callbackId, int waveIndex, bool polarity,
               bool hasRotation, int firebackAmount, bool ghost, int enemyType);
    void handle();
    void handleExplosions();
    void resetEnemyCounter() { currentEnemy = 0; }
    void destroyAllEnemies();
    bool enemiesKilled();
};
