/*
 * Plays a short explosion centred on a point, counting a timer down to pick the frame.
 */
#include "effects/explosion_anim.h"

#include "platform/draw.h"
#include "shell/services/assets.h"

namespace {

constexpr int EXPLOSION_FRAMES = 6;
constexpr int FRAME_LENGTH = 4;
constexpr int EXPLOSION_LENGTH = EXPLOSION_FRAMES * FRAME_LENGTH;

Image explosionFrame(bool polarity, int frame) {
    return image_entries[(polarity ? IMAGE_EXPLOSION_SHADOW_0 : IMAGE_EXPLOSION_LIGHT_0) + frame];
}

}  // namespace

void ExplosionAnim::activate(int x, int y, bool polarity) {
    // The light frame's size centres both polarities.
    const Image first = explosionFrame(false, 0);
    this->x = x - (imageWidth(first) >> 1);
    this->y = y - (imageHeight(first) >> 1);
    this->polarity = polarity;
    timer = EXPLOSION_LENGTH;
}

void ExplosionAnim::handle() {
    if (timer == 0) return;
    // The timer runs from 24 to 1: 24 to 21 show frame 0, and 4 to 1 show frame 5.
    drawSprite(explosionFrame(polarity, (EXPLOSION_LENGTH - timer) / FRAME_LENGTH), x, y);
    --timer;
}
