#include "bosses/boss2.h"

#include <climits>
#include <cstdlib>

#include "bosses/boss2_body.h"
#include "bosses/boss_enemy.h"
#include "bosses/boss_joints.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/bullet.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

constexpr Fixed CENTRE_X = 160 * FIXED_ONE;
constexpr Fixed START_Y = -215 * FIXED_ONE;  // the whole body above the screen
constexpr int BODY_HALF_HEIGHT = 107;        // pixels: the body's top on the screen's top
constexpr Fixed DESCENT_SPEED = FIXED_ONE / 2;

// The rising shields accelerate upwards and bounce on their joints until a bounce is small.
constexpr int SHIELD_GRAVITY = 16;
constexpr int SHIELD_SETTLED_SPEED = 255;

// Modes of the shields' behaviour.
constexpr int SHIELD_HELD = 1;
constexpr int SHIELD_FALLS = 2;

// The sway: 18 pixels either side of the middle, a full swing every 1024 frames.
constexpr int SWAY_REACH = 18;
constexpr int SWAY_SLOWDOWN = 4;

// Shoulder shots, aimed at the ship, alternating sides every 10 frames.
constexpr int SHOULDER_PERIOD = 20;
constexpr Fixed SHOULDER_X = 50 * FIXED_ONE;
constexpr Fixed SHOULDER_Y = -53 * FIXED_ONE;
constexpr int SHOULDER_SPEED = 192;
constexpr int SHOULDER_SPREAD = 32;

// Shots of a shield's own polarity push it down by up to 2 pixels at a time.
constexpr Fixed SHIELD_PUSH = 2 * FIXED_ONE;
constexpr int STOPPED = -1;
constexpr int MISSED = 0;

constexpr int CONTACT_DISTANCE2 = BOSS2_CONTACT_RADIUS * BOSS2_CONTACT_RADIUS * FIXED_ONE;

Enemy* weakPoint(BossEnemy* boss, int side) {
    return boss2Part(boss, BOSS2_LEFT_WEAK_POINT + side);
}

Enemy* shield(BossEnemy* boss, int side) {
    return boss2Part(boss, BOSS2_LEFT_SHIELD + side);
}

void startEntrance(BossEnemy* boss) {
    boss->introStarted = true;
    boss->bodyImage = BOSS_IMAGE_2_BODY;
    boss->x = CENTRE_X;
    boss->y = START_Y;
    boss2_createParts(boss);
    boss->HP = weakPoint(boss, BOSS2_LEFT)->HP + weakPoint(boss, BOSS2_RIGHT)->HP;
    boss->maxHP = boss->HP;
    boss->setInternal(BOSS2_REG_LEFT_WING_TURN, BOSS2_WINGS_SPREAD);
    boss->setInternal(BOSS2_REG_RIGHT_WING_TURN, -BOSS2_WINGS_SPREAD);
    boss->setInternal(BOSS2_REG_SHIELD_SPEED, 0);
    boss->setInternal(BOSS2_REG_SHIELDS_UP, 0);
}

// One frame of the shields' rise; their stored y is their offset below the joint.
void raiseShields(BossEnemy* boss) {
    const int speed = boss->getInternal(BOSS2_REG_SHIELD_SPEED);
    for (int side = 0; side < BOSS2_SIDES; ++side) shield(boss, side)->y += speed;
    if (shield(boss, BOSS2_LEFT)->rawy() >= 0) {
        boss->setInternal(BOSS2_REG_SHIELD_SPEED, speed - SHIELD_GRAVITY);
        return;
    }
    for (int side = 0; side < BOSS2_SIDES; ++side) shield(boss, side)->y = 0;
    const int bounce = -speed / 2;
    boss->setInternal(BOSS2_REG_SHIELD_SPEED, bounce);
    boss->setInternal(BOSS2_REG_SHIELDS_UP, std::abs(bounce) <= SHIELD_SETTLED_SPEED ? 1 : 0);
}

void startFight(BossEnemy* boss) {
    boss->fighting = true;
    for (int side = 0; side < BOSS2_SIDES; ++side) {
        shield(boss, side)->internal[0] = SHIELD_HELD;
        weakPoint(boss, side)->damageable = true;
    }
    boss->setInternal(BOSS2_REG_SWAY, 0);
}

// Down onto the screen, the wings folding in, the shields rising, and the fight is on.
void advanceEntrance(BossEnemy* boss) {
    if (toPixels(boss->y) < BODY_HALF_HEIGHT) {
        boss->y += DESCENT_SPEED;
        return;
    }
    if (boss2_foldWings(boss)) return;
    if (boss->getInternal(BOSS2_REG_SHIELDS_UP) == 0) {
        raiseShields(boss);
        return;
    }
    startFight(boss);
}

void sway(BossEnemy* boss) {
    const int phase = boss->getInternal(BOSS2_REG_SWAY);
    boss->x = CENTRE_X + SWAY_REACH * fixsin(phase / SWAY_SLOWDOWN);
    boss->incInternal(BOSS2_REG_SWAY);
}

// A weak point can be hurt only while its centre is outside its shield's box.
void coverWeakPoints(BossEnemy* boss) {
    for (int side = 0; side < BOSS2_SIDES; ++side) {
        Enemy* point = weakPoint(boss, side);
        Enemy* cover = shield(boss, side);
        const Image img = boss2Image(BOSS_IMAGE_2_LEFT_SHIELD + side);
        point->damageable = !collidePointRect(point->getx(), point->gety(), cover->getx(),
                                              cover->gety(), imageWidth(img), imageHeight(img));
    }
}

void shoulderShot(BossEnemy* boss, int side) {
    const Fixed x = boss->getx() + (side == BOSS2_LEFT ? -SHOULDER_X : SHOULDER_X);
    const Fixed y = boss->gety() + SHOULDER_Y;
    const int angle = Level::p->angleToXY(x, y) + ANGLE_HALF_TURN + std::rand() % SHOULDER_SPREAD -
                      SHOULDER_SPREAD / 2;
    Level::bArray->add(x, y, angle, SHOULDER_SPEED, IMAGE_ENEMY_BULLET_0_LIGHT,
                       boss2SidePolarity(side), true, boss->getCamRel());
}

void shoulderShots(BossEnemy* boss) {
    if (G_gpTimer % SHOULDER_PERIOD == 0) shoulderShot(boss, BOSS2_LEFT);
    if ((G_gpTimer + SHOULDER_PERIOD / 2) % SHOULDER_PERIOD == 0) shoulderShot(boss, BOSS2_RIGHT);
}

// A loose shield falling away has no joint to be pushed off.
void push(Enemy* cover) {
    if (cover->jointed) cover->y += min(BOSS2_SHIELD_LOWERED - cover->rawy(), SHIELD_PUSH);
}

}  // namespace

void boss2_icb(BossEnemy* boss) {
    if (boss->introStarted)
        advanceEntrance(boss);
    else
        startEntrance(boss);
    boss2_display(boss);
}

void boss2_cb(BossEnemy* boss) {
    for (int side = 0; side < BOSS2_SIDES; ++side)
        if (!weakPoint(boss, side)->isActive()) shield(boss, side)->internal[0] = SHIELD_FALLS;
    boss->HP = max(weakPoint(boss, BOSS2_LEFT)->HP, 0) + max(weakPoint(boss, BOSS2_RIGHT)->HP, 0);
    sway(boss);
    boss2_display(boss);
    coverWeakPoints(boss);
    shoulderShots(boss);
    boss2_attack(boss);
}

// The shields stop every shot; the weak points take their damage as enemies.
int boss2_ccb(BossEnemy* boss, Bullet* bullet, int) {
    for (int side = 0; side < BOSS2_SIDES; ++side) {
        Enemy* cover = shield(boss, side);
        if (!cover->collide(bullet->getx(), bullet->gety(), 0, 0)) continue;
        if (bullet->getPolarity() == cover->polarity) push(cover);
        return STOPPED;
    }
    return MISSED;
}

bool boss2_pccb(BossEnemy* boss) {
    return Level::p->distance2ToXY(boss->getx(), boss->gety() - BOSS2_CONTACT_RISE) <=
           CONTACT_DISTANCE2;
}

// Power fragments never prefer the boss over an enemy.
int boss2_dcb(BossEnemy*, PowerFragment*) {
    return INT_MAX;
}

int boss2_acb(BossEnemy*, PowerFragment*) {
    return 0;
}
