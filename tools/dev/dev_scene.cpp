#include "tools/dev/dev_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "effects/particles.h"
#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/config.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"
#include "shell/services/sound.h"
#include "tools/dev/headless_run.h"
#include "tools/dev/scene_enemies.h"

namespace {

constexpr int EXIT_TIMED_OUT = 2;
constexpr int EXIT_USAGE = 2;
constexpr uint16_t BACKGROUND = 0x7BEF;  // mid grey: both polarities show against it
constexpr uint8_t HURT_KEY = 11;         // H
constexpr int START_X = 160;
constexpr int START_Y = 180;
constexpr int FPS = 60;

void onDeadline(uint32_t now) {
    printf("scene stopped at %u ms\n", now);
    fflush(stdout);
    exit(EXIT_TIMED_OUT);
}

// As start-up does it: the sound player must be open before the sounds load, and the ship
// takes its images from the tables, so the level objects are built again after them.
void buildScene() {
    setDefaultBindings();
    Level::init(1);
    setAllVolumesToZero();
    buildGameLUTs();
    initBuffering();
    if (!G_particles) G_particles = new Particles();
    if (!DC) DC = new DrawingCandidates();
    Level::init(1);
    Level::p->x = toFixed(START_X);
    Level::p->y = toFixed(START_Y);
}

// Takes "--enemies PRESET" out of the arguments; false when the preset is missing or unknown.
bool takePreset(int* argc, char** argv, ScenePreset* preset) {
    int kept = 0;
    for (int i = 0; i < *argc; ++i) {
        if (strcmp(argv[i], "--enemies") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        if (i + 1 >= *argc) return false;
        *preset = findSceneEnemies(argv[++i]);
        if (!*preset) return false;
    }
    *argc = kept;
    return true;
}

// One frame in the order the game loop runs its updates; false once Escape is held.
bool sceneFrame() {
    G_gpTimer += 1;
    clearBuffer(BACKGROUND);
    const int actionBits = getk();
    if (actionBits & ACTION_QUIT) return false;
    if (isKeyPressed(HURT_KEY) && Level::p->isHurtable()) Level::p->hurt();
    Level::p->handle(actionBits);
    Level::enemiesArray->handle();
    fireSceneEnemies();
    Level::bArray->handle();
    G_particles->handle();
    DC->flush();
    Level::enemiesArray->handleExplosions();
    updateScreen();
    constrainFrameRate(FPS);
    return true;
}

}  // namespace

int sceneCommand(int argc, char** argv) {
    const std::string usage = std::string("usage: velmora-dev scene SCRIPT [--enemies ") +
                              SCENE_ENEMY_PRESETS +
                              "] [--shot FRAME=FILE.png]... [--hash-every N] [--max-ms MS]";
    ScenePreset preset = nullptr;
    if (!takePreset(&argc, argv, &preset)) {
        printf("%s\n", usage.c_str());
        return EXIT_USAGE;
    }
    if (!startHeadlessRun(argc, argv, usage.c_str(), onDeadline)) return EXIT_USAGE;
    buildScene();
    if (preset) preset();
    while (sceneFrame()) {
    }
    Level::deinit();
    freeGameLUTs();
    deinitBuffering();
    fflush(stdout);
    return 0;
}
