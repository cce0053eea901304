/*
 * Places small fixed groups of enemies in the level and makes some of them shoot on a timer. A
 * preset is looked up by name and returned as a function; calling it fills the enemy pool and, for
 * the light and shadow rows, records the shooters. fireSceneEnemies then goes through that record
 * on later frames, so it does nothing for a preset that recorded none.
 */
#include "tools/dev/scene_enemies.h"

#include <cstring>

#include "assets/image_ids.h"
#include "enemies/enemies_array.h"
#include "enemies/enemy.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/game_state.h"

namespace {

constexpr int ENEMY_HP = 10;
constexpr int ROW_SIZE = 8;
constexpr int ROW_LEFT = 48;
constexpr int ROW_STEP = 32;
constexpr int ROW_Y = 50;
constexpr int FIRE_PERIOD = 30;
constexpr Fixed BULLET_SPEED = 2 * FIXED_ONE;
constexpr int LIGHT_LASER_X = 100;
constexpr int SHADOW_LASER_X = 220;

// Pointers to enemies the pool has handed out, not owned here. Only the first G_shooterCount
// entries count.
Enemy* G_shooters[ROW_SIZE];
int G_shooterCount = 0;

// The image follows the polarity: false takes the light ship's image, true the one whose id comes
// next.
Enemy* place(int x, int y, bool polarity) {
    return Level::enemiesArray->add(toFixed(x), toFixed(y), ENEMY_HP,
                                    IMAGE_ENEMY_SHIP_0_LIGHT + (polarity ? 1 : 0), PATTERN_STILL, 0,
                                    polarity, false, 0, false, ENEMY_ORDINARY);
}

// polarityOf picks each enemy's polarity by its place in the row.
void row(bool (*polarityOf)(int i), bool withShooters) {
    // Forgets the shooters of an earlier row, even when the new row has none.
    G_shooterCount = 0;
    for (int i = 0; i < ROW_SIZE; ++i) {
        Enemy* enemy = place(ROW_LEFT + i * ROW_STEP, ROW_Y, polarityOf(i));
        // Places 0, 2, 4 and 6 can shoot, at x 48, 112, 176 and 240. An enemy the pool did not
        // give is left out, so the recorded pointers are never null.
        if (withShooters && i % 2 == 0 && enemy) G_shooters[G_shooterCount++] = enemy;
    }
}

void lightRow() {
    row([](int) { return false; }, true);
}

void shadowRow() {
    row([](int) { return true; }, true);
}

void fragmentTargets() {
    row([](int i) { return i % 2 == 1; }, false);
    G_power = POWER_CEILING;
}

void burningLasers() {
    Enemy* light = place(LIGHT_LASER_X, ROW_Y, false);
    Enemy* shadow = place(SHADOW_LASER_X, ROW_Y, true);
    if (light) Level::bArray->fire_laser(light, false, ANGLE_DOWN);
    if (shadow) Level::bArray->fire_laser(shadow, true, ANGLE_DOWN);
}

struct NamedPreset {
    const char* name;
    ScenePreset place;
};

constexpr NamedPreset PRESETS[] = {
    {"light", lightRow},
    {"shadow", shadowRow},
    {"fragments", fragmentTargets},
    {"lasers", burningLasers},
};

}  // namespace

const char* const SCENE_ENEMY_PRESETS = "light|shadow|fragments|lasers";

ScenePreset findSceneEnemies(const char* name) {
    for (const NamedPreset& preset : PRESETS)
        if (strcmp(preset.name, name) == 0) return preset.place;
    return nullptr;
}

void fireSceneEnemies() {
    // Fires only on frames where the timer is a multiple of 30, so all shooters fire together.
    if (G_gpTimer % FIRE_PERIOD != 0) return;
    for (int i = 0; i < G_shooterCount; ++i) {
        Enemy* shooter = G_shooters[i];
        const int aim = shooter->angleToEntity(Level::p);
        // A shooter that is no longer active, or gets a negative angle, is passed over while the
        // others still fire.
        if (!shooter->isActive() || aim < 0) continue;
        Level::bArray->add(shooter->getx(), shooter->gety(), aim, BULLET_SPEED,
                           IMAGE_ENEMY_BULLET_0_LIGHT, shooter->getPolarity(), true,
                           shooter->getCamRel());
    }
}
