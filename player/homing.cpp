#include "level/drawing_candidates.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "player/bullet.h"
#include "player/player.h"
#include "player/steering.h"
#include "shell/services/assets.h"

namespace {

constexpr int STEERING_FRAMES = 96;
constexpr uint16_t LIGHT_GLOW = 0x65BF;
constexpr uint16_t SHADOW_GLOW = 0xFB0C;
constexpr int GLOW_RADIUS = 8;
constexpr Fixed HALF_SIZE = 8 * FIXED_ONE;  // the glow around the centre

}  // namespace

void Homing::activate(int x, int y, int angle, Player* player, bool polarity) {
    this->x = x;
    this->y = y;
    this->angle = angle;
    this->player = player;
    this->polarity = polarity;
    steeringFrames = STEERING_FRAMES;
    Entity::activate();
    fillTrail(previousX, previousY, x, y);
}

// For its first frames the bullet turns one step a frame towards the ship, then flies straight.
bool Homing::handle() {
    pushTrail(previousX, previousY, x, y);
    x += fixmul(fixcos(angle), HOMING_SPEED);
    y += fixmul(fixsin(angle), HOMING_SPEED);
    if (steeringFrames != 0) {
        const int towards = angleToEntity(player);
        angle += ((angle - towards) & ANGLE_MASK) > ANGLE_HALF_TURN ? 1 : -1;
        angle &= ANGLE_MASK;
        steeringFrames -= 1;
    }
    return x + HALF_SIZE < ROAM_LEFT || x - HALF_SIZE > ROAM_RIGHT || y + HALF_SIZE < ROAM_TOP ||
           y - HALF_SIZE > ROAM_BOTTOM;
}

// The glow goes straight into the frame, under every sprite the queue draws later.
void Homing::draw() {
    Rect at = {toPixels(x), toPixels(y), 0, 0};
    DC->add(image_entries[polarity ? IMAGE_ENEMY_HOMING_BULLET_SHADOW
                                   : IMAGE_ENEMY_HOMING_BULLET_LIGHT],
            &at, false, 0);
    for (int i = 0; i < TRAIL_POINTS; ++i)
        fillCircle(toPixels(previousX[i]), toPixels(previousY[i]), GLOW_RADIUS - i / 2,
                   polarity ? SHADOW_GLOW : LIGHT_GLOW);
}
