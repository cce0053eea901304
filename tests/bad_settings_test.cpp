#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"

// Whole-program runs with a settings file that is short, full of noise, or cannot be used.
// Every frame is hashed: a run whose frames equal those of a run with a well-formed file (or with
// none) showed the same valid menu and played the same game.
namespace {

namespace fs = std::filesystem;

const std::vector<int> HARD_WITH_ARROWS = {12, 18, 19, 16, 2, 1, 1};

// Opens the menu, chooses Play, plays a second and quits.
std::string playOnce() {
    constexpr uint32_t PLAYING = 1000;
    return Keys()
        .tap("Return")
        .tap("Return", AFTER_PLAY + PLAYING)
        .tap("Escape", 60, QUIT_HOLD)
        .text;
}

std::vector<std::string> frameHashes(ProgramRun& program) {
    EXPECT_EQ(program.run(playOnce(), "--hash-every 1"), 0) << program.output;
    return program.linesStartingWith("hash: ");
}

std::vector<std::string> framesWithoutSettings() {
    ProgramRun reference("no-settings");
    return frameHashes(reference);
}

std::string configPath(const ProgramRun& program) {
    return program.directory + "/Velmora.cfg";
}

std::vector<int> noise(size_t length) {
    std::mt19937 random(static_cast<uint32_t>(length) + 1);
    std::vector<int> bytes;
    while (bytes.size() < length) bytes.push_back(static_cast<int>(random() & 0xFF));
    return bytes;
}

class NoisySettings : public testing::TestWithParam<size_t> {};

TEST_P(NoisySettings, StartAsAWellFormedFileAndAreSavedAsOne) {
    const std::vector<int> original = noise(GetParam());
    ProgramRun noisy("noisy-settings");
    noisy.writeConfig(original);
    const std::vector<std::string> frames = frameHashes(noisy);
    const std::vector<int> saved = noisy.configBytes();
    ASSERT_EQ(saved.size(), 7u);
    for (size_t key = 0; key < 4 && key < original.size(); ++key)
        EXPECT_EQ(saved[key], original[key]) << "key " << key << " is any byte";
    EXPECT_LE(saved[4], 2) << "difficulty";
    EXPECT_LE(saved[5], 1) << "arrow option";
    EXPECT_LE(saved[6], 1) << "display flag";

    ProgramRun clean("clean-settings");
    clean.writeConfig(saved);
    EXPECT_EQ(frames, frameHashes(clean));
    EXPECT_GT(frames.size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, NoisySettings, testing::Range<size_t>(0, 8));

struct Unusable {
    const char* what;
    void (*make)(const std::string& path);
    bool (*kept)(const std::string& path);
};

const Unusable UNUSABLE[] = {
    {"a directory", [](const std::string& path) { fs::create_directory(path); },
     [](const std::string& path) { return fs::is_directory(path) && fs::is_empty(path); }},
    {"a link to itself",
     [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); },
     [](const std::string& path) {
         return fs::is_symlink(path) && fs::read_symlink(path) == fs::path(path).filename();
     }},
};

// The game starts on the defaults and plays; what stands in the file's place is left alone.
TEST(BadSettings, UnopenableFileGivesTheDefaults) {
    const std::vector<std::string> defaults = framesWithoutSettings();
    for (const Unusable& c : UNUSABLE) {
        SCOPED_TRACE(c.what);
        ProgramRun program("unopenable-settings");
        const std::string path = configPath(program);
        c.make(path);
        EXPECT_EQ(frameHashes(program), defaults);
        EXPECT_TRUE(c.kept(path));
    }
}

TEST(BadSettings, UnreadableFileGivesTheDefaultsAndStaysAsItWas) {
    ProgramRun program("unreadable-settings");
    const std::string path = configPath(program);
    program.writeConfig(HARD_WITH_ARROWS);
    fs::permissions(path, fs::perms::none);
    if (access(path.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running as root: a file without permissions can still be read";
    EXPECT_EQ(frameHashes(program), framesWithoutSettings());
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(program.configBytes(), HARD_WITH_ARROWS);
}

TEST(BadSettings, UnwritableDirectoryPlaysWithoutSaving) {
    ProgramRun program("locked-directory");
    fs::permissions(program.directory, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(program.directory.c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: a directory without write permission is still writable";
    EXPECT_EQ(frameHashes(program), framesWithoutSettings());
    EXPECT_FALSE(fs::exists(configPath(program)));
}

}  // namespace
