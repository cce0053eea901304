#pragma once

#include "enemies/pattern_list.h"

class Enemy;

// A behaviour: moves the enemy and makes it fire, once per frame.
typedef void (*EnemyCallback)(Enemy*);

// Chosen by the small integer the level script or a spawning pattern names.
extern const EnemyCallback enemyCallbacks[PATTERN_COUNT];
