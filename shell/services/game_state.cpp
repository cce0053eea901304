/*
 * Defines the shared game state with the values it holds before any game begins.
 */
#include "shell/services/game_state.h"

int G_gpTimer = 0;
int G_score = 0;
int G_power = 0;
int G_chainStatus = 0;
int G_inChainCount = 0;
int G_maxChain = 0;
bool G_hasFiredOnce = false;
int G_killedThisFrame[ENEMY_SLOTS];
std::atomic<int> G_bossIntroChannel{-2};
std::atomic<bool> G_runBoss{false};
