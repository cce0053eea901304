/*
 * Checks how a command line becomes Options, and the frame format and texts that go with it. Each
 * row of CASES passes through parse, which puts a program name in front and calls parseOptions;
 * the test then compares the result field by field or, for a usage error, only the error and the
 * argument blamed. A second table feeds readFrameOrTime directly, and the last test searches the
 * usage and version strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options.h"

namespace {

// One command line and what must come of it. The members with defaults stand last, so a row can
// stop after the culprit unless it expects more, and {} passes over a file name, leaving it null.
struct Case {
    std::vector<const char*> args;  // after the program's name
    OptionsAction action;
    int scale;
    bool fullscreen;
    // Null and "" are different expectations: a bare --scale has no value to blame and gives null,
    // while --scale= blames its empty value.
    const char* culprit;  // for a usage error: the argument named, if any
    const char* record = nullptr;
    const char* replay = nullptr;
    int volume = 0;
    int musicVolume = 0;
    // Counted in frames, 60 to the second: 01:30 is 90 seconds, so 5400.
    uint32_t from = 0;
};

// The order of arguments matters: --help before --bogus wins, but --bogus before --help is the
// error, and --version keeps the scale of 4 read before it. A repeated option takes its last
// value. The argument after --replay is its file name even when it is --scale. A volume may have
// leading zeros within three digits: 050 reads as 50, but 0100 is refused.
const Case CASES[] = {
    {{}, OPTIONS_PLAY, 2, false, nullptr},
    {{"--fullscreen"}, OPTIONS_PLAY, 2, true, nullptr},
    {{"--scale", "1"}, OPTIONS_PLAY, 1, false, nullptr},
    {{"--scale", "3"}, OPTIONS_PLAY, 3, false, nullptr},
    {{"--scale=8"}, OPTIONS_PLAY, 8, false, nullptr},
    {{"--scale", "2", "--scale", "5"}, OPTIONS_PLAY, 5, false, nullptr},
    {{"--help"}, OPTIONS_HELP, 2, false, nullptr},
    {{"--version"}, OPTIONS_VERSION, 2, false, nullptr},
    {{"--help", "--bogus"}, OPTIONS_HELP, 2, false, nullptr},
    {{"--scores"}, OPTIONS_SCORES, 2, false, nullptr},
    {{"--scores", "--bogus"}, OPTIONS_SCORES, 2, false, nullptr},
    {{"--scores=1"}, OPTIONS_USAGE_ERROR, 2, false, "--scores=1"},
    {{"--scale", "4", "--version"}, OPTIONS_VERSION, 4, false, nullptr},
    {{"--bogus"}, OPTIONS_USAGE_ERROR, 2, false, "--bogus"},
    {{"--bogus", "--help"}, OPTIONS_USAGE_ERROR, 2, false, "--bogus"},
    {{"-h"}, OPTIONS_USAGE_ERROR, 2, false, "-h"},
    {{"fullscreen"}, OPTIONS_USAGE_ERROR, 2, false, "fullscreen"},
    {{"--scales", "3"}, OPTIONS_USAGE_ERROR, 2, false, "--scales"},
    {{"--scale"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--scale", "0"}, OPTIONS_USAGE_ERROR, 2, false, "0"},
    {{"--scale", "9"}, OPTIONS_USAGE_ERROR, 2, false, "9"},
    {{"--scale", "-2"}, OPTIONS_USAGE_ERROR, 2, false, "-2"},
    {{"--scale", "12"}, OPTIONS_USAGE_ERROR, 2, false, "12"},
    {{"--scale", "3x"}, OPTIONS_USAGE_ERROR, 2, false, "3x"},
    {{"--scale", ""}, OPTIONS_USAGE_ERROR, 2, false, ""},
    {{"--scale="}, OPTIONS_USAGE_ERROR, 2, false, ""},
    {{"--scale", "--fullscreen"}, OPTIONS_USAGE_ERROR, 2, false, "--fullscreen"},
    {{"--fullscreen", "--scale", "3"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--record", "a.vrp"}, OPTIONS_PLAY, 2, false, nullptr, "a.vrp"},
    {{"--replay=b.vrp", "--scale", "3"}, OPTIONS_PLAY, 3, false, nullptr, nullptr, "b.vrp"},
    {{"--fullscreen", "--replay", "--scale"}, OPTIONS_PLAY, 2, true, nullptr, nullptr, "--scale"},
    {{"--record"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--replay="}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--record", "a.vrp", "--replay", "b.vrp"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--volume", "100", "--music-volume", "0"}, OPTIONS_PLAY, 2, false, nullptr, {}, {}, 100, 0},
    {{"--music-volume=7", "--volume=050"}, OPTIONS_PLAY, 2, false, nullptr, {}, {}, 50, 7},
    {{"--volume", "1", "--volume", "0", "--fullscreen"}, OPTIONS_PLAY, 2, true, nullptr, {}, {}, 0},
    {{"--record", "a.vrp", "--music-volume", "100"},
     OPTIONS_PLAY,
     2,
     false,
     nullptr,
     "a.vrp",
     {},
     0,
     100},
    {{"--volume"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--music-volume"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--volume", "101"}, OPTIONS_USAGE_ERROR, 2, false, "101"},
    {{"--volume", "-1"}, OPTIONS_USAGE_ERROR, 2, false, "-1"},
    {{"--volume", "1000"}, OPTIONS_USAGE_ERROR, 2, false, "1000"},
    {{"--volume", "0100"}, OPTIONS_USAGE_ERROR, 2, false, "0100"},
    {{"--music-volume", "5%"}, OPTIONS_USAGE_ERROR, 2, false, "5%"},
    {{"--music-volume="}, OPTIONS_USAGE_ERROR, 2, false, ""},
    {{"--volume", "--fullscreen"}, OPTIONS_USAGE_ERROR, 2, false, "--fullscreen"},
    {{"--volumes", "5"}, OPTIONS_USAGE_ERROR, 2, false, "--volumes"},
    {{"--replay", "b.vrp", "--from", "01:30"},
     OPTIONS_PLAY,
     2,
     false,
     nullptr,
     {},
     "b.vrp",
     0,
     0,
     5400},
    {{"--from=700", "--replay=b.vrp"}, OPTIONS_PLAY, 2, false, nullptr, {}, "b.vrp", 0, 0, 700},
    {{"--from", "700"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--replay", "b.vrp", "--from"}, OPTIONS_USAGE_ERROR, 2, false, nullptr},
    {{"--replay", "b.vrp", "--from", "12:75"}, OPTIONS_USAGE_ERROR, 2, false, "12:75"},
    {{"--replay", "b.vrp", "--from=abc"}, OPTIONS_USAGE_ERROR, 2, false, "abc"},
};

// The array ends at its last argument, without the null pointer that follows main's arguments, so
// parseOptions must go by the count. The vector is gone once this returns, but the arguments are
// string literals, so pointers to them in the result stay valid.
Options parse(const Case& c) {
    std::vector<const char*> argv = {"velmora"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, CommandLinesTable) {
    for (const Case& c : CASES) {
        std::string line;
        for (const char* arg : c.args) line += std::string(" ") + arg;
        SCOPED_TRACE("velmora" + line);
        const Options options = parse(c);
        EXPECT_EQ(options.action, c.action);
        // The other fields are not compared after a usage error, so the scale of 2 in those rows
        // checks nothing. ASSERT_NE returns from the whole test when it fails, and the later rows
        // then do not run.
        if (c.action == OPTIONS_USAGE_ERROR) {
            ASSERT_NE(options.error, nullptr);
            EXPECT_STREQ(options.culprit, c.culprit);
            continue;
        }
        EXPECT_EQ(options.error, nullptr);
        EXPECT_EQ(options.scale, c.scale);
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        EXPECT_STREQ(options.record, c.record);
        EXPECT_STREQ(options.replay, c.replay);
        EXPECT_EQ(options.volume, c.volume);
        EXPECT_EQ(options.musicVolume, c.musicVolume);
        EXPECT_EQ(options.from, c.from);
    }
}

// A frame is a number of frames or MM:SS of play at 60 frames a second, and nothing else.
TEST(Options, AFrameIsANumberOrMinutesAndSecondsTable) {
    // Neighbouring rows mark the limits: nine digits are read and ten refused, minutes take up to
    // four digits, seconds exactly two and below 60. The largest time, 9999:59, is 599999 seconds,
    // or 35999940 frames.
    const struct {
        const char* text;
        bool read;
        uint32_t frame;
    } cases[] = {
        {"0", true, 0},
        {"1", true, 1},
        {"123456789", true, 123456789},
        {"00:00", true, 0},
        {"0:01", true, 60},
        {"12:34", true, (12 * 60 + 34) * 60},
        {"9999:59", true, 35999940},
        {"1234567890", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"-5", false, 0},
        {"+5", false, 0},
        {"5 ", false, 0},
        {"12:75", false, 0},
        {"12:60", false, 0},
        {"1:5", false, 0},
        {"1:005", false, 0},
        {":05", false, 0},
        {"1:2:03", false, 0},
        {"-1:00", false, 0},
        {"10000:00", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects frame 7, so a reading that returns true without storing anything fails
        // below. After a refusal the value is not looked at.
        uint32_t frame = 7;
        EXPECT_EQ(readFrameOrTime(c.text, &frame), c.read);
        if (c.read) {
            EXPECT_EQ(frame, c.frame);
        }
    }
}

TEST(Options, UsageNamesEveryOptionAndTheVersionItsProgram) {
    const std::string usage = string_usage;
    EXPECT_EQ(usage.rfind("usage: velmora ", 0), 0u) << usage;
    // The two spaces put before each name keep --volume N from being found inside --music-volume
    // N.
    for (const char* option :
         {"--fullscreen", "--scale N", "--record FILE", "--replay FILE", "--from FRAME",
          "--volume N", "--music-volume N", "--scores", "--help", "--version"})
        EXPECT_NE(usage.find(std::string("  ") + option), std::string::npos) << option;
    EXPECT_EQ(std::string(string_version).rfind("velmora ", 0), 0u);
    EXPECT_EQ(usage.back(), '\n');
    for (const char* key : {"Space", "Up", "Down", "Left", "Right", "Home", "Escape", " . "})
        EXPECT_NE(usage.find(key), std::string::npos) << key;
}

}  // namespace
