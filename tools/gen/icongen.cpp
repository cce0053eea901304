// Makes the desktop icon from one of the game's own images, in one of the sizes of the icon theme.
//
//   velmora-icongen SOURCE.png OUTPUT.png SIZE
//
// The source, at most 32x32, is enlarged SIZE / 32 times (a whole factor) with nearest-neighbour
// sampling, so its pixels stay crisp, and centred on a transparent SIZE x SIZE canvas. Magenta
// (255, 0, 255) and alpha 0 mark transparent source pixels, as in every image source; the rest
// becomes fully opaque.

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/gen/gen_output.h"

namespace {

constexpr int sourceSize = 32;
constexpr int smallestSize = sourceSize;
constexpr int largestSize = 512;
constexpr int channels = 4;
constexpr uint8_t opaque = 255;

struct Canvas {
    int size = 0;
    int scale = 0;
};

Canvas readCanvas(const char* text) {
    char* end = nullptr;
    const long size = strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || size < smallestSize || size > largestSize)
        fail("the size must be a whole number from %d to %d, not '%s'", smallestSize, largestSize,
             text);
    return {int(size), int(size) / sourceSize};
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Picture readSource(const char* path, const Canvas& canvas) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) fail("%s: %s", path, image.message);
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(size_t(picture.width) * picture.height * channels);
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        fail("%s: %s", path, image.message);
    if (picture.width * canvas.scale > canvas.size || picture.height * canvas.scale > canvas.size)
        fail("%s: %dx%d is too large for a %dx%d icon at %dx", path, picture.width, picture.height,
             canvas.size, canvas.size, canvas.scale);
    return picture;
}

bool isTransparent(const uint8_t* pixel) {
    return pixel[3] == 0 || (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255);
}

std::vector<uint8_t> makeIcon(const Picture& source, const Canvas& canvas) {
    const int scale = canvas.scale;
    std::vector<uint8_t> icon(size_t(canvas.size) * canvas.size * channels, 0);
    const int left = (canvas.size - source.width * scale) / 2;
    const int top = (canvas.size - source.height * scale) / 2;
    for (int y = 0; y < source.height * scale; y++) {
        for (int x = 0; x < source.width * scale; x++) {
            const uint8_t* from =
                &source.rgba[(size_t(y / scale) * source.width + x / scale) * channels];
            if (isTransparent(from)) continue;
            uint8_t* to = &icon[(size_t(top + y) * canvas.size + left + x) * channels];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = opaque;
        }
    }
    return icon;
}

// The icon as PNG file bytes, compressed in memory so that an unchanged icon is not rewritten.
std::string encodeIcon(const std::vector<uint8_t>& icon, const Canvas& canvas) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.size);
    image.height = png_uint_32(canvas.size);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, icon.data(), 0, nullptr))
        fail("cannot encode the icon: %s", image.message);
    bytes.resize(size);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    G_generatorName = "velmora-icongen";
    requireArguments(argc, 3, "SOURCE.png OUTPUT.png SIZE");
    const Canvas canvas = readCanvas(argv[3]);
    writeIfChanged(argv[2], encodeIcon(makeIcon(readSource(argv[1], canvas), canvas), canvas));
    return 0;
}
