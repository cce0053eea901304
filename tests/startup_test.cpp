#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "effects/explosion_engine.h"
#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/backend.h"
#include "platform/frame_hash.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "platform/screen.h"
#include "program_run.h"
#include "shell/services/assets.h"
#include "shell/services/sound.h"
#include "shell/startup.h"
#include "tools/dev/frame_png.h"

namespace {

// What start-up made for the whole run, freed again after an SDL_main in this process.
void releaseWhatTheRunLeft() {
    Level::deinit();
    freeGameLUTs();
    delete Level::soundSystem;
    Level::soundSystem = nullptr;
    headlessMixerReset();
}

struct Shown {
    uint32_t ms;
    uint64_t hash;
};

void keepShown(const uint16_t* frame, uint32_t, void* context) {
    static_cast<std::vector<Shown>*>(context)->push_back({headlessNow(), frameHash(frame)});
}

// The title alone for a while, each keyboard pump costing pumpMs, as on a slower machine.
std::vector<Shown> titleShownWithPumpsOf(uint32_t pumpMs) {
    selectBackend(BACKEND_HEADLESS);
    headlessReset();
    headlessMixerReset();
    headlessSetPumpCost(pumpMs);
    std::vector<Shown> shown;
    headlessSetFrameSink(keepShown, &shown);
    const KeyEvent escape[] = {{9000, KEY_ESCAPE, true}, {9100, KEY_ESCAPE, false}};
    headlessSetScript(escape, 2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SDL_main(0, nullptr), 0);
    testing::internal::GetCapturedStdout();
    releaseWhatTheRunLeft();
    return shown;
}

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
    releaseWhatTheRunLeft();
}

// The prompt is shown for 512 passes and hidden for 512 of 4 ms each, however long a pass takes
// to run; and an unchanged title is not presented again.
TEST(StartUp, PromptBlinksAtTheSamePaceOnAnyMachine) {
    const std::vector<Shown> fast = titleShownWithPumpsOf(1);
    ASSERT_EQ(fast.size(), 5u) << "shown, hidden, shown, hidden, shown";
    const uint32_t half = 512 * IDLE_PASS_MS;
    for (size_t i = 1; i < fast.size(); ++i) {
        EXPECT_NEAR(fast[i].ms - fast[i - 1].ms, half, IDLE_PASS_MS) << i;
        EXPECT_NE(fast[i].hash, fast[i - 1].hash) << i;
        if (i > 1) {
            EXPECT_EQ(fast[i].hash, fast[i - 2].hash) << i;
        }
    }
    for (uint32_t pumpMs : {2u, 4u}) {
        const std::vector<Shown> slow = titleShownWithPumpsOf(pumpMs);
        ASSERT_EQ(slow.size(), fast.size()) << pumpMs;
        for (size_t i = 0; i < fast.size(); ++i) {
            EXPECT_NEAR(slow[i].ms, fast[i].ms, IDLE_PASS_MS) << pumpMs << " ms, frame " << i;
            EXPECT_EQ(slow[i].hash, fast[i].hash) << pumpMs << " ms, frame " << i;
        }
    }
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
    // Frame 1 is the title with its prompt; only a changed frame is presented again.
    ASSERT_EQ(program.run(keys.tap("Escape").text, "--shot 2=menu.png"), 0) << program.output;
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

// Keys that bring the program to one screen, and the quit request that comes there: closing the
// window, SIGTERM or Ctrl-C.
struct QuitCase {
    const char* screen;
    std::string keys;
    uint32_t quitAt;
    bool pastPlay;      // Play has written the settings by then
    uint32_t answerMs;  // the run is over by then
};

// Within a frame or two or an idle pass; the pause screen reads the keyboard and then waits out
// its 100 ms slot before it looks at Escape.
constexpr uint32_t PROMPTLY = 50;
constexpr uint32_t PAUSE_SCREEN_PROMPTLY = 250;

std::vector<QuitCase> quitCases() {
    Keys menu;
    menu.tap("Return");
    Keys binding = menu;
    binding.tap("S").tap("S").tap("S").tap("Return").tap("J").tap("K");
    Keys fourthHeld = binding;
    fourthHeld.tap("L");
    fourthHeld.text += std::to_string(fourthHeld.time) + " down Space\n";
    Keys play = menu;
    play.tap("Return");
    const uint32_t playAt = play.time - 60;
    Keys paused = play;
    paused.wait(AFTER_PLAY).tap("M", 60, 200);
    return {
        {"the title", "", 500, false, PROMPTLY},
        {"the menu", menu.text, menu.time + 300, false, PROMPTLY},
        {"the key-binding screen", binding.text, binding.time + 300, false, PROMPTLY},
        {"the fourth key to bind, still held", fourthHeld.text, fourthHeld.time + 300, false,
         PROMPTLY},
        {"the black second", play.text, playAt + 500, true, PROMPTLY},
        {"the game", play.text, playAt + AFTER_PLAY + 500, true, PROMPTLY},
        {"the pause screen", paused.text, paused.time + 500, true, PAUSE_SCREEN_PROMPTLY},
    };
}

// The request ends the run at once, status 0, writing nothing: the settings are as they were
// (Play, when chosen, wrote them as they stood).
TEST(StartUp, QuitRequestEndsTheProgramFromEveryScreen) {
    // Hard, as the menu would show and Play would write it back.
    const std::vector<int> earlier = {12, 18, 19, 16, 2, 0, 1};
    const std::vector<int> writtenAtPlay = {12, 18, 19, 16, 1, 0, 1};
    for (const QuitCase& c : quitCases()) {
        for (bool withSettings : {false, true}) {
            ProgramRun program("quit");
            if (withSettings) program.writeConfig(earlier);
            const std::string script = c.keys + std::to_string(c.quitAt) + " quit\n";
            const std::string limit = " --max-ms " + std::to_string(c.quitAt + c.answerMs);
            EXPECT_EQ(program.run(script, "--trace" + limit), 0) << "quit at " << c.screen << "\n"
                                                                 << program.output;
            std::vector<int> expected = withSettings ? earlier : std::vector<int>();
            if (c.pastPlay && !withSettings) expected = writtenAtPlay;
            EXPECT_EQ(program.configBytes(), expected) << c.screen << ", settings " << withSettings;
            EXPECT_EQ(program.linesStartingWith("trace: ").empty(), !c.pastPlay) << c.screen;
        }
    }
}

// A focus loss in the menus is no reason to pause the game Play starts; one in the black second
// before it is: the game's first frame pauses, and the Escape meant for play ends it there.
TEST(StartUp, FocusLostInTheBlackSecondPausesTheGameButNotOneLostInTheMenus) {
    constexpr uint32_t ESCAPE_AFTER = AFTER_PLAY + 2000;
    enum Loss { NONE, IN_THE_MENU, IN_THE_BLACK_SECOND };
    struct Case {
        const char* what;
        Loss loss;
        int framesPlayed;
    };
    const Case cases[] = {{"never lost", NONE, (ESCAPE_AFTER - 1000) / 16},
                          {"lost in the menu", IN_THE_MENU, (ESCAPE_AFTER - 1000) / 16},
                          {"lost in the black second", IN_THE_BLACK_SECOND, 1}};
    const auto blur = [](uint32_t ms) { return std::to_string(ms) + " blur\n"; };
    const auto frameOf = [](const std::string& line) {
        return std::stoi(line.substr(strlen("trace: ")));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keys keys;
        keys.tap("Return").wait(200);
        if (c.loss == IN_THE_MENU) keys.text += blur(keys.time - 100);
        keys.tap("Return");
        const uint32_t playAt = keys.time - 60;
        if (c.loss == IN_THE_BLACK_SECOND) keys.text += blur(playAt + 500);
        keys.wait(ESCAPE_AFTER - 60).tap("Escape", 1000, QUIT_HOLD);
        ProgramRun program("focus");
        ASSERT_EQ(program.run(keys.text + std::to_string(keys.time) + " quit\n", "--trace"), 0)
            << program.output;
        const auto trace = program.linesStartingWith("trace: ");
        const auto end = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
            return line.find(" game-end ") != std::string::npos;
        });
        ASSERT_NE(end, trace.end()) << program.output;
        EXPECT_NEAR(frameOf(*end) - frameOf(trace.front()), c.framesPlayed, 8);
    }
}

TEST(StartUp, TwoRunsOfOneScriptPrintTheSameBytes) {
    ProgramRun first("same-a");
    ProgramRun second("same-b");
    Keys keys;
    keys.tap("Return").tap("S").tap("Return").tap("Escape");
    ASSERT_EQ(first.run(keys.text, "--hash-every 1"), 0);
    ASSERT_EQ(second.run(keys.text, "--hash-every 1"), 0);
    EXPECT_EQ(first.output, second.output);
    EXPECT_GT(first.linesStartingWith("hash: ").size(), 3u);
}

}  // namespace
