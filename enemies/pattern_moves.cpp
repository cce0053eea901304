/*
 * Turns an enemy's position and the level's state into steps and shots. The shot helpers build on
 * one another: fireAtShip finds the angle, fireAt adds the enemy's position and polarity, and
 * fireFrom hands the bullet to the level's array, so a change there reaches them all.
 */
#include "enemies/pattern_moves.h"

#include "level/level.h"
#include "player/bullet_array.h"
#include "player/player.h"

namespace {

// fire_laser turns the beam this far from the enemy's rotation: straight down when unturned.
constexpr int FACING_OFFSET = 63;

}  // namespace

bool oddWaveFrame() {
    return Level::waveTimer % 2 != 0;
}

bool everyWaveFrames(int period) {
    return Level::waveTimer % period == 0;
}

int aimAtShip(Enemy* e) {
    return e->angleToEntity(Level::p);
}

int rotationFacing(int angle) {
    return FACING_OFFSET - angle;
}

void fireFrom(Enemy* e, Fixed x, Fixed y, int angle, int speed, int image, bool polarity) {
    Level::bArray->add(x, y, angle, speed, image, polarity, true, e->camRel);
}

void fireAt(Enemy* e, int angle, int speed, int image) {
    fireFrom(e, e->getx(), e->gety(), angle, speed, image, e->polarity);
}

void fireAtShip(Enemy* e, int speed, int image) {
    fireAt(e, aimAtShip(e), speed, image);
}

void placeOnCircle(Enemy* e, Fixed centreX, Fixed centreY, Fixed radius, int angle) {
    e->setx(fixmul(fixcos(angle), radius) + centreX);
    e->sety(fixmul(fixsin(angle), radius) + centreY);
}

void leaveByNearerSide(Enemy* e, Fixed step) {
    // A ship exactly on the centre column leaves to the right, because LEFT_HALF_END is one Fixed
    // unit short of it.
    if (e->rawx() > LEFT_HALF_END)
        e->addx(step);
    else
        e->subx(step);
}

void startLaser(Enemy* e) {
    Level::bArray->fire_laser(e, e->polarity, ANGLE_DOWN);
}

void stopLaser(Enemy* e) {
    Level::bArray->stop_laser(e);
}
