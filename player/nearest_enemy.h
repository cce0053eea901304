#pragma once
#include "platform/types.h"

class Enemy;

// The active damageable enemy nearest on the screen to the screen point (x, y), ties to the
// lowest pool slot; null when there is none.
Enemy* findNearestEnemy(int x, int y);
