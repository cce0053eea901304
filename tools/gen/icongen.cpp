// Makes the desktop icon from one of the game's own images.
//
//   velmora-icongen SOURCE.png OUTPUT.png
//
// The source is enlarged 4x with nearest-neighbour sampling, so its pixels stay crisp, and
// centred on a transparent 128x128 canvas. Magenta (255, 0, 255) and alpha 0 mark transparent
// source pixels, as in every image source; the rest becomes fully opaque.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/gen_output.h"

namespace {

constexpr int scale = 4;
constexpr int canvasSize = 128;
constexpr int channels = 4;
constexpr uint8_t opaque = 255;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Picture readSource(const char* path) {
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
    if (picture.width * scale > canvasSize || picture.height * scale > canvasSize)
        fail("%s: %dx%d is too large for a %dx%d icon at %dx", path, picture.width, picture.height,
             canvasSize, canvasSize, scale);
    return picture;
}

bool isTransparent(const uint8_t* pixel) {
    return pixel[3] == 0 || (pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 255);
}

std::vector<uint8_t> makeIcon(const Picture& source) {
    std::vector<uint8_t> icon(size_t(canvasSize) * canvasSize * channels, 0);
    const int left = (canvasSize - source.width * scale) / 2;
    const int top = (canvasSize - source.height * scale) / 2;
    for (int y = 0; y < source.height * scale; y++) {
        for (int x = 0; x < source.width * scale; x++) {
            const uint8_t* from =
                &source.rgba[(size_t(y / scale) * source.width + x / scale) * channels];
            if (isTransparent(from)) continue;
            uint8_t* to = &icon[(size_t(top + y) * canvasSize + left + x) * channels];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = opaque;
        }
    }
    return icon;
}

// The icon as PNG file bytes, compressed in memory so that an unchanged icon is not rewritten.
std::string encodeIcon(const std::vector<uint8_t>& icon) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = canvasSize;
    image.height = canvasSize;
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
    requireArguments(argc, 2, "SOURCE.png OUTPUT.png");
    writeIfChanged(argv[2], encodeIcon(makeIcon(readSource(argv[1]))));
    return 0;
}
