#pragma once

// The state of the game in progress that every subsystem reads.
extern int G_gpTimer;  // frames since the script last reset it
extern int G_score;
extern int G_power;  // the gauge, 0 to 120
extern int G_chainStatus;
extern int G_inChainCount;
extern int G_maxChain;
extern bool G_hasFiredOnce;
