#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "tests/play_game_fixture.h"

namespace {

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

}  // namespace
