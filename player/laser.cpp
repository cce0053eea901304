#include <cstdlib>

#include "effects/particles.h"
#include "enemies/enemy.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "player/bullet.h"
#include "shell/services/game_state.h"

namespace {

constexpr int GROWTH = 6;
constexpr int FULL_LENGTH = 319;  // grows while at most this long
constexpr int SAMPLES = 25;       // across the beam, one pixel apart
constexpr int CENTRE_SAMPLE = SAMPLES / 2;
constexpr int PHASE_PER_FRAME = -48;
constexpr int PHASE_PER_PIXEL = 5;
constexpr int CORE_SWELL = 2;
constexpr int CORE_BASE = 1536;  // 4 to 8 pixels
constexpr int GLOW_SWELL = 3;
constexpr int GLOW_BASE = 2304;  // 6 to 12 pixels
constexpr uint16_t LIGHT_CORE = 0xFFFF;
constexpr uint16_t SHADOW_CORE = 0x0000;
constexpr uint16_t SHADOW_GLOW = 0xF800;
constexpr int SPARK_KINDS = 4;
constexpr int SPARK_SPREAD = 64;
constexpr Fixed SPARK_SPEED = 256;
constexpr int SPARK_LIFE = 32;

// The offset a length covers along a cosine, in pixels.
int along(int cosine, int length) {
    return (cosine * length) >> FIXED_SHIFT;
}

// Pale blue next to the core, fading to (0, 128, 255) at the glow's edge.
uint16_t glowColour(bool polarity, int glow, int d) {
    if (polarity) return SHADOW_GLOW;
    return r5g6b5((glow - d) * 256 / glow, 128 + (glow - d) * 128 / glow, 255);
}

}  // namespace

void Laser::activate(Enemy* origin, bool polarity, int angleOffset) {
    this->origin = origin;
    Entity::activate();
    this->polarity = polarity;
    amplitude = 0;
    this->angleOffset = angleOffset;
    followOrigin();
    G_particles->pulse(toFixed(x), toFixed(y), polarity);
}

// The beam starts on the edge of the enemy's sprite, in the beam's direction.
void Laser::followOrigin() {
    angle = angleOffset - origin->getRotation();
    x = toPixels(origin->getx()) + ((fixcos(angle) * imageWidth(origin->img)) / 2 >> FIXED_SHIFT);
    y = toPixels(origin->gety()) + ((fixsin(angle) * imageHeight(origin->img)) / 2 >> FIXED_SHIFT);
}

void Laser::handle() {
    followOrigin();
    if (amplitude <= FULL_LENGTH) amplitude += GROWTH;
}

Rect* Laser::getVector() {
    static Rect r;
    r.x = x;
    r.y = y;
    r.w = along(fixcos(angle), amplitude);
    r.h = along(fixsin(angle), amplitude);
    return &r;
}

void Laser::getSides(Rect* a, Rect* b) {
    const int s = fixsin(-angle) * LASER_SIDE_WIDTH / 2 >> FIXED_SHIFT;
    const int c = fixcos(-angle) * LASER_SIDE_WIDTH / 2 >> FIXED_SHIFT;
    a->x = x - s;
    a->y = y - c;
    b->x = x + s;
    b->y = y + c;
}

// Drawn straight into the frame, under every sprite the queue draws later; the core and the
// glow swell and shrink along the beam, and the pattern runs along it over time.
void Laser::draw() {
    const int sparks = std::rand() % SPARK_KINDS + 1;
    for (int i = 0; i < sparks; ++i)
        G_particles->add(toFixed(x), toFixed(y),
                         angle + std::rand() % SPARK_SPREAD - SPARK_SPREAD / 2, SPARK_SPEED,
                         polarity, SPARK_LIFE);
    const int tipX = x + along(fixcos(angle), amplitude);
    const int tipY = y + along(fixsin(angle), amplitude);
    const int nx = fixsin(-angle);
    const int ny = fixcos(-angle);
    int phase = PHASE_PER_FRAME * G_gpTimer;
    walkLine(x, y, tipX, tipY, [&](int px, int py) {
        phase += PHASE_PER_PIXEL;
        drawCrossSection(px, py, nx, ny, phase);
    });
}

void Laser::drawCrossSection(int px, int py, int nx, int ny, int phase) {
    const int core = (CORE_SWELL * fixcos(phase) + CORE_BASE) >> FIXED_SHIFT;
    const int glow = (GLOW_SWELL * fixsin(phase) + GLOW_BASE) >> FIXED_SHIFT;
    Fixed sx = toFixed(px) - CENTRE_SAMPLE * nx;
    Fixed sy = toFixed(py) - CENTRE_SAMPLE * ny;
    for (int i = 0; i < SAMPLES; ++i, sx += nx, sy += ny) {
        const int d = abs(i - CENTRE_SAMPLE);
        const int cx = toPixels(sx);
        const int cy = toPixels(sy);
        if (d <= core) {
            const uint16_t colour = polarity ? SHADOW_CORE : LIGHT_CORE;
            setPixel(cx, cy, colour);
            setPixel(cx + 1, cy, colour);
            setPixel(cx, cy + 1, colour);
            setPixel(cx + 1, cy + 1, colour);
        } else if (d <= glow) {
            setPixel(cx, cy, glowColour(polarity, glow, d));
        }
    }
}
