/*
 * Tests the helpers behind the development tools: key names and key scripts become events, frames
 * become hashes and PNG files, and a presented window is compared with the frame it should show.
 * Script tests compare whole event lists, for which KeyEvent gets an equality and a printer here.
 * Tests that need files use TempDirTest, which gives each one a directory of its own and removes
 * it afterwards. The PNG and window tests share patternFrame, whose pixels depend on their
 * position, so a shifted or swapped pixel is noticed.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_hash.h"
#include "platform/key_names.h"
#include "platform/screen.h"
#include "tools/dev/dev_compare_window.h"
#include "tools/dev/frame_png.h"
#include "tools/dev/key_script.h"

// Beside KeyEvent in the global namespace, where the test macros look for them.
static bool operator==(const KeyEvent& a, const KeyEvent& b) {
    // The kind has to take part: a blur has scancode 0 and is not down, so without it a blur would
    // equal a release of key 0 at the same time.
    return a.ms == b.ms && a.scancode == b.scancode && a.down == b.down && a.kind == b.kind;
}

// GoogleTest calls this when a comparison fails; otherwise it would show an event as raw bytes.
static void PrintTo(const KeyEvent& e, std::ostream* os) {
    *os << e.ms << (e.down ? " down " : " up ") << e.scancode << " kind " << int(e.kind);
}

namespace {

class TempDirTest : public testing::Test {
protected:
    void SetUp() override {
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("velmora-devkit-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(dir);
    }
    // Takes everything in the directory with it, so tests leave their files where they are.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Only builds the name and creates nothing, which the tests for missing files and directories
    // depend on.
    std::string path(const char* name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

TEST(KeyNames, SdlNamesGiveTheirScancodes) {
    struct Case {
        const char* name;
        int code;
    };
    // A name that is unknown or empty gives -1, as does the null pointer below.
    const Case cases[] = {
        {"Return", 40}, {"Escape", 41},    {"I", 12}, {"Up", 82}, {"Down", 81},
        {"Left", 80},   {"Right", 79},     {"W", 26}, {"A", 4},   {"S", 22},
        {"D", 7},       {"M", 16},         {"O", 18}, {"P", 19},  {"Left Shift", 225},
        {"Space", 44},  {"NoSuchKey", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(scancodeFromName(c.name), c.code) << c.name;
    EXPECT_EQ(scancodeFromName(nullptr), -1);
}

TEST(KeyScript, ParsesEventsCommentsAndNumbers) {
    // Covers what the format allows: comments on their own or after an event, blank lines, tabs,
    // carriage returns, a number in place of a name, a name with a space in it, two events at one
    // time, and a last line without a newline. The final event uses the largest 32-bit time and
    // the highest scancode.
    const char* text =
        "# start the game\n"
        "0 down Return   # confirm\n"
        "16 up Return\n"
        "\n"
        "   \t\n"
        "100\tdown 82\r\n"
        "100 up Up\r\n"
        "2000 down Left Shift#no space before the comment\n"
        "2500 blur\n"
        "3000\tquit  # as SIGTERM would\n"
        "4294967295 up 511";
    // Entries without a kind take the default one, that of key events. Blur and quit carry no key,
    // so their scancode is 0 and they are not down.
    const std::vector<KeyEvent> expected = {
        {0, 40, true},
        {16, 40, false},
        {100, 82, true},
        {100, 82, false},
        {2000, 225, true},
        {2500, 0, false, EVENT_BLUR},
        {3000, 0, false, EVENT_QUIT},
        {4294967295u, 511, false},
    };
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(parseKeyScript(text, &events, &error)) << error;
    EXPECT_EQ(events, expected);
}

TEST(KeyScript, EmptyScriptsHaveNoEvents) {
    for (const char* text : {"", "\n\n", "# nothing yet\n"}) {
        // The list starts with an event in it, so the test also shows that parsing replaces old
        // contents instead of adding to them.
        std::vector<KeyEvent> events = {{1, 2, true}};
        std::string error;
        EXPECT_TRUE(parseKeyScript(text, &events, &error)) << text;
        EXPECT_TRUE(events.empty()) << text;
    }
}

TEST(KeyScript, ErrorsNameTheirLine) {
    struct Case {
        const char* text;
        std::string error;
    };
    // Spelled out once because a wrong word, a missing word and a wrong capital all give this
    // message.
    const std::string notDirection =
        "expected \"down\", \"up\", \"quit\" or \"blur\" after the time";
    const Case cases[] = {
        {"0 down Return\n50 up Return\n10 down Up",
         "line 3: time 10 is before the previous event's 50"},
        {"x down Up", "line 1: time \"x\" is not a number of milliseconds"},
        {"\n-5 down Up", "line 2: time \"-5\" is not a number of milliseconds"},
        {"4294967296 down Up", "line 1: time \"4294967296\" is not a number of milliseconds"},
        {"down Up", "line 1: time \"down\" is not a number of milliseconds"},
        {"# a\n10 press Up", "line 2: " + notDirection},
        {"10", "line 1: " + notDirection},
        {"10 Down Up", "line 1: " + notDirection},
        {"10 down", "line 1: missing key"},
        {"10 down   # the key went missing", "line 1: missing key"},
        {"\n\n# c\n10 down Nowhere", "line 4: unknown key \"Nowhere\""},
        {"10 down 512", "line 1: scancode 512 is not in 0-511"},
        {"10 down 99999999999999999999", "line 1: scancode 99999999999999999999 is not in 0-511"},
        {"10 quit Escape", "line 1: nothing may follow \"quit\""},
        {"\n10 blur 41", "line 2: nothing may follow \"blur\""},
        {"10 Quit", "line 1: " + notDirection},
        {"20 quit\n10 down Up", "line 2: time 10 is before the previous event's 20"},
    };
    for (const Case& c : cases) {
        std::vector<KeyEvent> events;
        std::string error;
        EXPECT_FALSE(parseKeyScript(c.text, &events, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

using KeyScriptFile = TempDirTest;

TEST_F(KeyScriptFile, LoadsAndReportsWhichFile) {
    std::string good = path("good.keys");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the script is loaded.
    std::ofstream(good) << "0 down P\n30 up P\n";
    std::vector<KeyEvent> events;
    std::string error;
    ASSERT_TRUE(loadKeyScript(good.c_str(), &events, &error)) << error;
    EXPECT_EQ(events, (std::vector<KeyEvent>{{0, 19, true}, {30, 19, false}}));

    std::string bad = path("bad.keys");
    std::ofstream(bad) << "0 down P\n30 sideways P\n";
    EXPECT_FALSE(loadKeyScript(bad.c_str(), &events, &error));
    // A loaded script puts the file's name in front of the parser's own message.
    EXPECT_EQ(error,
              bad + ": line 2: expected \"down\", \"up\", \"quit\" or \"blur\" after the time");

    std::string missing = path("missing.keys");
    // The path is never written to, so opening it has to fail.
    EXPECT_FALSE(loadKeyScript(missing.c_str(), &events, &error));
    EXPECT_EQ(error, "cannot read " + missing);
}

TEST(FrameHash, MatchesFnv1aVectors) {
    const std::string a = "a", foobar = "foobar";
    // With no bytes to take in, the hash is its starting value, and the null pointer need not
    // point to anything.
    EXPECT_EQ(fnv1a64(nullptr, 0), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64(reinterpret_cast<const uint8_t*>(a.data()), a.size()), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64(reinterpret_cast<const uint8_t*>(foobar.data()), foobar.size()),
              0x85944171f73967e8ULL);
}

TEST(FrameHash, HashesPixelsLowByteFirst) {
    std::vector<uint16_t> frame(SCREEN_PIXELS, 0);
    EXPECT_EQ(frameHash(frame.data()), 0x1100fdb97cd50325ULL);
    frame.front() = 0x1234;
    frame.back() = 0xABCD;
    EXPECT_EQ(frameHash(frame.data()), 0x0e3d72a5d8e9b4a3ULL);
    // The same frame laid out by hand, low byte first: 0x1234 becomes 0x34, 0x12 at the front and
    // 0xABCD becomes 0xCD, 0xAB at the end. Equal hashes show that the result does not depend on
    // the byte order of the machine.
    std::vector<uint8_t> bytes(SCREEN_PIXELS * 2, 0);
    bytes[0] = 0x34;
    bytes[1] = 0x12;
    bytes[bytes.size() - 2] = 0xCD;
    bytes[bytes.size() - 1] = 0xAB;
    EXPECT_EQ(frameHash(frame.data()), fnv1a64(bytes.data(), bytes.size()));
}

// Words go on from the hash of what came before, each low byte first.
TEST(FrameHash, HashesWordsOnFromAStartLowByteFirst) {
    const uint8_t bytes[] = {'a', 0x34, 0x12, 0xCD, 0xAB};
    const uint16_t words[] = {0x1234, 0xABCD};
    // Hashing the letter first and going on with the two words must equal one pass over all five
    // bytes.
    EXPECT_EQ(fnv1a64Words(words, 2, fnv1a64(bytes, 1)), fnv1a64(bytes, sizeof bytes));
    // Without a start the words begin a new hash, so the letter is skipped on the byte side.
    EXPECT_EQ(fnv1a64Words(words, 2), fnv1a64(bytes + 1, sizeof bytes - 1));
    // No words leave the start as it was, even when it is not a real hash.
    EXPECT_EQ(fnv1a64Words(words, 0, 0x1234), 0x1234u);
}

TEST(FrameHash, FormatsSixteenLowercaseDigits) {
    EXPECT_EQ(formatHash(0xcbf29ce484222325ULL), "cbf29ce484222325");
    // The leading zero must be kept: the text has a fixed width, and a hash of 0 is sixteen zeros.
    EXPECT_EQ(formatHash(0x0e3d72a5d8e9b4a3ULL), "0e3d72a5d8e9b4a3");
    EXPECT_EQ(formatHash(0), "0000000000000000");
}

std::vector<uint16_t> patternFrame(unsigned salt) {
    std::vector<uint16_t> frame(SCREEN_PIXELS);
    // The sum is cut to 16 bits, so with no salt the colours run from 0 to 65535 and then begin
    // again. Two different salts below 65536 give frames that differ at every pixel.
    for (int i = 0; i < SCREEN_PIXELS; i++) frame[i] = uint16_t(i + salt);
    return frame;
}

// What a file holds, read plainly as 8-bit RGB.
std::vector<uint8_t> readRGB(const std::string& file, int* width) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    // A failed read gives an empty vector, so callers check the size before they use the pixels.
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // Set between the two read calls: it tells libpng what to convert to, and the buffer size on
    // the next line is worked out from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    *width = int(image.width);
    return rgb;
}

// The data must be tightly packed rows of the given format, since a row stride of 0 is passed.
// Returns false if libpng cannot write the file.
bool writeTestPNG(const std::string& file, uint32_t format, int width, int height,
                  const std::vector<uint8_t>& data) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    return png_image_write_to_file(&image, file.c_str(), 0, data.data(), 0, nullptr);
}

using FramePng = TempDirTest;

TEST_F(FramePng, RoundTripKeepsEveryColour) {
    // Pixel i holds colour i, so every RGB565 value appears.
    std::vector<uint16_t> frame = patternFrame(0);
    std::string file = path("frame.png");
    ASSERT_TRUE(writeFramePNG(file.c_str(), frame.data()));
    std::vector<uint16_t> back(SCREEN_PIXELS, 0);
    int width = 0, height = 0;
    // The size passed in is the room in pixels, not in bytes; the picture's own size comes back
    // through the last two arguments.
    ASSERT_TRUE(readPNG565(file.c_str(), back.data(), back.size(), &width, &height));
    EXPECT_EQ(width, SCREEN_W);
    EXPECT_EQ(height, SCREEN_H);
    EXPECT_TRUE(back == frame);
}

TEST_F(FramePng, ChannelsExpandByBitReplication) {
    struct Case {
        uint16_t colour;
        uint8_t r, g, b;
    };
    // The top bits of a channel are repeated below it, so that full stays 255. In 0x8410 red is
    // 16, giving 16 * 8 + 16 / 4 = 132, and the six-bit green is 32, giving 32 * 4 + 32 / 16 =
    // 130.
    const Case cases[] = {
        {0xFFFF, 255, 255, 255}, {0x0000, 0, 0, 0}, {0xF800, 255, 0, 0},     {0x07E0, 0, 255, 0},
        {0x001F, 0, 0, 255},     {0x0821, 8, 4, 8}, {0x8410, 132, 130, 132},
    };
    std::vector<uint16_t> frame(SCREEN_PIXELS, 0);
    // The colours fill the first pixels of the top row, so pixel i is at byte i * 3 when read
    // back.
    for (size_t i = 0; i < std::size(cases); i++) frame[i] = cases[i].colour;
    std::string file = path("colours.png");
    ASSERT_TRUE(writeFramePNG(file.c_str(), frame.data()));
    int width = 0;
    std::vector<uint8_t> rgb = readRGB(file, &width);
    ASSERT_EQ(rgb.size(), size_t(SCREEN_PIXELS) * 3);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rgb[i * 3], cases[i].r);
        EXPECT_EQ(rgb[i * 3 + 1], cases[i].g);
        EXPECT_EQ(rgb[i * 3 + 2], cases[i].b);
    }
}

TEST_F(FramePng, PairPutsFramesSideBySide) {
    // The second frame differs from the first at every pixel, so swapped halves would be counted.
    std::vector<uint16_t> left = patternFrame(0), right = patternFrame(12345);
    std::string file = path("pair.png");
    ASSERT_TRUE(writeFramePairPNG(file.c_str(), left.data(), right.data()));
    std::vector<uint16_t> back(SCREEN_PIXELS * 2, 0);
    int width = 0, height = 0;
    ASSERT_TRUE(readPNG565(file.c_str(), back.data(), back.size(), &width, &height));
    ASSERT_EQ(width, SCREEN_W * 2);
    ASSERT_EQ(height, SCREEN_H);
    int mismatches = 0;
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            mismatches += back[y * width + x] != left[y * SCREEN_W + x];
            // A row of the pair is two screens wide, so the right frame starts SCREEN_W pixels
            // into each row.
            mismatches += back[y * width + SCREEN_W + x] != right[y * SCREEN_W + x];
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(FramePng, ReadsRgbaIgnoringAlpha) {
    // 3x2, with alpha from opaque to fully transparent.
    const std::vector<uint8_t> rgba = {
        255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 0, 8, 4, 8, 1, 0, 0, 0, 255,
    };
    // The fourth pixel is fully transparent white and must still come out as 0xFFFF. The fifth, 8,
    // 4, 8, becomes 0x0821 because each channel drops to 1.
    const std::vector<uint16_t> expected = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821, 0x0000};
    std::string file = path("rgba.png");
    ASSERT_TRUE(writeTestPNG(file, PNG_FORMAT_RGBA, 3, 2, rgba));
    // Room for ten pixels, of which the picture needs six; the marker in the seventh shows that
    // nothing is written past the picture.
    std::vector<uint16_t> back(10, 0xDEAD);
    int width = 0, height = 0;
    ASSERT_TRUE(readPNG565(file.c_str(), back.data(), back.size(), &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<uint16_t>(back.begin(), back.begin() + 6), expected);
    EXPECT_EQ(back[6], 0xDEAD);
}

TEST_F(FramePng, RefusalsPrintALine) {
    std::string gray = path("gray.png"), deep = path("deep.png"), wide = path("wide.png");
    std::string garbage = path("garbage.png"), missing = path("missing.png");
    ASSERT_TRUE(writeTestPNG(gray, PNG_FORMAT_GRAY, 2, 2, std::vector<uint8_t>(4, 9)));
    // Linear formats have 16 bits a channel, so 2 by 2 pixels of three channels take 24 bytes.
    ASSERT_TRUE(writeTestPNG(deep, PNG_FORMAT_LINEAR_RGB, 2, 2, std::vector<uint8_t>(24, 9)));
    // Ten pixels, one more than the nine the buffer below has room for.
    ASSERT_TRUE(writeTestPNG(wide, PNG_FORMAT_RGB, 5, 2, std::vector<uint8_t>(30, 9)));
    std::ofstream(garbage) << "not a picture at all";
    for (const std::string& file : {gray, deep, wide, garbage, missing}) {
        SCOPED_TRACE(file);
        std::vector<uint16_t> back(9, 0xDEAD);
        int width = -1, height = -1;
        testing::internal::CaptureStdout();
        bool ok = readPNG565(file.c_str(), back.data(), back.size(), &width, &height);
        // Pushes out what C's stdout still buffers, so that it is part of the captured text.
        fflush(stdout);
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // beginning of the line and leaves the reason after it open.
        EXPECT_EQ(printed.rfind("Couldn't read " + file + ": ", 0), 0u) << printed;
        EXPECT_EQ(printed.back(), '\n');
        EXPECT_EQ(width, -1);
        // A refused file must leave the caller's pixels as they were.
        EXPECT_EQ(back, std::vector<uint16_t>(9, 0xDEAD));
    }
}

TEST_F(FramePng, WriteFailurePrintsALine) {
    std::vector<uint16_t> frame(SCREEN_PIXELS, 0);
    // The directory in this path does not exist, so the file cannot be created.
    std::string file = path("no-such-dir/frame.png");
    testing::internal::CaptureStdout();
    bool ok = writeFramePNG(file.c_str(), frame.data());
    fflush(stdout);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed.rfind("Couldn't write " + file + ": ", 0), 0u) << printed;
}

// The window as the game presents it: every frame pixel doubled into a 2x2 block.
std::vector<uint16_t> presentedWindow(const std::vector<uint16_t>& frame) {
    std::vector<uint16_t> window(size_t(WINDOW_W) * WINDOW_H, 0);
    // The last argument is the length of a window row in bytes, not in pixels.
    scaleFrame2x(frame.data(), window.data(), WINDOW_W * int(sizeof(uint16_t)));
    return window;
}

TEST(WindowCompare, PresentedFrameMatchesItself) {
    std::vector<uint16_t> frame = patternFrame(7);
    std::vector<uint16_t> window = presentedWindow(frame);
    int x = -1, y = -1;
    EXPECT_EQ(windowMismatches(window.data(), frame.data(), &x, &y), 0);
    // Without a mismatch the position is not written, so it keeps the -1 it was given.
    EXPECT_EQ(x, -1);
}

TEST(WindowCompare, AnyChangedWindowPixelSpoilsItsBlock) {
    // One case per corner of a block, and a block at each far edge of the frame.
    struct Case {
        int windowX, windowY, frameX, frameY;
    };
    // A window position halves, rounding down, to its frame pixel: (21, 31) gives (10, 15) and
    // column 639 gives 319.
    const Case cases[] = {
        {20, 30, 10, 15}, {21, 30, 10, 15}, {20, 31, 10, 15},
        {21, 31, 10, 15}, {639, 0, 319, 0}, {0, 479, 0, 239},
    };
    const std::vector<uint16_t> frame = patternFrame(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
        std::vector<uint16_t> window = presentedWindow(frame);
        // Flipping the lowest bit is the smallest change a pixel can have, and it is sure to
        // differ from the old value.
        window[size_t(c.windowY) * WINDOW_W + c.windowX] ^= 0x0001;
        int x = -1, y = -1;
        EXPECT_EQ(windowMismatches(window.data(), frame.data(), &x, &y), 1);
        EXPECT_EQ(x, c.frameX);
        EXPECT_EQ(y, c.frameY);
    }
}

TEST(WindowCompare, CountsBlocksAndReportsTheFirstInRowOrder) {
    const std::vector<uint16_t> frame = patternFrame(0);
    std::vector<uint16_t> shifted = frame;
    // Changed before the doubling, so each of the three pixels spoils four window pixels yet
    // counts once. Row 5 comes before row 9, so the first is (300, 5), although column 2 lies
    // further left.
    shifted[5 * SCREEN_W + 300] ^= 0x8000;
    shifted[9 * SCREEN_W + 2] ^= 0x8000;
    shifted[5 * SCREEN_W + 301] ^= 0x8000;
    std::vector<uint16_t> window = presentedWindow(shifted);
    int x = -1, y = -1;
    EXPECT_EQ(windowMismatches(window.data(), frame.data(), &x, &y), 3);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 5);
}

}  // namespace
