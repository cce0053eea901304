#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "program_run.h"
#include "tests/play_game_fixture.h"

// Sound files that are missing, cut short or not sounds at all: the game loads what it can,
// starts, plays silently, and the boss warning still gives way to the fight.
namespace {

namespace fs = std::filesystem;

constexpr size_t MISSING = size_t(-1);
constexpr size_t WAV_HEADER = 44;
constexpr const char* ALARM = "boss_alert.wav";

struct SoundDamage {
    const char* what;
    const char* file;  // under sfx/; null: no sfx directory at all
    size_t keep;       // bytes of the real file left, or MISSING
    const char* text;  // or the file holds this instead
    bool alarmPlays;
};

void PrintTo(const SoundDamage& d, std::ostream* out) {
    *out << d.what;
}

const SoundDamage DAMAGES[] = {
    {"no sfx directory", nullptr, 0, nullptr, false},
    {"alarm missing", ALARM, MISSING, nullptr, false},
    {"alarm empty", ALARM, 0, nullptr, false},
    {"alarm cut in its header", ALARM, 30, nullptr, false},
    {"alarm cut in its samples", ALARM, WAV_HEADER + 2000, nullptr, true},
    {"alarm not a sound", ALARM, 0, "RIFF? no, only text under a WAV name\n", false},
    {"start sound not a sound", "menu/start.wav", 0, "not a sound\n", true},
    {"chapter music cut in its header", "music/Ideal_main.wav", 20, nullptr, true},
};

// Lays out dir/sfx as the build's sounds, each file a link to the real one, but for the damage.
void laySounds(const fs::path& dir, const SoundDamage& damage) {
    if (!damage.file) return;
    const fs::path real = fs::path(VELMORA_BUILD_DIR) / "sfx";
    fs::create_directories(dir / "sfx");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(real)) {
        const fs::path relative = fs::relative(entry.path(), real);
        const fs::path target = dir / "sfx" / relative;
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (relative != damage.file) {
            fs::create_symlink(entry.path(), target);
        } else if (damage.text) {
            std::ofstream(target, std::ios::binary) << damage.text;
        } else if (damage.keep != MISSING) {
            fs::copy_file(entry.path(), target);
            fs::resize_file(target, damage.keep);
        }
    }
}

class BrokenSounds : public testing::TestWithParam<SoundDamage> {};

TEST_P(BrokenSounds, GameStartsAndPlays) {
    ProgramRun program("broken-sounds");
    fs::remove(fs::path(program.directory) / "sfx");
    laySounds(program.directory, GetParam());
    std::string keys =
        Keys().tap("Return").tap("Return", AFTER_PLAY).tap("Escape", 60, QUIT_HOLD).text;
    ASSERT_EQ(program.run(keys, "--trace"), 0) << program.output;
    auto sounds = program.linesStartingWith("Loading sound '");
    auto musics = program.linesStartingWith("Loading music '");
    EXPECT_EQ(sounds.size(), 20u);
    EXPECT_EQ(musics.size(), 5u);
    for (const auto& line : sounds) EXPECT_TRUE(line.ends_with("' ... done")) << line;
    for (const auto& line : musics) EXPECT_TRUE(line.ends_with("' ... done")) << line;
    EXPECT_NE(program.output.find(" game-start\n"), std::string::npos) << program.output;
    EXPECT_NE(program.output.find(" game-end "), std::string::npos) << program.output;
}

// The game loop's boss command, with the sounds loaded from the damaged directory.
class BrokenSoundsAtTheBoss : public PlayGameTest, public testing::WithParamInterface<SoundDamage> {
protected:
    fs::path dir;
    fs::path savedDirectory;

    void loadDamagedSounds() {
        dir = fs::temp_directory_path() / ("velmora-broken-sounds-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        laySounds(dir, GetParam());
        savedDirectory = fs::current_path();
        fs::current_path(dir);
        freeGameLUTs();
        testing::internal::CaptureStdout();
        buildGameLUTs();
        testing::internal::GetCapturedStdout();
        fs::current_path(savedDirectory);
    }
    void TearDown() override {
        PlayGameTest::TearDown();
        fs::remove_all(dir);
    }
};

TEST_P(BrokenSoundsAtTheBoss, WarningGivesWayToTheFight) {
    loadDamagedSounds();
    level.command(CODE_BOSS, {0});
    key(7000, 7300, KEY_ESCAPE);
    testing::internal::CaptureStdout();
    play();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_GT(G_record.fightFrames, 0);
    if (GetParam().alarmPlays) {
        EXPECT_EQ(output.find("Error happened : "), std::string::npos) << output;
        EXPECT_GT(G_record.warningFrames, 0);
    } else {
        EXPECT_NE(output.find("Error happened : "), std::string::npos);
        EXPECT_NEAR(G_record.warningFrames, 3500 / 16, 2) << "as long as the alarm would play";
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenSounds, testing::ValuesIn(DAMAGES));
INSTANTIATE_TEST_SUITE_P(Damages, BrokenSoundsAtTheBoss, testing::ValuesIn(DAMAGES));

}  // namespace
