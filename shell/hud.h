#pragma once

// The head-up display drawn over each frame of a game.
void drawScoreLine(const int chainColours[3]);
void drawPowerGauge(bool gaugeBlink);
void drawLives();

constexpr int POWER_SLOTS = 12;
constexpr int POWER_PER_SLOT = 10;
