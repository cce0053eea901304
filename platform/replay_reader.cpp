/*
 * Loads a replay into memory, checks it once from end to end, then hands out its records one by
 * one. The check and the later playback share decode, which reads a kind byte and then that kind's
 * fields through a Decoder, a bounded cursor that remembers whether it ran out of bytes or met a
 * bad value. That difference decides the verdict: bytes running out in the body or footer make an
 * incomplete but usable replay, while a bad value refuses it. nextReplayRecord relies on
 * checkReplay having accepted the same bytes.
 */
#include "platform/replay_reader.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/regular_file.h"

namespace {

// The answers each mixer call can give; a recording never holds others.
struct AnswerRange {
    int32_t low, high;
};
constexpr AnswerRange ANY = {INT32_MIN, INT32_MAX};
constexpr AnswerRange FLAG = {0, 1};
constexpr AnswerRange NONE = {0, 0};
// Indexed by MixerCall, so the order must follow that enum. Playing a chunk, for one, may answer
// -1 for no channel or a channel number below MIXER_CHANNELS.
constexpr AnswerRange ANSWERS[MIX_CALL_COUNT] = {
    FLAG, FLAG, ANY, FLAG, FLAG, NONE, NONE, {-1, MIXER_CHANNELS - 1}, ANY, NONE, NONE,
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
    // Where the record began: errors name this byte, not the field's own.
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
            // Four groups have filled 28 bits, so the fifth may bring only four more. This also
            // refuses a fifth byte that has VARINT_MORE set.
            if (i == VARINT_MAX_BYTES - 1 && b > VARINT_LAST_HIGH)
                return fail("has a number out of range");
            // The bytes AC 02 give 0x2C, then 2 << 7: 44 + 256 = 300.
            value |= uint32_t(b & VARINT_GROUP) << (VARINT_GROUP_BITS * i);
            if (b & VARINT_MORE) continue;
            // A last group of zero adds nothing: 80 00 would be a second, longer way to write 0.
            if (i > 0 && b == 0) return fail("has a number out of range");
            *out = value;
            return true;
        }
        return fail("has a number out of range");
    }
    bool fixed(uint64_t* out, int bytes) {
        // Low byte first; bytes may be at most 8, the width of the result.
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
    // Keeps the loop below inside record->changes, which has KEY_COUNT places.
    if (count > uint32_t(KEY_COUNT)) return d.fail("has more key changes than keys");
    record->changeCount = int(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t change = 0;
        if (!d.varint(&change)) return false;
        // A change is scancode * 2 + down, so the highest valid one is 2 * KEY_COUNT - 1.
        if (change >= 2u * KEY_COUNT) return d.fail("has a key out of range");
        record->changes[i] = uint16_t(change);
    }
    return true;
}

bool decodeMixer(Decoder& d, ReplayRecord* record) {
    uint32_t zigzagged = 0;
    if (!d.byte(&record->call)) return false;
    // Must come before the call is used as an index into ANSWERS.
    if (record->call >= MIX_CALL_COUNT) return d.fail("has an unknown mixer call");
    if (!d.varint(&zigzagged)) return false;
    record->answer = unzigzag(zigzagged);
    const AnswerRange& range = ANSWERS[record->call];
    if (record->answer < range.low || record->answer > range.high)
        return d.fail("has a mixer answer out of range");
    return true;
}

bool decodeChannel(Decoder& d, ReplayRecord* record) {
    uint8_t channel = 0;
    if (!d.byte(&channel)) return false;
    if (channel >= MIXER_CHANNELS) return d.fail("has a channel out of range");
    record->value = channel;
    return true;
}

bool decodeFooter(Decoder& d, ReplayRecord* record) {
    uint64_t frames = 0;
    if (!d.fixed(&frames, REPLAY_FRAMES_BYTES) || !d.fixed(&record->hash, REPLAY_HASH_BYTES))
        return false;
    record->value = uint32_t(frames);
    return true;
}

bool decode(Decoder& d, ReplayRecord* record) {
    uint8_t kind = 0;
    if (!d.byte(&kind)) return false;
    // The enum is based on uint8_t, so it can hold an unknown kind until the switch refuses it.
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
            return d.fixed(&record->hash, REPLAY_HASH_BYTES);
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

bool checkHeader(const uint8_t* data, size_t size, SettingsInRange settingsInRange,
                 ContentIdOf contentIdOf, ReplayHeader* header, std::string* why) {
    // An empty file has no bytes to compare, nor perhaps any memory to point at.
    const size_t named = size < REPLAY_MAGIC_SIZE ? size : REPLAY_MAGIC_SIZE;
    // A file shorter than the name is compared as far as it goes. One holding just "VELMO" passes
    // here and is then reported as cut short, while other text is no replay at all.
    if (named && memcmp(data, REPLAY_MAGIC, named) != 0) {
        *why = "is not a replay";
        return false;
    }
    if (size < REPLAY_HEADER_SIZE) {
        *why = "is cut short in the header";
        return false;
    }
    // Whole, as the size shows: none of these runs out of bytes.
    Decoder d{data, size, REPLAY_VERSION_AT, REPLAY_VERSION_AT, DECODED, {}};
    uint64_t version = 0;
    d.fixed(&version, REPLAY_VERSION_BYTES);
    header->version = uint32_t(version);
    d.fixed(&header->contentId, REPLAY_HASH_BYTES);
    for (uint8_t& setting : header->settings) d.byte(&setting);
    if (header->version != REPLAY_VERSION) {
        *why = "is a replay of format version " + std::to_string(header->version) +
               "; this game plays version " + std::to_string(REPLAY_VERSION);
        return false;
    }
    // Comes before the content id, so that contentIdOf is given only settings that settingsInRange
    // has accepted.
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
    // The footer must end exactly at the last byte of the file.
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
    const RegularFile opened = openRegularFile(path);
    if (opened.notRegular) return refuse(why, NOT_REGULAR);
    if (opened.fd < 0) return refuse(why, unreadable(opened.error));
    // Checked again as it is read: the file may grow meanwhile.
    if (size_t(opened.size) > REPLAY_MAX_BYTES) {
        close(opened.fd);
        return refuse(why, TOO_LARGE);
    }
    bytes->clear();
    uint8_t chunk[READ_CHUNK];
    ssize_t got = 0;
    // The size is tested before each read, so a file that grows meanwhile can pass the limit by at
    // most one chunk before the loop ends and the check below refuses it.
    while (bytes->size() <= REPLAY_MAX_BYTES && (got = read(opened.fd, chunk, sizeof chunk)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    // Kept now because close may change errno.
    const int error = got < 0 ? errno : 0;
    close(opened.fd);
    if (error) return refuse(why, unreadable(error));
    if (bytes->size() > REPLAY_MAX_BYTES) return refuse(why, TOO_LARGE);
    return true;
}

bool checkReplay(const uint8_t* data, size_t size, SettingsInRange settingsInRange,
                 ContentIdOf contentIdOf, ReplayInfo* info, std::string* why) {
    *info = ReplayInfo();
    if (!checkHeader(data, size, settingsInRange, contentIdOf, &info->header, why)) return false;
    info->bodyStart = REPLAY_HEADER_SIZE;
    uint32_t presented = 0;
    ReplayRecord record;
    for (size_t at = info->bodyStart;;) {
        // A fresh decoder for each record, so start and outcome belong to the record at this
        // position.
        Decoder d{data, size, at, at, DECODED, {}};
        if (!decode(d, &record)) {
            if (d.outcome == BAD) {
                *why = d.why;
                return false;
            }
            // The body ends where the broken record starts, not where its bytes ran out, so
            // playback never meets half a record. When the bytes end exactly between two records,
            // at equals size and the body is what was cut.
            info->bodyEnd = at;
            info->frames = presented;
            info->cut = at < size && data[at] == REPLAY_END ? "the footer" : "the body";
            return true;
        }
        if (record.kind == REPLAY_END) {
            if (!checkFooter(d, presented, record, why)) return false;
            info->bodyEnd = at;
            info->complete = true;
            // Equal to the frames counted, as checkFooter has just made sure.
            info->frames = record.value;
            info->lastHash = record.hash;
            return true;
        }
        if (showsFrame(record.kind)) {
            ++presented;
            // Frames count from 1 and the kind must match the number both ways: frame 599 must be
            // a plain REPLAY_PRESENT and frame 600 a REPLAY_CHECKPOINT.
            if (isCheckpointFrame(presented) != (record.kind == REPLAY_CHECKPOINT)) {
                *why = "has a checkpoint out of place at byte " + std::to_string(at);
                return false;
            }
        }
        // Each decoded record took at least its kind byte, so the position always advances and the
        // loop ends.
        at = d.at;
    }
}

bool nextReplayRecord(const uint8_t* data, const ReplayInfo& info, size_t* at,
                      ReplayRecord* record) {
    if (*at >= info.bodyEnd) return false;
    // The decoder's size is bodyEnd, which keeps it out of the footer. The result of decode needs
    // no test as long as data is what checkReplay accepted and *at starts at bodyStart and is
    // moved only by this function. Fields that the record's kind does not use keep what an earlier
    // record left in them.
    Decoder d{data, info.bodyEnd, *at, *at, DECODED, {}};
    decode(d, record);
    *at = d.at;
    return true;
}
