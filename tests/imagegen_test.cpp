// The image converter run on small made-up manifests: what it accepts, what it writes and
// which faults stop the build.

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string converter = VELMORA_BUILD_DIR "/tools/velmora-imagegen";

struct Rgba {
    uint8_t r, g, b, a;
};

// Packs to 0xF81F in 5-6-5 bits: red 31, green 0, blue 31. The blue below packs to 0x001F.
constexpr Rgba magenta = {255, 0, 255, 255};
constexpr Rgba blue = {0, 0, 255, 255};

// Every manifest needs the three indexed tables; these rows fill them with 1 x 1 images.
const char* baseManifest =
    "image 0 image_a dot.png 1 1 0xF81F\n"
    "boss  0 boss_a  dot.png 1 1 0xF81F\n"
    "bg    0 bg_a    dot.png 1 1 0xF81F\n";

// Takes the height from the pixel count, so the count has to be a multiple of width: three pixels
// at width 3 make one row.
void writePng(const fs::path& path, int width, const std::vector<Rgba>& pixels) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    int height = static_cast<int>(pixels.size()) / width;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[y * width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// A file that can't be opened reads as an empty string, so a search for text in it finds nothing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ImageConverter : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        // Parameterised tests have slashes in both names, which would otherwise name
        // subdirectories: Faults/ImageConverterFault becomes Faults_ImageConverterFault.
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() /
              ("velmora_imagegen_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The base manifest's three rows read this file, so each run needs it.
        writePng(dir / "dot.png", 1, {blue});
    }

    void TearDown() override { fs::remove_all(dir); }

    // Runs the converter on the base manifest plus extra rows; returns its exit status.
    int run(const std::string& extraRows) {
        std::ofstream(dir / "manifest.txt") << "# test images\n" << baseManifest << extraRows;
        // The out directory isn't created here; the converter has to make it.
        std::string command = converter + " " + (dir / "manifest.txt").string() + " " +
                              dir.string() + " " + (dir / "out").string() + " 2>" +
                              (dir / "errors.txt").string();
        return std::system(command.c_str());
    }

    std::string errors() { return readFile(dir / "errors.txt"); }
    std::string source() { return readFile(dir / "out" / "images.cpp"); }
};

TEST_F(ImageConverter, KeyColourAndClearAlphaBecomeTheTransparentColour) {
    writePng(dir / "sprite.png", 3, {magenta, {10, 20, 30, 0}, blue});
    ASSERT_EQ(run("image 1 image_b sprite.png 3 1 0xF81F\n"), 0) << errors();
    // An image is written as width, height and transparent value, then its pixels. Opaque magenta
    // and the clear pixel both turn into 0xF81F, and the colour 10, 20, 30 under alpha 0 is
    // dropped.
    EXPECT_NE(source().find("image_b[] = {\n    3, 1, 0xF81F,\n    0xF81F, 0xF81F, 0x001F,\n};"),
              std::string::npos)
        << source();
}

TEST_F(ImageConverter, WritesDeclarationsCountsAndIdOrderedTables) {
    writePng(dir / "sprite.png", 1, {blue});
    // Given with id 2 first, so the table below is in order only if the converter sorts by id.
    ASSERT_EQ(run("image 2 image_c sprite.png 1 1 0xF81F\n"
                  "image 1 image_b sprite.png 1 1 0xF81F\n"),
              0)
        << errors();
    std::string header = readFile(dir / "out" / "images.h");
    EXPECT_NE(header.find("#include \"assets/image_ids.h\""), std::string::npos);
    EXPECT_NE(header.find("extern const uint16_t image_b[];"), std::string::npos);
    EXPECT_NE(header.find("extern const uint16_t* const imageSources[IMAGE_COUNT];"),
              std::string::npos);
    EXPECT_NE(source().find("imageSources[IMAGE_COUNT] = {\n    image_a,\n    image_b,\n    "
                            "image_c,\n};"),
              std::string::npos)
        << source();
}

TEST_F(ImageConverter, WritesOneIdPerIndexedImageNamedFromItsSymbol) {
    writePng(dir / "sprite.png", 1, {blue});
    // Names come from the symbol: a capital inside a word starts a new one, so bossWarning gives
    // BOSS_WARNING, while a digit doesn't, so bg2 stays BG2. The rows share one picture, which
    // shows that the file name plays no part.
    ASSERT_EQ(run("image 2 image_bossWarning sprite.png 1 1 0xF81F\n"
                  "image 1 image_ship_0_light sprite.png 1 1 0xF81F\n"
                  "boss  1 bossImage_2_leftWingOpening_1 sprite.png 1 1 0xF81F\n"
                  "bg    1 image_bg2_4 sprite.png 1 1 0xF81F\n"
                  "kanji 0 image_kanji_1 sprite.png 1 1 0xF81F\n"),
              0)
        << errors();
    const std::string ids = readFile(dir / "out" / "image_ids.h");
    EXPECT_NE(ids.find("enum ImageId {\n    IMAGE_A = 0,\n    IMAGE_SHIP_0_LIGHT = 1,\n"
                       "    IMAGE_BOSS_WARNING = 2,\n};\ninline constexpr int IMAGE_COUNT = 3;\n"),
              std::string::npos)
        << ids;
    EXPECT_NE(ids.find("enum BossImageId {\n    BOSS_A = 0,\n"
                       "    BOSS_IMAGE_2_LEFT_WING_OPENING_1 = 1,\n};\n"
                       "inline constexpr int BOSS_IMAGE_COUNT = 2;\n"),
              std::string::npos)
        << ids;
    EXPECT_NE(ids.find("enum BgImageId {\n    BG_A = 0,\n    IMAGE_BG2_4 = 1,\n};\n"
                       "inline constexpr int BG_IMAGE_COUNT = 2;\n"),
              std::string::npos)
        << ids;
    // The kanji table has no ids, so its row must leave no trace here.
    EXPECT_EQ(ids.find("KANJI"), std::string::npos) << ids;
    EXPECT_EQ(ids.find("#include"), std::string::npos) << ids;
}

TEST_F(ImageConverter, CursorKeyBecomesItsOwnTransparentColour) {
    writePng(dir / "cursor.png", 2, {magenta, {0, 0, 0, 255}});
    // Magenta is still the key in the picture, but it is stored as the row's 0x0001; opaque black
    // stays 0x0000 and remains distinct from it.
    ASSERT_EQ(run("cursor 0 image_cursor cursor.png 2 1 0x0001\n"), 0) << errors();
    EXPECT_NE(source().find("2, 1, 0x0001,\n    0x0001, 0x0000,"), std::string::npos);
}

struct Fault {
    const char* name;
    std::vector<Rgba> pixels;  // two pixels in a row
    const char* row;
    const char* message;  // part of the error text
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class ImageConverterFault : public ImageConverter, public testing::WithParamInterface<Fault> {};

TEST_P(ImageConverterFault, StopsWithAMessage) {
    const Fault& fault = GetParam();
    writePng(dir / "sprite.png", 2, fault.pixels);
    EXPECT_NE(run(fault.row), 0);
    EXPECT_NE(errors().find(fault.message), std::string::npos) << errors();
    // A refused manifest must leave no images.cpp behind, or a later build step could take it for
    // a good one.
    EXPECT_FALSE(fs::exists(dir / "out" / "images.cpp"));
}

const Fault faults[] = {
    {"WrongSize",
     {blue, blue},
     "image 1 image_b sprite.png 3 1 0xF81F\n",
     "sprite.png: is 2x1, but manifest line 5 says 3x1"},
    {"PartlyTransparentPixel",
     {blue, {0, 0, 255, 128}},
     "image 1 image_b sprite.png 2 1 0xF81F\n",
     "sprite.png: pixel (1, 0) is partly transparent"},
    {"ColourThatWouldVanish",
     {{250, 2, 252, 255}, blue},
     "image 1 image_b sprite.png 2 1 0xF81F\n",
     "sprite.png: pixel (0, 0) colour (250, 2, 252) would become the transparent colour"},
    {"CursorColourThatWouldVanish",
     {{0, 0, 12, 255}, blue},
     "cursor 0 image_cursor sprite.png 2 1 0x0001\n",
     "pixel (0, 0) colour (0, 0, 12)"},
    {"MissingSource",
     {blue, blue},
     "image 1 image_b nowhere.png 2 1 0xF81F\n",
     "nowhere.png: cannot open"},
    {"RepeatedId",
     {blue, blue},
     "image 0 image_b sprite.png 2 1 0xF81F\n",
     "image id 0 already used on line 2"},
    {"GapInIds", {blue, blue}, "image 2 image_b sprite.png 2 1 0xF81F\n", "image ids have gaps"},
    {"RepeatedSymbol",
     {blue, blue},
     "image 1 image_a sprite.png 2 1 0xF81F\n",
     "symbol image_a appears twice"},
    {"UnknownTable",
     {blue, blue},
     "sprite 0 image_b sprite.png 2 1 0xF81F\n",
     "unknown table 'sprite'"},
    {"MissingField", {blue, blue}, "image 1 image_b sprite.png 2 1\n", "expected 7 fields"},
    {"IdNameOfAnotherSymbol",
     {blue, blue},
     "image 1 image_A sprite.png 2 1 0xF81F\n",
     "symbol image_A gives the id name IMAGE_A, which is already taken"},
    {"IdNameOfACount",
     {blue, blue},
     "bg 1 image_count sprite.png 2 1 0xF81F\n",
     "symbol image_count gives the id name IMAGE_COUNT, which is already taken"},
};

// The name field becomes part of the test name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Faults, ImageConverterFault, testing::ValuesIn(faults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

}  // namespace
