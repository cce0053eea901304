#include "enemies/patterns_chapter2.h"

#include <cstdlib>

#include "enemies/enemies_array.h"
#include "enemies/pattern_moves.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

constexpr Fixed PIXEL = FIXED_ONE;
constexpr int AIMED_SPEED = 512;
constexpr int SCREEN_CENTRE_PX = 160;
constexpr int SCREEN_MIDDLE_PX = 120;
constexpr int SCREEN_RIGHT_PX = 320;
// The slow downward drift of wave columns, 85/256 of a pixel per update.
constexpr Fixed SLOW_FALL = 85;

// Box registers: what a box fires (a mask) and where it drifts (one direction).
constexpr int BOX_FIRE = 0;
constexpr int BOX_DRIFT = 1;
constexpr int BOX_SINGLE = 2;
constexpr int FIRE_DOWN = 1;
constexpr int FIRE_LEFT = 2;
constexpr int FIRE_RIGHT = 4;
constexpr int DRIFT_DOWN = 1;
constexpr int DRIFT_LEFT = 2;
constexpr int DRIFT_RIGHT = 3;
constexpr int NO_DRIFT = -1;

// An enemy that a generator puts in play; null when the pool has no slot for it.
Enemy* spawn(Fixed x, Fixed y, int HP, int imageId, int callbackId, bool polarity, bool hasRotation,
             int firebackAmount, int enemyType) {
    return Level::enemiesArray->add(x, y, HP, imageId, callbackId, 0, polarity, hasRotation,
                                    firebackAmount, false, enemyType);
}

// On one of the two diagonals of the screen square.
bool onDiagonal(Enemy* e) {
    const int px = toPixels(e->x);
    const int py = toPixels(e->y);
    return px == py || SCREEN_RIGHT_PX - px == py;
}

// Fires on an exact pixel match, not on a crossing: a ship flying along row 40 shoots at column 40
// when it comes from the left and at 280 from the right, and a two-pixel step over that column
// gives no shot.
void fireAimedOnDiagonal(Enemy* e) {
    if (onDiagonal(e)) fireAtShip(e, AIMED_SPEED, IMAGE_ENEMY_BULLET_0_LIGHT);
}

// --- Ships that fly to the centre column and swing round the screen's middle (2_1). ---

constexpr int SWOOP_START_ANGLE = ANGLE_UP;
constexpr Fixed SWOOP_SPEED = fixedPx(2);
constexpr int SWOOP_FIRE_DISTANCE = 80;  // pixels either side of the centre column
// The exit angles follow the circle's tangent. The clockwise turn ends at 480, or 224 within a
// turn, and a quarter turn on is 288, or 32. The other ends at -96, or 160, and a quarter turn
// back is 96. Change a limit and its exit together.
constexpr int SWOOP_CLOCKWISE_LAST = 479;
constexpr int SWOOP_ANTICLOCKWISE_LAST = -95;
constexpr int SWOOP_CLOCKWISE_EXIT = 32;
constexpr int SWOOP_ANTICLOCKWISE_EXIT = 96;
constexpr Fixed SWOOP_RADIUS_GROWTH = 64;
constexpr int SWOOP_EXIT_SPEED = 3;

// Registers hold the phase, the angle, the Fixed radius and the turning sign. Two-pixel steps must
// land on pixel column 160, since a ship at 159 would step to 161 and back without end. The radius
// comes from the ship's own height above the middle, so the circle begins where the ship is.
void swoopEnter(Enemy* e) {
    int* r = e->internal;
    if (toPixels(e->x) == SCREEN_CENTRE_PX) {
        r[0] = 1;
        r[1] = SWOOP_START_ANGLE;
        r[2] = SCREEN_CENTRE_Y - e->y;
        return;
    }
    r[3] = toPixels(e->x) <= SCREEN_CENTRE_PX - 1 ? 1 : -1;
    e->addx(e->x <= LEFT_HALF_END ? SWOOP_SPEED : -SWOOP_SPEED);
    if (std::abs(toPixels(e->x) - SCREEN_CENTRE_PX) == SWOOP_FIRE_DISTANCE)
        fireAtShip(e, AIMED_SPEED, IMAGE_ENEMY_BULLET_0_LIGHT);
}

// The circle widens as it turns; a full turn and more before the ship flies off.
void swoopCircle(Enemy* e) {
    int* r = e->internal;
    placeOnCircle(e, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, r[2], r[1]);
    if (r[3] > 0) {
        if (++r[1] > SWOOP_CLOCKWISE_LAST) {
            r[0] = 2;
            r[1] = SWOOP_CLOCKWISE_EXIT;
        }
    } else if (--r[1] < SWOOP_ANTICLOCKWISE_LAST) {
        r[0] = 2;
        r[1] = SWOOP_ANTICLOCKWISE_EXIT;
    }
    r[2] += SWOOP_RADIUS_GROWTH;
}

// --- Ships that circle the screen's middle with a fixed radius (2_2, 2_3). ---

constexpr Fixed DROP_SPEED = fixedPx(2);
constexpr int CLOCKWISE_EXIT_BITS = 224;
constexpr int ANTICLOCKWISE_EXIT_BITS = 160;
constexpr int ENTRY_SPEED = 2;
constexpr int CROSSING_CLOCKWISE_END = 512;
constexpr int CROSSING_ANTICLOCKWISE_END = -128;

// internal[3] is 1 for a clockwise turn on screen, 0 for the other way.
int turnStep(Enemy* e) {
    return e->internal[3] == 1 ? 1 : -1;
}

// Rotation counts against the angle, hence the subtraction. At angle 0 a clockwise ship heads down
// and gets rotation near 0; a ship turning the other way heads up there, so it needs the extra
// half turn.
void circleMiddle(Enemy* e) {
    int* r = e->internal;
    placeOnCircle(e, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, r[2], r[1]);
    r[1] += turnStep(e);
    e->rotation = (r[3] == 1 ? 0 : ANGLE_LEFT) - r[1];
}

// The fall must hit pixel row 120 exactly, so the start has to be an even number of rows above it.
// Ships on the right then turn clockwise and those on the left the other way, so both carry on
// downwards, and the radius keeps their distance from the centre column.
void dropToMiddleRow(Enemy* e) {
    int* r = e->internal;
    if (toPixels(e->y) != SCREEN_MIDDLE_PX) {
        r[3] = toPixels(e->x) > SCREEN_CENTRE_PX ? 1 : 0;
        e->addy(DROP_SPEED);
    } else {
        r[0] = 1;
        r[1] = r[3] == 1 ? ANGLE_RIGHT : ANGLE_LEFT;
        r[2] = std::abs(SCREEN_CENTRE_X - e->x);
    }
    fireAimedOnDiagonal(e);
}

// Flies in along the top and starts its circle above the middle.
void crossToCentreColumn(Enemy* e) {
    int* r = e->internal;
    if (toPixels(e->x) == SCREEN_CENTRE_PX) {
        r[0] = 1;
        r[1] = ANGLE_UP;
        r[2] = std::abs(SCREEN_CENTRE_Y - e->y);
    } else {
        r[3] = toPixels(e->x) <= SCREEN_CENTRE_PX - 1 ? 1 : 0;
        e->addx(r[3] == 1 ? fixedPx(ENTRY_SPEED) : -fixedPx(ENTRY_SPEED));
        e->rotation = ANGLE_LEFT * r[3] - ANGLE_DOWN;
    }
    fireAimedOnDiagonal(e);
}

// --- Laser ships (2_4, 2_24, 2_25, 2_26, 2_35). ---

constexpr Fixed LASER_STOP_LEFT = fixedPx(120);
constexpr Fixed LASER_STOP_RIGHT = fixedPx(200);
constexpr Fixed LASER_FIRE_LEFT = fixedPx(60);
constexpr Fixed LASER_FIRE_RIGHT = fixedPx(260);
constexpr int LASER_HOLD = 512;
constexpr Fixed LASER_CRAWL = fixedPx(0.5);
// The slow sweeping ships burn their beam across the middle of the screen.
constexpr Fixed SWEEP_LEFTWARD_START = fixedPx(250) - 1;
constexpr Fixed SWEEP_LEFTWARD_END = fixedPx(70);
constexpr Fixed SWEEP_RIGHTWARD_START = fixedPx(71);
constexpr Fixed SWEEP_RIGHTWARD_END = fixedPx(251) - 1;

// Holds the beam for a while at its stop, then ends it and rises away.
void holdBeamThenRise(Enemy* e) {
    // Counts from 0 to 512 with the beam on, then stops it and moves on to 513, where it stays
    // while the ship climbs. That last increment keeps the stop from being repeated.
    int& held = e->internal[1];
    if (held <= LASER_HOLD - 1) {
        ++held;
    } else if (held == LASER_HOLD) {
        stopLaser(e);
        ++held;
    } else {
        e->suby(PIXEL);
    }
}

// The beam starts once, on the first update the sweeping ship has reached its range.
void startLaserOnce(Enemy* e, bool inRange) {
    if (e->internal[0] == 0 && inRange) {
        startLaser(e);
        e->internal[0] = 1;
    }
}

constexpr Fixed SIDE_LASER_SPEED = fixedPx(0.75);
constexpr Fixed SIDE_LASER_LEFT_END = fixedPx(120) - 1;
constexpr Fixed SIDE_LASER_RIGHT_END = fixedPx(201);
constexpr int SIDE_LASER_HOLD = 359;

constexpr Fixed STEERING_LEFT_END = fixedPx(120) - 1;
constexpr Fixed STEERING_RIGHT_END = fixedPx(200);
constexpr int STEERING_START_TURN = 32;
constexpr int STEERING_HOLD = 511;
constexpr int STEERING_PERIOD = 6;

// One unit towards the rotation that points the beam at the ship, the shorter way round. Angles
// count modulo a turn, so a rotation a whole turn from the target is already on it.
void steerTowardsShip(Enemy* e) {
    const int offset = (e->rotation - rotationFacing(aimAtShip(e))) & ANGLE_MASK;
    if (offset == 0) return;
    e->rotation += offset > ANGLE_LEFT ? 1 : -1;
}

// --- Formations about the screen's middle (2_8 to 2_11, 2_23, 2_34). ---

constexpr int RING_SHIPS = 12;
constexpr int RING_SHRINK = 80;
constexpr int RING_HOLD_END = 899;
constexpr int RING_OPEN_START = 900;
constexpr int RING_OUTER_RADIUS = 160;
constexpr int RING_WIDER_RADIUS = 200;

// Twelve ships evenly spaced; the ring closes in 40 frames, turns and opens late in the wave.
void ringOfTwelve(Enemy* e, int turn, int outerRadius) {
    int* r = e->internal;
    const int t = Level::waveTimer;
    // Rank 1 gives 65536 / 12 = 5461, which shifts down to 21, and rank 6 gives 128, opposite rank
    // 0. The spin adds one unit every two frames.
    r[0] = (((e->waveIndex * (ANGLE_FULL_TURN << FIXED_SHIFT)) / RING_SHIPS) >> FIXED_SHIFT) +
           turn * (t / 2);
    // With an outer radius of 160 the ring stands at 80 from frame 40 to 899. At frame 900 the
    // second form gives 0 / 2 + 160 - 80, again 80, so it opens without a jump, one pixel every
    // two frames.
    r[1] = t <= RING_HOLD_END ? outerRadius - min(2 * t, RING_SHRINK)
                              : (t - RING_OPEN_START) / 2 + outerRadius - RING_SHRINK;
    placeOnCircle(e, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, toFixed(r[1]), r[0]);
    e->rotation += 1;
}

constexpr int SPIRAL_SPACING = 21;
constexpr int SPIRAL_RADIUS = 160;

// The radius shrinks through 0 and on, so the ship comes out on the far side.
void spiral(Enemy* e, int turn) {
    int* r = e->internal;
    if (r[0] == 0) {
        r[1] = SPIRAL_SPACING * e->waveIndex;
        r[2] = SPIRAL_RADIUS;
        r[0] = 1;
    }
    // The radius reaches 0 after 160 updates. At -40 and angle a, the ship stands where radius 40
    // and a + 128 would put it, and with no end test it keeps flying outwards.
    r[1] += turn;
    r[2] -= 1;
    placeOnCircle(e, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, toFixed(r[2]), r[1]);
    e->rotation += 1;
}

// --- Generators (2_12, 2_13, 2_16, 2_18, 2_19, 2_30, 2_31). ---

constexpr int BOX_HP = 20;
constexpr int BOX_FIREBACK = 5;
constexpr int BOX_GENERATOR_PERIOD = 80;
constexpr int DROP_GENERATOR_PERIOD = 119;
constexpr int DROP_GENERATOR_CYCLE = 4;
constexpr int SPAWNED_SHIP_FIREBACK = 2;
constexpr int SHIP_GENERATOR_PERIOD = 30;
constexpr int SHIP_GENERATOR_HALF_PERIOD = 15;
constexpr int DRIFT_GENERATOR_PERIOD = 45;

int boxImage(bool polarity) {
    return polarity ? IMAGE_BOX_SHADOW_1 : IMAGE_BOX_LIGHT_1;
}

// Light and shadow boxes in turn, shadow first, drifting sideways.
void boxGenerator(Enemy* e, int drift) {
    if (everyWaveFrames(BOX_GENERATOR_PERIOD)) {
        // Flips even when the pool turns out to be full, so a missing box leaves a gap but doesn't
        // shift the colours of later ones.
        e->internal[0] ^= 1;
        const bool shadow = e->internal[0] == 1;
        Enemy* box = spawn(e->getx(), e->gety(), BOX_HP, boxImage(shadow), PATTERN_BOX, shadow,
                           false, BOX_FIREBACK, ENEMY_DESTRUCTIBLE_PROP);
        if (box) box->internal[BOX_DRIFT] = drift;
    }
    e->beAprop();
}

// Light box, solid box, shadow box, solid box, all falling.
void spawnFallingBox(Enemy* e, int step) {
    Enemy* box;
    if (step % 2 != 0) {
        box = spawn(e->getx(), e->gety(), 1, IMAGE_BOX_SOLID_1, PATTERN_BOX, LIGHT, false, 0,
                    ENEMY_SOLID_PROP);
    } else {
        const bool shadow = (step >> 1) != 0;
        box = spawn(e->getx(), e->gety(), BOX_HP, boxImage(shadow), PATTERN_BOX, shadow, false,
                    BOX_FIREBACK, ENEMY_DESTRUCTIBLE_PROP);
        if (box) box->internal[BOX_FIRE] = FIRE_LEFT | FIRE_RIGHT;
    }
    if (box) box->internal[BOX_DRIFT] = DRIFT_DOWN;
}

// The ship appears where the generator is on the screen.
void spawnShipHere(Enemy* e, int imageId, int callbackId) {
    spawn(fToScreenX(e->getx(), e->camRel), fToScreenY(e->gety(), e->camRel), 1, imageId,
          callbackId, e->polarity, true, SPAWNED_SHIP_FIREBACK, ENEMY_ORDINARY);
}

// --- Boxes (2_14, 2_15, 2_27, 2_28) and crosses (2_21, 2_29). ---

constexpr int BOX_EXTRA_PERIOD = 16;
constexpr Fixed BOX_MUZZLE = fixedPx(24);
constexpr int BOX_SHOT_SPEED = 256;

constexpr int CROSS_ARMS = 4;
constexpr int CROSS_PERIOD = 6;
constexpr int CROSS_SHOT_SPEED = 256;
constexpr int CROSS_ARM_LENGTH = 6144;  // 24 pixels, in Fixed

// Four shots along the arms every six frames, light and shadow in turn or all its own.
void crossVolley(Enemy* e, bool alternate) {
    if (everyWaveFrames(CROSS_PERIOD)) {
        for (int k = 0; k < CROSS_ARMS; ++k) {
            const int a = e->rotation + ANGLE_QUARTER_TURN * k;
            Rect arm;
            rotate(CROSS_ARM_LENGTH, 0, 0, 0, a, &arm);
            // The angle is negated because rotations count the opposite way to bullet angles, as
            // in rotationFacing; that sends the shot outwards along its arm.
            fireFrom(e, e->getx() + arm.x, e->gety() + arm.y, -a, CROSS_SHOT_SPEED,
                     IMAGE_ENEMY_BULLET_0_LIGHT, alternate ? k % 2 != 0 : e->polarity);
        }
    }
    e->beAprop();
}

// --- Ships of the spawned and scripted columns. ---

constexpr Fixed COLUMN_LEFT_END = fixedPx(150) - 1;
constexpr Fixed COLUMN_RIGHT_END = fixedPx(170);
constexpr Fixed COLUMN_SIDE_SPEED = fixedPx(0.75);
constexpr Fixed COLUMN_FALL = 351;

constexpr int PULSE_START = -30;
constexpr int PULSE_DIVISOR = 25;
constexpr int PULSE_RADIUS = 30;
constexpr int PULSE_SPACING = 42;
constexpr int PULSE_SHIPS = 6;

constexpr int OPENING_RING_SHIPS = 12;
constexpr int OPENING_RING_SPACING = 21;
constexpr int OPENING_RING_STAGGER = 11;
constexpr int OPENING_RING_RADIUS = 100;
constexpr int OPENING_RING_WAIT = 359;
constexpr Fixed OPENING_RING_TOP = -20480;  // 80 pixels above the screen

constexpr int ESCORT_RADIUS = 30;
constexpr int ESCORT_BURST_PERIOD = 100;
constexpr int ESCORT_SHOT_GAP = 4;
constexpr int ESCORT_BURST_LAST = 11;

constexpr Fixed WALL_SLIDE = 48;
constexpr Fixed WALL_LEFT_END = fixedPx(160);

constexpr int WEAK_POINT_FRAMES = 5;
constexpr int WEAK_POINT_PERIOD = 8;

constexpr int SHIELD_RETURNING = 1;
constexpr int SHIELD_FALLING = 2;
constexpr Fixed SHIELD_RETURN_SPEED = 12;

}  // namespace

void cb_Pattern_2_1(Enemy* e) {
    switch (e->internal[0]) {
        case 0:
            swoopEnter(e);
            break;
        case 1:
            swoopCircle(e);
            break;
        default:
            e->addx(SWOOP_EXIT_SPEED * fixcos(e->internal[1]));
            e->addy(SWOOP_EXIT_SPEED * fixsin(e->internal[1]));
    }
    e->rotation += e->internal[3];
}

void cb_Pattern_2_2(Enemy* e) {
    int* r = e->internal;
    if (r[0] == 0) {
        dropToMiddleRow(e);
    } else if ((r[1] & ANGLE_MASK) == (r[3] == 1 ? CLOCKWISE_EXIT_BITS : ANTICLOCKWISE_EXIT_BITS)) {
        e->addy(DROP_SPEED);
        e->addx(DROP_SPEED * turnStep(e));
    } else {
        circleMiddle(e);
    }
}

void cb_Pattern_2_3(Enemy* e) {
    int* r = e->internal;
    if (r[0] == 0) {
        crossToCentreColumn(e);
    } else if (r[4] != 0) {
        e->addy(DROP_SPEED);
    } else {
        circleMiddle(e);
        // Compared without the mask, so that a full turn goes by first: from 192 to 512 or to -128
        // is 320 steps, one and a quarter turns. These ends lie at the circle's right and left,
        // where the ship already heads down, so the straight drop joins on smoothly.
        if (r[1] == (r[3] == 1 ? CROSSING_CLOCKWISE_END : CROSSING_ANTICLOCKWISE_END)) r[4] = 1;
    }
}

void cb_Pattern_2_4(Enemy* e) {
    if (e->x <= LASER_STOP_LEFT - 1) {
        // The exact match starts the beam once, which needs an entry on whole pixels: one-pixel
        // steps from 0 reach 60, but from 0.5 they'd pass it by.
        if (e->x == LASER_FIRE_LEFT) startLaser(e);
        e->addx(PIXEL);
    } else if (e->x <= LASER_STOP_RIGHT) {
        const int px = toPixels(e->x);
        if (px == toPixels(LASER_STOP_LEFT) || px == toPixels(LASER_STOP_RIGHT))
            holdBeamThenRise(e);
    } else {
        if (e->x == LASER_FIRE_RIGHT) startLaser(e);
        e->subx(PIXEL);
    }
}

void cb_Pattern_2_5(Enemy* e) {
    constexpr int LEFT_STOP = 80;
    constexpr int RIGHT_STOP = 240;
    constexpr int STAGGER = 20;
    constexpr int WAIT = 384;
    const int odd = e->waveIndex % 2;
    const bool left = e->x <= LEFT_HALF_END;
    const bool entering = left ? e->x < toFixed(LEFT_STOP - STAGGER * odd)
                               : e->x > toFixed(RIGHT_STOP + STAGGER * odd);
    const Fixed inwards = left ? PIXEL : -PIXEL;
    // The counter doubles as the phase. Without the zero test, the first step back out past the
    // stop would count as entering again and push the ship inwards.
    if (e->internal[0] == 0 && entering)
        e->addx(inwards);
    else if (++e->internal[0] > WAIT)
        e->subx(inwards);
    e->rotation += 4 * odd - 2;
}

void cb_Pattern_2_6(Enemy* e) {
    constexpr int FIRST_WAVE_INDEX = 13;
    constexpr int LOWEST_STOP = 135;
    constexpr int STOP_SPACING = 30;
    constexpr int WAIT = 384;
    constexpr Fixed SIDE_STEP = 1024;
    constexpr Fixed SIDE_BIAS = 512;
    int* r = e->internal;
    if (r[0] == 0) r[0] = e->waveIndex - FIRST_WAVE_INDEX;
    // Index 14 gives 1 and stops at 135; index 17 gives 4 and stops at 135 - 30 * 3 = 45. After
    // the wait 1 leaves to the left at -512, two pixels per update, and 2 to the right at 1024 -
    // 512.
    const int n = r[0];
    if (r[1] == 0 && e->y < toFixed(LOWEST_STOP - STOP_SPACING * (n - 1)))
        e->addy(PIXEL);
    else if (++r[1] > WAIT)
        e->addx(SIDE_STEP * ((n - 1) % 2) - SIDE_BIAS);
    e->rotation += 2;
}

void cb_Pattern_2_7(Enemy* e) {
    constexpr Fixed TURN_HEIGHT = fixedPx(135);
    constexpr Fixed FIRST_SIDE_SPEED = 128;
    constexpr Fixed SIDE_ACCELERATION = 16;
    int* r = e->internal;
    if (e->y <= TURN_HEIGHT - 1) {
        e->addy(DROP_SPEED);
        return;
    }
    // With two-pixel drops only a start on an odd pixel row lands on 135 exactly and gets this
    // half-pixel head start. The one-pixel fall below moves the ship off the row, so the speed
    // isn't reset while it builds up.
    if (e->y == TURN_HEIGHT) r[1] = FIRST_SIDE_SPEED;
    e->addx(e->waveIndex % 2 != 0 ? -r[1] : r[1]);
    r[1] += SIDE_ACCELERATION;
    e->addy(PIXEL);
}

void cb_Pattern_2_8(Enemy* e) {
    ringOfTwelve(e, 1, RING_OUTER_RADIUS);
}

void cb_Pattern_2_9(Enemy* e) {
    ringOfTwelve(e, -1, RING_WIDER_RADIUS);
}

void cb_Pattern_2_10(Enemy* e) {
    spiral(e, 1);
}

void cb_Pattern_2_11(Enemy* e) {
    spiral(e, -1);
}

void cb_Pattern_2_12(Enemy* e) {
    boxGenerator(e, DRIFT_RIGHT);
}

void cb_Pattern_2_13(Enemy* e) {
    boxGenerator(e, DRIFT_LEFT);
}

void cb_Pattern_2_14(Enemy* e) {
    e->internal[BOX_FIRE] = FIRE_DOWN;
    e->internal[BOX_DRIFT] = NO_DRIFT;
    e->beAbox();
}

void cb_Pattern_2_15(Enemy* e) {
    e->internal[BOX_FIRE] = e->x > LEFT_HALF_END ? FIRE_RIGHT : FIRE_LEFT;
    e->internal[BOX_DRIFT] = 0;
    e->beAbox();
    if (everyWaveFrames(BOX_EXTRA_PERIOD))
        fireFrom(e, e->getx(), e->gety() + BOX_MUZZLE, ANGLE_DOWN, BOX_SHOT_SPEED,
                 IMAGE_ENEMY_BULLET_1_LIGHT, !e->polarity);
}

void cb_Pattern_2_16(Enemy* e) {
    if (everyWaveFrames(DROP_GENERATOR_PERIOD)) {
        spawnFallingBox(e, e->internal[0]);
        e->internal[0] = (e->internal[0] + 1) % DROP_GENERATOR_CYCLE;
    }
    // Ends the generator once it is below the screen's top edge, so its boxes come in from above.
    // The test follows the spawn, so a last box can still appear on that update.
    if (fToScreenY(e->gety(), e->camRel) > 0) e->deactivate();
}

void cb_Pattern_2_17(Enemy* e) {
    e->addy(PIXEL);
    e->rotation += 1;
}

void cb_Pattern_2_18(Enemy* e) {
    e->setRotation(ANGLE_LEFT);
    if (everyWaveFrames(SHIP_GENERATOR_PERIOD))
        spawnShipHere(e, IMAGE_ENEMY_SHIP_1_SHADOW, PATTERN_2_MIDDLE_COLUMN);
    e->beAprop();
}

void cb_Pattern_2_19(Enemy* e) {
    // Half a period out of step with 2_18: that one spawns at wave frames 0, 30 and 60, this one
    // at 15, 45 and 75, so running together they alternate.
    if ((Level::waveTimer + SHIP_GENERATOR_HALF_PERIOD) % SHIP_GENERATOR_PERIOD == 0)
        spawnShipHere(e, IMAGE_ENEMY_SHIP_1_LIGHT, PATTERN_2_MIDDLE_COLUMN);
    e->beAprop();
}

void cb_Pattern_2_20(Enemy* e) {
    // Ships slide in from either side until they are between columns 150 and 170, then x no longer
    // changes and they fall faster. The band is far wider than the 0.75-pixel step, so it can't be
    // jumped over.
    if (e->x <= COLUMN_LEFT_END) {
        e->rotation = ANGLE_DOWN;
        e->addx(COLUMN_SIDE_SPEED);
        e->addy(SLOW_FALL);
    } else if (e->x <= COLUMN_RIGHT_END) {
        e->rotation = ANGLE_RIGHT;
        e->addy(COLUMN_FALL);
    } else {
        e->rotation = ANGLE_UP;
        e->subx(COLUMN_SIDE_SPEED);
        e->addy(SLOW_FALL);
    }
}

void cb_Pattern_2_21(Enemy* e) {
    if (!oddWaveFrame()) e->rotation += e->x > LEFT_HALF_END ? 1 : -1;
    crossVolley(e, true);
}

void cb_Pattern_2_22(Enemy* e) {
    e->addy(SLOW_FALL);
    e->rotation += 1;
}

void cb_Pattern_2_23(Enemy* e) {
    int* r = e->internal;
    if (r[1] == 0) {
        r[0] = PULSE_START;
        r[1] = 1;
    }
    r[0] += 2;
    const int t = Level::waveTimer;
    // The sine runs from -256 to 256, so the radius swings between 20 and 40 pixels. The centre
    // starts at 85 * -28, about nine pixels above the origin, and sinks by 170/256 of a pixel per
    // update.
    const int radius = fixsin(t) / PULSE_DIVISOR + PULSE_RADIUS;
    const int a = PULSE_SPACING * (e->waveIndex % PULSE_SHIPS) + t;
    placeOnCircle(e, SCREEN_CENTRE_X, SLOW_FALL * r[0], toFixed(radius), a);
    e->rotation += 1;
}

void cb_Pattern_2_24(Enemy* e) {
    // The range test stays true all the way to the left, so it is the flag in startLaserOnce that
    // keeps the beam from starting again after the stop below.
    startLaserOnce(e, e->x <= SWEEP_LEFTWARD_START);
    e->subx(LASER_CRAWL);
    if (e->x < SWEEP_LEFTWARD_END) stopLaser(e);
}

void cb_Pattern_2_25(Enemy* e) {
    int* r = e->internal;
    if (r[0] != 0) {
        if (r[1] > SIDE_LASER_HOLD) {
            stopLaser(e);
            if (e->x <= SCREEN_CENTRE_X)
                e->subx(PIXEL);
            else
                e->addx(PIXEL);
        } else {
            ++r[1];
        }
    } else if (e->x <= SIDE_LASER_LEFT_END) {
        e->addx(SIDE_LASER_SPEED);
    } else if (e->x < SIDE_LASER_RIGHT_END) {
        startLaser(e);
        r[0] = 1;
    } else {
        e->subx(SIDE_LASER_SPEED);
    }
}

void cb_Pattern_2_26(Enemy* e) {
    startLaserOnce(e, e->x >= SWEEP_RIGHTWARD_START);
    e->addx(LASER_CRAWL);
    if (e->x > SWEEP_RIGHTWARD_END) stopLaser(e);
}

void cb_Pattern_2_27(Enemy* e) {
    e->internal[BOX_FIRE] = FIRE_RIGHT;
    e->internal[BOX_SINGLE] = FIRE_RIGHT;
    e->beAbox();
}

void cb_Pattern_2_28(Enemy* e) {
    e->internal[BOX_FIRE] = FIRE_LEFT;
    e->internal[BOX_SINGLE] = FIRE_LEFT;
    e->beAbox();
}

void cb_Pattern_2_29(Enemy* e) {
    if (!oddWaveFrame()) e->rotation -= 1;
    crossVolley(e, false);
}

void cb_Pattern_2_30(Enemy* e) {
    e->setRotation(ANGLE_LEFT);
    // 2_31 tests the same clock with no offset, so both generators spawn on the same frames
    // instead of taking turns like 2_18 and 2_19.
    if (G_gpTimer % DRIFT_GENERATOR_PERIOD == 0)
        spawnShipHere(e, IMAGE_ENEMY_SHIP_1_LIGHT, PATTERN_2_DRIFT_RIGHT);
    e->beAprop();
}

void cb_Pattern_2_31(Enemy* e) {
    if (G_gpTimer % DRIFT_GENERATOR_PERIOD == 0)
        spawnShipHere(e, IMAGE_ENEMY_SHIP_1_SHADOW, PATTERN_2_DRIFT_LEFT);
    e->beAprop();
}

void cb_Pattern_2_32(Enemy* e) {
    e->rotation = -ANGLE_DOWN;
    e->addx(PIXEL);
    e->addy(SLOW_FALL);
}

void cb_Pattern_2_33(Enemy* e) {
    e->rotation = -ANGLE_DOWN;
    e->subx(PIXEL);
    e->addy(SLOW_FALL);
}

void cb_Pattern_2_34(Enemy* e) {
    int* r = e->internal;
    if (r[0] == 0) {
        r[0] = 1;
        // Keeps the ring's centre height before the first placement overwrites y; later heights
        // are worked out from this register.
        r[1] = e->y;
        // The second dozen sits in the gaps of the first: rank 13 gets 21 + 11 = 32, between the
        // 21 of rank 1 and the 42 of rank 2.
        e->rotation = OPENING_RING_SPACING * (e->waveIndex % OPENING_RING_SHIPS) +
                      (e->waveIndex > OPENING_RING_SHIPS - 1 ? OPENING_RING_STAGGER : 0);
        r[2] = OPENING_RING_RADIUS;
    }
    if (!oddWaveFrame()) e->rotation += e->polarity ? 1 : -1;
    placeOnCircle(e, SCREEN_CENTRE_X, r[1], toFixed(r[2]), e->rotation);
    e->sety(max(e->y, OPENING_RING_TOP));
    // Three stages follow from the centre's height on screen: it sinks until it reaches row 120,
    // register 0 then counts from 1 to 360, and after that the radius grows by a pixel per update.
    if (toPixels(fToScreenY(r[1], e->camRel)) > SCREEN_MIDDLE_PX - 1) {
        if (r[0] <= OPENING_RING_WAIT)
            ++r[0];
        else
            ++r[2];
    } else {
        r[1] += SLOW_FALL;
    }
}

void cb_Pattern_2_35(Enemy* e) {
    int* r = e->internal;
    if (r[0] == 0) {
        r[0] = 1;
        e->rotation = e->x > LEFT_HALF_END ? -STEERING_START_TURN : STEERING_START_TURN;
    }
    if (r[1] == 0) {
        if (e->x <= STEERING_LEFT_END) {
            e->addx(LASER_CRAWL);
        } else if (e->x <= STEERING_RIGHT_END) {
            r[1] = 1;
            startLaser(e);
        } else {
            e->subx(LASER_CRAWL);
        }
    }
    if (r[1] == 0) return;
    // Register 0 is set to 1 as the set-up flag and then counts the hold, which starts only when
    // the beam does because of the return above. After 511 updates the beam ends and the ship
    // drifts out on its own side, still turning towards the player.
    if (r[0] <= STEERING_HOLD) {
        ++r[0];
    } else {
        stopLaser(e);
        if (e->x <= LEFT_HALF_END)
            e->subx(LASER_CRAWL);
        else if (e->x > SCREEN_CENTRE_X)
            e->addx(LASER_CRAWL);
    }
    if (everyWaveFrames(STEERING_PERIOD)) steerTowardsShip(e);
}

void cb_Pattern_2_36(Enemy* e) {
    int* r = e->internal;
    if (r[0] == 0) e->rotation = ANGLE_LEFT * (e->waveIndex % 2);
    ++r[0];
    e->rotation += 1;
    placeOnCircle(e, 0, 0, toFixed(ESCORT_RADIUS), e->rotation);
    // Shots fall where the remainder is 0, 4 or 8, three per hundred updates. The counter is
    // raised before this test, so the first burst has only the shots at 4 and 8.
    const int b = r[0] % ESCORT_BURST_PERIOD;
    if (b % ESCORT_SHOT_GAP == 0 && b <= ESCORT_BURST_LAST)
        fireAt(e, ANGLE_DOWN, AIMED_SPEED, IMAGE_ENEMY_BULLET_1_LIGHT);
}

void cb_Pattern_2_wall(Enemy* e) {
    // The wall stays shut until it reaches the middle row of the screen; then its halves slide
    // apart by 48/256 of a pixel per update.
    if (toPixels(fToScreenY(e->gety(), e->camRel)) <= SCREEN_MIDDLE_PX - 1) return;
    if (e->x <= WALL_LEFT_END)
        e->subx(WALL_SLIDE);
    else
        e->addx(WALL_SLIDE);
}

void cb_Pattern_2_bossWeakPoint(Enemy* e) {
    if (G_gpTimer % WEAK_POINT_PERIOD == 0)
        e->internal[0] = (e->internal[0] + 1) % WEAK_POINT_FRAMES;
    // The frame number is added to the first image's index, so the five pictures of either side
    // must stay next to one another in the table.
    e->img = bossImage_entries[(e->polarity ? BOSS_IMAGE_2_HITPOINT_RIGHT_1
                                            : BOSS_IMAGE_2_HITPOINT_LEFT_1) +
                               e->internal[0]];
}

// The boss sets the shield's mode; once falling, it first leaves its joint where it stands.
void cb_Pattern_2_bossShield(Enemy* e) {
    switch (e->internal[0]) {
        case SHIELD_RETURNING:
            if (e->y > 0) e->suby(SHIELD_RETURN_SPEED);
            break;
        case SHIELD_FALLING:
            // The position is read and stored while the shield is still jointed, and only then is
            // the flag cleared; the other order could make it jump. This update only detaches it,
            // and the fall begins on the next.
            if (e->jointed) {
                e->setx(e->getx());
                e->sety(e->gety());
                e->jointed = false;
            } else {
                e->addy(PIXEL);
                e->rotation += 1;
            }
            break;
        default:
            break;
    }
}
