/*
 * Decides whether a WAV file is fit to be played, giving null when it is and a short reason when
 * it is not. The path is opened as a regular file, then its chunks are walked in order, with what
 * was found so far carried from one to the next. The format is filled in along the way, so it is
 * to be relied on only when there was no refusal.
 */
#include "platform/wav_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

const char WAV_MISSING[] = "missing";

namespace {

constexpr uint32_t FMT_SIZE = 16;
constexpr uint16_t PCM = 0x0001;
constexpr uint16_t MAX_CHANNELS = 2;
constexpr uint32_t MAX_RATE = 192000;
constexpr uint32_t MAX_DATA_BYTES = 1u << 30;  // over 90 minutes of 48 kHz 16-bit stereo

constexpr const char* PAST_END = "chunk past end of file";

// Built byte by byte, so the machine's order and alignment do not matter: 0x44 0xAC gives 44100.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// The upper half is made unsigned before the shift, which could overflow an int.
uint32_t le32(const uint8_t* p) {
    return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16;
}

bool readExactly(FILE* file, uint8_t* out, size_t size) {
    return fread(out, 1, size, file) == size;
}

// Null when the format is accepted. The rate is then not 0 and the block align at least 1, which
// readData needs to divide by them. Two channels of 16 bits need a block align of 4.
const char* formatRefusal(uint16_t tag, const WavFormat& f) {
    if (tag != PCM) return "not PCM";
    if (f.channels == 0) return "0 channels";
    if (f.channels > MAX_CHANNELS) return "more than 2 channels";
    if (f.rate == 0) return "sample rate 0";
    if (f.rate > MAX_RATE) return "sample rate above 192000";
    if (f.bits != 8 && f.bits != 16) return "not 8 or 16 bits";
    if (f.blockAlign != f.channels * f.bits / 8) return "wrong block align";
    return nullptr;
}

// Reads the first 16 bytes only; a longer chunk's rest is left for readChunk to skip.
const char* readFormat(FILE* file, uint32_t size, WavFormat* format) {
    uint8_t fmt[FMT_SIZE];
    if (size < FMT_SIZE) return "fmt chunk too short";
    if (!readExactly(file, fmt, FMT_SIZE)) return PAST_END;
    format->channels = le16(fmt + 2);
    format->rate = le32(fmt + 4);
    format->blockAlign = le16(fmt + 12);
    format->bits = le16(fmt + 14);
    return formatRefusal(le16(fmt), *format);
}

// Leaves the position where it was on success, so callers can go on reading or skipping. A
// negative result means failure.
long remainingBytes(FILE* file) {
    long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0) return -1;
    long end = ftell(file);
    if (fseek(file, here, SEEK_SET) != 0) return -1;
    return end - here;
}

// A chunk's body is padded to an even length.
bool skipChunk(FILE* file, uint32_t size) {
    // 64 bits: a long of 32 (as in the browser) would turn a chunk of 2 GiB or more negative.
    const int64_t padded = int64_t{size} + (size & 1);
    // The size is compared first because fseek may move past the end of a file without failing.
    return padded <= remainingBytes(file) && fseek(file, static_cast<long>(padded), SEEK_CUR) == 0;
}

// What the walk remembers between chunks. The format belongs to the caller.
struct Scan {
    WavFormat* format;
    bool haveFormat = false;
    bool haveData = false;
    bool atEnd = false;  // the data chunk runs to the end of the file, or is cut short
};

bool is(const uint8_t* chunk, const char* tag) {
    return memcmp(chunk, tag, 4) == 0;
}

const char* readData(FILE* file, uint32_t size, Scan* scan) {
    if (!scan->haveFormat) return "no fmt chunk before data";
    if (size > MAX_DATA_BYTES) return "data size absurd";
    long present = remainingBytes(file);
    if (present < 0) return PAST_END;
    // A data chunk cut short is accepted, and its length is reckoned from the bytes really there,
    // while dataSize keeps the declared size.
    uint64_t bytes = present < static_cast<long>(size) ? static_cast<uint64_t>(present) : size;
    WavFormat& format = *scan->format;
    uint64_t frames = bytes / format.blockAlign;
    // Rounded up, so one frame at 8000 Hz lasts 1 ms and not 0. The product needs 64 bits.
    format.lengthMs = static_cast<uint32_t>((frames * 1000 + format.rate - 1) / format.rate);
    format.dataSize = size;
    scan->haveData = true;
    // The padding is counted, so an odd chunk at the very end passes without its pad byte: 5 bytes
    // declared and 5 present give 6 >= 5.
    scan->atEnd = int64_t{size} + (size & 1) >= present;
    return nullptr;
}

// SDL_mixer's music loader reads every chunk of the file, and trusts the loop count of a
// "smpl" chunk past the chunk's end. The game loops its music itself, so it needs none.
const char* readChunk(FILE* file, const uint8_t* chunk, Scan* scan) {
    uint32_t size = le32(chunk + 4);
    if (is(chunk, "smpl")) return "has loop points";
    if (is(chunk, "data")) {
        if (const char* refusal = readData(file, size, scan)) return refusal;
        // Otherwise the data is skipped below like any other chunk, so that a later "smpl" is
        // still found.
        if (scan->atEnd) return nullptr;
    }
    if (is(chunk, "fmt ")) {
        if (const char* refusal = readFormat(file, size, scan->format)) return refusal;
        scan->haveFormat = true;
        // These bytes are already read. As 16 is even, the padding of the rest stays right.
        size -= FMT_SIZE;
    }
    return skipChunk(file, size) ? nullptr : PAST_END;
}

// What stands at the path instead.
struct NotRegular {
    mode_t type;
    const char* refusal;
};
const NotRegular NOT_REGULAR[] = {
    {S_IFDIR, "a directory, not a regular file"}, {S_IFIFO, "a FIFO, not a regular file"},
    {S_IFSOCK, "a socket, not a regular file"},   {S_IFCHR, "a device, not a regular file"},
    {S_IFBLK, "a device, not a regular file"},
};

const char* notRegular(mode_t type) {
    for (const NotRegular& kind : NOT_REGULAR)
        if (type == kind.type) return kind.refusal;
    return "not a regular file";
}

// A missing directory on the way is a missing file too. The other errors keep their words.
const char* unreadable(int error) {
    if (error == ENOENT || error == ENOTDIR) return WAV_MISSING;
    // The text is static and lasts until the next call, so it must be used or copied before then.
    static char why[128];
    snprintf(why, sizeof why, "cannot be read: %s", strerror(error));
    return why;
}

}  // namespace

const char* checkWav(FILE* file, WavFormat* format) {
    uint8_t header[12];
    if (!readExactly(file, header, sizeof header) || !is(header, "RIFF") ||
        !is(header + 8, "WAVE")) {
        return "no RIFF/WAVE header";
    }
    Scan scan{format};
    uint8_t chunk[8];
    // Fewer than 8 bytes left over end the walk without a refusal.
    while (!scan.atEnd && readExactly(file, chunk, sizeof chunk)) {
        if (const char* refusal = readChunk(file, chunk, &scan)) return refusal;
    }
    if (!scan.haveFormat) return "no fmt chunk";
    return scan.haveData ? nullptr : "no data chunk";
}

// On success the caller owns the open file, and refusal is null; otherwise nothing stays open and
// refusal says why.
FILE* openCheckedWav(const char* path, WavUse use, WavFormat* format, const char** refusal) {
    const RegularFile opened = openRegularFile(path);
    if (opened.notRegular) {
        *refusal = notRegular(opened.type);
        return nullptr;
    }
    if (opened.fd < 0) {
        *refusal = unreadable(opened.error);
        return nullptr;
    }
    FILE* file = fdopen(opened.fd, "rb");
    if (!file) {
        *refusal = unreadable(errno);
        // A failed fdopen does not take the descriptor over, so it is closed here, after errno was
        // read.
        close(opened.fd);
        return nullptr;
    }
    *refusal = checkWav(file, format);
    // Only music is refused for having no data; any other use accepts an empty data chunk.
    if (!*refusal && use == WAV_MUSIC && format->dataSize == 0) *refusal = "no samples";
    // Back to the start, so that whoever takes the file reads it from its header.
    if (!*refusal && fseek(file, 0, SEEK_SET) == 0) return file;
    if (!*refusal) *refusal = unreadable(errno);
    fclose(file);
    return nullptr;
}

const char* checkWavFile(const char* path, WavUse use, WavFormat* format) {
    const char* refusal = nullptr;
    if (FILE* file = openCheckedWav(path, use, format, &refusal)) fclose(file);
    return refusal;
}
