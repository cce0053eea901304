/*
 * Expands the pattern list into the callback table, so list order fixes the indices.
 */
#include "enemies/patterns.h"

#include "enemies/patterns_chapter1.h"
#include "enemies/patterns_chapter2.h"

#define VELMORA_PATTERN_CALLBACK(name, role) cb_Pattern_##name,
const EnemyCallback enemyCallbacks[PATTERN_COUNT] = {VELMORA_PATTERNS(VELMORA_PATTERN_CALLBACK)};
#undef VELMORA_PATTERN_CALLBACK
