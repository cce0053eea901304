/*
 * Turns an uncompressed 24-bit bitmap file into one block of 16-bit words: width, height,
 * transparent colour, then RGB565 pixels with the top row first. The header is checked against the
 * file's real size before anything is allocated, so the row reader works from a layout already
 * known to fit. A refusal prints its reason and comes back as null; a file that cannot be opened
 * gives null without a message. The caller owns the block.
 */
#include "platform/bmp.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The 14-byte file header followed by the 40-byte information header.
constexpr size_t HEADER_SIZE = 54;
constexpr size_t SIGNATURE_SIZE = 2;
constexpr int AT_DATA_OFFSET = 10;
constexpr int AT_WIDTH = 18;
constexpr int AT_HEIGHT = 22;
constexpr int AT_BPP = 28;
constexpr int AT_COMPRESSION = 30;
constexpr uint8_t BPP_24 = 24;
constexpr int BYTES_PER_PIXEL = 3;
constexpr int64_t ROW_ALIGN = 4;
// The image format keeps width and height in 16-bit words.
constexpr int64_t MAX_SIDE = 65535;
constexpr int IMAGE_HEADER_WORDS = 3;

struct BmpLayout {
    int64_t width;
    int64_t height;
    int64_t dataOffset;
    int64_t rowBytes;
};

uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The sides are read as signed because a negative height marks a bitmap stored top-down, which
// parseHeader refuses.
int32_t readSignedLE32(const uint8_t* p) {
    return static_cast<int32_t>(readLE32(p));
}

bool refuse(const char* message) {
    printf("%s\n", message);
    return false;
}

// A size that cannot be had counts as 0, which makes parseHeader refuse the file for missing rows.
// The file is left at its end, so readRows has to seek before it reads.
int64_t fileSize(FILE* f) {
    if (fseek(f, 0, SEEK_END) != 0) return 0;
    long size = ftell(f);
    return size < 0 ? 0 : size;
}

// Fills the layout, or prints why the file cannot be loaded.
bool parseHeader(const uint8_t* header, size_t got, int64_t size, BmpLayout* out) {
    if (got < SIGNATURE_SIZE || header[0] != 'B' || header[1] != 'M')
        return refuse("Image is not a bitmap");
    if (got < HEADER_SIZE) return refuse("Truncated bitmap : header is incomplete");
    if (header[AT_BPP] != BPP_24) return refuse("Wrong format : bitmap must use 24 bpp");
    if (readLE32(header + AT_COMPRESSION) != 0)
        return refuse("Wrong format : bitmap must be uncompressed");
    out->width = readSignedLE32(header + AT_WIDTH);
    out->height = readSignedLE32(header + AT_HEIGHT);
    if (out->height < 0) return refuse("Wrong format : bitmap must be stored bottom-up");
    if (out->width < 1 || out->width > MAX_SIDE || out->height < 1 || out->height > MAX_SIDE)
        return refuse("Wrong size : bitmap sides must be 1 to 65535 pixels");
    out->dataOffset = readLE32(header + AT_DATA_OFFSET);
    // Rounds the row up to whole groups of four bytes: 3 pixels take 9 bytes and are stored as 12.
    out->rowBytes = (out->width * BYTES_PER_PIXEL + ROW_ALIGN - 1) / ROW_ALIGN * ROW_ALIGN;
    if (out->dataOffset + out->rowBytes * out->height > size)
        return refuse("Truncated bitmap : pixel rows are missing");
    return true;
}

// The file holds blue, green, red in that order. Red 255, green 128, blue 0 becomes 31, 32, 0,
// packed as 0xFC00.
uint16_t toRGB565(const uint8_t* bgr) {
    return uint16_t((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
}

uint16_t* allocateImage(const BmpLayout& layout) {
    uint64_t words = uint64_t(layout.width) * uint64_t(layout.height) + IMAGE_HEADER_WORDS;
    // Compared before multiplying, so the byte count cannot wrap where size_t has 32 bits.
    if (words > SIZE_MAX / sizeof(uint16_t)) return nullptr;
    return static_cast<uint16_t*>(malloc(size_t(words) * sizeof(uint16_t)));
}

// Rows are stored bottom-up, each padded to a multiple of four bytes.
bool readRows(FILE* f, const BmpLayout& layout, uint16_t* pixels) {
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(layout.rowBytes)));
    if (!row) return refuse("Couldn't allocate memory");
    bool complete = fseek(f, long(layout.dataOffset), SEEK_SET) == 0;
    // The first row in the file is the bottom of the picture, so filling starts at the last row. A
    // short read clears complete, which stops both loops.
    for (int64_t y = layout.height - 1; complete && y >= 0; y--) {
        complete = fread(row, 1, size_t(layout.rowBytes), f) == size_t(layout.rowBytes);
        uint16_t* out = pixels + y * layout.width;
        for (int64_t x = 0; complete && x < layout.width; x++)
            out[x] = toRGB565(row + x * BYTES_PER_PIXEL);
    }
    free(row);
    return complete || refuse("Truncated bitmap : pixel rows are missing");
}

uint16_t* loadOpenBMP(FILE* f, uint16_t transparent) {
    uint8_t header[HEADER_SIZE];
    size_t got = fread(header, 1, HEADER_SIZE, f);
    BmpLayout layout;
    if (!parseHeader(header, got, fileSize(f), &layout)) return nullptr;
    uint16_t* image = allocateImage(layout);
    if (!image) {
        refuse("Couldn't allocate memory");
        return nullptr;
    }
    image[0] = uint16_t(layout.width);
    image[1] = uint16_t(layout.height);
    image[2] = transparent;
    if (readRows(f, layout, image + IMAGE_HEADER_WORDS)) return image;
    free(image);
    return nullptr;
}

}  // namespace

uint16_t* loadBMP(const char* path, uint16_t transparent) {
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    uint16_t* image = loadOpenBMP(f, transparent);
    fclose(f);
    return image;
}
