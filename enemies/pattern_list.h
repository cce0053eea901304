/*
 * Holds the enemy patterns as one macro that applies another macro, passed in as X, to each row,
 * and expands it here into the PatternId enum. Row order is the numbering: null is 0, box 1, prop
 * 2, 1_1 is 3 and 2_1 is 26. A row inserted in the middle shifts each later id, so ids held as
 * plain numbers would then mean other patterns, while a row added at the end leaves the existing
 * ones alone.
 */
#pragma once

// Every enemy pattern once, in callback-id order: X(NAME, ROLE) stands for cb_Pattern_NAME, which
// the level text names NAME (1_19, 2_bossShield) and code names PATTERN_ROLE. Adding a pattern
// here gives it its table slot, its id and its level name together. Nothing is included, so the
// level compiler can read the list too.
#define VELMORA_PATTERNS(X)               \
    X(null, STILL)                        \
    X(box, BOX)                           \
    X(prop, PROP)                         \
    X(1_1, 1_PARABOLA_RIGHT)              \
    X(1_2, 1_PARABOLA_LEFT)               \
    X(1_3, 1_PATH_RIGHT)                  \
    X(1_4, 1_PATH_LEFT)                   \
    X(1_5, 1_ROWS)                        \
    X(1_6, 1_STILL_GUN)                   \
    X(1_7, 1_BOBBING)                     \
    X(1_8, 1_DIVE_AND_AIM)                \
    X(1_9, 1_DIAGONAL)                    \
    X(1_10, 1_WEAVE)                      \
    X(1_11, 1_FALLING)                    \
    X(1_12, 1_CIRCLER)                    \
    X(1_13, 1_TURRET_LEFT)                \
    X(1_14, 1_TURRET_RIGHT)               \
    X(1_15, 1_ORBITER)                    \
    X(1_16, 1_SWOOP)                      \
    X(1_17, 1_LASER_SWEEP)                \
    X(1_18, 1_RING)                       \
    X(1_19, 1_PATROL)                     \
    X(1_20, 1_BALL)                       \
    X(1_21, 1_SWAY)                       \
    X(1_boss, 1_BOSS_ESCORT)              \
    X(1_bossGrenade, 1_BOSS_GRENADE)      \
    X(2_1, 2_SWOOP)                       \
    X(2_2, 2_CIRCLE)                      \
    X(2_3, 2_CROSSING)                    \
    X(2_4, 2_LASER_STOP)                  \
    X(2_5, 2_ZIGZAG)                      \
    X(2_6, 2_STACK)                       \
    X(2_7, 2_SIDEWAYS)                    \
    X(2_8, 2_RING)                        \
    X(2_9, 2_WIDE_RING)                   \
    X(2_10, 2_SPIRAL_IN)                  \
    X(2_11, 2_SPIRAL_OUT)                 \
    X(2_12, 2_BOXES_RIGHT)                \
    X(2_13, 2_BOXES_LEFT)                 \
    X(2_14, 2_TRIPLE_DOWN)                \
    X(2_15, 2_SIDE_BOX)                   \
    X(2_16, 2_FALLING_BOXES)              \
    X(2_17, 2_FALL)                       \
    X(2_18, 2_SHIPS_SHADOW)               \
    X(2_19, 2_SHIPS_LIGHT)                \
    X(2_20, 2_MIDDLE_COLUMN)              \
    X(2_21, 2_CROSS)                      \
    X(2_22, 2_SLOW_FALL)                  \
    X(2_23, 2_PULSE)                      \
    X(2_24, 2_SWEEP_LEFT)                 \
    X(2_25, 2_SIDE_LASER)                 \
    X(2_26, 2_SWEEP_RIGHT)                \
    X(2_27, 2_SHOOT_RIGHT)                \
    X(2_28, 2_SHOOT_LEFT)                 \
    X(2_29, 2_OWN_CROSS)                  \
    X(2_30, 2_DRIFTERS_LIGHT)             \
    X(2_31, 2_DRIFTERS_SHADOW)            \
    X(2_32, 2_DRIFT_RIGHT)                \
    X(2_33, 2_DRIFT_LEFT)                 \
    X(2_34, 2_OPENING_RING)               \
    X(2_35, 2_STEERING)                   \
    X(2_36, 2_ESCORT)                     \
    X(2_wall, 2_WALL)                     \
    X(2_bossWeakPoint, 2_BOSS_WEAK_POINT) \
    X(2_bossShield, 2_BOSS_SHIELD)

// Pasting joins the prefix to the role as written, which is why a role may begin with a digit:
// 1_PATROL is no identifier, but PATTERN_1_PATROL is. The name is ignored here. The trailing comma
// separates the enumerators.
#define VELMORA_PATTERN_ID(name, role) PATTERN_##role,
// PATTERN_COUNT comes after the last row and so equals the number of rows, 65. Enemy::activate
// indexes the callback table without a range check, so an id passed to it must be from 0 to
// PATTERN_COUNT - 1. Two rows with the same role fail to compile here; a repeated name does not.
enum PatternId { VELMORA_PATTERNS(VELMORA_PATTERN_ID) PATTERN_COUNT };
#undef VELMORA_PATTERN_ID
