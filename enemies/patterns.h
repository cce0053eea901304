#pragma once

class Enemy;

// A behaviour: moves the enemy and makes it fire, once per frame.
typedef void (*EnemyCallback)(Enemy*);

constexpr int ENEMY_CALLBACK_COUNT = 65;

// Chosen by the small integer the level script or a spawning pattern names.
extern const EnemyCallback enemyCallbacks[ENEMY_CALLBACK_COUNT];
