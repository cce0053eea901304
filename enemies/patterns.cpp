#include "enemies/patterns.h"

#include "enemies/patterns_chapter1.h"
#include "enemies/patterns_chapter2.h"

const EnemyCallback enemyCallbacks[ENEMY_CALLBACK_COUNT] = {
    cb_Pattern_null,             // 0
    cb_Pattern_box,              // 1
    cb_Pattern_prop,             // 2
    cb_Pattern_1_1,              // 3
    cb_Pattern_1_2,              // 4
    cb_Pattern_1_3,              // 5
    cb_Pattern_1_4,              // 6
    cb_Pattern_1_5,              // 7
    cb_Pattern_1_6,              // 8
    cb_Pattern_1_7,              // 9
    cb_Pattern_1_8,              // 10
    cb_Pattern_1_9,              // 11
    cb_Pattern_1_10,             // 12
    cb_Pattern_1_11,             // 13
    cb_Pattern_1_12,             // 14
    cb_Pattern_1_13,             // 15
    cb_Pattern_1_14,             // 16
    cb_Pattern_1_15,             // 17
    cb_Pattern_1_16,             // 18
    cb_Pattern_1_17,             // 19
    cb_Pattern_1_18,             // 20
    cb_Pattern_1_19,             // 21
    cb_Pattern_1_20,             // 22
    cb_Pattern_1_21,             // 23
    cb_Pattern_1_boss,           // 24
    cb_Pattern_1_bossGrenade,    // 25
    cb_Pattern_2_1,              // 26
    cb_Pattern_2_2,              // 27
    cb_Pattern_2_3,              // 28
    cb_Pattern_2_4,              // 29
    cb_Pattern_2_5,              // 30
    cb_Pattern_2_6,              // 31
    cb_Pattern_2_7,              // 32
    cb_Pattern_2_8,              // 33
    cb_Pattern_2_9,              // 34
    cb_Pattern_2_10,             // 35
    cb_Pattern_2_11,             // 36
    cb_Pattern_2_12,             // 37
    cb_Pattern_2_13,             // 38
    cb_Pattern_2_14,             // 39
    cb_Pattern_2_15,             // 40
    cb_Pattern_2_16,             // 41
    cb_Pattern_2_17,             // 42
    cb_Pattern_2_18,             // 43
    cb_Pattern_2_19,             // 44
    cb_Pattern_2_20,             // 45
    cb_Pattern_2_21,             // 46
    cb_Pattern_2_22,             // 47
    cb_Pattern_2_23,             // 48
    cb_Pattern_2_24,             // 49
    cb_Pattern_2_25,             // 50
    cb_Pattern_2_26,             // 51
    cb_Pattern_2_27,             // 52
    cb_Pattern_2_28,             // 53
    cb_Pattern_2_29,             // 54
    cb_Pattern_2_30,             // 55
    cb_Pattern_2_31,             // 56
    cb_Pattern_2_32,             // 57
    cb_Pattern_2_33,             // 58
    cb_Pattern_2_34,             // 59
    cb_Pattern_2_35,             // 60
    cb_Pattern_2_36,             // 61
    cb_Pattern_2_wall,           // 62
    cb_Pattern_2_bossWeakPoint,  // 63
    cb_Pattern_2_bossShield,     // 64
};
