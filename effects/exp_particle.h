#pragma once
#include <cstdint>

#include "platform/types.h"

// A hot particle of the fire explosion: it stamps its heat into the heat map as it flies.
class ExpParticle {
public:
    Fixed x = 0;
    Fixed y = 0;
    Fixed dx = 0;
    Fixed dy = 0;
    Fixed ddy = 0;
    uint8_t heat = 0;
    bool active = false;

    void activate(int x, int y, Fixed dx, Fixed dy, Fixed ddy);
    void deactivate() { active = false; }
    bool isActive() const { return active; }
    void update();
};
