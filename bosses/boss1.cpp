/*
 * Runs a boss fight in three patterns: an armed left arm, an armed right arm, then the bare body.
 * boss1_icb1 plays the entrance and starts the first fight; boss1_cb then draws the body each
 * frame, works out the current pattern and hands over to its function in fightPatterns. When the
 * pattern changes, the field is cleared and boss1_icb2 glides the boss home, pauses and starts the
 * next fight. The remaining callbacks, one per pattern, answer for hits, contact, and the distance
 * and angle to the part under attack. Progress lives in the boss's numbered registers, while the
 * glide step and the stream counters are globals shared by any boss using this code.
 */
#include "bosses/boss1.h"

#include "bosses/boss_enemy.h"
#include "bosses/boss_joints.h"
#include "effects/explosion_engine.h"
#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/bullet_array.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

Boss1Streams G_boss1Streams = BOSS1_STREAMS_AT_START;

namespace {

constexpr int CAMERA_MODE = 2;

enum Boss1Register {
    REG_CLOCK = 0,
    REG_ARM_TURN = 1,  // in the entrance
    // Shares slot 1 with REG_ARM_TURN. The entrance ends only when the arm's turn has climbed to
    // 0, so the volley count starts from 0 without a reset of its own; an entrance ending on
    // another value would shift the first volley cycle.
    REG_VOLLEYS = 1,   // in the last pattern
    REG_LEFT_STUMP_TURN = 2,
    REG_RIGHT_STUMP_TURN = 3,
    REG_SWING = 30,
    REG_WAIT = 31,
};

constexpr int BODY_W = 112;
constexpr int BODY_H = 92;
constexpr int LEFT_ARM_W = 19;
constexpr int LEFT_ARM_H = 89;

constexpr Fixed HOME_X = 160 * FIXED_ONE;
// Half the body's height, 46 pixels, so the body's top edge rests on the top of the screen.
constexpr Fixed HOME_Y = BODY_H * FIXED_ONE / 2;
constexpr Fixed START_Y = -HOME_Y;  // just above the screen
// From -46 to 46 pixels at half a pixel a frame, the descent takes 184 frames and lands exactly on
// HOME_Y.
constexpr Fixed DESCENT_STEP = FIXED_ONE / 2;
constexpr int ARM_START_TURN = -32;
constexpr int PAUSE_FRAMES = 64;
constexpr int GLIDE_FRAMES = 64;
constexpr int SWAY_TILT = 12;

constexpr int ESCORT_LEFT_X = 20;
constexpr int ESCORT_RIGHT_X = 300;
constexpr int ESCORT_Y = -20;
constexpr int ESCORT_HP = 100;
constexpr int GRENADES = 4;
constexpr int HOMINGS = 5;
constexpr int HOMING_SPREAD = 32;

constexpr int BULLET_SPEED = 512;
constexpr int FAN_PERIOD = 8;
constexpr int WIDE_FAN_BIT = 8;
constexpr int STREAM_PERIOD = 6;
constexpr int STREAM_BULLETS = 4;
constexpr int STREAM_VOLLEYS = 4;  // then as many at rest
constexpr int STREAM_BASE = 16;
constexpr int STREAM_SHIFT = 6;
constexpr int STREAM_SPREAD = 21;
constexpr int VOLLEY_PERIOD = 128;
constexpr int VOLLEY_CYCLE = 11;
constexpr int LAST_GRENADE_VOLLEY = 5;
constexpr int FIRST_HOMING_VOLLEY = 7;

constexpr int WEAK_SCORE = 40;
constexpr int STRONG_SCORE = 20;

// The glide back to the middle, per frame.
Fixed dx = 0;
// Set by startTransition and read by glide on the later frames of the same transition.
Fixed dy = 0;

Rect bodyCentre(const BossEnemy* boss) {
    return {toPixels(boss->x), toPixels(boss->y), 0, 0};
}

// The joint point of a row, turned with the body about its centre when asked.
Rect jointPoint(BossEnemy* boss, int row, bool turned) {
    // Works on a copy, so turning the point leaves the joint table's result alone. Only x and y
    // are meant to turn: w and h hold the pivot inside the part's image, and drawPart and
    // fireStreams still read them afterwards.
    Rect p = *getJointPoint(boss, boss1_jointData, row);
    if (turned) rotate(p.x, p.y, toPixels(boss->x), toPixels(boss->y), boss->angle, &p);
    return p;
}

// The point at (offsetX, offsetY) from the joint point, turned about it with the body.
Rect fromJoint(const BossEnemy* boss, const Rect& joint, int offsetX, int offsetY) {
    Rect out = {};
    rotate(joint.x + offsetX, joint.y + offsetY, joint.x, joint.y, boss->angle, &out);
    return out;
}

void drawBody(BossEnemy* boss) {
    const Rect at = bodyCentre(boss);
    DC->add(bossImage_entries[BOSS_IMAGE_1_BODY], &at, false, CAMERA_MODE);
}

// The part's pivot lands on the joint point and the part turns about it.
void drawPart(BossEnemy* boss, int row, int image, bool turned, int turn, bool flash) {
    const Rect at = jointPoint(boss, row, turned);
    const Rect pivot = {at.w, at.h, 0, 0};
    DC->add(bossImage_entries[image], &at, &pivot, turn, flash, CAMERA_MODE);
}

// Hit points left when a pattern begins: its own share plus those of the patterns after it. With
// pattern 0 this is the boss's full total.
int sharesFrom(const BossEnemy* boss, int pattern) {
    return getHPsum(boss->HPperPat, pattern, boss->patternsNb - 1);
}

void addEscort(int x, int waveIndex, bool polarity) {
    Level::enemiesArray->add(toFixed(x), toFixed(ESCORT_Y), ESCORT_HP,
                             IMAGE_BOSS1_ENEMY_SHIP_LIGHT + polarity, PATTERN_1_BOSS_ESCORT,
                             waveIndex, polarity, true, 0, false, ENEMY_ORDINARY);
}

// Whatever damage or time brought the pattern on, it starts with its full share.
void beginFight(BossEnemy* boss, bool leftEscort, bool rightEscort) {
    addEscort(ESCORT_LEFT_X, 0, leftEscort);
    addEscort(ESCORT_RIGHT_X, 1, rightEscort);
    boss->HP = sharesFrom(boss, boss->currentPattern);
    boss->fighting = true;
}

void fire(const Rect& muzzle, int direction, bool polarity) {
    Level::bArray->add(toFixed(muzzle.x), toFixed(muzzle.y), direction, BULLET_SPEED,
                       IMAGE_ENEMY_BULLET_1_LIGHT, polarity, true, 0);
}

// --- Entrance ---

void startEntrance(BossEnemy* boss) {
    boss->bodyImage = BOSS_IMAGE_1_BODY;
    boss->camRel = CAMERA_MODE;
    boss->x = HOME_X;
    boss->y = START_Y;
    boss->HP = boss->maxHP = sharesFrom(boss, 0);
    // The left arm starts an eighth of a turn away from its rest, as a full turn is 256 units.
    boss->setInternal(REG_ARM_TURN, ARM_START_TURN);
    boss->angle = 0;
    boss->introStarted = true;
    boss->setInternal(REG_WAIT, 0);
}

// One step every other frame.
void swingArm(BossEnemy* boss) {
    // The arm moves on even counts only, so the 32 units from -32 to 0 take 63 frames when the
    // count starts at 0.
    if (boss->getInternal(REG_SWING) % 2 == 0) boss->incInternal(REG_ARM_TURN);
    boss->incInternal(REG_SWING);
}

void endEntrance(BossEnemy* boss) {
    boss->lastPattern = boss->currentPattern = 0;
    boss->setInternal(REG_SWING, 0);
    boss->setInternal(REG_WAIT, 0);
    beginFight(boss, SHADOW, SHADOW);
}

// --- Fight ---

struct Fan {
    int count;
    int directions[3];
};
// Both fans are symmetric about 64. The narrow one fires at 80 and 48, the wide one at 96, 64 and
// 32, so each fills the gaps of the other. The third entry here is padding that count keeps from
// being fired.
constexpr Fan NARROW_FAN = {2, {80, 48, 0}};
constexpr Fan WIDE_FAN = {3, {96, 64, 32}};

void fireFan(BossEnemy* boss, int t) {
    const Rect joint = jointPoint(boss, BOSS1_ROW_LEFT_ARM_ARMED, true);
    const Rect muzzle = fromJoint(boss, joint, 0, LEFT_ARM_H);
    // Called on multiples of 8 only, so this bit flips from one call to the next: frame 8 is wide,
    // 16 narrow, 24 wide.
    const Fan& fan = (t & WIDE_FAN_BIT) ? WIDE_FAN : NARROW_FAN;
    // Taking off the body's tilt turns the whole fan along with the arm.
    for (int i = 0; i < fan.count; ++i) fire(muzzle, fan.directions[i] - boss->angle, LIGHT);
}

// Each stream fires its volleys, rests as long, and so on; the three are out of step.
void fireStreams(BossEnemy* boss) {
    const Rect joint = jointPoint(boss, BOSS1_ROW_RIGHT_ARM_ARMED, true);
    // The offset from the pivot to the middle of the square image, so the bullets leave the arm's
    // centre.
    const Rect muzzle = fromJoint(boss, joint, BOSS1_RIGHT_ARM_SIZE / 2 - joint.w,
                                  BOSS1_RIGHT_ARM_SIZE / 2 - joint.h);
    Boss1Streams& s = G_boss1Streams;
    for (int k = 0; k < BOSS1_STREAMS; ++k) {
        if (s.canFire[k]) {
            // With no tilt, stream 0 fires at 16, 37, 58 and 79, stream 1 at 22, 43, 64 and 85,
            // and stream 2 at 28, 49, 70 and 91, so the three interleave instead of overlapping.
            const int base = STREAM_SHIFT * k + STREAM_BASE - boss->angle;
            for (int i = 0; i < STREAM_BULLETS; ++i) fire(muzzle, base + STREAM_SPREAD * i, SHADOW);
            s.bulletFired[k] += 1;
        } else {
            s.bulletFired[k] -= 1;
        }
        // Tested after the count has moved. Tested before, a stream about to fire from 0 would be
        // flipped to rest and count below 0, out of reach of both limits.
        if (s.bulletFired[k] == 0 || s.bulletFired[k] == STREAM_VOLLEYS)
            s.canFire[k] = !s.canFire[k];
    }
}

// The body sways about the middle and tilts with it; the frame counter after this frame.
int sway(BossEnemy* boss) {
    const int t = boss->getInternal(REG_CLOCK);
    boss->x -= fixcos(t / 2) / 2;
    boss->angle = fixmul(SWAY_TILT, fixsin(t / 2));
    boss->incInternal(REG_CLOCK);
    return boss->getInternal(REG_CLOCK);
}

void fightWithLeftArm(BossEnemy* boss) {
    const int t = sway(boss);
    drawPart(boss, BOSS1_ROW_RIGHT_ARM_FIRST, BOSS_IMAGE_1_RIGHTARM_ARMED1, true, boss->angle,
             false);
    drawPart(boss, BOSS1_ROW_LEFT_ARM_ARMED, BOSS_IMAGE_1_LEFTARM_ARMED, true, boss->angle,
             boss->damaged);
    // t was already advanced by sway, so from a clock of 0 the first fan comes on frame 8, not at
    // once.
    if (t % FAN_PERIOD == 0) fireFan(boss, t);
}

void fightWithRightArm(BossEnemy* boss) {
    const int t = sway(boss);
    drawPart(boss, BOSS1_ROW_LEFT_STUMP, BOSS_IMAGE_1_LEFTARM_NONARMED, true, boss->angle, false);
    drawPart(boss, BOSS1_ROW_RIGHT_ARM_ARMED, BOSS_IMAGE_1_RIGHTARM_ARMED2, true, boss->angle,
             boss->damaged);
    if (t % STREAM_PERIOD == 0) fireStreams(boss);
}

void throwGrenades(BossEnemy* boss, bool polarity) {
    const Rect p = jointPoint(boss, BOSS1_ROW_LEFT_STUMP, false);
    // All four start from the same point with one hit point; the index m is what tells them apart.
    for (int m = 0; m < GRENADES; ++m)
        Level::enemiesArray->add(toFixed(p.x), toFixed(p.y), 1,
                                 IMAGE_BOSS1_GRENADE_LIGHT + polarity, PATTERN_1_BOSS_GRENADE, m,
                                 polarity, true, 0, true, ENEMY_ORDINARY);
}

void fireHomings(BossEnemy* boss) {
    const Rect p = jointPoint(boss, BOSS1_ROW_RIGHT_STUMP, false);
    // Directions 0, 32, 64, 96 and 128: an even spread over half a turn.
    for (int n = 0; n < HOMINGS; ++n)
        Level::bArray->add_homing(toFixed(p.x), toFixed(p.y), HOMING_SPREAD * n, Level::p, LIGHT);
}

// Grenades alternating light and shadow, a pause, then homing bullets.
void fightWithBody(BossEnemy* boss) {
    drawPart(boss, BOSS1_ROW_LEFT_STUMP, BOSS_IMAGE_1_LEFTARM_NONARMED, false,
             boss->getInternal(REG_LEFT_STUMP_TURN), false);
    drawPart(boss, BOSS1_ROW_RIGHT_STUMP, BOSS_IMAGE_1_RIGHTARM_NONARMED, true,
             boss->getInternal(REG_RIGHT_STUMP_TURN), false);
    boss->incInternal(REG_CLOCK);
    if (boss->getInternal(REG_CLOCK) % VOLLEY_PERIOD != 0) return;
    // Counts 0 to 5 throw grenades, 6 does nothing and 7 to 10 fire homing bullets. At one count
    // every 128 frames the cycle lasts 1408 frames.
    const int s = boss->getInternal(REG_VOLLEYS) % VOLLEY_CYCLE;
    if (s <= LAST_GRENADE_VOLLEY) throwGrenades(boss, s % 2 == 1);
    if (s >= FIRST_HOMING_VOLLEY) fireHomings(boss);
    boss->incInternal(REG_VOLLEYS);
}

constexpr BossCallback fightPatterns[BOSS_PATTERN_SLOTS] = {fightWithLeftArm, fightWithRightArm,
                                                            fightWithBody};

// The next frames play the transition into the new pattern.
void changePattern(BossEnemy* boss) {
    boss->lastPattern = boss->currentPattern;
    boss->introStarted = false;
    boss->fighting = false;
    Level::enemiesArray->destroyAllEnemies();
    Level::bArray->clear();
}

// --- Transition ---

// Into patterns 1 and 2: the weapon lost, and the right part shown meanwhile.
struct Transition {
    int lostWeaponRow;
    int rightRow;
    int rightImage;
    bool rightEscort;
};
constexpr Transition transitions[] = {
    {BOSS1_ROW_LEFT_ARM_ARMED, BOSS1_ROW_RIGHT_ARM_FIRST, BOSS_IMAGE_1_RIGHTARM_ARMED1, LIGHT},
    {BOSS1_ROW_RIGHT_ARM_ARMED, BOSS1_ROW_RIGHT_STUMP, BOSS_IMAGE_1_RIGHTARM_NONARMED, SHADOW},
};
constexpr int EXPLOSION_PARTICLES_LOST_WEAPON = 150;

// Valid for patterns 1 and 2 only: pattern 0 is reached through the entrance and has no entry, so
// it would index before the table.
const Transition& transitionInto(int pattern) {
    return transitions[pattern - 1];
}

void startTransition(BossEnemy* boss) {
    // An even share of the way for each frame: 32 pixels off the middle gives half a pixel a frame
    // over 64 frames. The division truncates, so the steps may add up to slightly less than the
    // distance, which glideAxis allows for.
    dx = (HOME_X - boss->x) / GLIDE_FRAMES;
    dy = (HOME_Y - boss->y) / GLIDE_FRAMES;
    const Rect p = jointPoint(boss, transitionInto(boss->currentPattern).lostWeaponRow, false);
    initExplosionEffect(p.x, p.y, EXPLOSION_PARTICLES_LOST_WEAPON, 0);
    boss->introStarted = true;
    boss->angle = 0;
}

// Compared in whole pixels, because truncated steps need not land on the exact fixed-point target.
bool atHome(const BossEnemy* boss) {
    return toPixels(boss->x) == toPixels(HOME_X) && toPixels(boss->y) == toPixels(HOME_Y);
}

// One axis of the glide. An axis on its target pixel stays there. A truncated step of 0 would
// never get there, and a step larger than a pixel could jump over it: the axis is then put on
// the target, so the glide always ends.
Fixed glideAxis(Fixed at, Fixed step, Fixed target) {
    const int goal = toPixels(target);
    if (toPixels(at) == goal) return at;
    const Fixed next = at + step;
    // Coming from below, landing on the goal also flips the comparison, hence the last test. With
    // goal 160, pixel 159 moving to 161 is put on the target, while 159 moving to 160 is kept as
    // it is.
    const bool passes = (toPixels(at) < goal) != (toPixels(next) < goal) && toPixels(next) != goal;
    return step == 0 || passes ? target : next;
}

void glide(BossEnemy* boss) {
    boss->x = glideAxis(boss->x, dx, HOME_X);
    boss->y = glideAxis(boss->y, dy, HOME_Y);
}

// The fire of the lost weapon belongs to the transition: the fight resumes without it.
void pauseThenFight(BossEnemy* boss) {
    if (boss->getInternal(REG_WAIT) >= PAUSE_FRAMES) {
        // The next pattern times its sway and its shots from this clock, and the boss is in the
        // middle now.
        boss->setInternal(REG_CLOCK, 0);
        boss->setInternal(REG_WAIT, 0);
        stopExplosionEffect();
        beginFight(boss, LIGHT, transitionInto(boss->currentPattern).rightEscort);
    }
    boss->incInternal(REG_WAIT);
}

// --- Collisions and targets ---

bool inside(int x, int y, const Rect& box) {
    return x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
}

// The arm turned about its joint point, against the projectile's screen pixel.
bool armMeets(BossEnemy* boss, Bullet* bullet, int row, int w, int h) {
    const Rect p = jointPoint(boss, row, false);
    Rect box = {};
    // The joint's w and h place the arm's top left corner. The test box is upright, so for a
    // tilted arm it also takes in some space around the arm.
    getBoundingBox(p.x - p.w, p.y - p.h, w, h, p.x, p.y, boss->angle, &box);
    return inside(toPixels(bullet->getx()), toPixels(bullet->gety()), box);
}

// Uses an upright box, 56 pixels to each side and 46 up and down. That fits because the body is
// only a target in the last pattern, where the angle stays at the 0 set by startTransition.
bool bodyMeets(BossEnemy* boss, Bullet* bullet) {
    const Fixed halfW = BODY_W * FIXED_ONE / 2;
    const Fixed halfH = BODY_H * FIXED_ONE / 2;
    const Fixed bx = bullet->getx();
    const Fixed by = bullet->gety();
    return bx >= boss->x - halfW && bx <= boss->x + halfW && by >= boss->y - halfH &&
           by <= boss->y + halfH;
}

// Shots of the weak polarity score and deal twice as much.
int strike(Bullet* bullet, bool weakPolarity, int damage) {
    const bool weak = bullet->getPolarity() == weakPolarity;
    G_score += weak ? WEAK_SCORE : STRONG_SCORE;
    return weak ? damage * 2 : damage;
}

Rect leftArmMiddle(BossEnemy* boss) {
    const Rect joint = jointPoint(boss, BOSS1_ROW_LEFT_ARM_ARMED, true);
    return fromJoint(boss, joint, 0, LEFT_ARM_H / 2);
}

int distanceTo(const Rect& point, PowerFragment* fragment) {
    return distance(point.x, point.y, toPixels(fragment->getx()), toPixels(fragment->gety()));
}

// Wraps the point in a temporary entity, because the fragment's angle function takes an entity and
// not a pair of coordinates.
int angleTo(const Rect& point, PowerFragment* fragment) {
    Entity mark;
    mark.x = toFixed(point.x);
    mark.y = toFixed(point.y);
    mark.active = true;
    return fragment->angleToEntity(&mark);
}

}  // namespace

void boss1_icb1(BossEnemy* boss) {
    if (!boss->introStarted) startEntrance(boss);
    // One phase advances per frame: descent, pause, arm swing, then the fight. REG_WAIT keeps its
    // final value during the swing, so the pause is not entered again; endEntrance clears it for
    // the transitions.
    if (boss->y < HOME_Y) {
        boss->y += DESCENT_STEP;
    } else if (boss->getInternal(REG_WAIT) < PAUSE_FRAMES) {
        boss->incInternal(REG_WAIT);
    } else if (boss->getInternal(REG_ARM_TURN) != 0) {
        swingArm(boss);
    } else {
        endEntrance(boss);
    }
    drawBody(boss);
    drawPart(boss, BOSS1_ROW_RIGHT_ARM_FIRST, BOSS_IMAGE_1_RIGHTARM_ARMED1, false, boss->angle,
             false);
    drawPart(boss, BOSS1_ROW_LEFT_ARM_ARMED, BOSS_IMAGE_1_LEFTARM_ARMED, true,
             boss->angle + boss->getInternal(REG_ARM_TURN), false);
}

void boss1_icb2(BossEnemy* boss) {
    if (!boss->introStarted) startTransition(boss);
    // Runs on every frame of the transition, through both the glide and the pause, until
    // pauseThenFight stops the effect.
    updateExplosionEffect();
    if (atHome(boss)) {
        pauseThenFight(boss);
    } else {
        glide(boss);
    }
    const Transition& into = transitionInto(boss->currentPattern);
    drawBody(boss);
    drawPart(boss, into.rightRow, into.rightImage, false, boss->angle, false);
    drawPart(boss, BOSS1_ROW_LEFT_STUMP, BOSS_IMAGE_1_LEFTARM_NONARMED, true, boss->angle, false);
}

void boss1_cb(BossEnemy* boss) {
    // The body is added before the pattern function adds the arms. It flashes only in the last
    // pattern; in the first two the damaged arm flashes instead.
    const Rect at = bodyCentre(boss);
    DC->add(bossImage_entries[BOSS_IMAGE_1_BODY], &at, nullptr, boss->angle,
            boss->currentPattern == 2 && boss->damaged, CAMERA_MODE);
    boss->currentPattern = getPatternID(boss);
    if (boss->currentPattern != boss->lastPattern) {
        changePattern(boss);
        // Leaves before the new pattern's function can run, so nothing is fired until the
        // transition has played.
        return;
    }
    fightPatterns[boss->currentPattern](boss);
    // Cleared after the drawing that reads it, so one hit flashes for a single frame.
    boss->damaged = false;
}

// Only the left arm can be hit in this pattern; a shot that misses it returns 0 and scores
// nothing.
int boss1_ccb1(BossEnemy* boss, Bullet* bullet, int damage) {
    if (!armMeets(boss, bullet, BOSS1_ROW_LEFT_ARM_ARMED, LEFT_ARM_W, LEFT_ARM_H)) return 0;
    return strike(bullet, BOSS1_WEAK_POLARITY[0], damage);
}

int boss1_ccb2(BossEnemy* boss, Bullet* bullet, int damage) {
    if (!armMeets(boss, bullet, BOSS1_ROW_RIGHT_ARM_ARMED, BOSS1_RIGHT_ARM_SIZE,
                  BOSS1_RIGHT_ARM_SIZE))
        return 0;
    return strike(bullet, BOSS1_WEAK_POLARITY[1], damage);
}

int boss1_ccb3(BossEnemy* boss, Bullet* bullet, int damage) {
    if (!bodyMeets(boss, bullet)) return 0;
    return strike(bullet, BOSS1_WEAK_POLARITY[2], damage);
}

// Touching the first boss does not hurt the ship.
bool boss1_pccb1(BossEnemy*) {
    return false;
}
bool boss1_pccb2(BossEnemy*) {
    return false;
}
bool boss1_pccb3(BossEnemy*) {
    return false;
}

int boss1_dcb1(BossEnemy* boss, PowerFragment* fragment) {
    return distanceTo(leftArmMiddle(boss), fragment);
}
int boss1_dcb2(BossEnemy* boss, PowerFragment* fragment) {
    return distanceTo(jointPoint(boss, BOSS1_ROW_RIGHT_ARM_ARMED, true), fragment);
}
int boss1_dcb3(BossEnemy* boss, PowerFragment* fragment) {
    return distanceTo(bodyCentre(boss), fragment);
}

int boss1_acb1(BossEnemy* boss, PowerFragment* fragment) {
    return angleTo(leftArmMiddle(boss), fragment);
}
int boss1_acb2(BossEnemy* boss, PowerFragment* fragment) {
    return angleTo(jointPoint(boss, BOSS1_ROW_RIGHT_ARM_ARMED, true), fragment);
}
int boss1_acb3(BossEnemy* boss, PowerFragment* fragment) {
    // The target is the body's centre, which is the boss's own position, so no temporary entity is
    // needed.
    return fragment->angleToEntity(boss);
}
