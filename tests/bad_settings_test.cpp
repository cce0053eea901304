#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "program_run.h"
#include "special_files.h"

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

const char* const REFUSED_AT_START =
    "Velmora.cfg is not a regular file, using the default settings";
const char* const NOT_REGULAR = "not a regular file";

std::vector<std::string> notSaved(const std::string& why) {
    return {"The settings were not saved in Velmora.cfg: " + why};
}

// Long enough for a sanitizer build, short of the suite's own limit: a start blocked on a pipe
// ends here instead of hanging.
constexpr unsigned REAL_SECONDS = 120;

// What stands where the settings file should be, a link not followed.
struct Unusable {
    const char* name;
    fs::file_type type;
    const char* linkTo;
    bool refusedAtStart;  // a link to itself cannot be opened at all, as a missing file
    const char* whyNotSaved;
};

const Unusable UNUSABLE[] = {
    {"directory", fs::file_type::directory, nullptr, true, NOT_REGULAR},
    {"pipe", fs::file_type::fifo, nullptr, true, NOT_REGULAR},
    {"socket", fs::file_type::socket, nullptr, true, NOT_REGULAR},
    {"link_to_dev_zero", fs::file_type::symlink, "/dev/zero", true, NOT_REGULAR},
    {"link_to_dev_urandom", fs::file_type::symlink, "/dev/urandom", true, NOT_REGULAR},
    {"link_to_itself", fs::file_type::symlink, "Velmora.cfg", false,
     "Too many levels of symbolic links"},
};

void make(const Unusable& c, const std::string& path) {
    makeSpecialFile(c.type, path, c.linkTo);
}

bool kept(const Unusable& c, const std::string& path) {
    if (fs::symlink_status(path).type() != c.type) return false;
    if (c.linkTo) return fs::read_symlink(path) == c.linkTo;
    return c.type != fs::file_type::directory || fs::is_empty(path);
}

void PrintTo(const Unusable& c, std::ostream* out) {
    *out << c.name;
}

class UnusableSettings : public testing::TestWithParam<Unusable> {};

// The game starts on the defaults and plays, says why, and leaves what stands there alone.
TEST_P(UnusableSettings, GiveTheDefaultsAndAreLeftAlone) {
    const Unusable& c = GetParam();
    ProgramRun program(std::string("unusable-") + c.name);
    program.realSecondsLimit = REAL_SECONDS;
    const std::string path = configPath(program);
    make(c, path);
    EXPECT_EQ(frameHashes(program), framesWithoutSettings());
    EXPECT_TRUE(kept(c, path));
    EXPECT_EQ(
        program.linesStartingWith("Velmora.cfg"),
        c.refusedAtStart ? std::vector<std::string>{REFUSED_AT_START} : std::vector<std::string>{});
    EXPECT_EQ(program.linesStartingWith("The settings were not saved"), notSaved(c.whyNotSaved));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableSettings, testing::ValuesIn(UNUSABLE),
                         [](const testing::TestParamInfo<Unusable>& info) {
                             return std::string(info.param.name);
                         });

// A link to a regular file is followed both ways, and stays a link.
TEST(BadSettings, LinkToAFileIsReadAndSavedThrough) {
    ProgramRun linked("linked-settings");
    const std::string target = linked.directory + "/elsewhere.cfg";
    linked.writeConfig({30, 31, 32, 33, 7, 2, 0});
    fs::rename(configPath(linked), target);
    fs::create_symlink("elsewhere.cfg", configPath(linked));
    const std::vector<std::string> frames = frameHashes(linked);
    EXPECT_EQ(fs::read_symlink(configPath(linked)), "elsewhere.cfg");
    EXPECT_EQ(linked.configBytes(), (std::vector<int>{30, 31, 32, 33, 1, 1, 0}));
    EXPECT_EQ(linked.directoryEntries(),
              (std::vector<std::string>{"Velmora.cfg", "elsewhere.cfg", "sfx"}));

    ProgramRun plain("plain-settings");
    plain.writeConfig({30, 31, 32, 33, 7, 2, 0});
    EXPECT_EQ(frames, frameHashes(plain));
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

// The new file takes the permissions of the one it replaces, or those the umask gives a new file.
TEST(BadSettings, SavedFileKeepsThePermissionsItHad) {
    const mode_t mask = umask(0);
    umask(mask);
    struct Case {
        int before;  // -1: no file
        mode_t after;
    };
    for (const Case& c :
         {Case{-1, static_cast<mode_t>(0666 & ~mask)}, Case{0640, 0640}, Case{0604, 0604}}) {
        SCOPED_TRACE(c.before);
        ProgramRun program("permissions");
        if (c.before >= 0) {
            program.writeConfig(HARD_WITH_ARROWS);
            fs::permissions(configPath(program), static_cast<fs::perms>(c.before));
        }
        ASSERT_EQ(program.run(playOnce()), 0) << program.output;
        EXPECT_EQ(fs::status(configPath(program)).permissions(), static_cast<fs::perms>(c.after));
        EXPECT_EQ(program.configBytes().size(), 7u);
    }
}

// Opens the menu with the arrow keys steering it, binds J, K, L and Space, and quits.
std::string configureOnce() {
    Keys keys;
    keys.tap("Return").tap("Down").tap("Down").tap("Down").tap("Return");
    return keys.tap("J").tap("K").tap("L").tap("Space").tap("Escape").text;
}

// A save that fails before its first byte, midway or before its last, in both places that save.
struct FailedWrite {
    const char* name;
    long fileSizeLimit;
    std::string (*keys)();
};

const FailedWrite FAILED_WRITES[] = {
    {"play_nothing_written", 0, playOnce},
    {"play_three_bytes_written", 3, playOnce},
    {"play_six_bytes_written", 6, playOnce},
    {"configure_three_bytes_written", 3, configureOnce},
};

void PrintTo(const FailedWrite& c, std::ostream* out) {
    *out << c.name;
}

class FailedSave : public testing::TestWithParam<FailedWrite> {};

// Works as root too: the file size limit binds every user.
TEST_P(FailedSave, LeavesTheOldFileAsItWasAndPlaysOn) {
    const FailedWrite& c = GetParam();
    ProgramRun program(std::string("failed-save-") + c.name);
    program.writeConfig(HARD_WITH_ARROWS);
    program.fileSizeLimit = c.fileSizeLimit;
    ASSERT_EQ(program.run(c.keys(), "--hash-every 1"), 0) << program.output;
    EXPECT_EQ(program.configBytes(), HARD_WITH_ARROWS);
    EXPECT_EQ(program.directoryEntries(), (std::vector<std::string>{"Velmora.cfg", "sfx"}))
        << "the new file is removed";
    EXPECT_EQ(program.linesStartingWith("The settings were not saved"), notSaved("File too large"));

    ProgramRun saving(std::string("saving-") + c.name);
    saving.writeConfig(HARD_WITH_ARROWS);
    ASSERT_EQ(saving.run(c.keys(), "--hash-every 1"), 0) << saving.output;
    EXPECT_EQ(program.linesStartingWith("hash: "), saving.linesStartingWith("hash: "));
    EXPECT_TRUE(saving.linesStartingWith("The settings were not saved").empty());
}

INSTANTIATE_TEST_SUITE_P(Limits, FailedSave, testing::ValuesIn(FAILED_WRITES),
                         [](const testing::TestParamInfo<FailedWrite>& info) {
                             return std::string(info.param.name);
                         });

// The game itself, under a file size limit of 0 with SIGXFSZ at its default (ulimit -f 0 in a
// shell), refuses a recording it cannot begin with its line and status 2, instead of being
// killed. The settings are read before the recording begins and saved only at Play.
TEST(BadSettings, GameUnderAFileSizeLimitRefusesARecordingItCannotBegin) {
    ProgramRun program("limited-record");
    program.fileSizeLimit = 0;
    const std::string path = program.scratch + "/session.vrp";
    EXPECT_EQ(program.runGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                              "--record '" + path + "'"),
              2);
    EXPECT_EQ(program.output, "velmora: " + path + " cannot be written: File too large\n");
    EXPECT_EQ(program.directoryEntries(), (std::vector<std::string>{"sfx"}));
}

// Difficulty 7 is saved as Normal and the option byte 2 as 1, so a saved file differs from it;
// the two bytes past the seventh go when it is saved in place.
const std::vector<int> LONG_FILE = {30, 31, 32, 33, 7, 2, 0, 9, 9};
const std::vector<int> LONG_FILE_SAVED = {30, 31, 32, 33, 1, 1, 0};

// In a directory the player may not write in, a file the player may write is saved in place, as
// editors do; one made read-only is left as it was.
TEST(BadSettings, ReadOnlyDirectorySavesOnlyAWritableFile) {
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable file" : "read-only file");
        ProgramRun program("read-only-directory");
        program.writeConfig(LONG_FILE);
        if (!writable) fs::permissions(configPath(program), fs::perms::owner_read);
        fs::permissions(program.directory, fs::perms::owner_read | fs::perms::owner_exec);
        if (access(program.directory.c_str(), W_OK) == 0)
            GTEST_SKIP() << "running as root: a directory without write permission is still "
                            "writable (FileWithNoRoomBesideIsSavedInPlace stands in)";
        ASSERT_EQ(program.run(playOnce()), 0) << program.output;
        EXPECT_EQ(program.configBytes(), writable ? LONG_FILE_SAVED : LONG_FILE);
        EXPECT_EQ(program.linesStartingWith("The settings were not saved"),
                  writable ? std::vector<std::string>{} : notSaved("Permission denied"));
        EXPECT_EQ(program.directoryEntries(), (std::vector<std::string>{"Velmora.cfg", "sfx"}));
    }
}

// A name so long that the new file's suffix makes it too long for the file system: no new file
// can be made beside it, as root too, and the file is saved in place through the link.
TEST(BadSettings, FileWithNoRoomBesideIsSavedInPlace) {
    ProgramRun program("no-room-beside");
    const std::string longName(250, 'v');  // 255 bytes at most, ".XXXXXX" adds 7
    program.writeConfig(LONG_FILE);
    fs::rename(configPath(program), program.directory + "/" + longName);
    fs::create_symlink(longName, configPath(program));
    ASSERT_EQ(program.run(playOnce()), 0) << program.output;
    EXPECT_TRUE(program.linesStartingWith("The settings were not saved").empty()) << program.output;
    EXPECT_EQ(program.configBytes(), LONG_FILE_SAVED);
    EXPECT_EQ(fs::read_symlink(configPath(program)), longName);
    EXPECT_EQ(program.directoryEntries(),
              (std::vector<std::string>{"Velmora.cfg", "sfx", longName}));
}

// A file mounted over Velmora.cfg cannot be renamed over: the new file written beside it is
// removed, and the file is left as it was. The mount lives in a mount namespace of the run's own.
TEST(BadSettings, NewFileThatCannotBeRenamedIsRemoved) {
    const std::string unshare =
        geteuid() == 0 ? "unshare -m --propagation private" : "unshare -r -m --propagation private";
    if (system((unshare + " true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no mount namespace can be made here (" << unshare << ")";
    ProgramRun program("rename-refused");
    program.writeConfig(HARD_WITH_ARROWS);
    std::ofstream(program.directory + "/mounted.cfg", std::ios::binary) << std::string(7, '\x1e');
    program.launcher = unshare + " sh -c 'mount --bind mounted.cfg Velmora.cfg && exec \"$@\"' sh";
    ASSERT_EQ(program.run(playOnce()), 0) << program.output;
    EXPECT_EQ(program.linesStartingWith("The settings were not saved"),
              notSaved("Device or resource busy"));
    EXPECT_EQ(program.directoryEntries(),
              (std::vector<std::string>{"Velmora.cfg", "mounted.cfg", "sfx"}));
    EXPECT_EQ(program.configBytes(), HARD_WITH_ARROWS);
}

// Sets the time a file, a directory or a link (not followed) was last changed.
void setAge(const std::string& path, std::chrono::seconds age) {
    const time_t then = time(nullptr) - age.count();
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The new files of saves killed before their rename go at the next start. Names not the game's,
// and anything another game may be saving right now, stay.
TEST(BadSettings, NewFilesOfKilledSavesAreRemovedAtStart) {
    using std::chrono::seconds;
    enum Kind { FILE_KIND, DIRECTORY_KIND, LINK_KIND };
    struct Entry {
        const char* name;
        Kind kind;
        seconds age;
        bool removed;
    };
    const Entry entries[] = {
        {"Velmora.cfg.aZ09xQ", FILE_KIND, seconds(120), true},
        {"Velmora.cfg.000000", FILE_KIND, seconds(86400 * 365), true},
        {"Velmora.cfg.Q1w2E3", FILE_KIND, seconds(2), false},  // another game's, being saved
        {"Velmora.cfg.abcdefg", FILE_KIND, seconds(120), false},
        {"Velmora.cfg.abcde", FILE_KIND, seconds(120), false},
        {"Velmora.cfg.ab-cd_", FILE_KIND, seconds(120), false},
        {"Velmora.cfgXabcdef", FILE_KIND, seconds(120), false},
        {"velmora.cfg.abcdef", FILE_KIND, seconds(120), false},
        {"Other.cfg.abcdef", FILE_KIND, seconds(120), false},
        {"Velmora.cfg.DIRECT", DIRECTORY_KIND, seconds(120), false},
        {"Velmora.cfg.LINKED", LINK_KIND, seconds(120), false},
    };
    ProgramRun program("killed-saves");
    program.writeConfig(HARD_WITH_ARROWS);
    setAge(configPath(program), seconds(120));
    std::vector<std::string> kept = {"Velmora.cfg", "sfx"};
    for (const Entry& e : entries) {
        const std::string path = program.directory + "/" + e.name;
        if (e.kind == FILE_KIND) std::ofstream(path) << "\x0c\x12";
        if (e.kind == DIRECTORY_KIND) fs::create_directory(path);
        if (e.kind == LINK_KIND) fs::create_symlink("Velmora.cfg", path);
        setAge(path, e.age);
        if (!e.removed) kept.push_back(e.name);
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(program.run(Keys().tap("Escape", 60, QUIT_HOLD).text), 0) << program.output;
    EXPECT_EQ(program.directoryEntries(), kept);
    EXPECT_EQ(program.configBytes(), HARD_WITH_ARROWS);
}

// Turns the arrow option on in the menu, plays, and flies left and up with the arrow keys, or
// only waits as long.
std::string playWithArrows(bool fly) {
    Keys keys;
    keys.tap("Return").tap("S").tap("S").tap("Return").tap("W").tap("W").tap("Return", AFTER_PLAY);
    if (fly) {
        keys.tap("Left", 500, 400).tap("Up", 400, 300);
    } else {
        keys.wait(900);
    }
    return keys.tap("Escape", 60, QUIT_HOLD).text;
}

std::vector<std::string> framesWithArrows(ProgramRun& program, bool fly) {
    EXPECT_EQ(program.run(playWithArrows(fly), "--hash-every 1"), 0) << program.output;
    return program.linesStartingWith("hash: ");
}

// Each returns false where it cannot stop the save (a read-only directory, as root).
struct Unwritable {
    const char* name;
    bool (*lock)(ProgramRun& program);
};

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

const Unwritable UNWRITABLE[] = {
    {"file_size_limit",
     [](ProgramRun& program) {
         program.fileSizeLimit = 0;
         return true;
     }},
    {"directory_in_its_place",
     [](ProgramRun& program) { return fs::create_directory(configPath(program)); }},
    {"read_only_directory",
     [](ProgramRun& program) {
         fs::permissions(program.directory, fs::perms::owner_read | fs::perms::owner_exec);
         return access(program.directory.c_str(), W_OK) != 0;
     }},
};

class UnwritableSettings : public testing::TestWithParam<Unwritable> {};

// The arrow option chosen in the menu steers that game as it does where the file is saved.
TEST_P(UnwritableSettings, KeepTheArrowOptionChosen) {
    ProgramRun locked(std::string("unwritable-") + GetParam().name);
    if (!GetParam().lock(locked))
        GTEST_SKIP() << "running as root: a directory without write permission is still writable";
    const std::vector<std::string> flown = framesWithArrows(locked, true);
    EXPECT_FALSE(fs::is_regular_file(configPath(locked)));
    EXPECT_EQ(locked.linesStartingWith("The settings were not saved").size(), 1u);

    ProgramRun writable(std::string("writable-") + GetParam().name);
    EXPECT_EQ(flown, framesWithArrows(writable, true));
    EXPECT_EQ(writable.configBytes(), (std::vector<int>{12, 18, 19, 16, 1, 1, 1}));
    ProgramRun still(std::string("still-") + GetParam().name);
    EXPECT_NE(flown, framesWithArrows(still, false)) << "the arrow keys moved the ship";
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableSettings, testing::ValuesIn(UNWRITABLE),
                         [](const testing::TestParamInfo<Unwritable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
