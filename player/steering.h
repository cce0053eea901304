#pragma once
#include "platform/fixed.h"
#include "player/bullet.h"

// What fragments and homing bullets share. They roam beyond the screen, up to these bounds.
constexpr Fixed ROAM_LEFT = -30 * FIXED_ONE;
constexpr Fixed ROAM_TOP = -30 * FIXED_ONE;
constexpr Fixed ROAM_RIGHT = 349 * FIXED_ONE;
constexpr Fixed ROAM_BOTTOM = 279 * FIXED_ONE;

// Trails are kept newest first.
template <int N>
void fillTrail(Fixed (&xs)[N], Fixed (&ys)[N], Fixed x, Fixed y) {
    for (int i = 0; i < N; ++i) {
        xs[i] = x;
        ys[i] = y;
    }
}

// Moves the shown points one place older and puts (x, y) first.
inline void pushTrail(Fixed* xs, Fixed* ys, Fixed x, Fixed y) {
    for (int i = TRAIL_POINTS - 1; i > 0; --i) {
        xs[i] = xs[i - 1];
        ys[i] = ys[i - 1];
    }
    xs[0] = x;
    ys[0] = y;
}
