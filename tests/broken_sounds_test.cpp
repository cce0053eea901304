#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mixer_headless.h"
#include "program_run.h"
#include "special_files.h"
#include "tests/play_game_fixture.h"

// Sound files that are missing, cut short, not sounds at all or with headers SDL_mixer cannot
// survive: the game loads what it can, says why it refused the others, starts, plays silently,
// and the boss warning still gives way to the fight.
namespace {

namespace fs = std::filesystem;

constexpr size_t MISSING = size_t(-1);
constexpr size_t WAV_HEADER = 44;
constexpr const char* ALARM = "boss_alert.wav";
constexpr const char* EVERY_FILE = "*";
constexpr const char* DONE = "done";
constexpr const char* MISSING_LINE = "missing";
// A start blocked on a file ends here instead of hanging the suite; long enough for a sanitizer
// build.
constexpr unsigned REAL_SECONDS = 120;

std::string le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// Bytes written over the 44-byte header the build gives every sound: RIFF at 0, WAVE at 8,
// "fmt " at 12 with its size at 16, then the format tag at 20, channels at 22, rate at 24,
// block align at 32 and bits at 34, and "data" at 36 with its size at 40. Or after the samples.
constexpr size_t APPENDED = size_t(-1);

// A sampler chunk that claims far more loops than it holds.
std::string loopPoints() {
    return "smpl" + le(36, 4) + std::string(28, '\0') + le(100000000, 4) + le(0, 4);
}

struct HeaderFault {
    const char* what;
    size_t offset;  // or APPENDED
    std::string bytes;
    const char* outcome;  // how the damaged file's loading line ends
};

const HeaderFault FAULTS[] = {
    {"0 channels", 22, le(0, 2), "refused: 0 channels"},
    {"3 channels", 22, le(3, 2), "refused: more than 2 channels"},
    {"256 channels", 22, le(256, 2), "refused: more than 2 channels"},
    {"sample rate 0", 24, le(0, 4), "refused: sample rate 0"},
    {"sample rate absurd", 24, le(4000000000u, 4), "refused: sample rate above 192000"},
    {"fmt chunk of 14 bytes", 16, le(14, 4), "refused: fmt chunk too short"},
    {"fmt chunk past the end", 16, le(0x7FFFFFF0, 4), "refused: chunk past end of file"},
    {"data size absurd", 40, le(0xFFFFFFF0u, 4), "refused: data size absurd"},
    {"IEEE float format", 20, le(3, 2), "refused: not PCM"},
    {"24-bit samples", 34, le(24, 2), "refused: not 8 or 16 bits"},
    {"block align of 4 for mono 16-bit", 32, le(4, 2), "refused: wrong block align"},
    {"no WAVE tag", 8, "AVI ", "refused: no RIFF/WAVE header"},
    {"fmt chunk renamed", 12, "fmx ", "refused: no fmt chunk before data"},
    {"data chunk renamed", 36, "datx", "refused: no data chunk"},
    {"loop points after the samples", APPENDED, loopPoints(), "refused: has loop points"},
    // A file cut short in its samples keeps its data size: the samples there still play.
    {"data size past the end", 40, le(50000000, 4), DONE},
};

// SDL_mixer's music loader takes a data chunk that declares no samples for none at all.
const HeaderFault NO_SAMPLES = {"data size 0", 40, le(0, 4), "refused: no samples"};

struct SoundDamage {
    std::string what;
    const char* file;          // under sfx/; null: no sfx directory at all; EVERY_FILE: all of them
    size_t keep;               // bytes of the real file left, or MISSING
    const char* text;          // or the file holds this instead
    const HeaderFault* fault;  // or its header is damaged so (and then cut to keep bytes)
    const char* outcome;       // how the damaged file's loading line ends
    bool alarmPlays;
    // Or in its place stands something else than a regular file; links go to linkTo.
    fs::file_type special = fs::file_type::none;
    const char* linkTo = nullptr;
};

void PrintTo(const SoundDamage& d, std::ostream* out) {
    *out << d.what;
}

const SoundDamage DAMAGES[] = {
    {"no sfx directory", nullptr, 0, nullptr, nullptr, MISSING_LINE, false},
    {"alarm missing", ALARM, MISSING, nullptr, nullptr, MISSING_LINE, false},
    {"alarm empty", ALARM, 0, nullptr, nullptr, "refused: no RIFF/WAVE header", false},
    {"alarm cut in its header", ALARM, 30, nullptr, nullptr, "refused: chunk past end of file",
     false},
    {"alarm cut in its samples", ALARM, WAV_HEADER + 2000, nullptr, nullptr, DONE, true},
    {"alarm not a sound", ALARM, 0, "RIFF? no, only text under a WAV name\n", nullptr,
     "refused: no RIFF/WAVE header", false},
    {"start sound not a sound", "menu/start.wav", 0, "not a sound\n", nullptr,
     "refused: no RIFF/WAVE header", true},
    {"chapter music cut in its header", "music/Ideal_main.wav", 20, nullptr, nullptr,
     "refused: chunk past end of file", true},
    {"chapter music without samples", "music/Ideal_main.wav", WAV_HEADER, nullptr, &NO_SAMPLES,
     NO_SAMPLES.outcome, true},
};

// Opening a FIFO with no writer waits for ever, and a device may act on the open: neither the
// game's reader nor SDL_mixer opens what is not a regular file.
const SoundDamage NOT_REGULAR[] = {
    {"alarm a directory", ALARM, MISSING, nullptr, nullptr,
     "refused: a directory, not a regular file", false, fs::file_type::directory},
    {"alarm a FIFO", ALARM, MISSING, nullptr, nullptr, "refused: a FIFO, not a regular file", false,
     fs::file_type::fifo},
    {"alarm a socket", ALARM, MISSING, nullptr, nullptr, "refused: a socket, not a regular file",
     false, fs::file_type::socket},
    {"alarm a link to a device", ALARM, MISSING, nullptr, nullptr,
     "refused: a device, not a regular file", false, fs::file_type::symlink, "/dev/zero"},
    {"chapter music a FIFO", "music/Ideal_main.wav", MISSING, nullptr, nullptr,
     "refused: a FIFO, not a regular file", true, fs::file_type::fifo},
};

std::vector<SoundDamage> withFault(const char* file, const char* where) {
    std::vector<SoundDamage> damages;
    for (const HeaderFault& f : FAULTS) {
        damages.push_back({std::string(f.what) + " in " + where, file, MISSING, nullptr, &f,
                           f.outcome, f.outcome == DONE});
    }
    return damages;
}

// The fault that divides by zero in SDL_mixer's music loader, in each file by itself.
std::vector<SoundDamage> zeroChannelsInEachFile() {
    std::vector<SoundDamage> damages;
    auto add = [&](const char* path) {
        const char* file = path + strlen("sfx/");
        damages.push_back({std::string("0 channels in ") + file, file, MISSING, nullptr, &FAULTS[0],
                           FAULTS[0].outcome, false});
    };
    for (const char* path : sfxList) add(path);
    for (const char* path : musicList) add(path);
    return damages;
}

std::vector<SoundDamage> allDamages() {
    std::vector<SoundDamage> damages(std::begin(DAMAGES), std::end(DAMAGES));
    damages.insert(damages.end(), std::begin(NOT_REGULAR), std::end(NOT_REGULAR));
    std::vector<SoundDamage> inEveryFile = withFault(EVERY_FILE, "every file");
    damages.insert(damages.end(), inEveryFile.begin(), inEveryFile.end());
    return damages;
}

void patch(const fs::path& file, const HeaderFault& fault) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (fault.offset == APPENDED) {
        out.seekp(0, std::ios::end);
    } else {
        out.seekp(static_cast<std::streamoff>(fault.offset));
    }
    out.write(fault.bytes.data(), static_cast<std::streamsize>(fault.bytes.size()));
}

bool damaged(const fs::path& relative, const SoundDamage& damage) {
    return damage.file == EVERY_FILE || relative == damage.file;
}

void damage(const fs::path& real, const fs::path& target, const SoundDamage& damage) {
    if (damage.special != fs::file_type::none) {
        makeSpecialFile(damage.special, target.string(), damage.linkTo);
    } else if (damage.text) {
        std::ofstream(target, std::ios::binary) << damage.text;
    } else if (damage.fault || damage.keep != MISSING) {
        fs::copy_file(real, target);
        if (damage.fault) patch(target, *damage.fault);
        if (damage.keep != MISSING) fs::resize_file(target, damage.keep);
    }
}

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
        } else if (damaged(relative, damage)) {
            ::damage(entry.path(), target, damage);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

// Every loading line, sounds and music, ends in "done" but those of the damaged files (all of
// them without the sfx directory).
void expectLoadingLines(const ProgramRun& program, const SoundDamage& damage) {
    auto sounds = program.linesStartingWith("Loading sound '");
    auto musics = program.linesStartingWith("Loading music '");
    EXPECT_EQ(sounds.size(), 20u) << program.output;
    EXPECT_EQ(musics.size(), 5u) << program.output;
    sounds.insert(sounds.end(), musics.begin(), musics.end());
    for (const std::string& line : sounds) {
        const size_t from = line.find('\'') + strlen("'sfx/");
        const std::string file = line.substr(from, line.find('\'', from) - from);
        const bool hit = !damage.file || damaged(file, damage);
        EXPECT_TRUE(line.ends_with(std::string("' ... ") + (hit ? damage.outcome : DONE))) << line;
    }
}

class BrokenSounds : public testing::TestWithParam<SoundDamage> {};

TEST_P(BrokenSounds, GameStartsAndPlays) {
    ProgramRun program("broken-sounds");
    program.realSecondsLimit = REAL_SECONDS;
    fs::remove(fs::path(program.directory) / "sfx");
    laySounds(program.directory, GetParam());
    std::string keys =
        Keys().tap("Return").tap("Return", AFTER_PLAY).tap("Escape", 60, QUIT_HOLD).text;
    ASSERT_EQ(program.run(keys, "--trace"), 0) << program.output;
    expectLoadingLines(program, GetParam());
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

// The real game on SDL_mixer, where no display lets it start: it loads every sound before it
// opens its window, then says why it cannot and ends with status 1, not with a signal.
TEST_P(BrokenSounds, RealMixerLoadsThemAll) {
    ProgramRun program("broken-sounds-real");
    program.realSecondsLimit = REAL_SECONDS;
    fs::remove(fs::path(program.directory) / "sfx");
    laySounds(program.directory, GetParam());
    EXPECT_EQ(program.runGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "
                              "SDL_AUDIODRIVER=dummy"),
              1)
        << program.output;
    expectLoadingLines(program, GetParam());
    EXPECT_EQ(program.linesStartingWith("Couldn't initialise SDL2 : ").size(), 1u)
        << program.output;
}

std::vector<std::string> loadingLines(const ProgramRun& program) {
    return program.linesStartingWith("Loading ");
}

// A replay plays no sound, yet says of each file what its recording said: done only when the
// recording loaded it.
TEST(BrokenSoundsReplayed, SayWhatTheRecordingSaid) {
    const std::vector<SoundDamage> damages = allDamages();
    for (const char* what :
         {"alarm missing", "alarm empty", "chapter music without samples", "alarm a FIFO"}) {
        SCOPED_TRACE(what);
        const SoundDamage& damage = *std::find_if(
            damages.begin(), damages.end(), [&](const SoundDamage& d) { return d.what == what; });
        ProgramRun program("broken-sounds-replayed");
        program.realSecondsLimit = REAL_SECONDS;
        fs::remove(fs::path(program.directory) / "sfx");
        laySounds(program.directory, damage);
        const std::string script = program.scratch + "/script.txt";
        const std::string replay = program.scratch + "/session.vrp";
        std::ofstream(script) << Keys().tap("Escape", 60, QUIT_HOLD).text;
        ASSERT_EQ(program.runDev("record '" + script + "' '" + replay + "'"), 0) << program.output;
        const std::vector<std::string> recorded = loadingLines(program);
        expectLoadingLines(program, damage);
        ASSERT_EQ(program.runDev("replay '" + replay + "'"), 0) << program.output;
        EXPECT_EQ(loadingLines(program), recorded);
    }
}

// Loaded or not is the mixer's answer: a mixer that loads nothing, here with no device open,
// has every line say so with its reason.
TEST(BrokenSoundsLoaded, WhatTheMixerDidNotLoadIsNotDone) {
    selectBackend(BACKEND_HEADLESS);
    headlessReset();
    headlessMixerReset();
    const fs::path saved = fs::current_path();
    fs::current_path(VELMORA_BUILD_DIR);
    testing::internal::CaptureStdout();
    buildGameLUTs();
    const std::string output = testing::internal::GetCapturedStdout();
    fs::current_path(saved);
    freeGameLUTs();
    const std::vector<std::string> lines = linesStartingWith(output, "Loading ");
    EXPECT_EQ(lines.size(), size_t(SOUND_COUNT + MUSIC_COUNT)) << output;
    for (const std::string& line : lines)
        EXPECT_TRUE(line.ends_with("' ... not loaded: Audio device hasn't been opened")) << line;
}

INSTANTIATE_TEST_SUITE_P(Damages, BrokenSounds, testing::ValuesIn(allDamages()));
INSTANTIATE_TEST_SUITE_P(OneFile, BrokenSounds, testing::ValuesIn(zeroChannelsInEachFile()));
INSTANTIATE_TEST_SUITE_P(Damages, BrokenSoundsAtTheBoss, testing::ValuesIn(DAMAGES));
INSTANTIATE_TEST_SUITE_P(AlarmHeaders, BrokenSoundsAtTheBoss,
                         testing::ValuesIn(withFault(ALARM, "the alarm")));

}  // namespace
