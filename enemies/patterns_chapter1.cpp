#include "enemies/patterns_chapter1.h"

#include <cstdlib>

#include "assets/image_ids.h"
#include "enemies/enemy.h"
#include "enemies/pattern_moves.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "platform/screen.h"

namespace {

int imgWidth(Enemy* e) {
    return imageWidth(e->img);
}
int imgHeight(Enemy* e) {
    return imageHeight(e->img);
}
bool odd(int v) {
    return v % 2 != 0;
}

// Parabolas from the top corners: x = 3t^2/256 px from the edge, y = t px.
constexpr Fixed PARABOLA_WIDTH = 768;
constexpr int PARABOLA_STEP = 2;

void parabola(Enemy* e, bool fromRight) {
    const int t = e->internal[0];
    const Fixed fromEdge = fixmul(t * t, PARABOLA_WIDTH);
    e->setx(fromRight ? toFixed(SCREEN_W) - fromEdge : fromEdge);
    e->sety(toFixed(t));
    e->internal[0] = t + PARABOLA_STEP;
    e->rotation = t + PARABOLA_STEP;
}

// Three-point paths from one side edge through a middle point staggered by wave rank, set
// again on every update; the enemy ends with its path.
constexpr double PATH_TOP = 0.0;
constexpr double PATH_MIDDLE = 120.0;
constexpr double PATH_BOTTOM = 240.0;
constexpr int PATH_POINTS = 3;
constexpr int PATH_END_BASE = 120;
constexpr int PATH_END_STAGGER = 32;
constexpr int PATH_MIDDLE_BASE = 60;
constexpr int PATH_MIDDLE_STAGGER = 16;

void followPath(Enemy* e, double edgeX, double middleX, int rank, int rotationDivisor) {
    e->setAX(PATH_POINTS, edgeX, middleX, edgeX);
    e->setAY(PATH_POINTS, PATH_TOP, PATH_MIDDLE, PATH_BOTTOM);
    e->internal[1] = rank * PATH_END_STAGGER + PATH_END_BASE;
    e->setAT(PATH_POINTS, 0, rank * PATH_MIDDLE_STAGGER + PATH_MIDDLE_BASE, e->internal[1]);
    int out[2];
    e->internal[0] = interpolatePathFloat(e->internal[0], e->ax, e->ay, e->at, PATH_POINTS, out);
    e->setx(toFixed(out[0]));
    e->sety(toFixed(out[1]));
    e->rotation = e->internal[0] / rotationDivisor;
    if (e->internal[0] == e->internal[1]) e->deactivate();
}

// The turret twins: a descent, volleys of large bullets in three lanes, then bursts whose
// launch point walks along the hull, three cycles, and away.
struct Turret {
    int wobble;       // added to the rotation's slow swing
    int leaveSign;    // +1 leaves right, -1 left
    int burstFirst;   // angle of the first bullet of a burst
    int walkSign;     // which way the burst's launch point walks
    int volleyFirst;  // angle of the first lane group of a volley
};
constexpr Turret TURRET_LEFT = {16, -1, 28, 1, 16};
constexpr Turret TURRET_RIGHT = {-16, 1, 60, -1, 48};

constexpr Fixed TURRET_STOP_Y = 7679;
constexpr int TURRET_WOBBLE_DIVISOR = 16;
constexpr int TURRET_CYCLES = 3;
constexpr int BURST_FIRST_STEP = 3;
constexpr int BURST_LAST_STEP = 11;
constexpr int CYCLE_END_STEP = 12;
constexpr int BURST_BULLETS = 4;
constexpr int BURST_SPREAD = 8;
constexpr int BURST_WALK = 8;
constexpr int BURST_WALK_ORIGIN = 24;
constexpr int BURST_SPEED_UNIT = 64;
constexpr int BURST_SPEED_BASE = 2;
constexpr int VOLLEY_PERIOD = 64;
constexpr int VOLLEY_DIRECTIONS = 5;
constexpr int VOLLEY_SPREAD = 16;
constexpr int VOLLEY_LANES = 3;
constexpr int VOLLEY_LANE_GAP = 6;
constexpr int VOLLEY_SPEED = 512;

// A point on the hull's ellipse in the given direction.
Fixed hullX(Enemy* e, int angle) {
    return e->getx() + fixcos(angle) * imgWidth(e) / 2;
}
Fixed hullY(Enemy* e, int angle) {
    return e->gety() + fixsin(angle) * imgHeight(e) / 2;
}

void turretBurst(Enemy* e, const Turret& t, int n) {
    for (int k = 0; k < BURST_BULLETS; ++k) {
        const int angle = t.burstFirst + BURST_SPREAD * k;
        const int q = angle + t.walkSign * (BURST_WALK * n - BURST_WALK_ORIGIN);
        fireFrom(e, hullX(e, q), hullY(e, q), angle, (n + BURST_SPEED_BASE) * BURST_SPEED_UNIT,
                 IMAGE_ENEMY_BULLET_0_LIGHT, e->polarity);
    }
}

void turretVolley(Enemy* e, const Turret& t) {
    for (int k = 0; k < VOLLEY_DIRECTIONS; ++k) {
        const int d = t.volleyFirst + VOLLEY_SPREAD * k;
        for (int j = 0; j < VOLLEY_LANES; ++j) {
            const int lane = VOLLEY_LANE_GAP * (j - 1);
            fireFrom(e, hullX(e, d) - lane * fixsin(d), hullY(e, d) + lane * fixcos(d), d,
                     VOLLEY_SPEED, IMAGE_ENEMY_BULLET_2_LIGHT, e->polarity);
        }
    }
}

void turret(Enemy* e, const Turret& t, bool lateStart) {
    int& n = e->internal[0];
    e->rotation = fixcos(Level::waveTimer) / TURRET_WOBBLE_DIVISOR + t.wobble;
    if (lateStart && e->internal[1] == 0) {
        e->internal[1] = 1;
        n = -1;
    }
    if (e->rawy() <= TURRET_STOP_Y) {
        e->addy(FIXED_ONE);
    } else if (e->internal[2] >= TURRET_CYCLES) {
        e->addx(t.leaveSign * fixedPx(0.5));
    } else if (n >= BURST_FIRST_STEP && n <= BURST_LAST_STEP) {
        if (oddWaveFrame()) return;
        turretBurst(e, t, n);
        ++n;
    } else if (n == CYCLE_END_STEP) {
        n = 0;
        ++e->internal[2];
    } else if (everyWaveFrames(VOLLEY_PERIOD)) {
        if (n == 0 || n == 1) turretVolley(e, t);
        ++n;
    }
}

// The rectangle patrol: legs run along the bounds of the screen, the last one off it.
constexpr int PATROL_LEFT_MARGIN = 20;
constexpr int PATROL_RIGHT = 300;
constexpr int PATROL_BOTTOM = 225;
constexpr int PATROL_LAST_LEG = 4;

bool patrolLegEnds(Enemy* e, int leg) {
    const int halfW = imgWidth(e) / 2;
    const int halfH = imgHeight(e) / 2;
    const Fixed left = toFixed(halfW + PATROL_LEFT_MARGIN);
    const Fixed right = toFixed(PATROL_RIGHT - halfW);
    const Fixed top = toFixed(halfH);
    const Fixed bottom = toFixed(PATROL_BOTTOM - halfH);
    switch (leg % 4) {
        case 1:
        case 3:
            return e->rawy() <= top || e->rawy() >= bottom;
        case 2:
            return e->rawx() <= left || e->rawx() >= right;
        default:  // exact, so that a leg starting beyond a bound still runs in to it
            return e->rawx() == left || e->rawx() == right;
    }
}

void patrolStep(Enemy* e, int leg) {
    const Fixed across = e->internal[0];
    const Fixed along = e->internal[1];
    switch (leg % 4) {
        case 1:
            e->addy(along);
            break;
        case 2:
            e->subx(across);
            break;
        case 3:
            e->suby(along);
            break;
        default:
            e->addx(across);
    }
}

// The boss's grenades fall towards one of four columns, slowing to a stop.
constexpr int GRENADE_MIN_TIME = 128;
constexpr int GRENADE_TIME_RANGE = 64;
constexpr Fixed GRENADE_FLOOR = 30720;
constexpr Fixed GRENADE_TARGETS[] = {5120, 28160, 53760, 76800};
constexpr int GRENADE_RING = 32;
constexpr int GRENADE_RING_STEP = 8;
constexpr int GRENADE_SPEED = 512;

}  // namespace

// Boss parts that only serve as bodies.
void cb_Pattern_null(Enemy*) {}

void cb_Pattern_box(Enemy* e) {
    e->beAbox();
}

void cb_Pattern_prop(Enemy* e) {
    e->beAprop();
}

void cb_Pattern_1_1(Enemy* e) {
    parabola(e, true);
}

void cb_Pattern_1_2(Enemy* e) {
    parabola(e, false);
}

void cb_Pattern_1_3(Enemy* e) {
    const int i = e->waveIndex;
    constexpr int lastRank = 5;
    followPath(e, 320.0, i * imgWidth(e) / 2.0 + 160.0, lastRank - i, 1);
}

void cb_Pattern_1_4(Enemy* e) {
    const int i = e->waveIndex;
    constexpr int firstRank = 6;
    constexpr int lastRank = 11;
    followPath(e, 0.0, 160.0 - (i - firstRank) * imgWidth(e) / 2.0, lastRank - i, 2);
}

// Rows of six drop to a height that rises by row, then the halves peel off to their sides.
void cb_Pattern_1_5(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int firstRank = 12;
    constexpr int rowLength = 6;
    constexpr int firstRowStop = 120;
    constexpr int rowGap = 12;
    const int i = e->waveIndex;
    if (e->rawy() < toFixed(firstRowStop - ((i - firstRank) / rowLength) * rowGap))
        e->addy(FIXED_ONE);
    else if (i % rowLength < rowLength / 2)
        e->subx(fixedPx(1.5));
    else
        e->addx(fixedPx(1.5));
}

// A still gun that follows the player and fires every 25 updates.
void cb_Pattern_1_6(Enemy* e) {
    constexpr int period = 25;
    constexpr int speed = 256;
    const int aim = aimAtShip(e);
    if (e->internal[0] % period == 0) fireAt(e, aim, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
    ++e->internal[0];
    e->rotation = rotationFacing(aim);
}

// A bobbing descent, first drifting to the centre, then away from it.
void cb_Pattern_1_7(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int bob = 3;
    constexpr int driftSteps = 99;
    e->addy(bob * std::abs(fixcos(e->internal[0])));
    ++e->internal[0];
    const bool rightHalf = e->rawx() > SCREEN_CENTRE_X;
    if (e->internal[0] <= driftSteps)
        e->addx(rightHalf ? -fixedPx(0.5) : fixedPx(0.5));
    else
        e->addx(rightHalf ? FIXED_ONE : -FIXED_ONE);
}

// Drops, turns to the player and fires a stream, then leaves upwards by the nearer side.
void cb_Pattern_1_8(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int dropSteps = 34;
    constexpr int firstShot = 66;
    constexpr int lastShot = 99;
    constexpr int leaving = 164;
    constexpr int period = 8;
    constexpr int speed = 512;
    const int t = e->internal[0];
    const int aim = aimAtShip(e);
    if (t <= dropSteps)
        e->addy(fixedPx(2));
    else
        e->rotation = rotationFacing(aim);
    if (t >= firstShot && t <= lastShot && everyWaveFrames(period)) {
        fireAt(e, aim, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
    } else if (t > leaving) {
        leaveByNearerSide(e, FIXED_ONE);
        e->suby(FIXED_ONE);
    }
    e->internal[0] = t + 1;
}

// A diagonal dive that fires straight down every fourth frame.
void cb_Pattern_1_9(Enemy* e) {
    constexpr int period = 4;
    constexpr int speed = 1024;
    e->addx(odd(e->waveIndex) ? fixedPx(1.5) : -fixedPx(1.5));
    e->addy(FIXED_ONE);
    if (everyWaveFrames(period)) fireAt(e, ANGLE_DOWN, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
}

// A sine weave about the centre column, firing down near the ends of each swing.
void cb_Pattern_1_10(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int amplitude = 80;
    constexpr Fixed firingSwing = 17920;
    constexpr int period = 8;
    constexpr int speed = 1024;
    const Fixed d = amplitude * fixsin(e->internal[0]);
    e->setx(odd(e->waveIndex) ? SCREEN_CENTRE_X - d : SCREEN_CENTRE_X + d);
    if (std::abs(d) > firingSwing && everyWaveFrames(period))
        fireAt(e, ANGLE_DOWN, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
    e->addy(fixedPx(1.5));
    ++e->internal[0];
}

void cb_Pattern_1_11(Enemy* e) {
    e->addy(fixedPx(2));
}

// Dives, circles a point beside it with one aimed shot per turn, and leaves by the nearer side.
void cb_Pattern_1_12(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int dive = 44;
    constexpr int circleStart = 45;
    constexpr int circleSteps = 415;
    constexpr Fixed radius = 20 * FIXED_ONE;
    constexpr int phase = 64;
    constexpr int stillHalf = 31;
    constexpr int turn = 4;
    constexpr int speed = 512;
    const int t = e->internal[0];
    if (t <= dive) {
        e->addy(fixedPx(2));
    } else if (t == circleStart) {
        const bool oddRank = odd(e->waveIndex);
        e->internal[1] = oddRank ? ANGLE_RIGHT : ANGLE_LEFT;
        e->internal[2] = oddRank ? e->rawx() - radius : e->rawx() + radius;
        e->internal[3] = e->rawy();
    } else if (t - circleStart <= circleSteps) {
        placeOnCircle(e, e->internal[2], e->internal[3], radius, e->internal[1]);
        e->internal[4] = (t - circleStart) % phase;
        if (e->internal[4] > stillHalf) {
            if ((e->internal[1] & 0xFF) == 0) fireAtShip(e, speed, IMAGE_ENEMY_BULLET_0_LIGHT);
            e->internal[1] += turn;
        }
    } else {
        leaveByNearerSide(e, fixedPx(2));
    }
    e->internal[0] = t + 1;
    e->rotation = t + 1;
}

// The turret twins; the left one waits one volley period longer before its first volley.
void cb_Pattern_1_13(Enemy* e) {
    turret(e, TURRET_LEFT, true);
}

void cb_Pattern_1_14(Enemy* e) {
    turret(e, TURRET_RIGHT, false);
}

// Circles its turret, firing at the player once per turn.
void cb_Pattern_1_15(Enemy* e) {
    constexpr Fixed radius = 30 * FIXED_ONE;
    constexpr int turnMask = 0x7F;
    constexpr int speed = 256;
    const int p = odd(e->waveIndex) ? e->internal[0] - ANGLE_HALF_TURN : e->internal[0];
    placeOnCircle(e, 0, 0, radius, p);
    if (oddWaveFrame()) return;
    if ((e->internal[0] & turnMask) == 0) fireAtShip(e, speed, IMAGE_ENEMY_BULLET_0_LIGHT);
    ++e->internal[0];
    e->rotation = e->internal[0];
}

// Swoops in slowing down, firing near the top, then slides away sideways by its polarity.
void cb_Pattern_1_16(Enemy* e) {
    constexpr Fixed swoopEnd = 80 * FIXED_ONE;
    constexpr Fixed firingDepth = 15359;
    constexpr int period = 16;
    constexpr int speed = 768;
    constexpr Fixed swoop = 512;
    constexpr int braking = 6;
    const int side = e->polarity ? -1 : 1;
    if (e->rawy() > swoopEnd) {
        e->addy(fixedPx(0.5));
        e->addx(side * FIXED_ONE);
        return;
    }
    if (everyWaveFrames(period) && e->rawy() <= firingDepth)
        fireAt(e, ANGLE_DOWN, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
    e->addy(swoop - braking * toPixels(e->rawy()));
    e->addx(side * fixedPx(0.5));
}

// Comes down turning, then sweeps its beam across the screen and backs away.
void cb_Pattern_1_17(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr Fixed beamHeight = 11776;
    constexpr int sweepEnd = 32;
    if (e->rawy() < beamHeight && e->internal[0] == 0) {
        --e->rotation;
        e->addy(fixedPx(1.5));
    } else if (e->rawy() == beamHeight && e->internal[0] == 0) {
        startLaser(e);
        ++e->rotation;
        e->internal[0] = 1;
        e->internal[1] = 2 * e->rotation;
    } else if (e->rotation < sweepEnd) {
        ++e->internal[1];
        e->rotation = e->internal[1] / 2;
    } else if (e->rotation == sweepEnd) {
        stopLaser(e);
        ++e->rotation;
    } else {
        ++e->rotation;
        e->suby(FIXED_ONE);
    }
}

// Twelve on a ring about the screen centre that closes, turns, and opens after frame 512.
void cb_Pattern_1_18(Enemy* e) {
    if (oddWaveFrame()) return;
    constexpr int outerRadius = 200;
    constexpr int innerRadius = 80;
    constexpr int rankSpacing = 21;
    constexpr int opening = 512;
    constexpr int closed = 120;
    constexpr int spin = 3;
    const int r = max(outerRadius - e->internal[0], innerRadius);
    const int a = rankSpacing * e->waveIndex + Level::waveTimer;
    placeOnCircle(e, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, toFixed(r), a);
    if (Level::waveTimer >= opening)
        e->internal[0] -= 2;
    else if (e->internal[0] < closed)
        e->internal[0] += 2;
    e->rotation += spin;
}

// Runs the rectangle's legs in turn; its balls do the firing.
void cb_Pattern_1_19(Enemy* e) {
    int& leg = e->internal[2];
    if (e->internal[3] == 0) {
        const int sign = e->waveIndex == 0 ? 1 : -1;
        e->internal[3] = 1;
        e->internal[0] = -sign * fixedPx(0.5);
        e->internal[1] = sign * fixedPx(0.5);
        leg = -1;
    }
    if (leg > PATROL_LAST_LEG) {
        e->addy(e->internal[1]);
        return;
    }
    patrolStep(e, leg);
    if (patrolLegEnds(e, leg)) ++leg;
}

// The patrol ship's balls: even ranks fire left, odd ones right.
void cb_Pattern_1_20(Enemy* e) {
    constexpr int period = 16;
    constexpr int speed = 512;
    if (everyWaveFrames(period))
        fireAt(e, (e->waveIndex + 1) * ANGLE_HALF_TURN, speed, IMAGE_ENEMY_BULLET_2_LIGHT);
}

// Columns that sway about the centre column as they sink, odd ranks against even ones.
void cb_Pattern_1_21(Enemy* e) {
    constexpr Fixed sink = 96;
    constexpr int sway = 14;
    constexpr int step = 2;
    if (e->internal[0] == 0 && odd(e->waveIndex)) e->internal[0] = ANGLE_HALF_TURN;
    e->addy(sink);
    e->setx(sway * fixcos(e->internal[0]) + SCREEN_CENTRE_X);
    e->internal[0] += step;
}

// The first boss's escorts come down a little, then spin and fire at the player.
void cb_Pattern_1_boss(Enemy* e) {
    constexpr Fixed arrival = 5119;
    constexpr int period = 48;
    constexpr int speed = 512;
    if (e->rawy() > arrival) {
        ++e->rotation;
        if (everyWaveFrames(period)) fireAtShip(e, speed, IMAGE_ENEMY_BULLET_1_LIGHT);
    } else {
        e->addy(FIXED_ONE);
    }
}

// Thrown towards one of four columns, it slows to a stop and bursts into a ring of bullets.
void cb_Pattern_1_bossGrenade(Enemy* e) {
    const int n = e->internal[0];
    if (n == 0) {
        const int flight = GRENADE_MIN_TIME + std::rand() % GRENADE_TIME_RANGE;
        e->internal[3] = flight;
        e->internal[2] = (4 * (GRENADE_FLOOR - e->rawy())) / flight;
        // A mask rather than a remainder keeps a negative rank inside the table.
        const Fixed target = GRENADE_TARGETS[e->waveIndex & 3];
        e->internal[1] = (target - e->rawx()) / (flight / 2);
    }
    const int flight = e->internal[3];
    if (e->rawy() < GRENADE_FLOOR) {
        e->addx(fixmul(e->internal[1], flight - n));
        e->addy(fixmul(e->internal[2], flight - n));
    }
    if (n >= flight) {
        for (int k = 0; k < GRENADE_RING; ++k)
            fireAt(e, k * GRENADE_RING_STEP, GRENADE_SPEED, IMAGE_ENEMY_BULLET_0_LIGHT);
        e->damageable = true;
        e->damage(!e->polarity, e->HP);
    }
    e->internal[0] = n + 1;
    ++e->rotation;
}
