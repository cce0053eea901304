#include "platform/replay_reader.h"

#include <sys/stat.h>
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
constexpr AnswerRange ANSWERS[MIX_CALL_COUNT] = {
    FLAG, FLAG, ANY, FLAG, FLAG, NONE, NONE, {-1, MIXER_CHANNELS - 1}, ANY, NONE, NONE,
    NONE, NONE, ANY, ANY,  FLAG, ANY,  ANY};

const char* const NOT_REGULAR = "is not a regular file";
const char* const TOO_LARGE = "is larger than any replay (256 MiB)";

bool fill(ReplaySource* source, size_t at) {
    ssize_t got = 0;
    do got = pread(source->fd, source->buffer, sizeof source->buffer, off_t(at));
    while (got < 0 && errno == EINTR);
    source->bufferAt = at;
    source->bufferSize = got > 0 ? size_t(got) : 0;
    if (got < 0) source->error = errno;
    return got > 0;
}

// False past the end of the bytes, or when they cannot be read.
bool sourceByte(ReplaySource* source, size_t at, uint8_t* out) {
    if (source->fd < 0) {
        if (at >= source->memorySize) return false;
        *out = source->memory[at];
        return true;
    }
    if (at - source->bufferAt >= source->bufferSize && !fill(source, at)) return false;
    *out = source->buffer[at - source->bufferAt];
    return true;
}

bool bytesAt(ReplaySource* source, size_t at) {
    uint8_t ignored = 0;
    return sourceByte(source, at, &ignored);
}

uint64_t littleEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

enum Outcome { DECODED, CUT, BAD };

// Reads one record from start, up to end; running out of bytes is CUT, a field out of range BAD.
struct Decoder {
    ReplaySource* source;
    size_t end;
    size_t at;
    size_t start;
    Outcome outcome = DECODED;
    std::string why;

    bool byte(uint8_t* out) {
        if (at >= end || !sourceByte(source, at, out)) {
            outcome = CUT;
            return false;
        }
        ++at;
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
            value |= uint32_t(b & VARINT_GROUP) << (VARINT_GROUP_BITS * i);
            if (b & VARINT_MORE) continue;
            if (i > 0 && b == 0) return fail("has a number out of range");
            *out = value;
            return true;
        }
        return fail("has a number out of range");
    }
    bool fixed(uint64_t* out, int count) {
        uint8_t bytes[sizeof(uint64_t)];
        for (int i = 0; i < count; ++i)
            if (!byte(&bytes[i])) return false;
        *out = littleEndian(bytes, count);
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
    uint32_t zigzagged = 0;
    if (!d.byte(&record->call)) return false;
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
    uint64_t date = 0, score = 0;
    if (!d.fixed(&frames, REPLAY_FRAMES_BYTES) || !d.fixed(&record->hash, REPLAY_HASH_BYTES) ||
        !d.fixed(&date, 8) || !d.byte(&record->summary.difficulty) || !d.fixed(&score, 4) ||
        !d.byte(&record->summary.chapter))
        return false;
    record->summary.date = int64_t(date);
    record->summary.score = uint32_t(score);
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
            return d.fixed(&record->hash, REPLAY_HASH_BYTES);
        case REPLAY_MIXER:
            return decodeMixer(d, record);
        case REPLAY_CHANNEL_DONE:
            return decodeChannel(d, record);
        case REPLAY_END:
            return decodeFooter(d, record);
        case REPLAY_GAME_START: {
            uint32_t size = 0;
            if (!d.varint(&size)) return false;
            if (size > REPLAY_GAME_START_MAX) return d.fail("has a game start too long");
            record->blobSize = size;
            for (uint32_t i = 0; i < size; ++i)
                if (!d.byte(&record->blob[i])) return false;
            return true;
        }
        default:
            return d.fail("has an unknown record (kind " + std::to_string(kind) + ")");
    }
}

bool refuse(std::string* why, const std::string& what) {
    *why = what;
    return false;
}

std::string unreadable(int error) {
    return std::string("cannot be read: ") + strerror(error);
}

bool checkHeader(ReplaySource* source, SettingsInRange settingsInRange, ContentIdOf contentIdOf,
                 ReplayHeader* header, std::string* why) {
    uint8_t bytes[REPLAY_HEADER_SIZE];
    size_t size = 0;
    while (size < REPLAY_HEADER_SIZE && sourceByte(source, size, &bytes[size])) ++size;
    if (source->error) return refuse(why, unreadable(source->error));
    if (!startsAsReplay(bytes, size)) return refuse(why, "is not a replay");
    if (size < REPLAY_HEADER_SIZE) return refuse(why, "is cut short in the header");
    header->version = uint32_t(littleEndian(bytes + REPLAY_VERSION_AT, REPLAY_VERSION_BYTES));
    header->contentId = littleEndian(bytes + REPLAY_CONTENT_ID_AT, REPLAY_HASH_BYTES);
    memcpy(header->settings, bytes + REPLAY_SETTINGS_AT, REPLAY_SETTINGS_SIZE);
    if (header->version != REPLAY_VERSION)
        return refuse(why, "is a replay of format version " + std::to_string(header->version) +
                               "; this game plays version " + std::to_string(REPLAY_VERSION));
    if (!settingsInRange(header->settings)) return refuse(why, "has settings out of range");
    if (header->contentId != contentIdOf(header->settings))
        return refuse(why, "was recorded with another game (its content differs)");
    return true;
}

bool refuseAt(std::string* why, const char* what, size_t at) {
    return refuse(why, std::string(what) + " at byte " + std::to_string(at));
}

// The checks of one record, at byte at, against those before it.
bool follow(ReplayCourse* course, const ReplayRecord& record, size_t at, std::string* why) {
    if (showsFrame(record.kind) &&
        isCheckpointFrame(++course->presented) != (record.kind == REPLAY_CHECKPOINT))
        return refuseAt(why, "has a checkpoint out of place", at);
    if (record.kind == REPLAY_PUMP) course->clockSincePump = 0;
    if (record.kind != REPLAY_TICKS) return true;
    if (course->clockStarted) course->clockSincePump += record.value;
    course->clockStarted = true;
    if (course->clockSincePump > REPLAY_MAX_CLOCK_GAP_MS)
        return refuseAt(why, "has a clock step out of range", at);
    return true;
}

bool checkFooter(ReplaySource* source, const Decoder& d, uint32_t presented,
                 const ReplayRecord& footer, std::string* why) {
    if (bytesAt(source, d.at)) return refuse(why, "has bytes after its footer");
    if (presented == footer.value) return true;
    return refuse(why, std::string("has ") + (presented > footer.value ? "more" : "fewer") +
                           " frames (" + std::to_string(presented) + ") than its footer says (" +
                           std::to_string(footer.value) + ")");
}

// The records from the body's start to the footer, or to where the bytes stop.
bool checkBody(ReplaySource* source, ReplayInfo* info, std::string* why) {
    ReplayCourse course;
    ReplayRecord record;
    for (size_t at = info->bodyStart;;) {
        Decoder d{source, REPLAY_MAX_BYTES, at, at, DECODED, {}};
        if (!decode(d, &record)) {
            if (d.outcome == BAD) return refuse(why, d.why);
            // A file that grew past the limit since it was opened.
            if (d.at == REPLAY_MAX_BYTES && bytesAt(source, d.at)) return refuse(why, TOO_LARGE);
            uint8_t kind = 0;
            info->bodyEnd = at;
            info->frames = course.presented;
            info->cut =
                sourceByte(source, at, &kind) && kind == REPLAY_END ? "the footer" : "the body";
            return true;
        }
        if (record.kind == REPLAY_END) {
            if (!checkFooter(source, d, course.presented, record, why)) return false;
            info->bodyEnd = at;
            info->complete = true;
            info->frames = record.value;
            info->lastHash = record.hash;
            return true;
        }
        if (!follow(&course, record, at, why)) return false;
        at = d.at;
    }
}

}  // namespace

bool openReplaySource(const char* path, ReplaySource* source, std::string* why) {
    closeReplaySource(source);
    const RegularFile opened = openRegularFile(path);
    if (opened.notRegular) return refuse(why, NOT_REGULAR);
    if (opened.fd < 0) return refuse(why, unreadable(opened.error));
    // Checked again as it is read: the file may grow meanwhile.
    if (size_t(opened.size) > REPLAY_MAX_BYTES) {
        close(opened.fd);
        return refuse(why, TOO_LARGE);
    }
    source->fd = opened.fd;
    return true;
}

void replaySourceOfMemory(const uint8_t* data, size_t size, ReplaySource* source) {
    closeReplaySource(source);
    source->memory = data;
    source->memorySize = size;
}

void closeReplaySource(ReplaySource* source) {
    if (source->fd >= 0) close(source->fd);
    source->fd = -1;
    source->memory = nullptr;
    source->memorySize = 0;
    source->error = 0;
    source->bufferAt = 0;
    source->bufferSize = 0;
}

bool checkReplay(ReplaySource* source, SettingsInRange settingsInRange, ContentIdOf contentIdOf,
                 ReplayInfo* info, std::string* why) {
    *info = ReplayInfo();
    if (!checkHeader(source, settingsInRange, contentIdOf, &info->header, why)) return false;
    info->bodyStart = REPLAY_HEADER_SIZE;
    const bool checked = checkBody(source, info, why);
    // A read that failed on the way is no cut: the file is not what was read.
    if (source->error) return refuse(why, unreadable(source->error));
    return checked;
}

void startReading(ReplaySource* source, const ReplayInfo& info, ReplayReading* reading) {
    *reading = ReplayReading();
    reading->source = source;
    reading->info = info;
    reading->at = info.bodyStart;
}

bool nextReplayRecord(ReplayReading* reading, ReplayRecord* record) {
    if (reading->changed || reading->at >= reading->info.bodyEnd) return false;
    Decoder d{reading->source, reading->info.bodyEnd, reading->at, reading->at, DECODED, {}};
    std::string why;
    reading->changed = !decode(d, record) || record->kind == REPLAY_END ||
                       !follow(&reading->course, *record, reading->at, &why);
    reading->at = d.at;
    return !reading->changed;
}

bool readReplaySummary(const char* path, ReplayHeader* header, uint32_t* frames,
                       ReplaySummary* summary, std::string* why) {
    ReplaySource* source = new ReplaySource;
    bool ok = openReplaySource(path, source, why);
    struct stat st;
    if (ok) ok = fstat(source->fd, &st) == 0 && st.st_size >= 27 + 33;
    if (ok) {
        Decoder d{
            source, size_t(st.st_size), size_t(st.st_size) - 27, size_t(st.st_size) - 27, DECODED,
            {}};
        ReplayRecord* r = new ReplayRecord;
        ok = decode(d, r) && r->kind == REPLAY_END;
        *frames = r->value;
        *summary = r->summary;
        delete r;
    }
    *header = ReplayHeader();
    closeReplaySource(source);
    delete source;
    if (!ok) *why = "is no whole replay";
    return ok;
}
