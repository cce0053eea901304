/*
 * Declares a family of free functions that take the enemy they act on as a pointer and return
 * nothing. The shared signature lets one function pointer type hold whichever is wanted, so code
 * that calls through such a pointer need not know which behaviour it runs.
 */
#pragma once

// The forward declaration is enough for pointer parameters; a source that reaches into an Enemy
// needs the full class definition.
class Enemy;

// The behaviours of the second chapter and of the second boss's parts.
void cb_Pattern_2_1(Enemy* e);
void cb_Pattern_2_2(Enemy* e);
void cb_Pattern_2_3(Enemy* e);
void cb_Pattern_2_4(Enemy* e);
void cb_Pattern_2_5(Enemy* e);
void cb_Pattern_2_6(Enemy* e);
void cb_Pattern_2_7(Enemy* e);
void cb_Pattern_2_8(Enemy* e);
void cb_Pattern_2_9(Enemy* e);
void cb_Pattern_2_10(Enemy* e);
void cb_Pattern_2_11(Enemy* e);
void cb_Pattern_2_12(Enemy* e);
void cb_Pattern_2_13(Enemy* e);
void cb_Pattern_2_14(Enemy* e);
void cb_Pattern_2_15(Enemy* e);
void cb_Pattern_2_16(Enemy* e);
void cb_Pattern_2_17(Enemy* e);
void cb_Pattern_2_18(Enemy* e);
void cb_Pattern_2_19(Enemy* e);
void cb_Pattern_2_20(Enemy* e);
void cb_Pattern_2_21(Enemy* e);
void cb_Pattern_2_22(Enemy* e);
void cb_Pattern_2_23(Enemy* e);
void cb_Pattern_2_24(Enemy* e);
void cb_Pattern_2_25(Enemy* e);
void cb_Pattern_2_26(Enemy* e);
void cb_Pattern_2_27(Enemy* e);
void cb_Pattern_2_28(Enemy* e);
void cb_Pattern_2_29(Enemy* e);
void cb_Pattern_2_30(Enemy* e);
void cb_Pattern_2_31(Enemy* e);
void cb_Pattern_2_32(Enemy* e);
void cb_Pattern_2_33(Enemy* e);
void cb_Pattern_2_34(Enemy* e);
void cb_Pattern_2_35(Enemy* e);
void cb_Pattern_2_36(Enemy* e);
void cb_Pattern_2_wall(Enemy* e);
void cb_Pattern_2_bossWeakPoint(Enemy* e);
void cb_Pattern_2_bossShield(Enemy* e);
