// The icon maker run on small made-up pictures: where the enlarged pixels land, which become
// transparent, and which sources it refuses.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string iconMaker = VELMORA_BUILD_DIR "/tools/velmora-icongen";
constexpr int iconSize = 128;

// Four bytes in the order PNG_FORMAT_RGBA uses, so a vector of these goes to libpng and comes back
// without conversion.
struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this by argument type when a comparison fails; the int casts make the bytes
// print as numbers and not as characters.
void PrintTo(const Rgba& c, std::ostream* out) {
    *out << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
}

// Colour bytes are zero as well as alpha, so a transparent pixel that keeps its old colour counts
// as wrong.
constexpr Rgba clear = {0, 0, 0, 0};

class IconMaker : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id plus test name, so tests running side by side don't share files.
        dir = fs::temp_directory_path() /
              ("velmora_icongen_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeSource(int width, int height, const std::vector<Rgba>& pixels) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(width);
        image.height = png_uint_32(height);
        image.format = PNG_FORMAT_RGBA;
        // Row stride 0 means tightly packed rows. The assertion leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(png_image_write_to_file(&image, (dir / "source.png").c_str(), 0, pixels.data(),
                                            0, nullptr));
    }

    // Runs the icon maker on source.png for an icon of that size; returns its exit status.
    int run(const std::string& size = "128") {
        // Standard error goes to errors.txt, which each run overwrites, so errors() tells of the
        // latest run alone.
        std::string command = iconMaker + " " + (dir / "source.png").string() + " " +
                              (dir / "icon.png").string() + " " + size + " 2>" +
                              (dir / "errors.txt").string();
        return std::system(command.c_str());
    }

    std::string errors() const {
        std::ifstream in(dir / "errors.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<Rgba> readIcon(int* width, int* height) const {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        // On failure the pixel list is empty and width and height stay untouched; callers start
        // them at 0, so their size assertions fail.
        if (!png_image_begin_read_from_file(&image, (dir / "icon.png").c_str())) return {};
        image.format = PNG_FORMAT_RGBA;
        // The size is known only after the begin call has read the header, and the format must be
        // set before the finish call decodes the pixels.
        std::vector<Rgba> pixels(size_t(image.width) * image.height);
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        *width = int(image.width);
        *height = int(image.height);
        return pixels;
    }
};

// Each size enlarges by the whole factor size / 32 and centres the result.
struct IconSize {
    // left and top are half the space left over, rounded down: at 48 the factor is 48 / 32 = 1, so
    // left is (48 - 3) / 2 = 22 and top is (48 - 2) / 2 = 23.
    int size, scale, left, top;
};

TEST_F(IconMaker, EnlargesByTheSizesWholeFactorCentredWithTheKeyColourClear) {
    // 3x2: red, magenta key, green / blue, alpha 0, white. At 4x it is 12x8, so on the 128x128
    // canvas it starts at (58, 60); at 1x on 48x48 at (22, 23).
    const Rgba red = {200, 10, 20, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255};
    const Rgba white = {255, 255, 255, 255};
    writeSource(3, 2, {red, {255, 0, 255, 255}, green, blue, {9, 9, 9, 0}, white});
    const Rgba expected[2][3] = {{red, clear, green}, {blue, clear, white}};
    for (const IconSize& row :
         {IconSize{128, 4, 58, 60}, IconSize{32, 1, 14, 15}, IconSize{48, 1, 22, 23},
          IconSize{64, 2, 29, 30}, IconSize{256, 8, 116, 120}}) {
        SCOPED_TRACE(row.size);
        ASSERT_EQ(run(std::to_string(row.size)), 0) << errors();
        int width = 0, height = 0;
        std::vector<Rgba> icon = readIcon(&width, &height);
        ASSERT_EQ(width, row.size);
        ASSERT_EQ(height, row.size);
        int wrong = 0;
        for (int y = 0; y < row.size; y++) {
            for (int x = 0; x < row.size; x++) {
                // Division rounds towards zero, so an x just left of the picture also gives sx 0:
                // with left 58, x 57 gives -1 / 4 = 0. The inside test therefore guards the use of
                // sx and sy.
                const int sx = (x - row.left) / row.scale, sy = (y - row.top) / row.scale;
                const bool inside = x >= row.left && x < row.left + 3 * row.scale && y >= row.top &&
                                    y < row.top + 2 * row.scale;
                const Rgba want = inside ? expected[sy][sx] : clear;
                // Reports the first five wrong pixels and goes on counting the rest.
                if (!(icon[size_t(y) * row.size + x] == want) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(IconMaker, TheLargestSourceFillsTheCanvas) {
    // 32 * 4 = 128 leaves no border, so both corners must hold the source colour.
    writeSource(32, 32, std::vector<Rgba>(32 * 32, {1, 2, 3, 255}));
    ASSERT_EQ(run(), 0) << errors();
    int width = 0, height = 0;
    std::vector<Rgba> icon = readIcon(&width, &height);
    ASSERT_EQ(icon.size(), size_t(iconSize) * iconSize);
    EXPECT_EQ(icon.front(), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(icon.back(), (Rgba{1, 2, 3, 255}));
}

TEST_F(IconMaker, RefusesWhatDoesNotFitOrCannotBeRead) {
    // 33 * 4 = 132 columns exceed 128, though the height would fit.
    writeSource(33, 2, std::vector<Rgba>(66, {1, 2, 3, 255}));
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors().find("too large"), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(dir / "icon.png"));
    // At 64x64 the factor is 2: 33 pixels would make 66 rows.
    writeSource(2, 33, std::vector<Rgba>(66, {1, 2, 3, 255}));
    EXPECT_NE(run("64"), 0);
    EXPECT_NE(errors().find("too large"), std::string::npos) << errors();
    for (const char* size : {"31", "513", "64px", "12.5", "-64"}) {
        EXPECT_NE(run(size), 0) << size;
        EXPECT_NE(errors().find("size"), std::string::npos) << size << ": " << errors();
    }
    EXPECT_FALSE(fs::exists(dir / "icon.png"));
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the icon maker starts.
    std::ofstream(dir / "source.png") << "not a picture";
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors().find("source.png"), std::string::npos) << errors();
}

}  // namespace
