/*
 * Plays the level script: once a frame it reads on from Level::counter, spawning enemies from
 * plain records and running commands that steer camera, music, backgrounds, chapters and bosses.
 * advanceLevel remembers where each item starts, and readItem tells marks, commands and enemy
 * records apart. A command's handler returns the next value of the counter, so waiting and looping
 * are only a matter of the position returned. Reading goes on within the frame while items set
 * continueParsing; all state is in Level's static members.
 */
#include <cstdio>

#include "bosses/boss_enemy.h"
#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "level/level_stream.h"
#include "level/script_format.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet_array.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/sound.h"

const int* Level::stream = levelStream;

namespace {

constexpr int CHAPTER_BLACKOUT_MS = 1000;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int ALARM_NOT_STARTED = -2;

// Integers after each command's length: its code and its arguments.
constexpr int commandLength[COMMAND_COUNT] = {1, 2, 2, 2, 3, 3, 3, 3, 1, 7, 1, 3, 2, 2, 6, 2, 1};

// A command's handler gets the position of its code and returns where reading goes on.
typedef int (*ScriptCommand)(int c);

int arg(int c, int k) {
    return Level::stream[c + k];
}

// Moves by the table's length, not the one written in the script: for code 2 at position 12 the
// table gives 2, so the next item starts at 14.
int past(int c) {
    return c + commandLength[Level::stream[c]];
}

// Back to the command's own -1, so that it is read again in the next frame.
int back(int c) {
    return c - 2;
}

int waitUntil(bool done, int c) {
    return done ? past(c) : back(c);
}

// A handler that returns past() alone ends this frame's reading; with this one the next item
// follows at once.
int continueAfter(int c) {
    Level::continueParsing = true;
    return past(c);
}

int skipIf(bool condition, int c) {
    if (condition) Level::skipCommand = arg(c, 2);
    return continueAfter(c);
}

Camera& camera() {
    return DC->camera;
}

int waveReset(int c) {
    Level::waveTimer = 0;
    // The list is cleared before the index returns to 0, because the index tells how many slots
    // this wave has filled.
    for (int i = 0; i < Level::waveIndex; ++i) Level::currentWaveEnemies[i] = nullptr;
    Level::waveIndex = 0;
    Level::enemiesArray->resetEnemyCounter();
    camera().y2 = 0;
    camera().x2 = 0;
    return past(c);
}

int cameraPath(int c) {
    DC->loadCameraPath(arg(c, 1));
    return past(c);
}

// advanceLevel counts the timer down instead of reading: after a wait of 3, three calls return
// early and the fourth reads the next item.
int wait(int c) {
    Level::timer = arg(c, 1);
    return past(c);
}

int waitForTimer(int c) {
    return waitUntil(arg(c, 1) <= G_gpTimer, c);
}

int waitForCamera(int c) {
    return waitUntil(camera().x1 == arg(c, 1) && camera().y1 == arg(c, 2), c);
}

int skipIfWaveOld(int c) {
    return skipIf(arg(c, 1) < Level::waveTimer, c);
}

int skipIfLate(int c) {
    return skipIf(arg(c, 1) < G_gpTimer, c);
}

// Counts back over the positions read; its own is the most recent. A count reaching past what
// is remembered cannot be honoured, so the loop ends there instead of jumping anywhere.
int loop(int c) {
    printf("Global timer : %d\n", G_gpTimer / FRAMES_PER_SECOND);
    int count = arg(c, 2);
    if (arg(c, 1) <= G_gpTimer || count >= Level::commandStack.size()) return past(c);
    // With a count of 2, the loop's own entry and the one before it go, and reading resumes in the
    // next frame at the entry below them. One entry has to remain for top(), so the count must be
    // below the size.
    for (int i = 0; i < count; ++i) Level::commandStack.pop();
    return Level::commandStack.top();
}

int waitForWaveCleared(int c) {
    return waitUntil(Level::enemiesArray->enemiesKilled(), c);
}

int addBackground(int c) {
    Level::bgStack.push_back(BackgroundScroller(bgImage_entries[arg(c, 1)], arg(c, 2), arg(c, 3),
                                                arg(c, 4), arg(c, 5), arg(c, 6)));
    return continueAfter(c);
}

int clearBackgrounds(int c) {
    Level::bgStack.clear();
    return past(c);
}

int music(int c) {
    Level::soundSystem->playBgMusic(music_entries[arg(c, 1)], music_entries[arg(c, 2)]);
    return past(c);
}

// The next chapter's first items are read in this same frame, after a second of black screen.
int chapterChange(int c) {
    Level::chapterNum = arg(c, 1);
    Level::enemiesArray->destroyAllEnemies();
    Level::bArray->clear();
    G_chainStatus = 0;
    G_inChainCount = 0;
    G_power = 0;
    clearBufferB();
    updateScreen();
    backend().delay(CHAPTER_BLACKOUT_MS);
    camera() = Camera{0, 0, 0, 0};
    G_gpTimer = 0;
    // reinit sets continueParsing, which keeps this frame's reading going although past() alone
    // would end it.
    Level::reinit(Level::chapterNum);
    return past(c);
}

int chapterIntro(int c) {
    Level::phase = PHASE_INTRO;
    Level::currentW = 0;
    G_gpTimer = 0;
    Level::chapterNum = arg(c, 1);
    return past(c);
}

// An enemy the pool refused to hand out is not there to be fastened.
int joint(int c) {
    // The arguments number the wave's ordinary enemies from 0 in the order they were spawned.
    Enemy* child = static_cast<Enemy*>(Level::currentWaveEnemies[arg(c, 1)]);
    Entity* parent = Level::currentWaveEnemies[arg(c, 2)];
    if (child && parent)
        child->joint(parent, arg(c, 3), arg(c, 4), 0, 0, -1, -1, image_entries[IMAGE_NULL],
                     image_entries[IMAGE_NULL], arg(c, 5) != 0);
    return past(c);
}

int boss(int c) {
    Level::fightingBoss = true;
    Level::soundSystem->stopBgMusic();
    Level::phase = PHASE_BOSS_WARNING;
    G_bossIntroChannel = ALARM_NOT_STARTED;
    G_gpTimer = 0;
    BossData data = createBossData(arg(c, 1));
    Level::be->activate(&data);
    return past(c);
}

int debugDump(int c) {
    printf("Current wave timer : %d\nGlobal timer : %d\nCurrent wave index : %d\n",
           Level::waveTimer, G_gpTimer, Level::waveIndex);
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Enemy& e = Level::enemiesArray->data[i];
        if (!e.isActive()) continue;
        printf("Enemy %d :\n\tProp : %d\n\tX,Y : %d, %d\n", i, e.isProp() ? 1 : 0,
               toPixels(e.getx()), toPixels(e.gety()));
    }
    return past(c);
}

// Indexed by command code, so the order must match ScriptCode and commandLength.
const ScriptCommand scriptCommands[COMMAND_COUNT] = {
    waveReset,
    cameraPath,
    wait,
    waitForTimer,
    waitForCamera,
    skipIfWaveOld,
    skipIfLate,
    loop,
    waitForWaveCleared,
    addBackground,
    clearBackgrounds,
    music,
    chapterChange,
    chapterIntro,
    joint,
    boss,
    debugDump,
};

// Skipped by its own length like any command, so its arguments are never read as items.
int unknownCommand(int c) {
    printf("Error : %d : unknown command !\n", Level::stream[c]);
    return c + max(Level::stream[c - 1], 1);
}

void readCommand() {
    int length = Level::stream[++Level::counter];
    if (Level::skipCommand > 0) {
        // A skipped command is stepped over by the length in the script, which must therefore
        // agree with commandLength. With -1 at position 10 and a length of 3, the counter stands
        // at 11 and gains 4, giving 15.
        Level::counter += length + 1;
        Level::skipCommand -= 1;
        Level::continueParsing = true;
        return;
    }
    int c = ++Level::counter;
    int code = Level::stream[c];
    bool known = code >= 0 && code < COMMAND_COUNT;
    Level::counter = known ? scriptCommands[code](c) : unknownCommand(c);
}

void spawn(const int* r) {
    Enemy* e = Level::enemiesArray->add(toFixed(r[0]), toFixed(r[1]), r[2], r[3], r[4],
                                        Level::waveIndex, r[5] != 0, r[6] != 0, r[7], false, r[8]);
    if (r[8] != ENEMY_ORDINARY) return;
    // Stored even when null, so that later enemies keep the numbers the script's joints use.
    Level::currentWaveEnemies[Level::waveIndex] = e;
    Level::waveIndex += 1;
}

void readEnemy() {
    if (Level::skipCommand > 0) {
        Level::skipCommand -= 1;
    } else {
        spawn(Level::stream + Level::counter);
    }
    Level::counter += ENEMY_RECORD_SIZE;
    Level::continueParsing = true;
}

void readItem() {
    switch (Level::stream[Level::counter]) {
        case ITEM_COMMAND:
            readCommand();
            break;
        case ITEM_BATTLE_REPORT:
            Level::phase = PHASE_BATTLE_REPORT;
            Level::currentW = 0;
            G_gpTimer = 0;
            // This mark is left behind, so the script resumes after it; the end-of-game mark is
            // not, and another call would read it again.
            Level::counter += 1;
            break;
        case ITEM_END_OF_GAME:
            Level::gameEnded = true;
            break;
        default:
            readEnemy();
    }
}

}  // namespace

void Level::advanceLevel() {
    if (timer != 0) {
        timer -= 1;
        return;
    }
    do {
        continueParsing = false;
        // Pushed before the item is read, because reading moves the counter and a loop counts its
        // own position as the most recent.
        commandStack.push(counter);
        readItem();
    } while (continueParsing);
}
