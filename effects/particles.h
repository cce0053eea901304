#pragma once
#include "platform/types.h"

constexpr int PARTICLE_SLOTS = 1024;

// Short-lived dots drawn straight into the frame buffer, white for light, black for shadow.
class Particles {
public:
    Fixed x[PARTICLE_SLOTS];
    Fixed y[PARTICLE_SLOTS];
    Fixed dx[PARTICLE_SLOTS];
    Fixed dy[PARTICLE_SLOTS];
    int life[PARTICLE_SLOTS];
    int shrink[PARTICLE_SLOTS];
    bool polarity[PARTICLE_SLOTS];
    int next;

    Particles();
    // Every dot gone, as at start-up: a new game shows none of the last one's.
    void clear();
    void add(Fixed x, Fixed y, int angle, Fixed speed, bool polarity, int life);
    void pulse(Fixed x, Fixed y, bool polarity);
    void handle();
};

extern Particles* G_particles;
