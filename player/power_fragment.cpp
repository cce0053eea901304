#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/bullet.h"
#include "player/nearest_enemy.h"
#include "player/steering.h"
#include "shell/services/assets.h"

namespace {

constexpr int LARGE_TRAIL_POINTS = 4;
constexpr Fixed START_SPEED = 2 * FIXED_ONE;
constexpr Fixed TOP_SPEED = 12 * FIXED_ONE;
constexpr Fixed ACCELERATION = 64;
constexpr int CLIMB_ANGLE = 192;  // straight up
constexpr int TURN_STEP = 4;
constexpr int TURNED_WITHIN = 3;
constexpr int NO_AIM = -1;
constexpr Fixed HALF_SIZE = 4 * FIXED_ONE;  // the head measured on the left and top only

// The head, then the 4 x 4 and the 2 x 2 trail images.
int headImage(bool polarity) {
    return polarity ? IMAGE_PLAYER_HOMING_BULLET_SHADOW_0 : IMAGE_PLAYER_HOMING_BULLET_LIGHT_0;
}

void queue(Image img, Fixed x, Fixed y) {
    Rect at = {toPixels(x), toPixels(y), 0, 0};
    DC->add(img, &at, false, 0);
}

}  // namespace

void PowerFragment::activate(int x, int y, int angle, Player* player, bool polarity,
                             bool aimedAtPlayer) {
    this->x = x;
    this->y = y;
    this->angle = angle;
    this->player = player;
    this->polarity = polarity;
    img = image_entries[headImage(polarity)];
    hasTurned = false;
    hurtPlayer = aimedAtPlayer;
    if (!aimedAtPlayer) {
        target = findNearestEnemy(x, y);
        boss = Level::be;
    }
    Entity::activate();
    speed = START_SPEED;
    frameCounter = 0;
    fillTrail(previousX, previousY, x, y);
}

bool PowerFragment::handle() {
    if (frameCounter % 2 == 0) pushTrail(previousX, previousY, x, y);
    frameCounter += 1;
    x += fixmul(fixcos(angle), speed);
    y += fixmul(fixsin(angle), speed);
    if (!hasTurned) turn();
    if (hasTurned) home();
    return x + HALF_SIZE < ROAM_LEFT || x > ROAM_RIGHT || y + HALF_SIZE < ROAM_TOP ||
           y > ROAM_BOTTOM;
}

// The released fan swings the shorter way round towards straight up, like an opening flower.
void PowerFragment::turn() {
    const int d = (angle - CLIMB_ANGLE) & ANGLE_MASK;
    angle += d > ANGLE_HALF_TURN ? TURN_STEP : -TURN_STEP;
    angle &= ANGLE_MASK;
    if (angle >= CLIMB_ANGLE - TURNED_WITHIN && angle <= CLIMB_ANGLE + TURNED_WITHIN)
        hasTurned = true;
}

void PowerFragment::home() {
    if (speed < TOP_SPEED) speed += ACCELERATION;
    target = findNearestEnemy(x, y);
    const int heading = aim();
    if (heading != NO_AIM) angle = heading;
}

// During a boss fight the boss's own aim point wins when it is nearer than the nearest enemy.
int PowerFragment::aim() {
    const bool bossFight = Level::fightingBoss && boss;
    if (!target) return bossFight ? boss->getAngle(this) : NO_AIM;
    if (bossFight &&
        boss->getDistance(this) <
            distance(toPixels(x), toPixels(y), toPixels(target->getx()), toPixels(target->gety())))
        return boss->getAngle(this);
    return angleToEntity(target);
}

// The trail is queued after the head, so it shows over it.
void PowerFragment::draw() {
    queue(img, x, y);
    const int head = headImage(polarity);
    for (int i = 0; i < TRAIL_POINTS; ++i)
        queue(image_entries[head + 1 + i / LARGE_TRAIL_POINTS], previousX[i], previousY[i]);
}
