#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/screen.h"
#include "tests/play_game_fixture.h"

namespace {

constexpr uint32_t FRAME_MS = 16;

void keepLast(const uint16_t* frame, uint32_t, void* context) {
    auto* last = static_cast<std::vector<uint16_t>*>(context);
    last->assign(frame, frame + SCREEN_PIXELS);
}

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

// Closing the window or a signal ends the game at once wherever it waits, as Escape would.
struct QuitInPlay {
    const char* where;
    void (*build)(ScriptStreamBuilder* level);
    uint32_t quitAt;
    int continues;
    int phase;  // of the last frame
};

const QuitInPlay QUITS_IN_PLAY[] = {
    // A solid block on the ship's starting point destroys it every time it is vulnerable.
    {"ContinuePrompt", [](ScriptStreamBuilder* level) { level->enemy(160, 180, ENEMY_SOLID_PROP); },
     25000, 1, PHASE_SCRIPT},
    {"BattleReport", [](ScriptStreamBuilder* level) { level->battleReport(); }, 2000, 0,
     PHASE_BATTLE_REPORT},
};

class QuitInPlayTest : public PlayGameTest, public testing::WithParamInterface<QuitInPlay> {};

TEST_P(QuitInPlayTest, EndsTheGameAtOnce) {
    const QuitInPlay& c = GetParam();
    c.build(&level);
    keys.push_back({c.quitAt, 0, false, EVENT_QUIT});
    play();
    EXPECT_EQ(G_record.continues, c.continues);
    EXPECT_EQ(G_record.lastPhase, c.phase);
    EXPECT_EQ(G_record.gamesEnded, 1);
    // Seen at the next present, the game ends with the frame after it.
    EXPECT_LE(headlessNow(), c.quitAt + 3 * FRAME_MS);
    EXPECT_TRUE(quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Where, QuitInPlayTest, testing::ValuesIn(QUITS_IN_PLAY),
                         [](const testing::TestParamInfo<QuitInPlay>& info) {
                             return std::string(info.param.where);
                         });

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

// Without its alarm sound the warning still ends, and lasts as long as with it.
TEST_F(PlayGameTest, BossWarningLastsAsLongWithoutTheAlarmSound) {
    level.command(CODE_BOSS, {0});
    key(6000, 6300, KEY_ESCAPE);
    play();
    const int sounding = G_record.warningFrames;
    EXPECT_NEAR(sounding, 3500 / 16, 2) << "the alarm plays for 3.5 s";

    wait_no_key_pressed(KEY_ESCAPE);
    G_record = PlayRecord();
    freeSoundChunk(sound_entries[SOUND_BOSS_ALERT]);
    sound_entries[SOUND_BOSS_ALERT] = nullptr;
    keys.clear();
    key(headlessNow() + 6000, headlessNow() + 6300, KEY_ESCAPE);
    testing::internal::CaptureStdout();
    playWithKeys();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Error happened : "), std::string::npos);
    EXPECT_NEAR(G_record.warningFrames, sounding, 1);
}

// A window that loses the keyboard pauses the game as the pause key would, and only the
// player's own key resumes it. Each pause tap is held past a pass of the pause screen.
constexpr uint32_t PAUSE_TAP = 150;
constexpr uint32_t RESUMED = 3000 + PAUSE_TAP;
constexpr uint32_t QUIT_AT = 5000;

struct FocusCase {
    const char* what;
    std::vector<uint32_t> pauseTaps;
    uint32_t blurAt;
    int frames;  // played before Escape
};

const FocusCase FOCUS_CASES[] = {
    {"lost in play, back by the pause key", {3000}, 1000, (1000 + QUIT_AT - RESUMED) / 16},
    {"lost in play, never back", {}, 1000, 1000 / 16},
    {"lost in the cooldown after a pause",
     {1000, 1500, 3000},
     1500 + PAUSE_TAP + 10,
     (1000 + 10 + QUIT_AT - RESUMED) / 16},
    {"lost during a pause: resumed for good", {1000, 3000}, 2000, (1000 + QUIT_AT - RESUMED) / 16},
    {"lost before the game", {}, 0, QUIT_AT / 16},
};

TEST_F(PlayGameTest, LosingFocusPausesTheGameUntilThePlayersKey) {
    level.command(CODE_WAIT, {1000000});
    level.endOfGame();
    std::vector<uint16_t> last;
    headlessSetFrameSink(keepLast, &last);
    for (const FocusCase& c : FOCUS_CASES) {
        SCOPED_TRACE(c.what);
        G_record = PlayRecord();
        keys.clear();
        const uint32_t start = headlessNow();
        for (uint32_t tap : c.pauseTaps) key(start + tap, start + tap + PAUSE_TAP, G_pauseKey);
        keys.push_back({start + c.blurAt, 0, false, EVENT_BLUR});
        key(start + QUIT_AT, start + QUIT_AT + 300, KEY_ESCAPE);
        Level::stream = level.data();
        playWithKeys();
        EXPECT_NEAR(G_record.frames, c.frames, 8);
        if (c.pauseTaps.empty() && c.blurAt) {
            EXPECT_EQ(last[100 * SCREEN_W + 60], COLOUR_BLACK) << "the pause box";
            EXPECT_EQ(last[120 * SCREEN_W + 62], COLOUR_WHITE) << "the pause box";
        }
        wait_no_key_pressed(KEY_ESCAPE);
    }
}

}  // namespace
