#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/explosion_engine.h"
#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "platform/screen.h"
#include "program_run.h"
#include "shell/services/assets.h"
#include "shell/services/sound.h"
#include "shell/startup.h"
#include "tools/dev/frame_png.h"

namespace {

// The program itself on the headless backend, left from the title with Escape: what start-up
// made for the whole run is gone, the frame buffer last.
TEST(StartUp, ShutdownReleasesWhatTheRunKept) {
    selectBackend(BACKEND_HEADLESS);
    headlessReset();
    headlessMixerReset();
    const KeyEvent escape[] = {{100, KEY_ESCAPE, true}, {200, KEY_ESCAPE, false}};
    headlessSetScript(escape, 2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SDL_main(0, nullptr), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(G_particles, nullptr);
    EXPECT_EQ(DC, nullptr);
    for (ExpParticle* particle : explosionArray) ASSERT_EQ(particle, nullptr);
    EXPECT_EQ(BUFF_BASE_ADDRESS, nullptr);
    Level::deinit();
    freeGameLUTs();
    delete Level::soundSystem;
    Level::soundSystem = nullptr;
    headlessMixerReset();
}

TEST(StartUp, PrintsItsLoadingLinesAndQuitsFromTheTitle) {
    ProgramRun program("startup-lines");
    ASSERT_EQ(program.run(Keys().tap("Escape").text), 0) << program.output;
    const std::string head = "Bleh 5Building game LUTs ...\n";
    ASSERT_EQ(program.output.substr(0, head.size()), head);
    auto sounds = program.linesStartingWith("Loading sound '");
    auto musics = program.linesStartingWith("Loading music '");
    EXPECT_EQ(sounds.size(), 20u);
    EXPECT_EQ(musics.size(), 5u);
    for (const auto& line : sounds) EXPECT_TRUE(line.ends_with(".wav' ... done")) << line;
    for (const auto& line : musics) EXPECT_TRUE(line.ends_with(".wav' ... done")) << line;
    EXPECT_EQ(program.linesStartingWith("Done").size(), 1u);
    EXPECT_TRUE(program.configBytes().empty()) << "quitting writes no settings";
}

TEST(StartUp, EnterOnTheTitleOpensTheMenuWithoutPlaying) {
    ProgramRun program("title-menu");
    Keys keys;
    keys.text = "100 down Return\n400 up Return\n";
    keys.time = 800;
    ASSERT_EQ(program.run(keys.tap("Escape").text, "--shot 250=menu.png"), 0) << program.output;
    EXPECT_TRUE(program.configBytes().empty()) << "Play was not chosen";
    std::vector<uint16_t> frame(320 * 240);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(readPNG565((program.directory + "/menu.png").c_str(), frame.data(), frame.size(),
                           &width, &height));
    auto at = [&](int x, int y) { return frame[y * 320 + x]; };
    EXPECT_EQ(at(80, 97), 0x0000);
    EXPECT_EQ(at(239, 142), 0x0000);
    EXPECT_EQ(at(81, 98), 0xFFFF);
    EXPECT_EQ(at(238, 141), 0xFFFF);
}

TEST(StartUp, ConfigureControlsWritesTheSettingsFile) {
    ProgramRun program("configure");
    Keys keys;
    keys.tap("Return").tap("S").tap("Return").tap("S").tap("Return").tap("S").tap("Return");
    keys.tap("J").tap("K").tap("L").tap("Space").tap("Escape");
    ASSERT_EQ(program.run(keys.text), 0) << program.output;
    EXPECT_EQ(program.configBytes(), (std::vector<int>{13, 14, 15, 44, 2, 1, 1}));
}

TEST(StartUp, SameKeyBoundFourTimesIsWrittenFourTimes) {
    ProgramRun program("same-key");
    Keys keys;
    keys.tap("Return").tap("S").tap("S").tap("S").tap("Return");
    keys.tap("X").tap("X").tap("X").tap("X").tap("Escape");
    ASSERT_EQ(program.run(keys.text), 0) << program.output;
    EXPECT_EQ(program.configBytes(), (std::vector<int>{27, 27, 27, 27, 1, 0, 1}));
}

// The file written at Play is what the next start reads: the arrow option chosen in the first
// run steers the second run's menu.
TEST(StartUp, PlayWritesTheSettingsForTheNextRun) {
    ProgramRun program("play");
    Keys first;
    first.tap("Return").tap("S").tap("Return").tap("S").tap("Return").tap("W").tap("W");
    first.tap("Return", AFTER_PLAY).tap("Escape", 60, QUIT_HOLD);
    ASSERT_EQ(program.run(first.text), 0) << program.output;
    EXPECT_EQ(program.configBytes(), (std::vector<int>{12, 18, 19, 16, 2, 1, 1}));

    Keys second;
    second.tap("Return").tap("Down").tap("Return").tap("Up").tap("Return", AFTER_PLAY);
    second.tap("Escape", 60, QUIT_HOLD);
    ASSERT_EQ(program.run(second.text), 0) << program.output;
    EXPECT_EQ(program.configBytes(), (std::vector<int>{12, 18, 19, 16, 0, 1, 1}));
}

TEST(StartUp, ShortOrOutOfRangeSettingsNeverReachTheMenu) {
    ProgramRun program("bad-config");
    program.writeConfig({12, 18, 19, 16, 7});
    Keys keys;
    keys.tap("Return").tap("Return", AFTER_PLAY).tap("Escape", 60, QUIT_HOLD);
    ASSERT_EQ(program.run(keys.text), 0) << program.output;
    EXPECT_EQ(program.configBytes(), (std::vector<int>{12, 18, 19, 16, 1, 0, 1}));
}

TEST(StartUp, RunThatNeverEndsIsStoppedAtItsLimit) {
    ProgramRun program("max-ms");
    EXPECT_EQ(program.run("", "--max-ms 500"), 2);
}

TEST(StartUp, TwoRunsOfOneScriptPrintTheSameBytes) {
    ProgramRun first("same-a");
    ProgramRun second("same-b");
    Keys keys;
    keys.tap("Return").tap("S").tap("Return").tap("Escape");
    ASSERT_EQ(first.run(keys.text, "--hash-every 25"), 0);
    ASSERT_EQ(second.run(keys.text, "--hash-every 25"), 0);
    EXPECT_EQ(first.output, second.output);
    EXPECT_GT(first.linesStartingWith("hash: ").size(), 3u);
}

}  // namespace
