#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "effects/explosion_engine.h"
#include "platform/headless.h"
#include "shell/config.h"
#include "shell/game_loop.h"
#include "shell/game_observer.h"
#include "shell/services/settings.h"
#include "tests/game_fixture.h"
#include "tests/script_stream.h"

// What the loop reported, for the test to read afterwards.
struct PlayRecord {
    int continues = 0;
    int frames = 0;
    int framesAtContinue = -1;
    int livesAfterContinue = -1;
    int powerAfterContinue = -1;
    int gamesEnded = 0;
    int warningFrames = 0;
    int fightFrames = 0;
    int lastPhase = -1;
    int powerAtStart = -1;  // at the end of the first frame
    int scoreAfterContinue = -1;
    int maxChainAfterContinue = -1;
    int chainAfterContinue = -1;  // G_chainStatus and G_inChainCount, as one number
    int bulletsAfterContinue = -1;
    int killsKeptAfterContinue = -1;  // the relevant flags of the kill record
};
inline PlayRecord G_record;
// A test's own moves at the end of each frame, after the record, as a player or the rest of the
// game would make them.
inline std::function<void()> G_afterFrame;

inline int keptKills() {
    int kept = 0;
    for (bool relevant : Level::enemiesArray->destroyedEnemies.relevant) kept += relevant;
    return kept;
}

inline void onPlayStart() {}
inline void onPlayFrame() {
    G_record.frames += 1;
    if (Level::phase == PHASE_BOSS_WARNING) G_record.warningFrames += 1;
    if (Level::phase == PHASE_BOSS_FIGHT) G_record.fightFrames += 1;
    G_record.lastPhase = Level::phase;
    if (G_record.frames == 1) G_record.powerAtStart = G_power;
    if (G_record.continues == 1 && G_record.livesAfterContinue < 0) {
        G_record.livesAfterContinue = Level::p->getLives();
        G_record.powerAfterContinue = G_power;
        G_record.scoreAfterContinue = G_score;
        G_record.maxChainAfterContinue = G_maxChain;
        G_record.chainAfterContinue = 10 * G_chainStatus + G_inChainCount;
        G_record.bulletsAfterContinue = Level::bArray->bulletCount;
        G_record.killsKeptAfterContinue = keptKills();
    }
    if (G_afterFrame) G_afterFrame();
}
inline void onPlayContinue() {
    G_record.continues += 1;
    if (G_record.framesAtContinue < 0) G_record.framesAtContinue = G_record.frames;
}
inline void onPlayEnd(int) {
    G_record.gamesEnded += 1;
}
inline const GameObserver G_playRecorder = {onPlayStart, onPlayFrame, onPlayContinue, onPlayEnd};

// A game played in this process with scripted keys, on the real images.
class InProcessGame : public GameTest {
protected:
    std::vector<KeyEvent> keys;
    const int* savedStream = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        for (int id = 0; id < BOSS_IMAGE_COUNT; ++id) bossImage_entries[id] = bossImageSources[id];
        for (int id = 0; id < BG_IMAGE_COUNT; ++id) bgImage_entries[id] = bgImageSources[id];
        initExplosionEngine();
        setDefaultBindings();
        savedStream = Level::stream;
    }
    void TearDown() override {
        Level::stream = savedStream;
        deinitExplosionEngine();
        GameTest::TearDown();
    }
    void key(uint32_t down, uint32_t up, uint16_t scancode) {
        keys.push_back({down, scancode, true});
        keys.push_back({up, scancode, false});
    }
    // Hands the keys given so far to the keyboard.
    void useKeys() {
        std::sort(keys.begin(), keys.end(),
                  [](const KeyEvent& a, const KeyEvent& b) { return a.ms < b.ms; });
        headlessSetScript(keys.data(), static_cast<int>(keys.size()));
        updateKeys();
    }
    // Plays one game to its end with the keys given so far.
    void playWithKeys() {
        useKeys();
        playGame();
    }
};

// A whole game on a small level of its own, its events recorded.
class PlayGameTest : public InProcessGame {
protected:
    ScriptStreamBuilder level;
    std::vector<KeyEvent> lateKeys;

    void SetUp() override {
        InProcessGame::SetUp();
        G_record = PlayRecord();
        G_afterFrame = nullptr;
        G_gameObserver = &G_playRecorder;
    }
    void TearDown() override {
        G_gameObserver = nullptr;
        G_afterFrame = nullptr;
        InProcessGame::TearDown();
    }
    // From now on the keyboard plays these events instead, their times counted from now; it
    // takes them at its next refresh, which the frame after next reads.
    void keysFromNow(std::initializer_list<KeyEvent> events) {
        std::vector<KeyEvent> later(events);
        for (KeyEvent& e : later) e.ms += headlessNow();
        lateKeys.swap(later);
        headlessSetScript(lateKeys.data(), static_cast<int>(lateKeys.size()));
    }
    // Escape pressed now and released 300 ms later.
    void escapeNow() { keysFromNow({{0, KEY_ESCAPE, true}, {300, KEY_ESCAPE, false}}); }
    void play() {
        level.command(CODE_WAIT, {1000000});
        level.endOfGame();
        Level::stream = level.data();
        playWithKeys();
    }
};
