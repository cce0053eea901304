/*
 * Runs the fire explosion: particles heat the map, the map is smoothed and cooled, and its cells
 * are painted through the fire palette. initExplosionEngine must come first, then
 * initExplosionEffect for each explosion, and on each frame updateExplosionEffect before
 * renderExplosionEffect, which reads the area and flag the update leaves.
 */
#include "effects/explosion_engine.h"

#include <cstdlib>

#include "effects/fire_palette.h"
#include "platform/draw.h"
#include "platform/fixed.h"

namespace {

constexpr int SPEED_DRAW_RANGE = 1280;
constexpr int SPEED_DRAW_OFFSET = 768;  // more draws go backwards than forwards
// The bounds are inside out, so the first particle widened into the area replaces them.
constexpr HeatArea EMPTY_AREA = {SCREEN_W - 1, SCREEN_H - 1, 1, 1};

// Clamped because a particle has already moved when this is called and may lie off the screen.
void widenArea(const ExpParticle& particle) {
    const int px = toPixels(particle.x);
    const int py = toPixels(particle.y);
    areaToCheck.left = max(1, min(areaToCheck.left, px));
    areaToCheck.top = max(1, min(areaToCheck.top, py));
    areaToCheck.right = min(SCREEN_W - 1, max(areaToCheck.right, px));
    areaToCheck.bottom = min(SCREEN_H - 1, max(areaToCheck.bottom, py));
}

void launchParticle(ExpParticle* particle, int x, int y, int speedFactor, int ddy) {
    const int angle = std::rand() % ANGLE_FULL_TURN;
    // The draw runs from -768 to 511 before scaling; a negative speed flies opposite to the angle.
    const Fixed speed = fixmul(std::rand() % SPEED_DRAW_RANGE - SPEED_DRAW_OFFSET, speedFactor);
    particle->activate(x, y, fixmul(fixcos(angle), speed), fixmul(fixsin(angle), speed), ddy);
}

}  // namespace

ExpParticle* explosionArray[EXPLOSION_PARTICLES];
HeatArea areaToCheck = EMPTY_AREA;
bool explosionGoing = false;

void initExplosionEngine() {
    for (ExpParticle*& particle : explosionArray) particle = new ExpParticle();
    buildFirePalette();
}

void deinitExplosionEngine() {
    for (ExpParticle*& particle : explosionArray) {
        delete particle;
        particle = nullptr;
    }
}

void initExplosionEffect(int x, int y, int count, int ddy) {
    // A negative count launches nothing.
    const int n = max(0, min(count, EXPLOSION_PARTICLES));
    clearHeatMap();
    // Particles left from an earlier explosion would otherwise go on stamping heat beyond the
    // first n.
    for (ExpParticle* particle : explosionArray) particle->deactivate();
    // The speed scales with the count asked for, even beyond the particles there are.
    for (int k = 0; k < n; ++k) launchParticle(explosionArray[k], x, y, count / 2, ddy);
    // Nothing is painted until the first update has set the area.
    explosionGoing = false;
}

bool updateExplosionEffect() {
    areaToCheck = EMPTY_AREA;
    for (ExpParticle* particle : explosionArray) {
        if (!particle->isActive()) continue;
        particle->update();
        widenArea(*particle);
    }
    clearHeatMapBorder();
    const bool finished = smoothAndCool(areaToCheck);
    explosionGoing = !finished;
    return finished;
}

void stopExplosionEffect() {
    for (ExpParticle* particle : explosionArray) particle->deactivate();
    explosionGoing = false;
}

void renderExplosionEffect() {
    if (!explosionGoing) return;
    for (int y = areaToCheck.top; y < areaToCheck.bottom; ++y)
        for (int x = areaToCheck.left; x < areaToCheck.right; ++x) {
            const uint8_t v = heatCell(x, y);
            // Cold cells leave the picture behind them untouched.
            if (v == 0) continue;
            setPixelRGB(x, y, palette[v].r, palette[v].g, palette[v].b);
        }
}
