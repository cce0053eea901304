/*
 * Finds the playing time of a WAV file from its headers, without reading the samples.
 * wavLengthMs() checks the RIFF/WAVE tags, then goes from chunk to chunk, keeping the rate and
 * frame size from "fmt " and skipping the others, until the first "data" chunk settles the result.
 * The output is written only on success.
 */
#include "platform/wav_length.h"

#include <cstring>

namespace {

constexpr uint32_t FMT_SIZE = 16;
constexpr uint16_t FORMATS[] = {0x0001 /*PCM*/, 0x0003 /*IEEE float*/, 0xFFFE /*extensible*/};

struct Format {
    uint32_t rate = 0;
    uint16_t blockAlign = 0;  // bytes in one sample frame
};

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16;
}

bool readExactly(FILE* file, uint8_t* out, size_t size) {
    return fread(out, 1, size, file) == size;
}

bool knownFormat(uint16_t tag) {
    for (uint16_t f : FORMATS) {
        if (f == tag) return true;
    }
    return false;
}

bool readFormat(FILE* file, uint32_t size, Format* format) {
    uint8_t fmt[FMT_SIZE];
    if (size < FMT_SIZE || !readExactly(file, fmt, FMT_SIZE)) return false;
    uint16_t channels = le16(fmt + 2);
    format->rate = le32(fmt + 4);
    format->blockAlign = le16(fmt + 12);
    // The rate and blockAlign are divisors in dataLengthMs(), so a zero in either makes the file
    // unusable.
    return knownFormat(le16(fmt)) && channels > 0 && format->rate > 0 && format->blockAlign > 0;
}

long remainingBytes(FILE* file) {
    long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
    long end = ftell(file);
    if (fseek(file, here, SEEK_SET) != 0) return -1;
    return end - here;
}

// A chunk's body is padded to an even length.
bool skipChunk(FILE* file, uint32_t size) {
    long padded = static_cast<long>(size) + (size & 1);
    return padded <= remainingBytes(file) && fseek(file, padded, SEEK_CUR) == 0;
}

uint32_t dataLengthMs(long present, uint32_t size, const Format& format) {
    // Takes the smaller of the declared and the present size. At 22050 Hz with 2-byte frames, 1001
    // bytes hold 500 whole frames, or 22.7 ms, which rounds up to 23.
    uint64_t bytes = present < static_cast<long>(size) ? static_cast<uint64_t>(present) : size;
    uint64_t frames = bytes / format.blockAlign;
    return static_cast<uint32_t>((frames * 1000 + format.rate - 1) / format.rate);
}

}  // namespace

bool wavLengthMs(FILE* file, uint32_t* ms) {
    uint8_t header[12];
    if (!readExactly(file, header, sizeof header)) return false;
    if (memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0) return false;
    Format format;
    bool haveFormat = false;
    uint8_t chunk[8];
    while (readExactly(file, chunk, sizeof chunk)) {
        uint32_t size = le32(chunk + 4);
        if (memcmp(chunk, "data", 4) == 0) {
            long present = remainingBytes(file);
            // Without a format the divisors would still be 0.
            if (!haveFormat || present < 0) return false;
            *ms = dataLengthMs(present, size, format);
            return true;
        }
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (!readFormat(file, size, &format)) return false;
            haveFormat = true;
            // The first 16 bytes are already read; skipChunk() passes over any extension. Taking
            // off an even number leaves the padding rule unchanged.
            size -= FMT_SIZE;
        }
        if (!skipChunk(file, size)) return false;
    }
    return false;
}
