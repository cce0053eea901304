#pragma once
#include <cstdint>

// The head-up display drawn over each frame of a game.
void drawScoreLine(const int chainColours[3]);
void drawPowerGauge(bool gaugeBlink);
void drawLives();

// The power gauge's colour for each polarity.
constexpr uint16_t LIGHT_GAUGE = 0x03FF;
constexpr uint16_t SHADOW_GAUGE = 0xF800;
constexpr int POWER_SLOTS = 12;
constexpr int POWER_PER_SLOT = 10;
