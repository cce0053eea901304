#pragma once
#include <atomic>

// The state of the game in progress that every subsystem reads.
extern int G_gpTimer;  // frames since the script last reset it
extern int G_score;
extern int G_power;  // the gauge, 0 to POWER_CEILING
extern int G_chainStatus;
extern int G_inChainCount;
extern int G_maxChain;
extern bool G_hasFiredOnce;

constexpr int POWER_CEILING = 120;  // what absorbing can fill the gauge to

constexpr int ENEMY_SLOTS = 500;  // the enemy pool's size, and so the kill record's

// Per pool slot, for the current frame: -1, or the polarity (0 light, 1 shadow) of the enemy
// killed there.
extern int G_killedThisFrame[ENEMY_SLOTS];

// The boss warning's alarm: its mixing channel (-2 until it is started, -1 when it could not
// play), and whether the fight is still to start when it ends. The audio thread's
// channel-finished hook reads both.
extern std::atomic<int> G_bossIntroChannel;
extern std::atomic<bool> G_runBoss;
