/*
 * Builds the second boss's parts as enemies jointed to it and, each frame, queues the pictures of
 * the whole boss. Creation goes from weak points and shields to upper arms and then forearms,
 * because a forearm is jointed to an upper arm that must already be in the parts array. Drawing
 * takes the positions and turns of arms and shields from those parts, but the wings' turns and
 * frame from the boss's registers. Wings and rails have no part of their own, so they are placed
 * straight from the joint table. boss2_createParts therefore has to run before boss2_display.
 */
#include "bosses/boss2_body.h"
#include "bosses/boss_joints.h"
#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"

namespace {

// Columns of a joint row.
constexpr int PIVOT_X = 0;
constexpr int PIVOT_Y = 1;
constexpr int JOINT_X = 2;
constexpr int JOINT_Y = 3;

constexpr int UPPER_ARM_RAISED = 96;  // the left arm's turn is its negative
constexpr int PART_HP = 1;
constexpr int IMAGE_MIDDLE = -1;

Image body() {
    return boss2Image(BOSS_IMAGE_2_BODY);
}

// A part the pool has no slot for is made here instead. It is drawn and follows its joint, but
// the pool never runs, hits or kills it, so the fight goes on and can still run out its clock.
Enemy G_standInParts[BOSS2_PART_SLOTS];

Enemy* addPart(int slot, Fixed y, int HP, int imageId, int callbackId, bool polarity,
               bool hasRotation, bool ghost) {
    Enemy* part = Level::enemiesArray->add(0, y, HP, imageId, callbackId, 0, polarity, hasRotation,
                                           0, ghost, ENEMY_ORDINARY);
    if (part) return part;
    part = &G_standInParts[slot];
    part->activate(0, y, HP, imageId, callbackId, 0, polarity, hasRotation, 0, ghost,
                   ENEMY_ORDINARY);
    return part;
}

// Hit only where its shield leaves it bare, once the fight is on.
Enemy* addWeakPoint(BossEnemy* boss, int side) {
    const int* row = boss2_jointData[BOSS2_ROW_WEAK_POINT + side];
    // HPperBar must already be set by BossEnemy::activate. With the second boss's 300 per bar,
    // each weak point starts with 600 hit points.
    Enemy* part = addPart(BOSS2_LEFT_WEAK_POINT + side, 0, 2 * boss->HPperBar, IMAGE_NULL,
                          PATTERN_2_BOSS_WEAK_POINT, boss2SidePolarity(side), false, false);
    part->joint(boss, row[JOINT_X], row[JOINT_Y], 0, 0, IMAGE_MIDDLE, IMAGE_MIDDLE, body(),
                image_entries[IMAGE_NULL], false);
    part->damageable = false;
    return part;
}

// Starts lowered below its weak point; the entrance raises it.
Enemy* addShield(BossEnemy* boss, int side) {
    // The weak point's row is used on purpose: it keeps the shield over the point it covers. The
    // weak point itself ignores the pivot columns, which belong to the shield's image.
    const int* row = boss2_jointData[BOSS2_ROW_WEAK_POINT + side];
    Enemy* part = addPart(BOSS2_LEFT_SHIELD + side, BOSS2_SHIELD_LOWERED, PART_HP,
                          IMAGE_BOSS2_LEFT_SHIELD + side, PATTERN_2_BOSS_SHIELD,
                          boss2SidePolarity(side), false, false);
    part->joint(boss, row[JOINT_X], row[JOINT_Y], row[PIVOT_X], row[PIVOT_Y], IMAGE_MIDDLE,
                IMAGE_MIDDLE, body(), image_entries[IMAGE_BOSS2_LEFT_SHIELD + side], false);
    part->damageable = false;
    // boss2_display queues the shield itself, to keep its place in the back-to-front order.
    part->visible = false;
    return part;
}

// Its position is its pivot on the body, so it turns about its shoulder.
Enemy* addUpperArm(BossEnemy* boss, int side) {
    const int* row = boss2_jointData[BOSS2_ROW_UPPER_ARM + side];
    Enemy* part = addPart(BOSS2_LEFT_UPPER_ARM + side, 0, PART_HP,
                          IMAGE_BOSS2_LEFT_UPPER_ARM + side, PATTERN_STILL, false, true, false);
    // The shoulder pivot goes in twice, the second time where weak points and shields pass
    // IMAGE_MIDDLE. queueUpperArm relies on this when it draws the arm about the same pivot.
    part->joint(boss, row[JOINT_X], row[JOINT_Y], row[PIVOT_X], row[PIVOT_Y], row[PIVOT_X],
                row[PIVOT_Y], body(), boss2Image(BOSS_IMAGE_2_LEFT_UPPER_ARM + side), false);
    part->damageable = false;
    part->visible = false;
    part->rotation = side == BOSS2_LEFT ? -UPPER_ARM_RAISED : UPPER_ARM_RAISED;
    return part;
}

// Hangs from its upper arm and follows its turn; bullets pass through it.
Enemy* addForearm(int side, Enemy* upperArm) {
    const int* row = boss2_jointData[BOSS2_ROW_FOREARM + side];
    const int* shoulder = boss2_jointData[BOSS2_ROW_UPPER_ARM + side];
    Enemy* part = addPart(BOSS2_LEFT_FOREARM + side, 0, PART_HP, IMAGE_NULL, PATTERN_STILL,
                          boss2SidePolarity(side), true, true);
    // The joint point is a pixel of the upper arm's image, and the shoulder is passed because the
    // upper arm's position stands for that pixel and not for its middle. On the left, pixel (46,
    // 13) of the forearm is fastened on pixel (8, 23) of an upper arm whose shoulder is (35, 3).
    part->joint(upperArm, row[JOINT_X], row[JOINT_Y], shoulder[PIVOT_X], shoulder[PIVOT_Y],
                row[PIVOT_X], row[PIVOT_Y], IMAGE_MIDDLE, IMAGE_MIDDLE,
                boss2Image(BOSS_IMAGE_2_LEFT_UPPER_ARM + side),
                boss2Image(BOSS_IMAGE_2_LEFT_ARM + side), false);
    part->visible = false;
    return part;
}

// Takes Fixed positions, while queueTurned takes whole pixels that its callers have already
// converted.
void queuePlain(Image img, Fixed x, Fixed y, int camRel) {
    const Rect at = {toPixels(x), toPixels(y), 0, 0};
    DC->add(img, &at, false, camRel);
}

// The point x, y is where the image's pivot pixel goes, not where its centre goes.
void queueTurned(Image img, int x, int y, int pivotX, int pivotY, int angle, int camRel) {
    const Rect at = {x, y, 0, 0};
    const Rect pivot = {pivotX, pivotY, 0, 0};
    DC->add(img, &at, &pivot, angle, false, camRel);
}

void queueWing(BossEnemy* boss, int side) {
    // Copied because getJointPoint hands out one static rectangle that its next call overwrites.
    // Its w and h carry the wing's pivot, not a size.
    const Rect p = *getJointPoint(boss, boss2_jointData, BOSS2_ROW_WING + side);
    // The left wing's five frames come first, then the right wing's. A right wing wide open is 5 *
    // 1 + 4 = 9 images after the first; a register above 4 would run from the left wing's frames
    // into the right wing's.
    const int frame =
        BOSS_IMAGE_2_LEFT_WING + BOSS2_WING_FRAMES * side + boss->getInternal(BOSS2_REG_WING_FRAME);
    queueTurned(boss2Image(frame), p.x, p.y, p.w, p.h,
                boss->getInternal(BOSS2_REG_LEFT_WING_TURN + side), boss->getCamRel());
}

void queueUpperArm(BossEnemy* boss, int side) {
    Enemy* arm = boss2Part(boss, BOSS2_LEFT_UPPER_ARM + side);
    const int* row = boss2_jointData[BOSS2_ROW_UPPER_ARM + side];
    // The pivot must come from the same row as in addUpperArm, or the drawn arm would swing away
    // from its shoulder.
    queueTurned(boss2Image(BOSS_IMAGE_2_LEFT_UPPER_ARM + side), toPixels(arm->getx()),
                toPixels(arm->gety()), row[PIVOT_X], row[PIVOT_Y], arm->rotation,
                boss->getCamRel());
}

void queueShield(BossEnemy* boss, int side) {
    Enemy* shield = boss2Part(boss, BOSS2_LEFT_SHIELD + side);
    const Rect at = {toPixels(shield->getx()), toPixels(shield->gety()), 0, 0};
    // No pivot is given because addShield fastened the shield with its position at the image's
    // middle.
    DC->add(boss2Image(BOSS_IMAGE_2_LEFT_SHIELD + side), &at, nullptr, shield->rotation, false,
            boss->getCamRel());
}

}  // namespace

void boss2_createParts(BossEnemy* boss) {
    // BossEnemy::activate has emptied the vector, so the new entries start null and the ninth
    // remains null; code that walks the whole array must allow for that.
    boss->parts.resize(BOSS2_PART_SLOTS);
    for (int side = 0; side < BOSS2_SIDES; ++side)
        boss->parts[BOSS2_LEFT_WEAK_POINT + side] = addWeakPoint(boss, side);
    for (int side = 0; side < BOSS2_SIDES; ++side)
        boss->parts[BOSS2_LEFT_SHIELD + side] = addShield(boss, side);
    for (int side = 0; side < BOSS2_SIDES; ++side)
        boss->parts[BOSS2_LEFT_UPPER_ARM + side] = addUpperArm(boss, side);
    for (int side = 0; side < BOSS2_SIDES; ++side)
        boss->parts[BOSS2_LEFT_FOREARM + side] =
            addForearm(side, boss2Part(boss, BOSS2_LEFT_UPPER_ARM + side));
}

// Back to front: the body lies over every other part.
void boss2_display(BossEnemy* boss) {
    const int camRel = boss->getCamRel();
    // Like the wings' joint points, this place is worked out for an unturned body; boss->angle is
    // not read when drawing.
    const Rect rails = *getFullJointedPos(boss, boss->bodyImage, BOSS_IMAGE_2_RAILS,
                                          boss2_jointData, BOSS2_ROW_RAILS);
    const Rect railsAt = {rails.x, rails.y, 0, 0};
    DC->add(boss2Image(BOSS_IMAGE_2_RAILS), &railsAt, false, camRel);
    for (int side = 0; side < BOSS2_SIDES; ++side) queueWing(boss, side);
    for (int side = 0; side < BOSS2_SIDES; ++side) queueUpperArm(boss, side);
    for (int side = 0; side < BOSS2_SIDES; ++side) {
        Enemy* forearm = boss2Part(boss, BOSS2_LEFT_FOREARM + side);
        // The forearm's position follows the end of the upper arm, but its image is queued without
        // any turn.
        queuePlain(boss2Image(BOSS_IMAGE_2_LEFT_ARM + side), forearm->getx(), forearm->gety(),
                   camRel);
    }
    for (int side = 0; side < BOSS2_SIDES; ++side) queueShield(boss, side);
    queuePlain(body(), boss->getx(), boss->gety(), camRel);
}
