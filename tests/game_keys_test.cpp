/*
 * Tests the generated key scripts that play the game, and the velmora-dev commands that use them.
 * The first tests call gameKeyScript directly, parse its text back into timed key events and check
 * their order and timing: the walk through the menu, then play. The later ones run the built
 * program, through a shell pipe or ProgramRun, and compare its output and exit status. Status 2 is
 * expected both for wrong arguments and for a run cut off at its time limit.
 */
#include "tools/dev/game_keys.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "program_run.h"
#include "tools/dev/key_script.h"

namespace {

std::vector<KeyEvent> parse(const std::string& script) {
    std::vector<KeyEvent> events;
    std::string error;
    // A parse error fails the test but does not stop it, so the caller still gets whatever events
    // were read.
    EXPECT_TRUE(parseKeyScript(script, &events, &error)) << error;
    return events;
}

int scancode(const char* name) {
    return scancodeFromName(name);
}

// The keys pressed in the menu: everything up to the Return that follows the W back to Play.
std::vector<int> menuPresses(const std::vector<KeyEvent>& events) {
    std::vector<int> presses;
    bool backOnPlay = false;
    for (const KeyEvent& e : events) {
        if (!e.down) continue;
        presses.push_back(e.scancode);
        // Return is also pressed earlier, to leave the title and to change the difficulty, so only
        // one that comes after W counts as choosing Play.
        if (e.scancode == scancode("W")) backOnPlay = true;
        if (backOnPlay && e.scancode == scancode("Return")) break;
    }
    return presses;
}

// Difficulties go round in a ring of three. From Normal, which is 1, one press gives 2 and a
// second wraps to 0, so 0 needs two presses and 1 needs none.
struct MenuCase {
    int difficulty;
    int difficultyPresses;  // Enter on "Difficulty:" from Normal
};

class GameKeysMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(GameKeysMenu, PicksItsDifficultyThenPlay) {
    const MenuCase c = GetParam();
    const int enter = scancode("Return");
    std::vector<int> expected = {enter, scancode("S")};
    expected.insert(expected.end(), c.difficultyPresses, enter);
    expected.push_back(scancode("W"));
    expected.push_back(enter);
    EXPECT_EQ(menuPresses(parse(gameKeyScript(c.difficulty, 1))), expected);
    EXPECT_EQ(difficultyFromName(difficultyNames[c.difficulty]), c.difficulty);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GameKeysMenu,
                         ::testing::Values(MenuCase{0, 2}, MenuCase{1, 0}, MenuCase{2, 1}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores.
                             return std::string(difficultyNames[info.param.difficulty]);
                         });

TEST(GameKeys, UnknownDifficultyNameIsRefused) {
    EXPECT_EQ(difficultyFromName("Normal"), -1);
    EXPECT_EQ(difficultyFromName(""), -1);
}

TEST(GameKeys, SameSeedSameScriptAndSeedsDiffer) {
    EXPECT_EQ(gameKeyScript(1, 7), gameKeyScript(1, 7));
    EXPECT_NE(gameKeyScript(1, 7), gameKeyScript(1, 8));
    EXPECT_NE(gameKeyScript(0, 7), gameKeyScript(2, 7));
}

// Every key goes down and up in turn: a second press while held would be lost on the keyboard.
TEST(GameKeys, PlaysEveryActionWithPressesThatAlternate) {
    const uint32_t length = 300000;
    const std::vector<KeyEvent> events = parse(gameKeyScript(2, 3, length));
    std::map<int, bool> held;
    std::map<int, int> presses;
    for (const KeyEvent& e : events) {
        // A key not seen before reads as not held, so its first event has to be a press.
        EXPECT_NE(held[e.scancode], e.down) << "key " << e.scancode << " at " << e.ms;
        held[e.scancode] = e.down;
        presses[e.scancode] += e.down;
        // The script may run past the requested length to finish what it began, but by less than
        // ten seconds.
        EXPECT_LT(e.ms, length + 10000);
    }
    for (const auto& [key, down] : held) EXPECT_FALSE(down) << "key " << key << " left held";
    for (const char* key : {"I", "O", "P", "M", "W", "A", "S", "D", "Return"})
        EXPECT_GT(presses[scancode(key)], 1) << key;
    // count is used because indexing the map would add the key. Not even a release of Escape may
    // appear.
    EXPECT_EQ(presses.count(scancode("Escape")), 0u) << "never leaves the game";
}

// The continue prompt ignores every key but Enter: a pause press that fits between two Enter
// presses can be lost there, and every later pause pair then pauses the game instead of
// resuming it.
TEST(GameKeys, PausePressesOutlastTheContinuePromptsWait) {
    const std::vector<KeyEvent> events = parse(gameKeyScript(1, 7));
    const int enter = scancode("Return");
    const int pause = scancode("M");
    const uint32_t gameStart = 2000;
    uint32_t lastEnter = 0;
    uint32_t longestWait = 0;  // from one Enter release to the next press
    uint32_t pausePressed = 0;
    uint32_t shortestPause = UINT32_MAX;
    for (const KeyEvent& e : events) {
        // The Returns of the menu come before this time and would distort the measured waits.
        if (e.ms < gameStart) continue;
        // A lastEnter of 0 means that no release has been seen yet, so there is no wait to
        // measure.
        if (e.scancode == enter && e.down && lastEnter)
            longestWait = std::max(longestWait, e.ms - lastEnter);
        if (e.scancode == enter && !e.down) lastEnter = e.ms;
        if (e.scancode == pause && e.down) pausePressed = e.ms;
        if (e.scancode == pause && !e.down)
            shortestPause = std::min(shortestPause, e.ms - pausePressed);
    }
    ASSERT_GT(longestWait, 0u);
    // With no pause in the script the minimum would stay at UINT32_MAX and the comparison below
    // would pass without testing anything.
    ASSERT_NE(shortestPause, UINT32_MAX);
    // If the longest wait were 400 ms, a pause key held for 401 could not fit between two Enter
    // presses, so an Enter would fall within the hold.
    EXPECT_GT(shortestPause, longestWait);
}

// Runs velmora-dev through the shell and returns its standard output and error together. The pipe
// is read to its end before pclose collects the exit status; a program that did not exit normally,
// such as one killed by a signal, gives -1.
std::string runDev(const std::string& arguments, int* status) {
    FILE* pipe = popen(("'" VELMORA_DEV_PATH "' " + arguments + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(DevKeys, PrintsTheGeneratedScript) {
    int status = -1;
    EXPECT_EQ(runDev("keys hard 9 --length 50000", &status), gameKeyScript(2, 9, 50000));
    EXPECT_EQ(status, 0);
    // With no --length, the command has to use the same default length as gameKeyScript.
    EXPECT_EQ(runDev("keys easy 4", &status), gameKeyScript(0, 4));
    EXPECT_EQ(status, 0);
}

TEST(DevKeys, WrongArgumentsPrintUsage) {
    // In turn: nothing given, a capital in the name, a seed that is no number, an option without
    // its value and an unknown option.
    for (const char* arguments :
         {"keys", "keys Hard 1", "keys hard x", "keys hard 1 --length", "keys hard 1 --speed 5"}) {
        int status = -1;
        // rfind with position 0 looks only at the start, so the usage text must be the first thing
        // printed.
        EXPECT_EQ(runDev(arguments, &status).rfind("usage: velmora-dev keys", 0), 0u) << arguments;
        EXPECT_EQ(status, 2) << arguments;
    }
}

// The autopilot ends its run itself, after printing its script: a run option that would end it
// first is refused with the rest.
TEST(DevAutoplay, WrongArgumentsPrintUsage) {
    for (const char* arguments :
         {"autoplay", "autoplay Easy 1", "autoplay easy x", "autoplay easy 1 --exit-after-game",
          "autoplay easy 1 --fast", "autoplay easy 1 keys.txt"}) {
        int status = -1;
        EXPECT_EQ(runDev(arguments, &status).rfind("usage: velmora-dev autoplay", 0), 0u)
            << arguments;
        EXPECT_EQ(status, 2) << arguments;
    }
}

TEST(DevRun, HashesChosenFramesAndReportsThePools) {
    ProgramRun program("hash-at");
    // Only a frame that changes is presented: the title, the menu, its cursor moved.
    const char* keys = "100 down Return\n150 up Return\n300 down S\n350 up S\n500 down Escape\n";
    // The frames are asked for as 3 and then 1, but the hashes must come in the order the frames
    // were shown. These keys do not start a game, so the pools report 0.
    ASSERT_EQ(program.run(keys, "--hash-at 3 --hash-at 1 --pool-report"), 0) << program.output;
    const std::vector<std::string> hashes = program.linesStartingWith("hash: ");
    ASSERT_EQ(hashes.size(), 2u) << program.output;
    EXPECT_EQ(hashes[0].rfind("hash: 1 ", 0), 0u);
    EXPECT_EQ(hashes[1].rfind("hash: 3 ", 0), 0u);
    EXPECT_EQ(program.linesStartingWith("pool: "),
              (std::vector<std::string>{"pool: draw-queue 0", "pool: enemies 0", "pool: bullets 0",
                                        "pool: homings 0"}));
}

TEST(DevRun, PoolReportComesAlsoWhenTheRunHitsItsLimit) {
    ProgramRun program("pool-limit");
    // The empty script has no key to end the run, so the 300 ms limit does, and the status is 2
    // rather than 0.
    ASSERT_EQ(program.run("", "--max-ms 300 --pool-report"), 2) << program.output;
    EXPECT_EQ(program.linesStartingWith("pool: ").size(), 4u) << program.output;
}

}  // namespace
