#include "effects/heat_map.h"

#include <cstring>

namespace {

constexpr int NEIGHBOURS = 8;
// Smoothed heat at or under this goes cold; above it, it loses this much.
constexpr int COOLING = 4;

int neighbourSum(int x, int y) {
    int sum = 0;
    for (int dx = -1; dx <= 1; ++dx) sum += heatCell(x + dx, y - 1) + heatCell(x + dx, y + 1);
    return sum + heatCell(x - 1, y) + heatCell(x + 1, y);
}

}  // namespace

uint8_t explosionBuffer[SCREEN_W * SCREEN_H];

void clearHeatMap() {
    std::memset(explosionBuffer, 0, sizeof(explosionBuffer));
}

void clearHeatMapBorder() {
    for (int x = 0; x < SCREEN_W; ++x) heatCell(x, 0) = heatCell(x, SCREEN_H - 1) = 0;
    for (int y = 0; y < SCREEN_H; ++y) heatCell(0, y) = heatCell(SCREEN_W - 1, y) = 0;
}

// In place, row by row: the cells to the left and above already hold their new heat.
// Returns true when every cell of the area has gone cold.
bool smoothAndCool(const HeatArea& area) {
    bool cold = true;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const int v = neighbourSum(x, y) / NEIGHBOURS;
            const bool warm = v > COOLING;
            heatCell(x, y) = static_cast<uint8_t>(warm ? v - COOLING : 0);
            cold = cold && !warm;
        }
    return cold;
}
