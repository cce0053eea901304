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

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

void PrintTo(const Rgba& c, std::ostream* out) {
    *out << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
}

constexpr Rgba clear = {0, 0, 0, 0};

class IconMaker : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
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
        ASSERT_TRUE(png_image_write_to_file(&image, (dir / "source.png").c_str(), 0, pixels.data(),
                                            0, nullptr));
    }

    // Runs the icon maker on source.png; returns its exit status.
    int run() {
        std::string command = iconMaker + " " + (dir / "source.png").string() + " " +
                              (dir / "icon.png").string() + " 2>" + (dir / "errors.txt").string();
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
        if (!png_image_begin_read_from_file(&image, (dir / "icon.png").c_str())) return {};
        image.format = PNG_FORMAT_RGBA;
        std::vector<Rgba> pixels(size_t(image.width) * image.height);
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        *width = int(image.width);
        *height = int(image.height);
        return pixels;
    }
};

TEST_F(IconMaker, EnlargesFourTimesCentredWithTheKeyColourClear) {
    // 3x2: red, magenta key, green / blue, alpha 0, white. At 4x it is 12x8, so it starts at
    // (58, 60) on the canvas.
    const Rgba red = {200, 10, 20, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255};
    const Rgba white = {255, 255, 255, 255};
    writeSource(3, 2, {red, {255, 0, 255, 255}, green, blue, {9, 9, 9, 0}, white});
    ASSERT_EQ(run(), 0) << errors();
    int width = 0, height = 0;
    std::vector<Rgba> icon = readIcon(&width, &height);
    ASSERT_EQ(width, iconSize);
    ASSERT_EQ(height, iconSize);
    const Rgba expected[2][3] = {{red, clear, green}, {blue, clear, white}};
    int wrong = 0;
    for (int y = 0; y < iconSize; y++) {
        for (int x = 0; x < iconSize; x++) {
            const int sx = (x - 58) / 4, sy = (y - 60) / 4;
            const bool inside = x >= 58 && x < 70 && y >= 60 && y < 68;
            const Rgba want = inside ? expected[sy][sx] : clear;
            if (!(icon[size_t(y) * iconSize + x] == want) && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(IconMaker, TheLargestSourceFillsTheCanvas) {
    writeSource(32, 32, std::vector<Rgba>(32 * 32, {1, 2, 3, 255}));
    ASSERT_EQ(run(), 0) << errors();
    int width = 0, height = 0;
    std::vector<Rgba> icon = readIcon(&width, &height);
    ASSERT_EQ(icon.size(), size_t(iconSize) * iconSize);
    EXPECT_EQ(icon.front(), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(icon.back(), (Rgba{1, 2, 3, 255}));
}

TEST_F(IconMaker, RefusesWhatDoesNotFitOrCannotBeRead) {
    writeSource(33, 2, std::vector<Rgba>(66, {1, 2, 3, 255}));
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors().find("too large"), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(dir / "icon.png"));
    std::ofstream(dir / "source.png") << "not a picture";
    EXPECT_NE(run(), 0);
    EXPECT_NE(errors().find("source.png"), std::string::npos) << errors();
}

}  // namespace
