#include "level/level.h"

#include "bosses/boss_enemy.h"
#include "enemies/enemies_array.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/sound.h"

void (*Level::executeIntro)() = nullptr;
std::atomic<int> Level::phase{PHASE_SCRIPT};
bool Level::fightingBoss = false;
bool Level::gameEnded = false;
int Level::counter = 0;
int Level::timer = 0;
int Level::waveIndex = 0;
int Level::waveTimer = 0;
Player* Level::p = nullptr;
BulletArray* Level::bArray = nullptr;
EnemiesArray* Level::enemiesArray = nullptr;
BossEnemy* Level::be = nullptr;
SoundHandle* Level::soundSystem = nullptr;
int Level::chapterNum = 0;
Entity* Level::currentWaveEnemies[WAVE_ENEMY_SLOTS] = {};
int Level::skipCommand = 0;
bool Level::continueParsing = false;
std::vector<BackgroundScroller> Level::bgStack;
CommandStack Level::commandStack;
int Level::currentW = 0;

namespace {

// Start-up builds a first set before the asset tables exist, and every game builds its own.
template <typename T>
void replace(T*& object) {
    delete object;
    object = new T();
}

void (*const chapterIntros[])() = {Level::intro1, Level::intro2, Level::intro3, Level::intro4,
                                   Level::intro5};
constexpr int CHAPTER_COUNT = 5;
// More layers than any chapter stacks, so that adding one during play never allocates.
constexpr size_t BG_LAYER_ROOM = 16;

}  // namespace

void Level::init(int chapter) {
    replace(p);
    replace(bArray);
    replace(enemiesArray);
    replace(be);
    if (!soundSystem) soundSystem = new SoundHandle();
    bgStack.reserve(BG_LAYER_ROOM);
    counter = 0;
    reinit(chapter);
}

void Level::deinit() {
    bgStack.clear();
    while (!commandStack.empty()) commandStack.pop();
    soundSystem->stopBgMusic();
    release(p);
    release(bArray);
    release(enemiesArray);
    release(be);
}

// The next chapter is read on from where the script stands: counter, the stacks and the wave
// list stay as they are.
void Level::reinit(int chapter) {
    chapterNum = chapter;
    phase = PHASE_SCRIPT;
    fightingBoss = false;
    waveTimer = 0;
    waveIndex = 0;
    timer = 0;
    skipCommand = 0;
    gameEnded = false;
    continueParsing = true;
    if (chapter >= 1 && chapter <= CHAPTER_COUNT) executeIntro = chapterIntros[chapter - 1];
}
