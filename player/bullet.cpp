/*
 * Flies plain shots in a straight line, keeping x and y in the shot's own camera mode and
 * converting to the screen for collision and leaving tests. Each frame the caller tests hits
 * first, then calls handle, and draws only if it gives false.
 */
#include "player/bullet.h"

#include "level/drawing_candidates.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"

namespace {

// A bullet is dropped once its whole image lies this far beyond the screen's edges.
constexpr Fixed LEAVE_LEFT = -5 * FIXED_ONE;
constexpr Fixed LEAVE_TOP = -5 * FIXED_ONE;
constexpr Fixed LEAVE_RIGHT = 324 * FIXED_ONE;
constexpr Fixed LEAVE_BOTTOM = 244 * FIXED_ONE;

}  // namespace

Fixed Bullet::getx() {
    return fToScreenX(x, camRel);
}

Fixed Bullet::gety() {
    return fToScreenY(y, camRel);
}

void Bullet::activate(int x, int y, int angle, int speed, int imageId, bool polarity,
                      bool hurtsPlayer, int camRel) {
    Entity::activate();
    this->polarity = polarity;
    hurtPlayer = hurtsPlayer;
    this->camRel = camRel;
    this->x = x;
    this->y = y;
    // The velocity is fixed here for the whole flight; angle 192 gives dy = -speed, straight up.
    dx = fixmul(fixcos(angle), speed);
    dy = fixmul(fixsin(angle), speed);
    // The image for true polarity must directly follow imageId in the table.
    img = image_entries[imageId + (polarity ? 1 : 0)];
}

bool Bullet::handle() {
    x += dx;
    y += dy;
    const Fixed sx = getx();
    const Fixed sy = gety();
    const Fixed hw = toFixed(imageWidth(img) / 2);
    const Fixed hh = toFixed(imageHeight(img) / 2);
    // An image 8 pixels wide has hw of 4 pixels, so it goes once sx is below -9 or above 328.
    return sx + hw < LEAVE_LEFT || sx - hw > LEAVE_RIGHT || sy + hh < LEAVE_TOP ||
           sy - hh > LEAVE_BOTTOM;
}

void Bullet::draw() {
    static Rect br;
    br.x = toPixels(x);
    br.y = toPixels(y);
    DC->add(img, &br, false, camRel);
}
