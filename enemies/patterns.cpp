#include "enemies/patterns.h"

namespace {

// Every behaviour stands still until the patterns are written.
void cb_null(Enemy*) {}

}  // namespace

const EnemyCallback enemyCallbacks[ENEMY_CALLBACK_COUNT] = {
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null, cb_null,
    cb_null, cb_null, cb_null, cb_null, cb_null,
};
