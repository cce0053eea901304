/*
 * Moves, fires and animates box enemies, and retires boxes and props that have left the screen. A
 * box is steered by its registers, which Enemy::activate zeroes, so they must be set after it.
 * beAbox moves the box before firing, so shots leave from the new position, and the same drift
 * bends their angles. Firing and animation follow the shared G_gpTimer, so boxes act on the same
 * ticks.
 */
#include <cmath>
#include <cstdlib>

#include "enemies/enemy.h"
#include "enemies/pattern_moves.h"
#include "level/drawing_candidates.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

enum BoxRegister {
    BOX_FIRING = 0,
    BOX_DRIFT = 1,
    BOX_SINGLE_SHOT = 2,
    BOX_FRAME = 4,
    BOX_ANIMATING = 5,
};

// Bits, used alike in the firing and the single-shot register: firing 5 with single 1 sends one
// bullet down and three to the right.
enum BoxSide {
    BOX_DOWN = 1,
    BOX_LEFT = 2,
    BOX_RIGHT = 4,
    BOX_UP = 8,
};

struct Drift {
    Fixed dx;
    Fixed dy;
};

// Indexed by the drift register: none, down, left, right, up.
constexpr Drift DRIFTS[] = {{0, 0}, {0, 171}, {-256, 0}, {256, 0}, {0, -256}};
constexpr int DRIFT_COUNT = sizeof(DRIFTS) / sizeof(DRIFTS[0]);

constexpr int FIRING_PERIOD = 16;
constexpr Fixed SHOT_SPEED = 256;
constexpr Fixed SLOW_SHOT_SPEED = 192;
constexpr Fixed MUZZLE = 24 * FIXED_ONE;
constexpr Fixed LANE_GAP = 10 * FIXED_ONE;
constexpr int LANES = 3;
constexpr int FRAMES = 6;
constexpr int FRAME_PERIOD = 3;
constexpr double PI = 3.141592653589793;

// Props retire below 300, left of -100 and right of 400 screen pixels.
constexpr Fixed RETIRE_BELOW = 76800;
constexpr Fixed RETIRE_LEFT = -25600;
constexpr Fixed RETIRE_RIGHT = 102400;

// The arc in single precision, the division by pi in double, truncated towards zero.
int toAngle(float arc) {
    // Truncation is harmless for straight shots because the float nearest half pi lies just above
    // it: straight down gives 64, not 63.
    return static_cast<int>(static_cast<double>(128.0f * arc) / PI);
}

// One bullet from the muzzle, or three in lanes across the shot's direction.
void fireSide(Enemy* e, Fixed mx, Fixed my, Fixed laneX, Fixed laneY, int angle, bool single,
              Fixed singleSpeed) {
    if (single) {
        fireFrom(e, mx, my, angle, singleSpeed, IMAGE_ENEMY_BULLET_1_LIGHT, e->polarity);
        return;
    }
    for (int k = 0; k < LANES; ++k)
        fireFrom(e, mx + (k - 1) * laneX, my + (k - 1) * laneY, angle, SHOT_SPEED,
                 IMAGE_ENEMY_BULLET_1_LIGHT, e->polarity);
}

void fireBox(Enemy* e, const Drift& drift) {
    const int mask = e->internal[BOX_FIRING];
    const int single = e->internal[BOX_SINGLE_SHOT];
    const float v = SHOT_SPEED;
    // The sine of a sideways shot's angle. A box falling at 171 gives 171 / 256, angle 29, so the
    // shot sinks as fast as the box. No drift may have a dy beyond SHOT_SPEED either way, or asinf
    // returns NaN.
    const float tilt = static_cast<float>(drift.dy) / v;
    const Fixed x = e->rawx();
    const Fixed y = e->rawy();
    if (mask & BOX_DOWN)
        fireSide(e, x, y + MUZZLE, LANE_GAP, 0, toAngle(atan2f(v + drift.dy, drift.dx)),
                 single & BOX_DOWN, SLOW_SHOT_SPEED);
    if (mask & BOX_LEFT)
        fireSide(e, x - MUZZLE, y, 0, LANE_GAP, ANGLE_LEFT - toAngle(asinf(tilt)),
                 single & BOX_LEFT, SHOT_SPEED);
    if (mask & BOX_RIGHT)
        fireSide(e, x + MUZZLE, y, 0, LANE_GAP, toAngle(asinf(tilt)), single & BOX_RIGHT,
                 SHOT_SPEED);
    if (mask & BOX_UP)
        fireSide(e, x, y - MUZZLE, LANE_GAP, 0, toAngle(atan2f(drift.dy - v, drift.dx)),
                 single & BOX_UP, SHOT_SPEED);
}

// Starts on a random one of the six frames and steps every third frame of the chapter.
void animateBox(Enemy* e) {
    // A zero flag means a freshly activated slot, since activation clears the registers.
    if (e->internal[BOX_ANIMATING] == 0) {
        e->internal[BOX_FRAME] = std::rand() % FRAMES;
        e->internal[BOX_ANIMATING] = 1;
    }
    if (G_gpTimer % FRAME_PERIOD == 0) {
        e->internal[BOX_FRAME] = (e->internal[BOX_FRAME] + 1) % FRAMES;
        // The six frames must be consecutive image entries starting at imageId.
        e->img = image_entries[e->imageId + e->internal[BOX_FRAME]];
    }
}

}  // namespace

void Enemy::beAbox() {
    const int drift = internal[BOX_DRIFT];
    const Drift& step = drift > 0 && drift < DRIFT_COUNT ? DRIFTS[drift] : DRIFTS[0];
    addx(step.dx);
    addy(step.dy);
    if (G_gpTimer % FIRING_PERIOD == 0) fireBox(this, step);
    animateBox(this);
    if (fToScreenY(y, camRel) > RETIRE_BELOW) deactivate();
}

// There is no limit above the screen, so a prop may be placed there and scroll in.
void Enemy::beAprop() {
    const Fixed sx = fToScreenX(x, camRel);
    if (fToScreenY(y, camRel) > RETIRE_BELOW || sx < RETIRE_LEFT || sx > RETIRE_RIGHT) deactivate();
}
