#pragma once
#include <atomic>
#include <vector>

#include "level/background_scroller.h"
#include "level/command_stack.h"

class SoundHandle;
class Player;
class BulletArray;
class EnemiesArray;
class BossEnemy;
class Entity;

constexpr int WAVE_ENEMY_SLOTS = 500;

// The game-loop phases.
enum Phase {
    PHASE_SCRIPT = 0,
    PHASE_INTRO = 1,
    PHASE_BOSS_WARNING = 2,
    PHASE_BOSS_FIGHT = 3,
    PHASE_BOSS_BEATEN = 4,
    PHASE_BOSS_EXPLOSION = 5,
    PHASE_BATTLE_REPORT = 6,
};

// The state of the game in progress, as static members.
class Level {
public:
    static void (*executeIntro)();
    // Written by the audio thread's channel-finished hook when the alarm ends.
    static std::atomic<int> phase;
    static bool fightingBoss;
    static bool gameEnded;
    static int counter;
    static int timer;
    static int waveIndex;
    static int waveTimer;
    static Player* p;
    static BulletArray* bArray;
    static EnemiesArray* enemiesArray;
    static BossEnemy* be;
    // One sound player serves the whole run: the title screen and the menus play through it
    // between games too.
    static SoundHandle* soundSystem;
    static int chapterNum;
    static Entity* currentWaveEnemies[WAVE_ENEMY_SLOTS];
    static int skipCommand;
    static bool continueParsing;
    static std::vector<BackgroundScroller> bgStack;
    static CommandStack commandStack;
    static int currentW;
    // The script that advanceLevel reads: the shipped level unless a test hands it another.
    static const int* stream;

    static void init(int chapter);
    static void deinit();
    static void reinit(int chapter);
    static void advanceLevel();
    static void updateBg();
    static void intro1();
    static void intro2();
    static void intro3();
    static void intro4();
    static void intro5();
};
