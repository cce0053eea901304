#include "platform/replay_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr int VARINT_MAX_BYTES = 5;
constexpr uint8_t VARINT_LAST_HIGH = 0x0F;  // the 32 bits' last four
constexpr uint8_t VARINT_MORE = 0x80;
constexpr uint8_t VARINT_GROUP = 0x7F;
constexpr size_t SETTINGS_DIFFICULTY = 4;  // then the two flags, 0 or 1
constexpr uint8_t HIGHEST_DIFFICULTY = 2;

// The answers each mixer call can give; a recording never holds others.
struct AnswerRange {
    int32_t low, high;
};
constexpr AnswerRange ANY = {INT32_MIN, INT32_MAX};
constexpr AnswerRange FLAG = {0, 1};
constexpr AnswerRange NONE = {0, 0};
constexpr AnswerRange ANSWERS[MIX_CALL_COUNT] = {
    FLAG, FLAG, ANY, FLAG, FLAG, NONE, NONE, {-1, REPLAY_CHANNELS - 1}, ANY, NONE, NONE,
    NONE, NONE, ANY, ANY,  FLAG, ANY,  ANY};

constexpr size_t READ_CHUNK = 1 << 16;
const char* const NOT_REGULAR = "is not a regular file";
const char* const TOO_LARGE = "is larger than any replay (256 MiB)";

enum Outcome { DECODED, CUT, BAD };

// Reads one record from start; running out of bytes is CUT, a field out of range BAD.
struct Decoder {
    const uint8_t* data;
    size_t size;
    size_t at;
    size_t start;
    Outcome outcome = DECODED;
    std::string why;

    bool byte(uint8_t* out) {
        if (at >= size) {
            outcome = CUT;
            return false;
        }
        *out = data[at++];
        return true;
    }
    bool fail(const std::string& what) {
        outcome = BAD;
        why = what + " at byte " + std::to_string(start);
        return false;
    }
    // Only the shortest form is a number of ours: a replay has one way to be written.
    bool varint(uint32_t* out) {
        uint32_t value = 0;
        for (int i = 0; i < VARINT_MAX_BYTES; ++i) {
            uint8_t b = 0;
            if (!byte(&b)) return false;
            if (i == VARINT_MAX_BYTES - 1 && b > VARINT_LAST_HIGH)
                return fail("has a number out of range");
            value |= uint32_t(b & VARINT_GROUP) << (7 * i);
            if (b & VARINT_MORE) continue;
            if (i > 0 && b == 0) return fail("has a number out of range");
            *out = value;
            return true;
        }
        return fail("has a number out of range");
    }
    bool fixed(uint64_t* out, int bytes) {
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b = 0;
            if (!byte(&b)) return false;
            value |= uint64_t(b) << (8 * i);
        }
        *out = value;
        return true;
    }
};

bool decodePump(Decoder& d, ReplayRecord* record) {
    uint8_t requests = 0;
    uint32_t count = 0;
    if (!d.byte(&requests)) return false;
    if (requests & ~REPLAY_REQUEST_BITS) return d.fail("has a request out of range");
    record->value = requests;
    if (!d.varint(&count)) return false;
    if (count > uint32_t(KEY_COUNT)) return d.fail("has more key changes than keys");
    record->changeCount = int(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t change = 0;
        if (!d.varint(&change)) return false;
        if (change >= 2u * KEY_COUNT) return d.fail("has a key out of range");
        record->changes[i] = uint16_t(change);
    }
    return true;
}

bool decodeMixer(Decoder& d, ReplayRecord* record) {
    uint32_t zigzag = 0;
    if (!d.byte(&record->call)) return false;
    if (record->call >= MIX_CALL_COUNT) return d.fail("has an unknown mixer call");
    if (!d.varint(&zigzag)) return false;
    record->answer = static_cast<int32_t>((zigzag >> 1) ^ (0u - (zigzag & 1)));
    const AnswerRange& range = ANSWERS[record->call];
    if (record->answer < range.low || record->answer > range.high)
        return d.fail("has a mixer answer out of range");
    return true;
}

bool decodeChannel(Decoder& d, ReplayRecord* record) {
    uint8_t channel = 0;
    if (!d.byte(&channel)) return false;
    if (channel >= REPLAY_CHANNELS) return d.fail("has a channel out of range");
    record->value = channel;
    return true;
}

bool decodeFooter(Decoder& d, ReplayRecord* record) {
    uint64_t frames = 0;
    if (!d.fixed(&frames, 4) || !d.fixed(&record->hash, 8)) return false;
    record->value = uint32_t(frames);
    return true;
}

bool decode(Decoder& d, ReplayRecord* record) {
    uint8_t kind = 0;
    if (!d.byte(&kind)) return false;
    record->kind = ReplayKind(kind);
    switch (kind) {
        case REPLAY_PUMP:
            return decodePump(d, record);
        case REPLAY_TICKS:
        case REPLAY_DELAY:
            return d.varint(&record->value);
        case REPLAY_PRESENT:
        case REPLAY_MUSIC_DONE:
            return true;
        case REPLAY_CHECKPOINT:
            return d.fixed(&record->hash, 8);
        case REPLAY_MIXER:
            return decodeMixer(d, record);
        case REPLAY_CHANNEL_DONE:
            return decodeChannel(d, record);
        case REPLAY_END:
            return decodeFooter(d, record);
        default:
            return d.fail("has an unknown record (kind " + std::to_string(kind) + ")");
    }
}

uint64_t readFixed(const uint8_t* data, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t(data[i]) << (8 * i);
    return value;
}

bool settingsInRange(const uint8_t* settings) {
    return settings[SETTINGS_DIFFICULTY] <= HIGHEST_DIFFICULTY &&
           settings[SETTINGS_DIFFICULTY + 1] <= 1 && settings[SETTINGS_DIFFICULTY + 2] <= 1;
}

bool checkHeader(const uint8_t* data, size_t size, ContentIdOf contentIdOf, ReplayHeader* header,
                 std::string* why) {
    // An empty file has no bytes to compare, nor perhaps any memory to point at.
    const size_t named = size < REPLAY_MAGIC_SIZE ? size : REPLAY_MAGIC_SIZE;
    if (named && memcmp(data, REPLAY_MAGIC, named) != 0) {
        *why = "is not a replay";
        return false;
    }
    if (size < REPLAY_HEADER_SIZE) {
        *why = "is cut short in the header";
        return false;
    }
    const uint8_t* at = data + REPLAY_MAGIC_SIZE;
    header->version = uint32_t(readFixed(at, 4));
    header->contentId = readFixed(at + 4, 8);
    memcpy(header->settings, at + 12, REPLAY_SETTINGS_SIZE);
    if (header->version != REPLAY_VERSION) {
        *why = "is a replay of format version " + std::to_string(header->version) +
               "; this game plays version " + std::to_string(REPLAY_VERSION);
        return false;
    }
    if (!settingsInRange(header->settings)) {
        *why = "has settings out of range";
        return false;
    }
    if (header->contentId != contentIdOf(header->settings)) {
        *why = "was recorded with another game (its content differs)";
        return false;
    }
    return true;
}

bool checkFooter(const Decoder& d, uint32_t presented, const ReplayRecord& footer,
                 std::string* why) {
    if (d.at != d.size) {
        *why = "has bytes after its footer";
        return false;
    }
    if (presented == footer.value) return true;
    *why = std::string("has ") + (presented > footer.value ? "more" : "fewer") + " frames (" +
           std::to_string(presented) + ") than its footer says (" + std::to_string(footer.value) +
           ")";
    return false;
}

bool refuse(std::string* why, const std::string& what) {
    *why = what;
    return false;
}

std::string unreadable(int error) {
    return std::string("cannot be read: ") + strerror(error);
}

}  // namespace

bool loadReplayBytes(const char* path, std::vector<uint8_t>* bytes, std::string* why) {
    // Opening a device can act on it: only what stats as a regular file is opened, and the open
    // one is checked again.
    struct stat status;
    if (stat(path, &status) != 0) return refuse(why, unreadable(errno));
    if (!S_ISREG(status.st_mode)) return refuse(why, NOT_REGULAR);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(why, unreadable(errno));
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return refuse(why, NOT_REGULAR);
    }
    // Checked again as it is read: the file may grow meanwhile.
    if (size_t(status.st_size) > REPLAY_MAX_BYTES) {
        close(fd);
        return refuse(why, TOO_LARGE);
    }
    bytes->clear();
    uint8_t chunk[READ_CHUNK];
    ssize_t got = 0;
    while (bytes->size() <= REPLAY_MAX_BYTES && (got = read(fd, chunk, sizeof chunk)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    const int error = got < 0 ? errno : 0;
    close(fd);
    if (error) return refuse(why, unreadable(error));
    if (bytes->size() > REPLAY_MAX_BYTES) return refuse(why, TOO_LARGE);
    return true;
}

bool checkReplay(const uint8_t* data, size_t size, ContentIdOf contentIdOf, ReplayInfo* info,
                 std::string* why) {
    *info = ReplayInfo();
    if (!checkHeader(data, size, contentIdOf, &info->header, why)) return false;
    info->bodyStart = REPLAY_HEADER_SIZE;
    uint32_t presented = 0;
    ReplayRecord record;
    for (size_t at = info->bodyStart;;) {
        Decoder d{data, size, at, at, DECODED, {}};
        if (!decode(d, &record)) {
            if (d.outcome == BAD) {
                *why = d.why;
                return false;
            }
            info->bodyEnd = at;
            info->frames = presented;
            info->cut = at < size && data[at] == REPLAY_END ? "the footer" : "the body";
            return true;
        }
        if (record.kind == REPLAY_END) {
            if (!checkFooter(d, presented, record, why)) return false;
            info->bodyEnd = at;
            info->complete = true;
            info->frames = record.value;
            info->lastHash = record.hash;
            return true;
        }
        if (record.kind == REPLAY_PRESENT || record.kind == REPLAY_CHECKPOINT) {
            ++presented;
            const bool due = presented % REPLAY_CHECKPOINT_FRAMES == 0;
            if (due != (record.kind == REPLAY_CHECKPOINT)) {
                *why = "has a checkpoint out of place at byte " + std::to_string(at);
                return false;
            }
        }
        at = d.at;
    }
}

bool nextReplayRecord(const uint8_t* data, const ReplayInfo& info, size_t* at,
                      ReplayRecord* record) {
    if (*at >= info.bodyEnd) return false;
    Decoder d{data, info.bodyEnd, *at, *at, DECODED, {}};
    decode(d, record);
    *at = d.at;
    return true;
}
