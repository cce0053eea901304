#pragma once
#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"

// The second boss's parts, in the order they are created into its parts array. Each pair is
// left then right, so a side is added to the left one.
enum Boss2Part {
    BOSS2_LEFT_WEAK_POINT = 0,
    BOSS2_RIGHT_WEAK_POINT = 1,
    BOSS2_LEFT_SHIELD = 2,
    BOSS2_RIGHT_SHIELD = 3,
    BOSS2_LEFT_UPPER_ARM = 4,
    BOSS2_RIGHT_UPPER_ARM = 5,
    BOSS2_LEFT_FOREARM = 6,
    BOSS2_RIGHT_FOREARM = 7,
    BOSS2_PART_SLOTS = 9,  // the last one stays empty
};

enum Boss2Side {
    BOSS2_LEFT = 0,
    BOSS2_RIGHT = 1,
    BOSS2_SIDES = 2,
};

// Rows of boss2_jointData: what is fastened where; pairs again left then right.
enum Boss2JointRow {
    BOSS2_ROW_UPPER_ARM = 0,
    BOSS2_ROW_FOREARM = 2,
    BOSS2_ROW_WING = 4,
    BOSS2_ROW_WEAK_POINT = 6,  // the shields sit on the same points
    BOSS2_ROW_RAILS = 8,
};

// The registers of BossEnemy the second boss keeps its state in.
enum Boss2Register {
    BOSS2_REG_LEFT_WING_TURN = 0,
    BOSS2_REG_RIGHT_WING_TURN = 1,
    BOSS2_REG_COUNT = 2,         // bursts or volleys of the current pass
    BOSS2_REG_PHASE = 3,         // the spirals' turn
    BOSS2_REG_PASS = 4,          // passes of the current attack
    BOSS2_REG_SHIELD_SPEED = 2,  // during the entrance: the rising shields' speed
    BOSS2_REG_SHIELDS_UP = 3,    // during the entrance: the shields have settled
    BOSS2_REG_WING_FRAME = 28,   // 0 closed to 4 wide open
    BOSS2_REG_SWAY = 29,
    BOSS2_REG_STEP = 31,  // the step of the attack cycle
};

constexpr int BOSS2_WING_FRAMES = 5;
constexpr int BOSS2_WINGS_SPREAD = 46;  // the left wing's turn; the right one mirrors it
constexpr int BOSS2_SHIELD_LOWERED =
    60 * 256;  // Fixed: the shields' lowest offset below their joint
// The ship is hurt within this many pixels of a point this far above the body's centre.
constexpr int BOSS2_CONTACT_RADIUS = 64;
constexpr Fixed BOSS2_CONTACT_RISE = 57 * FIXED_ONE;

inline Enemy* boss2Part(BossEnemy* boss, int part) {
    return boss->parts[part];
}

inline Image boss2Image(int id) {
    return bossImage_entries[id];
}

// Shadow on the right, light on the left.
inline bool boss2SidePolarity(int side) {
    return side == BOSS2_RIGHT;
}

void boss2_createParts(BossEnemy* boss);
void boss2_display(BossEnemy* boss);
// The wings fold in, a unit every other frame; false once they are folded.
bool boss2_foldWings(BossEnemy* boss);
// One frame of the thirteen-step attack cycle.
void boss2_attack(BossEnemy* boss);
