#pragma once
#include "enemies/enemy.h"
#include "platform/fixed.h"
#include "platform/types.h"

// Moves and shots that behaviours of both chapters are made of.

// The screen's centre column, and the last Fixed x that still counts as its left half.
constexpr Fixed SCREEN_CENTRE_X = 160 * FIXED_ONE;
constexpr Fixed SCREEN_CENTRE_Y = 120 * FIXED_ONE;
constexpr Fixed LEFT_HALF_END = SCREEN_CENTRE_X - 1;

// A distance or speed given in pixels, as Fixed (fractions of a pixel allowed).
constexpr Fixed fixedPx(double pixels) {
    return static_cast<Fixed>(pixels * FIXED_ONE);
}

// Behaviours that only act on even frames of the wave skip the odd ones.
bool oddWaveFrame();

// True on the frames of the wave whose count is a multiple of the period.
bool everyWaveFrames(int period);

// The angle from the enemy to the player's ship.
int aimAtShip(Enemy* e);

// The rotation that turns a drawing pointing down towards the angle.
int rotationFacing(int angle);

// One bullet that hurts the player, from a Fixed point in the enemy's camera mode.
void fireFrom(Enemy* e, Fixed x, Fixed y, int angle, int speed, int image, bool polarity);

// One bullet of the enemy's polarity from its own position.
void fireAt(Enemy* e, int angle, int speed, int image);

// One bullet of the enemy's polarity from its own position at the player's ship.
void fireAtShip(Enemy* e, int speed, int image);

// The stored position on the circle of the Fixed radius about the Fixed centre.
void placeOnCircle(Enemy* e, Fixed centreX, Fixed centreY, Fixed radius, int angle);

// Sideways by the Fixed step towards the screen edge the enemy is nearer to.
void leaveByNearerSide(Enemy* e, Fixed step);

// A beam of the enemy's polarity pointing down its rotation, and its end.
void startLaser(Enemy* e);
void stopLaser(Enemy* e);
