/*
 * Builds small bitmap files in memory, writes them to a scratch directory and checks what loadBMP
 * returns and prints for them. The good files establish the layout of the result: width, height
 * and transparent colour in the first three words, then 5-6-5 pixels with the top row first. The
 * bad ones are good files with one header field changed or the end cut off, or bytes that are no
 * bitmap, and must give null. The fixture keeps the latest image and frees it before the next
 * load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bmp.h"

namespace {

// Channels in the order the file stores them, so {255, 0, 0} is blue.
struct BGR {
    uint8_t b, g, r;
};

// The 14-byte file header and the 40-byte info header; the pixel rows follow directly.
constexpr size_t HEADER_SIZE = 54;
// Full red and blue without green in 5-6-5. The loader gets it as an argument and the tests expect
// it back in word 2 of the image.
constexpr uint16_t TRANSPARENT = 0xF81F;

// Stores the low byte first: 54 in four bytes becomes 36 00 00 00 in hex. The caller must leave
// room for size bytes from at onwards.
void putLE(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; i++) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A bitmap file as a writer would lay it out; pixels are given top row first, and the
// file stores them bottom row first.
std::vector<uint8_t> makeBMP(int width, int height, const std::vector<BGR>& topDown, int bpp = 24) {
    // Rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8, a width
    // of 3 needs 9 and takes 12.
    size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    // Fields not set below stay 0, among them the compression field at offset 30, which means
    // uncompressed.
    std::vector<uint8_t> bytes(HEADER_SIZE + rowBytes * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLE(bytes, 2, uint32_t(bytes.size()), 4);
    putLE(bytes, 10, HEADER_SIZE, 4);
    putLE(bytes, 14, 40, 4);
    putLE(bytes, 18, uint32_t(width), 4);
    putLE(bytes, 22, uint32_t(height), 4);
    putLE(bytes, 26, 1, 2);
    // Only this field follows bpp; the rows are laid out with three bytes a pixel whatever it
    // says.
    putLE(bytes, 28, uint32_t(bpp), 2);
    putLE(bytes, 34, uint32_t(rowBytes * height), 4);
    for (int y = 0; y < height; y++) {
        size_t row = HEADER_SIZE + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; x++) {
            const BGR& p = topDown[size_t(y) * width + x];
            bytes[row + x * 3] = p.b;
            bytes[row + x * 3 + 1] = p.g;
            bytes[row + x * 3 + 2] = p.r;
        }
        // Padding that would show up as colour if a row were misaligned.
        for (size_t pad = size_t(width) * 3; pad < rowBytes; pad++) bytes[row + pad] = 0xAA;
    }
    return bytes;
}

// Blue and red move by 8 and green by 4 from one pixel to the next, one step each in 5-6-5, so
// neighbours still differ after conversion and a shifted pixel is noticed.
std::vector<BGR> pattern(int width, int height) {
    std::vector<BGR> pixels;
    for (int i = 0; i < width * height; i++)
        pixels.push_back({uint8_t(i * 8), uint8_t(i * 4 + 100), uint8_t(255 - i * 8)});
    return pixels;
}

// Drops the low bits without rounding. For b 0x3E, g 0x5C, r 0xAF the parts are 7, 23 and 21,
// which pack to 0xAAE7.
uint16_t rgb565(const BGR& p) {
    return uint16_t((p.r >> 3) << 11 | (p.g >> 2) << 5 | p.b >> 3);
}

class BmpTest : public testing::Test {
protected:
    void SetUp() override {
        const char* name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("velmora-bmp-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A length below bytes.size() gives a cut-off file; it must not be larger. Each call replaces
    // the file written before it in the same test.
    std::string write(const std::vector<uint8_t>& bytes, size_t length) {
        std::string path = (dir / "image.bmp").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(length));
        return path;
    }
    std::string write(const std::vector<uint8_t>& bytes) { return write(bytes, bytes.size()); }

    // Loads the file and returns what the loader printed; the image is kept in `image`.
    std::string load(const std::string& path) {
        free(image);
        testing::internal::CaptureStdout();
        image = loadBMP(path.c_str(), TRANSPARENT);
        // The text may still sit in the C output buffer, so it is flushed before the capture is
        // read.
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    ~BmpTest() override { free(image); }

    std::filesystem::path dir;
    uint16_t* image = nullptr;
};

TEST_F(BmpTest, BottomLeftFilePixelIsLastRowFirstWord) {
    std::vector<BGR> pixels(4, BGR{0, 0, 0});
    // Index 2 is the left pixel of the lower row, so it is expected in word 3 + 2 = 5.
    pixels[2] = {0, 0, 255};
    EXPECT_EQ(load(write(makeBMP(2, 2, pixels))), "");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[0], 2);
    EXPECT_EQ(image[1], 2);
    EXPECT_EQ(image[2], TRANSPARENT);
    EXPECT_EQ(image[5], 0xF800);
    EXPECT_EQ(image[3], 0);
    EXPECT_EQ(image[4], 0);
    EXPECT_EQ(image[6], 0);
}

TEST_F(BmpTest, PaddedRowsStayAligned) {
    // These widths need 1, 2, 3 and 1 bytes of padding.
    for (int width : {1, 2, 3, 5}) {
        SCOPED_TRACE(width);
        std::vector<BGR> pixels = pattern(width, 3);
        EXPECT_EQ(load(write(makeBMP(width, 3, pixels))), "");
        ASSERT_NE(image, nullptr);
        for (size_t i = 0; i < pixels.size(); i++) EXPECT_EQ(image[3 + i], rgb565(pixels[i])) << i;
    }
}

TEST_F(BmpTest, ColoursKeepTheirTopBits) {
    struct Case {
        BGR in;
        uint16_t out;
    };
    // {7, 3, 7} is the largest colour that still falls to black, and {8, 4, 8} the smallest that
    // sets the lowest bit of each channel.
    const Case cases[] = {
        {{0, 0, 0}, 0x0000},          {{255, 255, 255}, 0xFFFF}, {{255, 0, 0}, 0x001F},
        {{0, 255, 0}, 0x07E0},        {{0, 0, 255}, 0xF800},     {{7, 3, 7}, 0x0000},
        {{0x3E, 0x5C, 0xAF}, 0xAAE7}, {{8, 4, 8}, 0x0821},
    };
    std::vector<BGR> pixels;
    for (const Case& c : cases) pixels.push_back(c.in);
    ASSERT_EQ(load(write(makeBMP(int(pixels.size()), 1, pixels))), "");
    ASSERT_NE(image, nullptr);
    for (size_t i = 0; i < pixels.size(); i++) EXPECT_EQ(image[3 + i], cases[i].out) << i;
}

TEST_F(BmpTest, WidestImageLoads) {
    // The largest width that fits the 16-bit word it is returned in.
    const int width = 65535;
    std::vector<BGR> pixels(width, BGR{0, 0, 0});
    pixels.back() = {255, 0, 0};
    EXPECT_EQ(load(write(makeBMP(width, 1, pixels))), "");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[0], width);
    EXPECT_EQ(image[3 + width - 1], 0x001F);
}

TEST_F(BmpTest, MissingFileGivesNullQuietly) {
    EXPECT_EQ(load((dir / "absent.bmp").string()), "");
    EXPECT_EQ(image, nullptr);
}

// A directory opens for reading but yields no bytes.
TEST_F(BmpTest, DirectoryGivesNull) {
    load(dir.string());
    EXPECT_EQ(image, nullptr);
}

TEST_F(BmpTest, OtherDepthsAreRefused) {
    for (int bpp : {1, 8, 16, 32}) {
        SCOPED_TRACE(bpp);
        EXPECT_EQ(load(write(makeBMP(2, 2, pattern(2, 2), bpp))),
                  "Wrong format : bitmap must use 24 bpp\n");
        EXPECT_EQ(image, nullptr);
    }
}

TEST_F(BmpTest, NonBitmapsAreRefused) {
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<uint8_t> oneByte = {'B'};
    const std::vector<uint8_t> wrongCase = {'b', 'm', 0, 0, 0, 0};
    for (const auto& bytes : {png, oneByte, wrongCase}) {
        EXPECT_EQ(load(write(bytes)), "Image is not a bitmap\n");
        EXPECT_EQ(image, nullptr);
    }
}

TEST_F(BmpTest, UnsupportedHeadersAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        const char* message;
    };
    const char* size = "Wrong size : bitmap sides must be 1 to 65535 pixels\n";
    const char* truncated = "Truncated bitmap : pixel rows are missing\n";
    // Each value overwrites four bytes of a good 2x2 file, which has 54 + 16 = 70 bytes. Three
    // rows would need 24 bytes of pixels where 16 exist. With the offset 0xFFFFFFFF, adding the
    // row size in 32 bits would wrap round to a small number.
    const Case cases[] = {
        {"top-down", 22, uint32_t(-2), "Wrong format : bitmap must be stored bottom-up\n"},
        {"run-length", 30, 1, "Wrong format : bitmap must be uncompressed\n"},
        {"bit fields", 30, 3, "Wrong format : bitmap must be uncompressed\n"},
        {"zero width", 18, 0, size},
        {"zero height", 22, 0, size},
        {"negative width", 18, uint32_t(-2), size},
        {"too wide", 18, 65536, size},
        {"too high", 22, 65536, size},
        {"taller than the file", 22, 3, truncated},
        {"huge but short", 22, 65535, truncated},
        {"data past the end", 10, 1000, truncated},
        {"data offset overflows", 10, 0xFFFFFFFF, truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = makeBMP(2, 2, pattern(2, 2));
        putLE(bytes, c.at, c.value, 4);
        EXPECT_EQ(load(write(bytes)), c.message);
        EXPECT_EQ(image, nullptr);
    }
}

// The file has 54 + 2 * 12 = 78 bytes, so lengths 0 to 77 are tried. The whole file is loaded at
// the end to show that the cut alone caused the refusals.
TEST_F(BmpTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = makeBMP(3, 2, pattern(3, 2));
    for (size_t length = 0; length < bytes.size(); length++) {
        SCOPED_TRACE(length);
        std::string printed = load(write(bytes, length));
        EXPECT_EQ(image, nullptr);
        if (length < 2)
            EXPECT_EQ(printed, "Image is not a bitmap\n");
        else if (length < HEADER_SIZE)
            EXPECT_EQ(printed, "Truncated bitmap : header is incomplete\n");
        else
            EXPECT_EQ(printed, "Truncated bitmap : pixel rows are missing\n");
    }
    EXPECT_EQ(load(write(bytes)), "");
    EXPECT_NE(image, nullptr);
}

}  // namespace
