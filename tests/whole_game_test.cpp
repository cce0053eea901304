// Whole games played from generated key scripts, one per difficulty, and the autopilot's games,
// one per difficulty, from their scripts committed beside the goldens.
//
// Regression: each run's trace and the hashes of chosen frames must equal the golden ones
// under tests/golden/: GAME.txt holds the trace and "hash: FRAME HEX" lines, and
// GAME/frame-FRAME.png each golden frame as a picture (GAME is the difficulty, or
// autoplay-DIFFICULTY). The autopilot's games must also destroy both bosses and be paid for the
// time left on their fight clocks. When a frame differs, the test
// writes golden (left) and new (right) side by side to build/regression/GAME/ and names
// the file. The goldens change only when VELMORA_UPDATE_GOLDEN=1 is set, which
// tools/update_golden.sh does: the test then plays the game, checks its shape and rewrites
// them.
//
// Soak: the same kind of game from another seed, checked for sanitizer reports, refused pool
// requests and the order of its phases. The suite caps it; soak.sh sets VELMORA_SOAK_SEED and
// VELMORA_SOAK_MS (0: the whole game) to play long ones.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/frame_hash.h"
#include "platform/screen.h"
#include "tools/dev/frame_png.h"
#include "tools/dev/game_keys.h"
#include "whole_game.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t REGRESSION_SEED = 1;
constexpr uint32_t HASH_EVERY = 1000;
constexpr uint32_t INTO_PHASE = 30;  // a telling frame, this far into each new phase

constexpr uint32_t SOAK_SEED = 2;
constexpr uint32_t SOAK_MS = 400000;  // through the first boss and its battle report
constexpr int EXIT_STOPPED_AT_LIMIT = 2;

const char* const BASE_OPTIONS = "--trace --exit-after-game --pool-report";

// The battle report pays this much per whole second left on the fight clock.
constexpr int BONUS_PER_SECOND = 10000;

// A regression game: the generated script of a difficulty, or the autopilot's game on it.
struct Game {
    int difficulty;
    bool autopilot;
};

std::string name(int difficulty) {
    return difficultyNames[difficulty];
}

std::string name(const Game& game) {
    return (game.autopilot ? "autoplay-" : "") + name(game.difficulty);
}

// GoogleTest names the game in its messages.
void PrintTo(const Game& game, std::ostream* out) {
    *out << name(game);
}

fs::path goldenDir() {
    return fs::path(VELMORA_SOURCE_DIR) / "tests" / "golden";
}

fs::path goldenText(const Game& game) {
    return goldenDir() / (name(game) + ".txt");
}

fs::path goldenFrames(const Game& game) {
    return goldenDir() / name(game);
}

fs::path autopilotScript(const Game& game) {
    return goldenDir() / (name(game) + "-keys.txt");
}

fs::path mismatchDir(const Game& game) {
    return fs::path(VELMORA_BUILD_DIR) / "regression" / name(game);
}

std::string frameFile(uint32_t frame) {
    char file[32];
    snprintf(file, sizeof file, "frame-%05u.png", frame);
    return file;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool updating() {
    const char* value = getenv("VELMORA_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

uint32_t environmentNumber(const char* variable, uint32_t fallback) {
    const char* value = getenv(variable);
    return value && *value ? static_cast<uint32_t>(strtoul(value, nullptr, 10)) : fallback;
}

std::string hashAndShotOptions(const std::vector<uint32_t>& frames) {
    std::string options;
    for (uint32_t f : frames) {
        const std::string frame = std::to_string(f);
        options += " --hash-at " + frame + " --shot " + frame + "=" + frameFile(f);
    }
    return options;
}

bool readFrame(const fs::path& path, std::vector<uint16_t>* frame) {
    frame->assign(SCREEN_PIXELS, 0);
    int width = 0;
    int height = 0;
    return readPNG565(path.c_str(), frame->data(), frame->size(), &width, &height) &&
           width == SCREEN_W && height == SCREEN_H;
}

// Every HASH_EVERY-th frame, and frames that show each phase: the one in which it begins and
// one a little into it.
std::vector<uint32_t> chosenFrames(const std::vector<std::string>& trace,
                                   const std::vector<FrameHash>& regular) {
    std::vector<uint32_t> frames;
    for (const FrameHash& hash : regular) frames.push_back(hash.frame);
    uint32_t last = 0;
    for (const TraceEntry& entry : traceEntries(trace)) {
        last = std::max(last, entry.frame);
        if (entry.event.rfind("phase ", 0) != 0) continue;
        frames.push_back(entry.frame);
        frames.push_back(entry.frame + INTO_PHASE);
    }
    std::erase_if(frames, [&](uint32_t f) { return f > last; });
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::string keyScript(const Game& game) {
    return game.autopilot ? readFile(autopilotScript(game))
                          : gameKeyScript(game.difficulty, REGRESSION_SEED);
}

std::string scriptOrigin(const Game& game) {
    const std::string command = std::string("velmora-dev ") +
                                (game.autopilot ? "autoplay " : "keys ") + name(game.difficulty) +
                                " " + std::to_string(REGRESSION_SEED);
    if (!game.autopilot) return "key script `" + command + "`";
    return "key script " + autopilotScript(game).filename().string() + " (`" + command + "`)";
}

// Both fights end by damage, and each battle report pays the whole seconds left on the clock.
void expectBossesDestroyed(const std::vector<std::string>& trace) {
    std::vector<std::string> ends;
    std::vector<std::string> bonuses;
    for (const TraceEntry& entry : traceEntries(trace)) {
        if (entry.event.rfind("boss-end ", 0) == 0) ends.push_back(entry.event);
        if (entry.event.rfind("bonus ", 0) != 0) continue;
        std::istringstream fields(entry.event.substr(std::string("bonus ").size()));
        int seconds = -1;
        int paid = -1;
        fields >> seconds >> paid;
        EXPECT_GT(seconds, 0) << entry.event;
        EXPECT_EQ(paid, seconds * BONUS_PER_SECOND) << entry.event;
        bonuses.push_back(entry.event);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"boss-end 0 destroyed", "boss-end 1 destroyed"}));
    EXPECT_EQ(bonuses.size(), 2u) << "one battle report per chapter";
}

// Plays the regression game; checks what every whole game must show.
void playWholeGame(const Game& game, ProgramRun& program, const std::string& options) {
    const std::string script = keyScript(game);
    ASSERT_FALSE(script.empty()) << autopilotScript(game) << " is missing";
    const int status = program.run(script, BASE_OPTIONS + options);
    ASSERT_EQ(status, 0) << outputTail(program);
    expectCleanRun(program);
    const std::vector<std::string> trace = traceLines(program.output);
    EXPECT_EQ(traceEvents(trace), wholeGameEvents());
    expectFramesInOrder(trace);
    if (game.autopilot) expectBossesDestroyed(trace);
}

class WholeGameRegression : public ::testing::TestWithParam<Game> {
protected:
    const Game& game() const { return GetParam(); }

    void updateGolden() {
        ProgramRun first("golden-" + name(game()));
        playWholeGame(game(), first, " --hash-every " + std::to_string(HASH_EVERY));
        if (HasFailure()) return;
        const std::vector<std::string> trace = traceLines(first.output);
        const std::vector<uint32_t> frames = chosenFrames(trace, hashLines(first.output));

        ProgramRun second("golden-frames-" + name(game()));
        playWholeGame(game(), second, hashAndShotOptions(frames));
        if (HasFailure()) return;
        ASSERT_EQ(traceLines(second.output), trace) << "two runs of one script differ";
        ASSERT_EQ(hashLines(second.output).size(), frames.size());

        fs::remove_all(goldenFrames(game()));
        fs::create_directories(goldenFrames(game()));
        for (uint32_t frame : frames)
            fs::copy_file(fs::path(second.directory) / frameFile(frame),
                          goldenFrames(game()) / frameFile(frame));
        std::ofstream text(goldenText(game()));
        text << "# Whole game on " << name(game().difficulty) << ", " << scriptOrigin(game())
             << ".\n"
             << "# Written by tools/update_golden.sh: do not edit.\n";
        for (const std::string& line : trace) text << line << "\n";
        for (const FrameHash& hash : hashLines(second.output))
            text << "hash: " << hash.frame << " " << hash.hex << "\n";
        text.close();
        ASSERT_TRUE(text) << "could not write " << goldenText(game());
        printf("wrote %s and %zu frames\n", goldenText(game()).c_str(), frames.size());
    }
};

TEST_P(WholeGameRegression, MatchesItsGoldenTraceAndFrames) {
    if (updating()) return updateGolden();
    const std::string goldenFile = readFile(goldenText(game()));
    const std::vector<FrameHash> golden = hashLines(goldenFile);
    ASSERT_FALSE(golden.empty()) << goldenText(game()) << " is missing: run tools/update_golden.sh";
    std::vector<uint32_t> frames;
    for (const FrameHash& hash : golden) frames.push_back(hash.frame);

    ProgramRun program("regress-" + name(game()));
    playWholeGame(game(), program, hashAndShotOptions(frames));
    const std::vector<std::string> goldenTrace = traceLines(goldenFile);
    const std::vector<std::string> trace = traceLines(program.output);
    for (size_t i = 0; i < std::max(trace.size(), goldenTrace.size()); ++i) {
        const std::string got = i < trace.size() ? trace[i] : "(nothing)";
        const std::string want = i < goldenTrace.size() ? goldenTrace[i] : "(nothing)";
        if (got == want) continue;
        ADD_FAILURE() << "trace line " << i + 1 << " is \"" << got << "\", golden \"" << want
                      << "\"";
        break;
    }

    std::map<uint32_t, std::string> seen;
    for (const FrameHash& hash : hashLines(program.output)) seen[hash.frame] = hash.hex;
    fs::remove_all(mismatchDir(game()));
    for (const FrameHash& want : golden) {
        if (!seen.count(want.frame)) seen[want.frame] = "nothing (the run never got there)";
        if (seen[want.frame] == want.hex) continue;
        fs::create_directories(mismatchDir(game()));
        const fs::path pair = mismatchDir(game()) / frameFile(want.frame);
        std::vector<uint16_t> old;
        std::vector<uint16_t> now;
        const bool drawn = readFrame(goldenFrames(game()) / frameFile(want.frame), &old) &&
                           readFrame(fs::path(program.directory) / frameFile(want.frame), &now) &&
                           writeFramePairPNG(pair.c_str(), old.data(), now.data());
        ADD_FAILURE() << "frame " << want.frame << " hashes to " << seen[want.frame] << ", golden "
                      << want.hex << "; "
                      << (drawn ? "golden (left) and this run (right): " + pair.string()
                                : std::string("no picture of it could be written"));
    }
}

// The pictures are what a reviewer looks at: they must be the frames the hashes stand for.
TEST_P(WholeGameRegression, GoldenPicturesAreTheGoldenFrames) {
    if (updating()) GTEST_SKIP() << "the goldens are being rewritten";
    const std::vector<FrameHash> golden = hashLines(readFile(goldenText(game())));
    ASSERT_FALSE(golden.empty()) << goldenText(game()) << " is missing: run tools/update_golden.sh";
    size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(goldenFrames(game())))
        pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, golden.size()) << "run tools/update_golden.sh";
    std::vector<uint16_t> frame;
    for (const FrameHash& want : golden) {
        const fs::path picture = goldenFrames(game()) / frameFile(want.frame);
        ASSERT_TRUE(readFrame(picture, &frame)) << picture;
        EXPECT_EQ(formatHash(frameHash(frame.data())), want.hex) << picture;
    }
}

class WholeGameSoak : public ::testing::TestWithParam<int> {};

TEST_P(WholeGameSoak, KeepsWithinItsPoolsWithoutSanitizerReports) {
    const uint32_t seed = environmentNumber("VELMORA_SOAK_SEED", SOAK_SEED);
    const uint32_t limit = environmentNumber("VELMORA_SOAK_MS", SOAK_MS);
    ProgramRun program("soak-" + name(GetParam()) + "-" + std::to_string(seed));
    const std::string cap = limit ? " --max-ms " + std::to_string(limit) : "";
    const int status = program.run(gameKeyScript(GetParam(), seed), BASE_OPTIONS + cap);
    const bool stopped = status == EXIT_STOPPED_AT_LIMIT && limit &&
                         !program.linesStartingWith("run stopped at ").empty();
    ASSERT_TRUE(status == 0 || stopped) << "status " << status << "\n" << outputTail(program);
    expectCleanRun(program);
    const std::vector<std::string> trace = traceLines(program.output);
    expectFramesInOrder(trace);
    const std::vector<std::string> events = traceEvents(trace);
    const std::vector<std::string>& whole = wholeGameEvents();
    printf("%s, seed %u: %s\n", name(GetParam()).c_str(), seed,
           trace.empty() ? "no trace" : trace.back().c_str());
    if (status == 0) {
        EXPECT_EQ(events, whole);
    } else {
        ASSERT_LE(events.size(), whole.size());
        EXPECT_TRUE(std::equal(events.begin(), events.end(), whole.begin()))
            << "phases out of order";
        EXPECT_GE(events.size(), 2u) << "the game never started";
    }
}

// The soak's judge must see what it is there to catch.
TEST(WholeGameJudge, FlagsRefusedRequestsSanitizerReportsAndAMissingReport) {
    ProgramRun run("judge");
    const std::string clean =
        "pool: draw-queue 0\npool: enemies 0\npool: bullets 0\npool: homings 0\n";
    run.output = clean;
    expectCleanRun(run);
    run.output = "pool: draw-queue 0\npool: enemies 3\npool: bullets 0\npool: homings 0\n";
    EXPECT_NONFATAL_FAILURE(expectCleanRun(run), "refused");
    run.output = "x.cpp:3:5: runtime error: signed integer overflow\n" + clean;
    EXPECT_NONFATAL_FAILURE(expectCleanRun(run), "sanitizer report");
    run.output = "==1==ERROR: AddressSanitizer: heap-buffer-overflow\n" + clean;
    EXPECT_NONFATAL_FAILURE(expectCleanRun(run), "sanitizer report");
    run.output = "pool: draw-queue 0\n";
    EXPECT_NONFATAL_FAILURE(expectCleanRun(run), "pool report missing");
}

TEST(WholeGameJudge, EventsLeaveOutFramesContinuesAndTheScore) {
    const std::vector<std::string> trace = {"trace: 301 game-start", "trace: 301 phase 0",
                                            "trace: 900 continue", "trace: 1664 phase 1",
                                            "trace: 1700 game-end 4200"};
    EXPECT_EQ(traceEvents(trace),
              (std::vector<std::string>{"game-start", "phase 0", "phase 1", "game-end"}));
    expectFramesInOrder(trace);
    EXPECT_NONFATAL_FAILURE(expectFramesInOrder({"trace: 20 phase 0", "trace: 19 phase 1"}),
                            "phase 1");
}

// The autopilot's games must show both fights won and the clock paid at 10000 a second.
TEST(WholeGameJudge, FlagsAFightLostToTheClockAndAWrongBonus) {
    const std::vector<std::string> won = {
        "trace: 9 boss-end 0 destroyed", "trace: 10 bonus 52 520000",
        "trace: 90 boss-end 1 destroyed", "trace: 99 bonus 3 30000"};
    expectBossesDestroyed(won);
    struct Case {
        std::vector<std::string> trace;
        const char* message;
    };
    const Case faults[] = {
        {{"trace: 9 boss-end 0 destroyed", "trace: 10 bonus 52 52000",
          "trace: 90 boss-end 1 destroyed", "trace: 99 bonus 3 30000"},
         "bonus 52 52000"},
        {{"trace: 9 boss-end 0 destroyed", "trace: 10 bonus 52 520000",
          "trace: 90 boss-end 1 timeout", "trace: 99 bonus 3 30000"},
         "boss-end 1 timeout"},
        {{"trace: 9 boss-end 0 destroyed", "trace: 10 bonus 52 520000",
          "trace: 90 boss-end 1 destroyed"},
         "one battle report"},
    };
    for (const Case& c : faults) EXPECT_NONFATAL_FAILURE(expectBossesDestroyed(c.trace), c.message);
}

std::string difficultyName(const ::testing::TestParamInfo<int>& info) {
    return name(info.param);
}

std::string gameName(const ::testing::TestParamInfo<Game>& info) {
    std::string text = name(info.param);
    std::replace(text.begin(), text.end(), '-', '_');
    return text;
}

std::vector<Game> regressionGames() {
    std::vector<Game> games;
    for (bool autopilot : {false, true})
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty)
            games.push_back({difficulty, autopilot});
    return games;
}

INSTANTIATE_TEST_SUITE_P(Games, WholeGameRegression, ::testing::ValuesIn(regressionGames()),
                         gameName);
INSTANTIATE_TEST_SUITE_P(Difficulties, WholeGameSoak, ::testing::Range(0, DIFFICULTY_COUNT),
                         difficultyName);

}  // namespace
