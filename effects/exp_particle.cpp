/*
 * Moves one explosion particle and stamps its falling heat into the heat map as a plus sign, until
 * it cools to zero or nears the map's edge.
 */
#include "effects/exp_particle.h"

#include "effects/heat_map.h"
#include "platform/fixed.h"

namespace {

// Must be a multiple of HEAT_STEP: update stops only at exactly 0, and an odd heat would wrap past
// it.
constexpr uint8_t START_HEAT = 254;
constexpr int HEAT_STEP = 2;

// The plus-sign stamp reaches one cell each way, so its centre keeps off the map's edge.
bool stampFits(int cx, int cy) {
    return cx >= 1 && cx <= SCREEN_W - 2 && cy >= 1 && cy <= SCREEN_H - 2;
}

}  // namespace

void ExpParticle::activate(int x, int y, Fixed dx, Fixed dy, Fixed ddy) {
    this->x = toFixed(x);
    this->y = toFixed(y);
    this->dx = dx;
    this->dy = dy;
    this->ddy = ddy;
    heat = START_HEAT;
    active = true;
}

void ExpParticle::update() {
    const int cx = toPixels(x);
    const int cy = toPixels(y);
    if (!stampFits(cx, cy)) {
        deactivate();
        return;
    }
    heatCell(cx, cy) = heatCell(cx - 1, cy) = heatCell(cx + 1, cy) = heat;
    heatCell(cx, cy - 1) = heatCell(cx, cy + 1) = heat;
    if (heat != 0)
        heat = static_cast<uint8_t>(heat - HEAT_STEP);
    else
        deactivate();
    x += dx;
    y += dy;
    dy += ddy;
}
