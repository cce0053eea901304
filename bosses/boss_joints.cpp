/*
 * Holds the joint tables of both bosses and turns a row into screen pixels, measured from the
 * top-left corner of a body image centred on its entity.
 */
#include "bosses/boss_joints.h"

#include "bosses/boss_enemy.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"

const int boss1_jointData[BOSS1_JOINTS][BOSS_JOINT_FIELDS] = {
    {11, 4, 38, 22}, {11, 8, 74, 22}, {22, 8, 38, 23}, {24, 22, 73, 23}, {2, 8, 72, 22},
};
const int boss2_jointData[BOSS2_JOINTS][BOSS_JOINT_FIELDS] = {
    {35, 3, 19, 71},   {4, 3, 123, 72},   {46, 13, 8, 23},   {15, 14, 32, 23}, {120, 32, 11, 68},
    {17, 32, 130, 68}, {19, 12, 49, 113}, {19, 12, 99, 113}, {38, 0, 71, 102},
};

namespace {

// The order must match the columns of the tables above.
enum JointField { PIVOT_X, PIVOT_Y, JOINT_X, JOINT_Y };

// The top-left pixel of the body image centred on the entity.
int bodyLeft(Entity* entity, Image body) {
    return toPixels(entity->getx()) - (imageWidth(body) >> 1);
}
int bodyTop(Entity* entity, Image body) {
    return toPixels(entity->gety()) - (imageHeight(body) >> 1);
}

}  // namespace

// For a body of 150 by 160 pixels centred on (160, 120), the corner is (85, 40). The left wing's
// row {120, 32, 11, 68} then gives the point (96, 108) with pivot (120, 32).
Rect* getJointPoint(BossEnemy* boss, const int (*jointData)[BOSS_JOINT_FIELDS], int row) {
    static Rect point;
    const int* joint = jointData[row];
    const Image body = bossImage_entries[boss->bodyImage];
    point.x = bodyLeft(boss, body) + joint[JOINT_X];
    point.y = bodyTop(boss, body) + joint[JOINT_Y];
    point.w = joint[PIVOT_X];
    point.h = joint[PIVOT_Y];
    return &point;
}

Rect* getFullJointedPos(Entity* entity, int bodyImageIndex, int partImageIndex,
                        const int (*jointData)[BOSS_JOINT_FIELDS], int row) {
    static Rect centre;
    const int* joint = jointData[row];
    const Image body = bossImage_entries[bodyImageIndex];
    const Image part = bossImage_entries[partImageIndex];
    // Joint minus pivot gives the part's left edge, and half its width moves that to the centre.
    // For the rails the edge is 71 - 38 = 33 pixels right of the body's.
    centre.x = bodyLeft(entity, body) + joint[JOINT_X] - joint[PIVOT_X] + (imageWidth(part) >> 1);
    centre.y = bodyTop(entity, body) + joint[JOINT_Y] - joint[PIVOT_Y] + (imageHeight(part) >> 1);
    return &centre;
}
