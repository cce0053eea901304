/*
 * Checks how settings are saved and loaded, using temporary files: written() captures the bytes
 * that writeToConfig() produces and readBytes() feeds bytes to readFromConfig(), while the
 * settings themselves live in globals. Direction keys are not stored but worked out from the arrow
 * option on reading. Gameplay flags that depend on the difficulty are set later still, by
 * deriveConfigSettings().
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "shell/config.h"
#include "shell/services/settings.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    // The globals outlive a test, so known values are put back before each one; otherwise the
    // result would depend on the order of the tests.
    void SetUp() override {
        setDefaultBindings();
        G_usingArrows = false;
        G_difficulty = DIFFICULTY_NORMAL;
        G_displayBg = true;
    }
    static std::vector<int> written() {
        FILE* file = tmpfile();
        writeToConfig(file);
        // C requires a positioning call such as rewind() when a stream switches from writing to
        // reading.
        rewind(file);
        std::vector<int> bytes;
        // c is an int because fgetc() returns EOF outside the range of byte values; a char could
        // confuse byte 255 with the end of the file.
        for (int c; (c = fgetc(file)) != EOF;) bytes.push_back(c);
        fclose(file);
        return bytes;
    }
    static void readBytes(const std::vector<int>& bytes) {
        FILE* file = tmpfile();
        for (int b : bytes) fputc(b, file);
        rewind(file);
        readFromConfig(file);
        fclose(file);
    }
};

TEST_F(ConfigTest, DefaultsWithArrowsOnAreWrittenAsSevenBytes) {
    G_usingArrows = true;
    EXPECT_EQ(written(), (std::vector<int>{12, 18, 19, 16, 1, 1, 1}));
}

// Arrow byte 0 gives the scancodes of S, A, D and W, and a non-zero byte, 2 as well as 1, gives
// the arrow keys. The checks after the loop see the state left by the last case.
TEST_F(ConfigTest, ReadingSetsTheDirectionKeysFromTheArrowOption) {
    struct Case {
        int arrowByte;
        bool arrows;
        uint8_t down, left, right, up;
    };
    for (const Case& c : {Case{0, false, 22, 4, 7, 26}, Case{1, true, 81, 80, 79, 82},
                          Case{2, true, 81, 80, 79, 82}}) {
        readBytes({10, 26, 19, 16, 2, c.arrowByte, 0});
        EXPECT_EQ(G_usingArrows, c.arrows);
        EXPECT_EQ(G_downKey, c.down);
        EXPECT_EQ(G_leftKey, c.left);
        EXPECT_EQ(G_rightKey, c.right);
        EXPECT_EQ(G_upKey, c.up);
    }
    EXPECT_EQ(G_fireKey, 10) << "scancode 10 is a raw byte, not a line end";
    EXPECT_EQ(G_polarityKey, 26);
    EXPECT_EQ(G_difficulty, DIFFICULTY_HARD);
    EXPECT_FALSE(G_displayBg);
    EXPECT_EQ(written(), (std::vector<int>{10, 26, 19, 16, 2, 1, 0})) << "option 2 comes back as 1";
}

// A setting changes only if the file reaches its byte: the difficulty is byte 4, so length 4
// leaves it at 1 and length 5 sets it to 0. The up key follows byte 5, turning from 26 to 82 at
// length 6. SetUp() runs again in each round so that no value carries over from a shorter file.
TEST_F(ConfigTest, ShortFilesKeepTheSettingsTheyDoNotReach) {
    for (size_t length = 0; length <= 7; ++length) {
        SetUp();
        std::vector<int> bytes = {30, 31, 32, 33, 0, 1, 0};
        bytes.resize(length);
        readBytes(bytes);
        EXPECT_EQ(G_fireKey, length > 0 ? 30 : 12) << length;
        EXPECT_EQ(G_pauseKey, length > 3 ? 33 : 16) << length;
        EXPECT_EQ(G_difficulty, length > 4 ? 0 : 1) << length;
        EXPECT_EQ(G_usingArrows, length > 5) << length;
        EXPECT_EQ(G_upKey, length > 5 ? 82 : 26) << length;
        EXPECT_EQ(G_displayBg, length <= 6) << length;
    }
}

TEST_F(ConfigTest, OutOfRangeDifficultyBecomesNormal) {
    for (int byte : {3, 200, 255}) {
        // Starting from Easy shows that Normal is really assigned and not just the previous value
        // kept.
        G_difficulty = DIFFICULTY_EASY;
        readBytes({12, 18, 19, 16, byte, 0, 1});
        EXPECT_EQ(G_difficulty, DIFFICULTY_NORMAL) << byte;
    }
}

// What the game writes is in range; a difficulty past Hard or a flag other than 0 or 1 is not,
// whatever the keys are.
TEST_F(ConfigTest, InRangeAreTheSettingsTheGameCanWrite) {
    // The two rounds give both flags both of their values: Easy with arrows off and background on,
    // Hard the other way round.
    for (int difficulty : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
        G_difficulty = difficulty;
        G_usingArrows = difficulty == DIFFICULTY_HARD;
        G_displayBg = difficulty != DIFFICULTY_HARD;
        const std::vector<int> bytes = written();
        const std::vector<uint8_t> settings(bytes.begin(), bytes.end());
        EXPECT_TRUE(configInRange(settings.data())) << difficulty;
    }
    struct Case {
        std::vector<uint8_t> bytes;
        bool inRange;
    };
    for (const Case& c :
         {Case{{255, 0, 10, 26, 2, 1, 1}, true}, Case{{12, 18, 19, 16, 3, 0, 1}, false},
          Case{{12, 18, 19, 16, 1, 2, 1}, false}, Case{{12, 18, 19, 16, 1, 0, 2}, false}}) {
        EXPECT_EQ(configInRange(c.bytes.data()), c.inRange)
            << int(c.bytes[4]) << " " << int(c.bytes[5]) << " " << int(c.bytes[6]);
    }
}

// The table's defaults are a first run's file, and the bindings of a first run steer with W, A,
// S, D whatever the arrow option is.
TEST_F(ConfigTest, DefaultsAreAFirstRunsFile) {
    // The settings are first moved away from their defaults, so a reset that skips one of them
    // shows up in the bytes.
    G_difficulty = DIFFICULTY_HARD;
    G_displayBg = false;
    G_usingArrows = true;
    for (const ConfigSetting& setting : configSettings) resetConfigSetting(setting);
    const std::vector<int> bytes = written();
    EXPECT_EQ(bytes, (std::vector<int>{12, 18, 19, 16, 1, 0, 1}));
    const std::vector<uint8_t> settings(bytes.begin(), bytes.end());
    EXPECT_TRUE(configInRange(settings.data()));
    G_usingArrows = true;
    G_fireKey = 30;
    setDefaultBindings();
    EXPECT_EQ(G_fireKey, 12);
    EXPECT_EQ(G_upKey, 26);
    EXPECT_TRUE(G_usingArrows) << "only the bindings are reset";
}

// Reading sets the difficulty alone; what the enemies go by follows it when a game starts.
TEST_F(ConfigTest, DifficultyFlagsFollowOnlyWhenAGameStarts) {
    struct Case {
        int byte;
        bool fireback, hardMode;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        // Both flags start opposite to the expected result, so they match only if
        // deriveConfigSettings() writes them. Easy sets neither, Normal sets G_fireback and Hard
        // sets both.
        G_fireback = !c.fireback;
        G_hardMode = !c.hardMode;
        readBytes({12, 18, 19, 16, c.byte, 0, 1});
        EXPECT_EQ(G_fireback, !c.fireback) << c.byte;
        EXPECT_EQ(G_hardMode, !c.hardMode) << c.byte;
        deriveConfigSettings(DERIVE_AT_PLAY);
        EXPECT_EQ(G_fireback, c.fireback) << c.byte;
        EXPECT_EQ(G_hardMode, c.hardMode) << c.byte;
    }
}

}  // namespace
