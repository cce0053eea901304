/*
 * Keeps a ring of dots in parallel arrays, where a life of 0 marks an idle slot. add writes at
 * next without looking at what is there, so a full ring loses its oldest dot; handle ages, moves
 * and draws the rest.
 */
#include "effects/particles.h"

#include <cstdlib>

#include "platform/draw.h"
#include "platform/fixed.h"

namespace {

constexpr int SPEED_JITTER_RANGE = 256;  // a random change of -128 to +127
constexpr int SHRINK_STEPS = 4;          // the radius starts near 3 and falls to 0
constexpr Fixed PULSE_SPEED = 768;
constexpr int PULSE_LIFE = 60;

uint16_t dotColour(bool polarity) {
    return polarity ? COLOUR_BLACK : COLOUR_WHITE;
}

}  // namespace

Particles* G_particles = nullptr;

Particles::Particles() {
    clear();
}

void Particles::clear() {
    for (int& l : life) l = 0;
    next = 0;
}

void Particles::add(Fixed x, Fixed y, int angle, Fixed speed, bool polarity, int life) {
    speed += std::rand() % SPEED_JITTER_RANGE - SPEED_JITTER_RANGE / 2;
    this->x[next] = x;
    this->y[next] = y;
    dx[next] = fixmul(fixcos(angle), speed);
    dy[next] = fixmul(fixsin(angle), speed);
    this->polarity[next] = polarity;
    this->life[next] = life;
    // A life under the steps would leave nothing to divide the radius by.
    shrink[next] = max(life / SHRINK_STEPS, 1);
    next = (next + 1) % PARTICLE_SLOTS;
}

// One dot for each of the 256 angle units, a quarter of the ring: a fifth pulse within 60 frames
// overwrites the first.
void Particles::pulse(Fixed x, Fixed y, bool polarity) {
    for (int angle = 0; angle < ANGLE_FULL_TURN; ++angle)
        add(x, y, angle, PULSE_SPEED, polarity, PULSE_LIFE);
}

void Particles::handle() {
    for (int i = 0; i < PARTICLE_SLOTS; ++i) {
        if (life[i] == 0) continue;
        --life[i];
        x[i] += dx[i];
        y[i] += dy[i];
        // A life of 60 gives a shrink of 15, so the radius runs from 59 / 15 = 3 down to 0 for the
        // last fifteen frames.
        fillCircle(toPixels(x[i]), toPixels(y[i]), life[i] / shrink[i], dotColour(polarity[i]));
    }
}
