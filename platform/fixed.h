#pragma once
#include <cstdint>

#include "platform/types.h"

constexpr int FIXED_SHIFT = 8;
constexpr Fixed FIXED_ONE = 1 << FIXED_SHIFT;
constexpr int ANGLE_FULL_TURN = 256;
constexpr int ANGLE_HALF_TURN = ANGLE_FULL_TURN / 2;
constexpr int ANGLE_QUARTER_TURN = 64;
// Angles wrap: only their low 8 bits count.
constexpr int ANGLE_MASK = ANGLE_FULL_TURN - 1;

// Headings: 0 points right and angles grow clockwise on the screen.
constexpr int ANGLE_RIGHT = 0;
constexpr int ANGLE_DOWN = ANGLE_QUARTER_TURN;
constexpr int ANGLE_LEFT = 2 * ANGLE_QUARTER_TURN;
constexpr int ANGLE_UP = 3 * ANGLE_QUARTER_TURN;

inline Fixed toFixed(int pixels) {
    return pixels * FIXED_ONE;
}
// Rounds down, so negative positions go to the lower pixel: -128, half a pixel left of 0, becomes
// -1.
inline int toPixels(Fixed v) {
    return v >> FIXED_SHIFT;
}

Fixed fixmul(Fixed a, Fixed b);
Fixed fixcos(int angle);
// 256 times the sine: the cosine a quarter turn back.
Fixed fixsin(int angle);
void rotate(int x, int y, int cx, int cy, int angle, Rect* out);
void getBoundingBox(int x, int y, int w, int h, int cx, int cy, int angle, Rect* out);

int sq(int x);
Fixed fixsq(Fixed x);
int cube(int x);
Fixed fixcube(Fixed x);
int min(int a, int b);
int max(int a, int b);
int distance(int x1, int y1, int x2, int y2);
bool collidePointRect(Fixed px, Fixed py, Fixed cx, Fixed cy, int w, int h);
int interpolatePathFloat(int t, const float* xs, const float* ys, const int* ts, int n, int* out);
