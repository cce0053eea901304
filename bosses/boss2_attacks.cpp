#include <cstdlib>

#include "bosses/boss2_body.h"
#include "bosses/boss_joints.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/bullet_array.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

typedef void (*Boss2Step)(BossEnemy* boss);

constexpr int SCREEN_CAMERA = 0;
constexpr int PASSES = 4;  // every attack runs four passes, alternating the sides

// The arms hang straight down between their raised turns of -96 (left) and 96 (right).
constexpr int ARMS_DOWN = 0;
constexpr int ARMS_UP = -96;
// The wings fold in to -11 (the left one; the right one mirrors it).
constexpr int WINGS_FOLDED = -11;
constexpr int WING_FRAME_OPEN = BOSS2_WING_FRAMES - 1;
constexpr int WING_FRAME_PERIOD = 8;

// Spirals: bursts of four bullets on a circle beside each forearm.
constexpr int SPIRAL_BURSTS = 16;
constexpr int SPIRAL_BURST_PERIOD = 2;
constexpr int SPIRAL_PASS_REST = 16;
constexpr int SPIRAL_ARMS = 4;
constexpr int SPIRAL_RADIUS = 15;
constexpr int SPIRAL_TURN = 4;
constexpr int SPIRAL_SPEED_STEP = 32;
constexpr int SPIRAL_FIRST_SPEED_STEPS = 4;
constexpr Fixed SPIRAL_DROP = 8 * FIXED_ONE;  // the circles' centre lies below the forearm's

// Claws: volleys from the forearm's six claw tips.
constexpr int CLAW_VOLLEYS = 32;
constexpr int CLAW_PERIOD = 4;
constexpr int CLAW_AIM_TILT = 16;
constexpr int CLAW_MIN_SPEED = 192;
constexpr int CLAW_SPEED_RANGE = 192;
constexpr int SPREAD = 32;  // aimed shots scatter by up to half of it either way
constexpr int MUZZLES = 6;
constexpr int CLAW_MUZZLES[MUZZLES][2] = {{45, 37}, {48, 31}, {52, 26},
                                          {55, 19}, {56, 12}, {54, 7}};

// Wings: volleys from the six tips of the open wing.
constexpr int WING_MUZZLES[MUZZLES][2] = {{88, 55}, {75, 55}, {62, 54},
                                          {49, 53}, {36, 52}, {23, 51}};
constexpr int WING_PERIOD = 6;
constexpr int ONE_WING_VOLLEYS = 6;
constexpr int ONE_WING_PASS_REST = 32;
constexpr int BOTH_WINGS_VOLLEYS = 8;
constexpr int WING_SPEED = 384;

int reg(BossEnemy* boss, int i) {
    return boss->getInternal(i);
}

void nextStep(BossEnemy* boss) {
    boss->incInternal(BOSS2_REG_STEP);
}

// Both counters of an attack start again for the next one.
void resetCounters(BossEnemy* boss) {
    boss->setInternal(BOSS2_REG_COUNT, 0);
    boss->setInternal(BOSS2_REG_PASS, 0);
}

int passSide(BossEnemy* boss) {
    return reg(boss, BOSS2_REG_PASS) % 2 == 0 ? BOSS2_LEFT : BOSS2_RIGHT;
}

// +1 for the left side, -1 for the right: the right side mirrors the left.
int leftSign(int side) {
    return side == BOSS2_LEFT ? 1 : -1;
}

void fire(Fixed x, Fixed y, int angle, int speed, int side) {
    Level::bArray->add(x, y, angle, speed, IMAGE_ENEMY_BULLET_0_LIGHT, boss2SidePolarity(side),
                       true, SCREEN_CAMERA);
}

// Whether a turn moving by step still has to go on to reach to.
bool shortOf(int value, int to, int step) {
    return step > 0 ? value < to : value > to;
}

// The arms swing by one unit a frame, the right one mirroring the left, until the left one
// reaches the turn; false once it is there.
bool swingArms(BossEnemy* boss, int step, int to) {
    Enemy* left = boss2Part(boss, BOSS2_LEFT_UPPER_ARM);
    Enemy* right = boss2Part(boss, BOSS2_RIGHT_UPPER_ARM);
    if (!shortOf(left->rotation, to, step)) return false;
    left->rotation += step;
    right->rotation -= step;
    return true;
}

// The wings turn by one unit every other frame, mirrored, until the left one reaches the
// turn; false once it is there.
bool turnWings(BossEnemy* boss, int step, int to) {
    if (!shortOf(reg(boss, BOSS2_REG_LEFT_WING_TURN), to, step)) return false;
    if (boss->waitFrames(1)) {
        boss->setInternal(BOSS2_REG_LEFT_WING_TURN, reg(boss, BOSS2_REG_LEFT_WING_TURN) + step);
        boss->setInternal(BOSS2_REG_RIGHT_WING_TURN, reg(boss, BOSS2_REG_RIGHT_WING_TURN) - step);
    }
    return true;
}

void spiralBurst(BossEnemy* boss) {
    const int side = passSide(boss);
    const int sign = -leftSign(side);
    Enemy* forearm = boss2Part(boss, BOSS2_LEFT_FOREARM);
    const Fixed bx = boss->getx();
    const Fixed reach = std::abs(forearm->getx() - FIXED_ONE - bx);
    const Fixed by = forearm->gety() + SPIRAL_DROP;
    const int count = reg(boss, BOSS2_REG_COUNT);
    const int speed = (count + SPIRAL_FIRST_SPEED_STEPS) * SPIRAL_SPEED_STEP;
    for (int i = 0; i < SPIRAL_ARMS; ++i) {
        const int a = sign * (reg(boss, BOSS2_REG_PHASE) + ANGLE_QUARTER_TURN * i);
        fire(bx + sign * reach + SPIRAL_RADIUS * fixcos(a), by + SPIRAL_RADIUS * fixsin(a),
             a + sign * ANGLE_QUARTER_TURN, speed, side);
    }
    boss->setInternal(BOSS2_REG_COUNT, count + 1);
    boss->setInternal(BOSS2_REG_PHASE, reg(boss, BOSS2_REG_PHASE) + SPIRAL_TURN);
}

void clawVolley(BossEnemy* boss) {
    const int side = passSide(boss);
    const int sign = leftSign(side);
    Enemy* forearm = boss2Part(boss, BOSS2_LEFT_FOREARM + side);
    const Image img = boss2Image(BOSS_IMAGE_2_LEFT_ARM + side);
    const int w = imageWidth(img);
    const int h = imageHeight(img);
    // The claw's anchor on the upper arm, from the forearm's centre: a fixed aim.
    const int* anchor = boss2_jointData[BOSS2_ROW_FOREARM];
    const Fixed ax = toFixed(anchor[0] - w / 2);
    const Fixed ay = toFixed(anchor[1] - h / 2);
    const Fixed px = forearm->getx();
    const Fixed py = forearm->gety();
    const int aim = forearm->angleToXY(px - sign * ay, py + ax) + sign * CLAW_AIM_TILT;
    for (const int* muzzle : CLAW_MUZZLES) {
        const int mx = side == BOSS2_LEFT ? muzzle[0] : w - muzzle[0];
        const int speed = std::rand() % CLAW_SPEED_RANGE + CLAW_MIN_SPEED;
        const int angle = aim + std::rand() % SPREAD - SPREAD / 2;
        fire(px - toFixed(w) / 2 + toFixed(mx), py - toFixed(h) / 2 + toFixed(muzzle[1]), angle,
             speed, side);
    }
    boss->incInternal(BOSS2_REG_COUNT);
}

// One bullet from a wing tip, along the wing's turn.
void wingShot(BossEnemy* boss, int side, const int* muzzle) {
    const Rect p = *getJointPoint(boss, boss2_jointData, BOSS2_ROW_WING + side);
    const int w = imageWidth(boss2Image(BOSS_IMAGE_2_LEFT_WING));
    const int mx = side == BOSS2_LEFT ? muzzle[0] : w - muzzle[0];
    const int turn = reg(boss, BOSS2_REG_LEFT_WING_TURN + side);
    Rect tip;
    rotate(p.x + mx - p.w, p.y + muzzle[1] - p.h, p.x, p.y, turn, &tip);
    fire(toFixed(tip.x), toFixed(tip.y), ANGLE_DOWN - turn, WING_SPEED, side);
}

void oneWingVolley(BossEnemy* boss, int side) {
    for (const int* muzzle : WING_MUZZLES) wingShot(boss, side, muzzle);
}

void bothWingsVolley(BossEnemy* boss) {
    for (const int* muzzle : WING_MUZZLES) {
        wingShot(boss, BOSS2_RIGHT, muzzle);
        wingShot(boss, BOSS2_LEFT, muzzle);
    }
}

void rest(BossEnemy* boss, int frames, bool reset) {
    if (!boss->waitFrames(frames)) return;
    if (reset) resetCounters(boss);
    nextStep(boss);
}

void step_rest512(BossEnemy* boss) {
    rest(boss, 512, false);
}

void step_rest256(BossEnemy* boss) {
    rest(boss, 256, false);
}

void step_rest128(BossEnemy* boss) {
    rest(boss, 128, true);
}

void step_lowerArms(BossEnemy* boss) {
    if (swingArms(boss, 1, ARMS_DOWN)) return;
    resetCounters(boss);
    boss->setInternal(BOSS2_REG_PHASE, 0);
    nextStep(boss);
}

void step_raiseArms(BossEnemy* boss) {
    if (!swingArms(boss, -1, ARMS_UP)) nextStep(boss);
}

void step_spirals(BossEnemy* boss) {
    if (reg(boss, BOSS2_REG_PASS) >= PASSES) {
        nextStep(boss);
    } else if (reg(boss, BOSS2_REG_COUNT) < SPIRAL_BURSTS) {
        if (boss->waitFrames(SPIRAL_BURST_PERIOD)) spiralBurst(boss);
    } else if (boss->waitFrames(SPIRAL_PASS_REST)) {
        boss->setInternal(BOSS2_REG_COUNT, 0);
        boss->setInternal(BOSS2_REG_PHASE, 0);
        boss->incInternal(BOSS2_REG_PASS);
    }
}

void step_claws(BossEnemy* boss) {
    if (reg(boss, BOSS2_REG_PASS) >= PASSES) {
        if (boss->waitFrames(64)) nextStep(boss);
    } else if (reg(boss, BOSS2_REG_COUNT) < CLAW_VOLLEYS) {
        if (boss->waitFrames(CLAW_PERIOD)) clawVolley(boss);
    } else {
        boss->setInternal(BOSS2_REG_COUNT, 0);
        boss->incInternal(BOSS2_REG_PASS);
    }
}

void step_spreadWings(BossEnemy* boss) {
    if (!turnWings(boss, 1, BOSS2_WINGS_SPREAD)) nextStep(boss);
}

void step_openWings(BossEnemy* boss) {
    if (reg(boss, BOSS2_REG_WING_FRAME) < WING_FRAME_OPEN && G_gpTimer % WING_FRAME_PERIOD == 0)
        boss->incInternal(BOSS2_REG_WING_FRAME);
    rest(boss, 128, true);
}

// Only frames that are multiples of the wing period count here, the waits included.
void step_oneWing(BossEnemy* boss) {
    if (reg(boss, BOSS2_REG_PASS) >= PASSES) {
        nextStep(boss);
    } else if (G_gpTimer % WING_PERIOD != 0) {
        return;
    } else if (reg(boss, BOSS2_REG_COUNT) < ONE_WING_VOLLEYS) {
        oneWingVolley(boss, passSide(boss));
        boss->incInternal(BOSS2_REG_COUNT);
    } else if (boss->waitFrames(ONE_WING_PASS_REST)) {
        boss->setInternal(BOSS2_REG_COUNT, 0);
        boss->incInternal(BOSS2_REG_PASS);
    }
}

// Only frames that are multiples of the wing period count here, the closing and the wait too.
void step_bothWings(BossEnemy* boss) {
    if (G_gpTimer % WING_PERIOD != 0) return;
    if (reg(boss, BOSS2_REG_COUNT) < BOTH_WINGS_VOLLEYS) {
        bothWingsVolley(boss);
        boss->incInternal(BOSS2_REG_COUNT);
        return;
    }
    if (reg(boss, BOSS2_REG_WING_FRAME) > 0 && G_gpTimer % WING_FRAME_PERIOD == 0)
        boss->decInternal(BOSS2_REG_WING_FRAME);
    rest(boss, 128, true);
}

void step_foldWings(BossEnemy* boss) {
    if (!turnWings(boss, -1, WINGS_FOLDED)) boss->setInternal(BOSS2_REG_STEP, 0);
}

const Boss2Step steps[] = {
    step_rest512,   step_lowerArms, step_spirals,     step_rest128,   step_claws,
    step_raiseArms, step_rest256,   step_spreadWings, step_openWings, step_oneWing,
    step_rest128,   step_bothWings, step_foldWings,
};

}  // namespace

void boss2_attack(BossEnemy* boss) {
    steps[reg(boss, BOSS2_REG_STEP)](boss);
}

// The entrance folds the wings the same way as the last step of the cycle.
bool boss2_foldWings(BossEnemy* boss) {
    return turnWings(boss, -1, WINGS_FOLDED);
}
