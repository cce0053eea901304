#pragma once
#include "effects/exp_particle.h"
#include "effects/heat_map.h"

constexpr int EXPLOSION_PARTICLES = 500;

// Allocated once at start-up, released at shutdown.
extern ExpParticle* explosionArray[EXPLOSION_PARTICLES];
// The cells smoothed and drawn this frame: the bounding box of the active particles.
extern HeatArea areaToCheck;
// Set while the last update left a warm cell; the picture is drawn only then.
extern bool explosionGoing;

void initExplosionEngine();
void deinitExplosionEngine();
void initExplosionEffect(int x, int y, int count, int ddy);
bool updateExplosionEffect();
// Ends the explosion at once: nothing of it is drawn until the next one starts.
void stopExplosionEffect();
void renderExplosionEffect();
