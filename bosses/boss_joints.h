#pragma once
#include "platform/types.h"

class BossEnemy;
class Entity;

constexpr int BOSS_JOINT_FIELDS = 4;  // pivot x, pivot y, joint x, joint y
constexpr int BOSS1_JOINTS = 5;
constexpr int BOSS2_JOINTS = 9;

// The joint point is a pixel of the body image; the pivot, the pixel of the part's image that
// is fastened on it.
extern const int boss1_jointData[BOSS1_JOINTS][BOSS_JOINT_FIELDS];
extern const int boss2_jointData[BOSS2_JOINTS][BOSS_JOINT_FIELDS];

// The screen pixel of the row's joint point on the unturned body in x, y, and the row's pivot
// in w (x) and h (y). A static rectangle, to be read at once.
Rect* getJointPoint(BossEnemy* boss, const int (*jointData)[BOSS_JOINT_FIELDS], int row);
// Where the centre of the part image is drawn, unturned, so that its pivot lies on the joint
// point of the body centred on the entity. A static rectangle, to be read at once.
Rect* getFullJointedPos(Entity* entity, int bodyImageIndex, int partImageIndex,
                        const int (*jointData)[BOSS_JOINT_FIELDS], int row);
