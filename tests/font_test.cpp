/*
 * Checks the 8 x 8 font table and the generator program that builds such a table from a text of
 * glyphs. The table tests read rows through glyphRow and judge shapes by counting set bits, so
 * they hold to known features of the PC character set rather than to exact drawings. The generator
 * tests start from the committed text, damage a copy in one way at a time and run the real program
 * on it in a scratch directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/draw.h"

namespace {

constexpr int GLYPH_ROWS = 8;

uint8_t glyphRow(int code, int row) {
    // Glyphs lie one after another, a byte to a row from the top, so row 3 of 'A' (65) is byte 65
    // * 8 + 3 = 523. Nothing checks the range: row must stay within 0 to 7.
    return Rastel_font[code * GLYPH_ROWS + row];
}

int setPixels(int code) {
    int count = 0;
    for (int row = 0; row < GLYPH_ROWS; ++row) count += std::popcount(glyphRow(code, row));
    return count;
}

bool sameGlyph(int a, int b) {
    for (int row = 0; row < GLYPH_ROWS; ++row) {
        if (glyphRow(a, row) != glyphRow(b, row)) return false;
    }
    return true;
}

TEST(FontTable, BlankAndFullCodesSitWhereThePcHasThem) {
    EXPECT_EQ(setPixels(0x00), 0);
    EXPECT_EQ(setPixels(0xFF), 0);
    EXPECT_EQ(setPixels(' '), 0);
    EXPECT_EQ(setPixels(0xDB), 64);
}

TEST(FontTable, ControlCodesArePictures) {
    EXPECT_GT(setPixels(0x01), 0);
    EXPECT_GT(setPixels(0x02), setPixels(0x01)) << "the black face fills more than the white";
    EXPECT_FALSE(sameGlyph(0x01, 0x02));
    EXPECT_GT(setPixels(0x7F), 0);
}

TEST(FontTable, CapitalALooksLikeAnA) {
    const int top = std::popcount(glyphRow('A', 0));
    const int crossbar = std::popcount(glyphRow('A', 3));
    EXPECT_GT(top, 0);
    EXPECT_LT(top, crossbar);
    EXPECT_EQ(glyphRow('A', 7), 0) << "the bottom row is left for spacing";
    EXPECT_FALSE(sameGlyph('A', 'a'));
}

TEST(FontTable, ShadesDarkenInOrder) {
    EXPECT_GT(setPixels(0xB0), 0);
    EXPECT_LT(setPixels(0xB0), setPixels(0xB1));
    EXPECT_LT(setPixels(0xB1), setPixels(0xB2));
    EXPECT_LT(setPixels(0xB2), setPixels(0xDB));
}

TEST(FontTable, HalfBlocksCoverTheirHalf) {
    // The left half block 0xDD has rows of 0xF0, so the high bit is the leftmost pixel. Two rows
    // alone would say nothing of the middle, hence the count of 32, half of 64.
    const struct {
        int code;
        uint8_t row0;
        uint8_t row7;
    } cases[] = {{0xDC, 0x00, 0xFF}, {0xDF, 0xFF, 0x00}, {0xDD, 0xF0, 0xF0}, {0xDE, 0x0F, 0x0F}};
    for (const auto& c : cases) {
        EXPECT_EQ(glyphRow(c.code, 0), c.row0) << "code " << c.code;
        EXPECT_EQ(glyphRow(c.code, 7), c.row7) << "code " << c.code;
        EXPECT_EQ(setPixels(c.code), 32) << "code " << c.code;
    }
}

// The generator must refuse a damaged glyph text rather than compile a wrong table.
class FontGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(VELMORA_SOURCE_DIR "/assets/font/rastel_8x8.txt");
        std::stringstream text;
        text << in.rdbuf();
        glyphs = text.str();
        ASSERT_FALSE(glyphs.empty());
        // Unique per process and test, as tests of several builds may run at once.
        dir = std::filesystem::temp_directory_path() /
              ("velmora_fontgen_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the generator on the text; true when it succeeded and wrote its output.
    bool generate(const std::string& text) {
        const auto input = dir / "glyphs.txt";
        const auto output = dir / "font.cpp";
        // A test may call this several times, and output left by an earlier run would look like
        // that of a failed one.
        std::filesystem::remove(output);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program starts.
        std::ofstream(input, std::ios::binary) << text;
        const std::string command = std::string(VELMORA_BUILD_DIR "/tools/velmora-fontgen ") +
                                    input.string() + " " + output.string() + " 2>/dev/null";
        const bool succeeded = std::system(command.c_str()) == 0;
        // A refusal must leave no output file behind, and a success must leave one.
        EXPECT_EQ(succeeded, std::filesystem::exists(output));
        return succeeded;
    }

    std::string replaced(const std::string& from, const std::string& to) const {
        std::string text = glyphs;
        const size_t at = text.find(from);
        // Only the first match is replaced, in a copy. If there is none, this names the missing
        // text before replace throws out_of_range.
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    }

    std::string glyphs;
    std::filesystem::path dir;
};

// Without this check, a generator that refused everything would pass the test below.
TEST_F(FontGenerator, AcceptsTheCommittedGlyphs) {
    EXPECT_TRUE(generate(glyphs));
}

TEST_F(FontGenerator, RejectsDamagedText) {
    // Cutting the text at its last "0xFF" drops the final glyph. The row patterns below include
    // the newlines on both sides, so they match a whole row of eight pixels and change its length
    // or content alone.
    const size_t lastGlyph = glyphs.rfind("0xFF");
    const struct {
        const char* fault;
        std::string text;
    } cases[] = {
        {"only 255 glyphs", glyphs.substr(0, lastGlyph)},
        {"glyphs out of order", replaced("0x41 A", "0x42 A")},
        {"short row", replaced("\n..###...\n", "\n..###..\n")},
        {"long row", replaced("\n..###...\n", "\n..###....\n")},
        {"foreign pixel", replaced("\n..###...\n", "\n..#x#...\n")},
        {"missing row", replaced("\n..###...\n", "\n")},
        {"text after the last glyph", glyphs + "0x100\n"},
        {"empty text", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(generate(c.text)) << c.fault;
}

}  // namespace
