#pragma once
#include <cstdint>

#include "platform/screen.h"

// The cells with left <= x < right and top <= y < bottom.
class HeatArea {
public:
    int32_t left;
    int32_t top;
    int32_t bottom;
    int32_t right;
};

// One heat byte per screen pixel, stored column by column.
extern uint8_t explosionBuffer[SCREEN_W * SCREEN_H];

inline uint8_t& heatCell(int x, int y) {
    return explosionBuffer[x * SCREEN_H + y];
}

void clearHeatMap();
void clearHeatMapBorder();
bool smoothAndCool(const HeatArea& area);
