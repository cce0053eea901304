/*
 * Converts between RGB565 pixels and PNG files through libpng's simplified API. The frame writers
 * first lay their frames side by side in one wide image, then share writePNG565 with callers that
 * have other sizes. Writing widens each channel to 8 bits and reading cuts it back, so pixels
 * written here read back unchanged.
 */
#include "tools/dev/frame_png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/screen.h"

namespace {

constexpr int RGB_BYTES = 3;
constexpr int RGBA_BYTES = 4;

// Bit replication: the top bits fill the bottom, so full intensity stays 255.
uint8_t expand5(unsigned v) {
    // 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    return uint8_t(v << 3 | v >> 2);
}
uint8_t expand6(unsigned v) {
    return uint8_t(v << 2 | v >> 4);
}

// 0x7BEF splits into 15, 31 and 15, which become 123, 125 and 123.
void toRGB(uint16_t colour, uint8_t* rgb) {
    rgb[0] = expand5(colour >> 11);
    rgb[1] = expand6(colour >> 5 & 0x3F);
    rgb[2] = expand5(colour & 0x1F);
}

uint16_t fromRGB(const uint8_t* rgb) {
    // Dropping the low bits undoes the replication exactly: 123 >> 3 is 15 again and 125 >> 2 is
    // 31.
    return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
}

// Returns false so that a caller can report and leave in one statement.
bool fail(const char* what, const char* path, const char* reason) {
    printf("%s %s: %s\n", what, path, reason);
    return false;
}

// Copies a frame into an RGB565 image `frames` frames wide, at column `slot`.
void placeFrame(const uint16_t* frame, int frames, int slot, uint16_t* wide) {
    // A row of the wide image is frames * SCREEN_W long: in a pair, row 3 of the right frame
    // starts at 3 * 640 + 320 = 2240.
    for (int y = 0; y < SCREEN_H; y++)
        std::copy_n(frame + y * SCREEN_W, SCREEN_W,
                    wide + size_t(y) * frames * SCREEN_W + size_t(slot) * SCREEN_W);
}

bool writeFrames(const char* path, const uint16_t* const* frames, int count) {
    std::vector<uint16_t> wide(size_t(SCREEN_PIXELS) * count);
    for (int i = 0; i < count; i++) placeFrame(frames[i], count, i, wide.data());
    return writePNG565(path, wide.data(), SCREEN_W * count, SCREEN_H);
}

}  // namespace

bool writePNG565(const char* path, const uint16_t* pixels, int width, int height) {
    const size_t count = size_t(width) * height;
    std::vector<uint8_t> rgb(count * RGB_BYTES);
    for (size_t i = 0; i < count; i++) toRGB(pixels[i], &rgb[i * RGB_BYTES]);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // The zeros ask for no conversion to 8 bits and for rows packed without padding.
    if (png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr)) return true;
    return fail("Couldn't write", path, image.message);
}

bool writeFramePNG(const char* path, const uint16_t* frame) {
    return writeFrames(path, &frame, 1);
}

bool writeFramePairPNG(const char* path, const uint16_t* left, const uint16_t* right) {
    const uint16_t* frames[] = {left, right};
    return writeFrames(path, frames, 2);
}

bool readPNG565(const char* path, uint16_t* out, size_t capacity, int* width, int* height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return fail("Couldn't read", path, image.message);
    const char* refusal = nullptr;
    // Until it is overwritten below, format describes the file itself, so palette, grey and 16-bit
    // images are refused here.
    if (image.format != PNG_FORMAT_RGB && image.format != PNG_FORMAT_RGBA)
        refusal = "not an 8-bit RGB or RGBA image";
    else if (uint64_t(image.width) * image.height > capacity)
        refusal = "image is larger than the buffer";
    if (refusal) {
        // Leaving between begin and finish means libpng's read state has to be freed by hand.
        png_image_free(&image);
        return fail("Couldn't read", path, refusal);
    }
    // Reading as RGBA keeps the colours as stored instead of blending them with a background.
    image.format = PNG_FORMAT_RGBA;
    size_t pixels = size_t(image.width) * image.height;
    std::vector<uint8_t> rgba(pixels * RGBA_BYTES);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return fail("Couldn't read", path, image.message);
    // out, width and height are written only from here on, so a failed read leaves them untouched.
    for (size_t i = 0; i < pixels; i++) out[i] = fromRGB(&rgba[i * RGBA_BYTES]);
    *width = int(image.width);
    *height = int(image.height);
    return true;
}
