#pragma once
#include "bosses/boss_data.h"

// The boss that ends the second chapter: one pattern, its hit points held by its weak points.
void boss2_icb(BossEnemy* boss);
void boss2_cb(BossEnemy* boss);
int boss2_ccb(BossEnemy* boss, Bullet* bullet, int damage);
bool boss2_pccb(BossEnemy* boss);
int boss2_dcb(BossEnemy* boss, PowerFragment* fragment);
int boss2_acb(BossEnemy* boss, PowerFragment* fragment);
