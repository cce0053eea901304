#include "enemies/enemy.h"

// Boxes and props come with the patterns.
void Enemy::beAbox() {}

void Enemy::beAprop() {}
