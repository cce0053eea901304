#pragma once

class Enemy;

// The behaviours of the first chapter and its boss, with the box and prop behaviours that
// both chapters share.
void cb_Pattern_null(Enemy* e);
void cb_Pattern_box(Enemy* e);
void cb_Pattern_prop(Enemy* e);
void cb_Pattern_1_1(Enemy* e);
void cb_Pattern_1_2(Enemy* e);
void cb_Pattern_1_3(Enemy* e);
void cb_Pattern_1_4(Enemy* e);
void cb_Pattern_1_5(Enemy* e);
void cb_Pattern_1_6(Enemy* e);
void cb_Pattern_1_7(Enemy* e);
void cb_Pattern_1_8(Enemy* e);
void cb_Pattern_1_9(Enemy* e);
void cb_Pattern_1_10(Enemy* e);
void cb_Pattern_1_11(Enemy* e);
void cb_Pattern_1_12(Enemy* e);
void cb_Pattern_1_13(Enemy* e);
void cb_Pattern_1_14(Enemy* e);
void cb_Pattern_1_15(Enemy* e);
void cb_Pattern_1_16(Enemy* e);
void cb_Pattern_1_17(Enemy* e);
void cb_Pattern_1_18(Enemy* e);
void cb_Pattern_1_19(Enemy* e);
void cb_Pattern_1_20(Enemy* e);
void cb_Pattern_1_21(Enemy* e);
void cb_Pattern_1_boss(Enemy* e);
void cb_Pattern_1_bossGrenade(Enemy* e);
