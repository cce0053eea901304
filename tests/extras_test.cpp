/*
 * Moves the extension settings between Velmora.ini, the global G_extras array and the command
 * line, and checks both the values and the exact lines printed. The file tests work in a directory
 * of their own because reading and saving use the bare file name. The window and sound tests use
 * no file: they fill G_extras by hand, pass it through together with parsed options and look at
 * G_window and G_playerVolumes. These globals outlive a test, so the last two tests reset what
 * later ones could trip over.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/mixer_volumes.h"
#include "shell/extras.h"
#include "shell/options.h"
#include "special_files.h"

// Velmora.ini read and saved in a scratch working directory, with what it prints.
namespace {

namespace fs = std::filesystem;

// The working directory, a fresh one for each test.
class ExtrasFile : public testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        // The process id and the test's name keep runs side by side apart, and remove_all clears
        // what an aborted run with the same name left.
        directory = fs::temp_directory_path() /
                    ("velmora-extras-" + std::to_string(getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
        fs::current_path(directory);
    }
    void TearDown() override {
        fs::current_path(home);
        // One test takes write permission away from the directory; without it back, the files
        // inside could not be removed.
        fs::permissions(directory, fs::perms::owner_all);
        fs::remove_all(directory);
    }
    static void write(const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before anything reads it. Binary mode keeps each \r\n as written.
        std::ofstream("Velmora.ini", std::ios::binary) << text;
    }
    static std::string contents() {
        std::ifstream file("Velmora.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The lines readExtrasFile prints.
    static std::string read() {
        testing::internal::CaptureStdout();
        readExtrasFile();
        return testing::internal::GetCapturedStdout();
    }
    // Returns what was printed, which is empty when the save worked.
    static std::string save(ExtraId id, int value) {
        testing::internal::CaptureStdout();
        saveExtra(id, value);
        return testing::internal::GetCapturedStdout();
    }
    fs::path home;
    fs::path directory;
};

using Values = std::vector<int>;  // volume, music-volume, fullscreen, scale
const Values DEFAULTS = {0, 0, 0, 2};

Values values() {
    return Values(G_extras, G_extras + EXTRA_COUNT);
}

// The printed text is compared whole, so an empty string asserts that reading was silent.
struct FileCase {
    const char* name;
    const char* text;  // null: no file
    Values read;
    const char* printed;
};

// Longer than the 197 characters inih's line holds.
const std::string LONG_FILE = "; notes\nscale = 3 ;" + std::string(200, 'x') + "\n";

// A rejected value leaves its key as it was, here at the default, and the lines after it still
// count. A section header is reported, yet the keys below it are read. The overlong line starts
// with a valid scale = 3, but is dropped whole, so scale stays 2. LONG_FILE must be defined above
// this table, which takes its c_str() while being initialised.
const FileCase FILE_CASES[] = {
    {"missing", nullptr, DEFAULTS, ""},
    {"empty", "", DEFAULTS, ""},
    {"comments only", "; the player's notes\n# more\n\n   \n", DEFAULTS, ""},
    {"every key",
     "volume = 40\nmusic-volume=100\nfullscreen = yes\nscale = 8\n",
     {40, 100, 1, 8},
     ""},
    {"lowest, no last newline, CRLF and inline comment",
     "volume = 0\r\nmusic-volume = 0\nfullscreen = no ; windowed\nscale = 1",
     {0, 0, 0, 1},
     ""},
    {"the last line of a key wins", "scale = 3\nscale = 4\n", {0, 0, 0, 4}, ""},
    {"volume past 100",
     "volume = 101\nscale = 3\n",
     {0, 0, 0, 3},
     "Velmora.ini:1: \"volume\" must be a number from 0 to 100: keeping 0\n"},
    {"music volume below 0", "music-volume = -1\n", DEFAULTS,
     "Velmora.ini:1: \"music-volume\" must be a number from 0 to 100: keeping 0\n"},
    {"fullscreen not yes or no", "fullscreen = true\n", DEFAULTS,
     "Velmora.ini:1: \"fullscreen\" must be yes or no: keeping no\n"},
    {"scale not a number", "; big\nscale = 3x\n", DEFAULTS,
     "Velmora.ini:2: \"scale\" must be a number from 1 to 8: keeping 2\n"},
    {"scale 0 and empty", "scale = 0\nvolume =\n", DEFAULTS,
     "Velmora.ini:1: \"scale\" must be a number from 1 to 8: keeping 2\n"
     "Velmora.ini:2: \"volume\" must be a number from 0 to 100: keeping 0\n"},
    {"unknown key",
     "volume = 5\nColour = blue\n",
     {5, 0, 0, 2},
     "Velmora.ini:2: unknown key \"Colour\": ignored\n"},
    {"a line too long", LONG_FILE.c_str(), DEFAULTS,
     "Velmora.ini:2: the line is too long: ignored\n"},
    {"a section",
     "[window]\nscale = 5\n",
     {0, 0, 0, 5},
     "Velmora.ini:1: there are no sections: ignored\n"},
    {"not a key and value",
     "scale 4\n  scale = 6\n",
     {0, 0, 0, 6},
     "Velmora.ini:1: not a \"key = value\" line: ignored\n"},
};

TEST_F(ExtrasFile, TableOfFilesGivesTheseValuesAndLines) {
    for (const FileCase& c : FILE_CASES) {
        SCOPED_TRACE(c.name);
        // The case without a file needs the one from the round before gone.
        fs::remove("Velmora.ini");
        if (c.text) write(c.text);
        // No case expects 7, so a leftover would show.
        G_extras[EXTRA_SCALE] = 7;  // a value from before is not kept
        EXPECT_EQ(read(), c.printed);
        EXPECT_EQ(values(), c.read);
        EXPECT_EQ(fs::exists("Velmora.ini"), c.text != nullptr) << "nothing is created";
    }
}

// Nothing that is not a file is opened, a FIFO without a writer included: no blocking.
TEST_F(ExtrasFile, SomethingElseInItsPlaceGivesTheDefaults) {
    for (fs::file_type type : {fs::file_type::directory, fs::file_type::fifo}) {
        makeSpecialFile(type, "Velmora.ini");
        EXPECT_EQ(read(), "Velmora.ini cannot be read (not a regular file): using the defaults\n");
        EXPECT_EQ(values(), DEFAULTS);
        // Saving must not replace the directory or FIFO by a file either, which the check of the
        // type below confirms.
        EXPECT_EQ(save(EXTRA_FULLSCREEN, 1),
                  "The extension settings were not saved in Velmora.ini: not a regular file\n");
        EXPECT_EQ(fs::status("Velmora.ini").type(), type);
        fs::remove("Velmora.ini");
    }
}

TEST_F(ExtrasFile, SaveRewritesOnlyItsLine) {
    // Trailing blanks, an old section, an unknown key, a CRLF and a last line without a newline
    // all have to survive byte for byte. Only the changed line is written anew, which drops its
    // inline comment.
    const std::string before =
        "; my settings\nvolume = 30  \n[old]\nfullscreen = no ; windowed\nColour = blue\n"
        "scale=3\r\n# end";
    write(before);
    EXPECT_EQ(save(EXTRA_FULLSCREEN, 1), "");
    EXPECT_EQ(contents(),
              "; my settings\nvolume = 30  \n[old]\nfullscreen = yes\nColour = blue\n"
              "scale=3\r\n# end");
    EXPECT_EQ(G_extras[EXTRA_FULLSCREEN], 1);
    EXPECT_EQ(save(EXTRA_FULLSCREEN, 0), "");
    EXPECT_EQ(contents(),
              "; my settings\nvolume = 30  \n[old]\nfullscreen = no\nColour = blue\n"
              "scale=3\r\n# end");
    // A key not in the file goes at the end. The last line here has no newline, so one is put in
    // first; otherwise the setting would become part of the comment.
    write("; no fullscreen yet");
    EXPECT_EQ(save(EXTRA_FULLSCREEN, 1), "");
    EXPECT_EQ(contents(), "; no fullscreen yet\nfullscreen = yes\n");
    write("scale = 2\nscale = 5\n");
    EXPECT_EQ(save(EXTRA_SCALE, 4), "");
    EXPECT_EQ(contents(), "scale = 2\nscale = 4\n") << "the line that counts is the last";
    fs::remove("Velmora.ini");
    EXPECT_EQ(save(EXTRA_FULLSCREEN, 1), "");
    EXPECT_EQ(contents(), "fullscreen = yes\n");
    // Saving sets its own entry in G_extras and does not load the others: volume is still 0
    // although the first file said 30, and scale is 4 from the save above.
    EXPECT_EQ(values(), (Values{0, 0, 1, 4}));
}

// The new file cannot be written whole (past the file size limit, which the line printed is
// within): it goes, and the file stays as it was. This holds for root too, who may write in any
// directory.
TEST_F(ExtrasFile, SaveThatCannotBeWrittenPrintsALineAndKeepsTheFile) {
    constexpr rlim_t LIMIT = 100;
    // The comment line alone is 103 bytes, so no complete copy of this file fits within the limit
    // of 100.
    const std::string before = "; " + std::string(LIMIT, '-') + "\nfullscreen = no\n";
    write(before);
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. With the hard limit kept, the old value can be restored
    // without special rights.
    const rlimit none = {LIMIT, limit.rlim_max};
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the save can report.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const std::string printed = save(EXTRA_FULLSCREEN, 1);
    // Restored before any expectation is checked, so that the test program's own output is not cut
    // short by the limit.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(printed, "The extension settings were not saved in Velmora.ini: File too large\n");
    EXPECT_EQ(contents(), before);
    // Only Velmora.ini itself is left in the directory; a partly written new file would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(ExtrasFile, SaveIntoAnUnwritableDirectoryPrintsALineAndKeepsTheFile) {
    write("fullscreen = no\n");
    fs::permissions("Velmora.ini", fs::perms::owner_read);
    // Execute permission stays so that the file can still be reached by name; without write
    // permission no entry can be created or replaced.
    fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(".", W_OK) == 0)
        GTEST_SKIP() << "running as root: a directory without write permission is still writable";
    EXPECT_EQ(save(EXTRA_FULLSCREEN, 1),
              "The extension settings were not saved in Velmora.ini: Permission denied\n");
    EXPECT_EQ(contents(), "fullscreen = no\n");
}

// The command line wins over the file for one run.
TEST(ExtrasWindow, CommandLineWinsOverTheFile) {
    struct Case {
        std::vector<const char*> args;
        bool fileFullscreen;
        int fileScale;
        bool fullscreen;
        int scale;
    };
    // A scale on the command line also means a window: the third case gives windowed at 4 though
    // the file asks for fullscreen. --fullscreen leaves the scale to the file.
    const Case cases[] = {
        {{"velmora"}, true, 5, true, 5},
        {{"velmora"}, false, 3, false, 3},
        {{"velmora", "--scale", "4"}, true, 5, false, 4},
        {{"velmora", "--fullscreen"}, false, 3, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args.size()) + " arguments, file scale " +
                     std::to_string(c.fileScale));
        G_extras[EXTRA_FULLSCREEN] = c.fileFullscreen;
        G_extras[EXTRA_SCALE] = c.fileScale;
        chooseWindowFromExtras(parseOptions(static_cast<int>(c.args.size()), c.args.data()));
        EXPECT_EQ(G_window.fullscreen, c.fullscreen);
        EXPECT_EQ(G_window.scale, c.scale);
        // Both handlers are set in every case, whichever source decided the window.
        EXPECT_NE(G_window.keyTaken, nullptr);
        EXPECT_NE(G_window.fullscreenToggled, nullptr);
    }
    G_window = WindowRequest();
}

TEST(ExtrasSound, CommandLineWinsOverTheFileForEachVolume) {
    struct Case {
        std::vector<const char*> args;
        int effects;
        int music;
    };
    // Each volume is decided by itself, and an explicit 0 counts as given instead of falling back
    // to the file. Both the spaced and the = spelling occur.
    const Case cases[] = {
        {{"velmora"}, 40, 60},
        {{"velmora", "--volume", "0"}, 0, 60},
        {{"velmora", "--music-volume=100"}, 40, 100},
        {{"velmora", "--volume", "5", "--music-volume", "0"}, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        G_extras[EXTRA_VOLUME] = 40;
        G_extras[EXTRA_MUSIC_VOLUME] = 60;
        chooseSoundFromExtras(parseOptions(static_cast<int>(c.args.size()), c.args.data()));
        EXPECT_EQ(G_playerVolumes.effects, c.effects);
        EXPECT_EQ(G_playerVolumes.music, c.music);
    }
    G_playerVolumes = PlayerVolumes();
    // Puts back each setting's own default, so tests that run later do not start with 40 and 60.
    for (int id = 0; id < EXTRA_COUNT; ++id) G_extras[id] = extraSettings[id].byDefault;
}

}  // namespace
