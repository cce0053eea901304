#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/explosion_engine.h"
#include "platform/headless.h"
#include "shell/game_loop.h"
#include "shell/game_observer.h"
#include "shell/settings.h"
#include "tests/game_fixture.h"
#include "tests/script_stream.h"

namespace {

// What the loop reported, for the test to read afterwards.
struct Record {
    int continues = 0;
    int frames = 0;
    int framesAtContinue = -1;
    int livesAfterContinue = -1;
    int powerAfterContinue = -1;
    int gamesEnded = 0;
    int warningFrames = 0;
};
Record G_record;

void onStart() {}
void onFrame() {
    G_record.frames += 1;
    if (Level::phase == PHASE_BOSS_WARNING) G_record.warningFrames += 1;
    if (G_record.continues == 1 && G_record.livesAfterContinue < 0) {
        G_record.livesAfterContinue = Level::p->getLives();
        G_record.powerAfterContinue = G_power;
    }
}
void onContinue() {
    G_record.continues += 1;
    if (G_record.framesAtContinue < 0) G_record.framesAtContinue = G_record.frames;
}
void onEnd(int) {
    G_record.gamesEnded += 1;
}
const GameObserver recorder = {onStart, onFrame, onContinue, onEnd};

// A whole game in this process, on a small level of its own, with scripted keys.
class PlayGameTest : public GameTest {
protected:
    ScriptStreamBuilder level;
    std::vector<KeyEvent> keys;
    const int* savedStream = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        for (int id = 0; id < BOSS_IMAGE_COUNT; ++id) bossImage_entries[id] = bossImageSources[id];
        initExplosionEngine();
        setDefaultBindings();
        savedStream = Level::stream;
        G_record = Record();
        G_gameObserver = &recorder;
    }
    void TearDown() override {
        G_gameObserver = nullptr;
        Level::stream = savedStream;
        deinitExplosionEngine();
        GameTest::TearDown();
    }
    void key(uint32_t down, uint32_t up, uint16_t scancode) {
        keys.push_back({down, scancode, true});
        keys.push_back({up, scancode, false});
    }
    void play() {
        std::sort(keys.begin(), keys.end(),
                  [](const KeyEvent& a, const KeyEvent& b) { return a.ms < b.ms; });
        headlessSetScript(keys.data(), static_cast<int>(keys.size()));
        updateKeys();
        level.command(CODE_WAIT, {1000000});
        level.endOfGame();
        Level::stream = level.data();
        playGame();
    }
};

// A solid block on the ship's starting point destroys it every time it is vulnerable.
TEST_F(PlayGameTest, ContinueAfterTheLastLifeGivesFourLivesAndAnEmptyGauge) {
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    key(1000, 26000, KEY_ENTER);  // held: every prompt is answered at once
    key(28000, 28500, KEY_ESCAPE);
    play();
    EXPECT_GE(G_record.continues, 1);
    EXPECT_GT(G_record.framesAtContinue, 4 * 250) << "four ships, each with its whole explosion";
    EXPECT_EQ(G_record.livesAfterContinue, 4);
    EXPECT_EQ(G_record.powerAfterContinue, 0);
    EXPECT_EQ(G_record.gamesEnded, 1);
}

TEST_F(PlayGameTest, EscapeAtTheContinuePromptEndsTheGame) {
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    key(25000, 25300, KEY_ESCAPE);
    play();
    EXPECT_EQ(G_record.continues, 1);
    EXPECT_EQ(G_record.gamesEnded, 1);
    EXPECT_FALSE(G_keys[KEY_ESCAPE]) << "the prompt waits for Escape to be released";
}

// The game stands still while paused: the virtual clock runs on, no frame is played.
TEST_F(PlayGameTest, PauseFreezesTheGameUntilPauseIsPressedAgain) {
    key(1000, 1050, G_pauseKey);
    key(3000, 3050, G_pauseKey);
    key(5000, 5300, KEY_ESCAPE);
    play();
    EXPECT_NEAR(G_record.frames, (5000 - 2050) / 16, 8) << "about two seconds without frames";
}

TEST_F(PlayGameTest, EscapeDuringAPauseEndsTheGame) {
    key(1000, 1050, G_pauseKey);
    key(2000, 2300, KEY_ESCAPE);
    play();
    EXPECT_NEAR(G_record.frames, 1000 / 16, 5) << "the frames before the pause, and no more";
    EXPECT_EQ(G_record.gamesEnded, 1);
}

// Without its alarm sound the warning still ends, after the length the alarm would have played.
TEST_F(PlayGameTest, BossWarningEndsWithoutTheAlarmSound) {
    freeSoundChunk(sound_entries[SOUND_BOSS_ALERT]);
    sound_entries[SOUND_BOSS_ALERT] = nullptr;
    level.command(CODE_BOSS, {0});
    key(6000, 6300, KEY_ESCAPE);
    testing::internal::CaptureStdout();
    play();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Error happened : "), std::string::npos);
    EXPECT_NEAR(G_record.warningFrames, 210, 2);
}

}  // namespace
