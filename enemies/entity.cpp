/*
 * Supplies positions, angles, squared distances and a frame wait to moving objects. Angles compare
 * screen positions, so the two ends may use different camera modes; distances subtract coordinates
 * unconverted and need both in the same mode.
 */
#include "enemies/entity.h"

#include <cmath>
#include <numbers>

#include "level/drawing_candidates.h"
#include "platform/fixed.h"
#include "shell/services/game_state.h"

namespace {

constexpr int NO_ANGLE = -1;
constexpr double ANGLE_UNITS_PER_RADIAN = ANGLE_HALF_TURN / std::numbers::pi;

// The angle from one screen point to another, in 256ths of a turn.
int angleBetween(Fixed fromX, Fixed fromY, Fixed toX, Fixed toY) {
    const double dy = static_cast<double>(toY - fromY);
    const double dx = static_cast<double>(toX - fromX);
    // The mask wraps negative angles: straight up is -64 and becomes 192.
    return static_cast<int>(std::atan2(dy, dx) * ANGLE_UNITS_PER_RADIAN) & ANGLE_MASK;
}

}  // namespace

Fixed Entity::getx() {
    return x;
}

Fixed Entity::gety() {
    return y;
}

int Entity::angleToEntity(Entity* target) {
    const Fixed sx = fToScreenX(getx(), camRel);
    const Fixed sy = fToScreenY(gety(), camRel);
    const Fixed tx = fToScreenX(target->getx(), target->camRel);
    const Fixed ty = fToScreenY(target->gety(), target->camRel);
    // -1 lies outside the masked range, so callers can tell it from a real angle.
    if (!target->isActive()) return NO_ANGLE;
    return angleBetween(sx, sy, tx, ty);
}

// The target must already be in screen coordinates.
int Entity::angleToXY(Fixed tx, Fixed ty) {
    return angleBetween(fToScreenX(getx(), camRel), fToScreenY(gety(), camRel), tx, ty);
}

int Entity::distance2ToEntity(Entity* target) {
    return distance2ToXY(target->getx(), target->gety());
}

int Entity::distance2ToXY(Fixed tx, Fixed ty) {
    const Fixed dx = tx - getx();
    const Fixed dy = ty - gety();
    return fixmul(dx, dx) + fixmul(dy, dy);
}

// Call it every frame until it returns true. With n = 3 begun at frame 100, it first succeeds at
// 103, then rearms, so the next call starts a new wait.
bool Entity::waitFrames(int n) {
    if (waitBase == NO_WAIT) waitBase = G_gpTimer;
    const bool done = G_gpTimer - waitBase >= n;
    if (done) waitBase = NO_WAIT;
    return done;
}
