#include "shell/kept_replays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// Where a replay's summary lies: its last bytes, the date (8), the difficulty, the score (4)
// and the chapter.
constexpr size_t SUMMARY_BYTES = 14;

std::vector<std::string> replayNames(const ProgramRun& program) {
    std::vector<std::string> names;
    const fs::path directory = fs::path(program.directory) / string_replays;
    if (!fs::is_directory(directory)) return names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// The frames' hashes a run printed, without their numbers.
std::vector<std::string> hashes(const ProgramRun& program) {
    std::vector<std::string> values;
    for (const std::string& line : program.linesStartingWith("hash: "))
        values.push_back(line.substr(line.find_last_of(' ') + 1));
    return values;
}

std::string replayPath(const ProgramRun& program, const std::string& name) {
    return (fs::path(program.directory) / string_replays / name).string();
}

Keys playThenLeave(uint32_t playMs) {
    Keys keys;
    keys.tap("Return").tap("Return", AFTER_PLAY).tap("A", 600, 400).wait(playMs);
    return keys;
}

// The whole game on Easy the autopilot won, then a quit at the title.
std::string finishedGame() {
    std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "tests" / "golden" / "autoplay-easy-keys.txt");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return script + "530000 quit\n";
}

struct KeptEnd {
    const char* name;
    std::string script;
    const char* kept;     // the start of the name's part after the date, or null for none
    const char* printed;  // a line the game printed
    long fileSizeLimit = -1;
    bool replaysIsAFile = false;
};

std::vector<KeptEnd> gameEnds() {
    const Keys leave = playThenLeave(2000).tap("Escape").tap("Escape", 60, QUIT_HOLD);
    // The ship dies where it stands; at the continue the player says no.
    Keys refuse;
    refuse.tap("Return").tap("Return").wait(70000).tap("Escape").wait(500).tap("Escape", 60,
                                                                               QUIT_HOLD);
    Keys closed = playThenLeave(2000);
    closed.text += std::to_string(closed.time) + " quit\n";
    return {
        {"EscapeInPlay", leave.text, "_normal_0.vrp", "This game is kept as a replay: replays/"},
        {"RefusedContinue", refuse.text, "_normal_3600.vrp", "This game is kept as a replay"},
        {"QuitRequest", closed.text, "_normal_0.vrp", "This game is kept as a replay"},
        {"Finished", finishedGame(), "_easy_1472680.vrp", "This game is kept as a replay"},
        {"FullDisk", leave.text, nullptr, "could not be written: File too large", 300},
        {"UnwritableDirectory", leave.text, nullptr, "This game's replay cannot be kept: replays/",
         -1, true},
    };
}

class KeptGameEnd : public testing::TestWithParam<KeptEnd> {};

void PrintTo(const KeptEnd& c, std::ostream* out) {
    *out << c.name;
}

// However a game ends, it is kept alone as a replay that plays to match; a replay that cannot be
// written costs a line and leaves nothing behind, and the game goes on to its end.
TEST_P(KeptGameEnd, LeavesItsReplayInTheDirectory) {
    const KeptEnd& c = GetParam();
    ProgramRun program(std::string("kept-") + c.name);
    program.fileSizeLimit = c.fileSizeLimit;
    const fs::path directory = fs::path(program.directory) / string_replays;
    if (c.replaysIsAFile) std::ofstream(directory) << "mine";
    ASSERT_EQ(program.run(c.script, "--keep-replays --trace"), 0) << program.output;
    EXPECT_NE(program.output.find(c.printed), std::string::npos) << program.output;
    EXPECT_EQ(program.linesStartingWith("trace: ").empty(), false);
    if (c.replaysIsAFile) {
        std::ifstream in(directory);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
        return;
    }
    const std::vector<std::string> names = replayNames(program);
    if (!c.kept) {
        EXPECT_FALSE(fs::exists(directory)) << "nothing is left behind";
        return;
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(c.kept), std::string::npos) << names[0];
    program.fileSizeLimit = -1;
    ASSERT_EQ(program.runDev("replay '" + replayPath(program, names[0]) + "'"), 0)
        << program.output;
    EXPECT_NE(lastLine(program.output).find(" match"), std::string::npos) << program.output;
}

INSTANTIATE_TEST_SUITE_P(Table, KeptGameEnd, testing::ValuesIn(gameEnds()),
                         [](const testing::TestParamInfo<KeptEnd>& info) {
                             return std::string(info.param.name);
                         });

// Two games of one session, the difficulty changed between them: each replay holds its game
// alone, from "Play" on, and shows exactly the frames the session showed then.
TEST(KeptReplays, EachGameOfASessionIsKeptAloneAndShowsItsFrames) {
    ProgramRun program("kept-two-games");
    Keys keys = playThenLeave(2000).tap("Escape");
    // The second item is the difficulty: one press of Enter there makes it Hard.
    keys.wait(500).tap("Return").tap("S").tap("Return").tap("W").tap("Return", AFTER_PLAY);
    keys.tap("D", 600, 400).wait(2000).tap("Escape", 60, QUIT_HOLD);
    ASSERT_EQ(program.run(keys.text, "--keep-replays --hash-every 1"), 0) << program.output;
    const std::vector<std::string> session = hashes(program);
    std::vector<std::string> names = replayNames(program);
    ASSERT_EQ(names.size(), 2u);
    // Both may have started within the same second.
    if (names[0].find("_normal_0.vrp") == std::string::npos) std::swap(names[0], names[1]);
    EXPECT_NE(names[0].find("_normal_0.vrp"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("_hard_0.vrp"), std::string::npos) << names[1];
    size_t after = 0;
    for (const std::string& name : names) {
        ASSERT_EQ(program.runDev("replay '" + replayPath(program, name) + "' --hash-every 1"), 0)
            << program.output;
        EXPECT_NE(lastLine(program.output).find(" match"), std::string::npos) << program.output;
        const std::vector<std::string> game = hashes(program);
        ASSERT_GT(game.size(), 100u);
        const auto at =
            std::search(session.begin() + after, session.end(), game.begin(), game.end());
        ASSERT_NE(at, session.end()) << name << " shows frames the session did not";
        // Only the game: the frame before it was the menu's, and the title's are not in it.
        EXPECT_GT(at - session.begin(), 0);
        after = size_t(at - session.begin()) + game.size();
    }
}

// A directory of prepared replays, each a copy of one real replay with its own summary.
class KeepingRule : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(source.run(playThenLeave(500).tap("Escape").tap("Escape", 60, QUIT_HOLD).text,
                             "--keep-replays"),
                  0)
            << source.output;
        const std::vector<std::string> names = replayNames(source);
        ASSERT_EQ(names.size(), 1u);
        std::ifstream in(replayPath(source, names[0]), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_GT(bytes.size(), SUMMARY_BYTES);
        fs::create_directories(directory());
    }
    fs::path directory() const { return fs::path(here.directory) / string_replays; }
    void add(const std::string& name, int64_t date, uint8_t difficulty, uint32_t score) {
        std::vector<uint8_t> copy = bytes;
        uint8_t* summary = copy.data() + copy.size() - SUMMARY_BYTES;
        for (int i = 0; i < 8; ++i) summary[i] = uint8_t(uint64_t(date) >> (8 * i));
        summary[8] = difficulty;
        for (int i = 0; i < 4; ++i) summary[9 + i] = uint8_t(score >> (8 * i));
        std::ofstream(directory() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(copy.data()), std::streamsize(copy.size()));
    }
    std::vector<std::string> left() const { return replayNames(here); }
    void applyRule() const { applyKeepingRule(directory().c_str()); }

    ProgramRun source{"kept-rule-source"};
    ProgramRun here{"kept-rule"};
    std::vector<uint8_t> bytes;
};

constexpr int64_t DAY = 86400;
constexpr int64_t FIRST_DAY = 1767225600;  // 2026-01-01

std::string dayName(int day) {
    return std::string("day") + (day < 10 ? "0" : "") + std::to_string(day) + ".vrp";
}

// The newest twenty stay, and of each difficulty the best, the oldest of equal bests, until one
// beats it; files that are no replays of ours are left alone.
TEST_F(KeepingRule, KeepsTheNewestTwentyAndEachDifficultysBest) {
    add(dayName(1), FIRST_DAY + DAY, 2, 9000);      // the best Hard
    add(dayName(2), FIRST_DAY + 2 * DAY, 1, 5000);  // the best Normal
    add(dayName(3), FIRST_DAY + 3 * DAY, 1, 5000);  // as good, later: no better
    for (int day = 4; day <= 23; ++day) add(dayName(day), FIRST_DAY + day * DAY, 1, 100);
    std::ofstream(directory() / "notes.vrp") << "not a replay";
    std::ofstream(directory() / "other.txt") << "not ours";
    applyRule();
    std::vector<std::string> expected = {dayName(1), dayName(2)};
    for (int day = 4; day <= 23; ++day) expected.push_back(dayName(day));
    expected.push_back("notes.vrp");
    expected.push_back("other.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left(), expected);

    add(dayName(24), FIRST_DAY + 24 * DAY, 1, 6000);  // beats the best Normal
    applyRule();
    expected.erase(std::find(expected.begin(), expected.end(), dayName(2)));
    expected.erase(std::find(expected.begin(), expected.end(), dayName(4)));
    expected.push_back(dayName(24));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left(), expected);
}

// velmora --replays lists them newest first from their summaries alone.
TEST_F(KeepingRule, TheListShowsEachReplaysSummaryNewestFirst) {
    add("old.vrp", FIRST_DAY, 0, 1472680);
    add("new.vrp", FIRST_DAY + DAY, 2, 12);
    ASSERT_EQ(here.runGame("TZ=UTC", "--replays"), 0) << here.output;
    const std::vector<std::string> lines = here.linesStartingWith("20");
    ASSERT_EQ(lines.size(), 2u) << here.output;
    EXPECT_EQ(lines[0].substr(0, 46), "2026-01-02 00:00:00  Hard                   12");
    EXPECT_EQ(lines[1].substr(0, 46), "2026-01-01 00:00:00  Easy            1,472,680");
    EXPECT_NE(lines[0].find("replays/new.vrp"), std::string::npos) << lines[0];
    EXPECT_EQ(here.linesStartingWith("Date").size(), 1u) << here.output;
}

TEST(KeptReplays, TheListSaysWhenNoneIsKept) {
    ProgramRun program("kept-none");
    ASSERT_EQ(program.runGame("", "--replays"), 0) << program.output;
    EXPECT_NE(program.output.find("No games kept yet in replays/"), std::string::npos)
        << program.output;
}

}  // namespace
