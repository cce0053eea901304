#include "enemies/patterns.h"

#include "enemies/patterns_chapter1.h"

namespace {

// Every behaviour stands still until the patterns are written.
void cb_null(Enemy*) {}

}  // namespace

const EnemyCallback enemyCallbacks[ENEMY_CALLBACK_COUNT] = {
    cb_Pattern_null,           // 0
    cb_Pattern_box,            // 1
    cb_Pattern_prop,           // 2
    cb_Pattern_1_1,            // 3
    cb_Pattern_1_2,            // 4
    cb_Pattern_1_3,            // 5
    cb_Pattern_1_4,            // 6
    cb_Pattern_1_5,            // 7
    cb_Pattern_1_6,            // 8
    cb_Pattern_1_7,            // 9
    cb_Pattern_1_8,            // 10
    cb_Pattern_1_9,            // 11
    cb_Pattern_1_10,           // 12
    cb_Pattern_1_11,           // 13
    cb_Pattern_1_12,           // 14
    cb_Pattern_1_13,           // 15
    cb_Pattern_1_14,           // 16
    cb_Pattern_1_15,           // 17
    cb_Pattern_1_16,           // 18
    cb_Pattern_1_17,           // 19
    cb_Pattern_1_18,           // 20
    cb_Pattern_1_19,           // 21
    cb_Pattern_1_20,           // 22
    cb_Pattern_1_21,           // 23
    cb_Pattern_1_boss,         // 24
    cb_Pattern_1_bossGrenade,  // 25
    cb_null,                   // 26
    cb_null,                   // 27
    cb_null,                   // 28
    cb_null,                   // 29
    cb_null,                   // 30
    cb_null,                   // 31
    cb_null,                   // 32
    cb_null,                   // 33
    cb_null,                   // 34
    cb_null,                   // 35
    cb_null,                   // 36
    cb_null,                   // 37
    cb_null,                   // 38
    cb_null,                   // 39
    cb_null,                   // 40
    cb_null,                   // 41
    cb_null,                   // 42
    cb_null,                   // 43
    cb_null,                   // 44
    cb_null,                   // 45
    cb_null,                   // 46
    cb_null,                   // 47
    cb_null,                   // 48
    cb_null,                   // 49
    cb_null,                   // 50
    cb_null,                   // 51
    cb_null,                   // 52
    cb_null,                   // 53
    cb_null,                   // 54
    cb_null,                   // 55
    cb_null,                   // 56
    cb_null,                   // 57
    cb_null,                   // 58
    cb_null,                   // 59
    cb_null,                   // 60
    cb_null,                   // 61
    cb_null,                   // 62
    cb_null,                   // 63
    cb_null,                   // 64
};
