#include "platform/replay_reader.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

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

const char* const NOT_REGULAR = "is not a regular file";
const char* const NEVER_WRITTEN = "names a pass never written";
const char* const NOT_AS_WRITTEN = "has a pass not written as the game writes it";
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

// Reads one record from start, up to end, of the source or of a pass kept in memory; running
// out of bytes is CUT, a field out of range BAD. A record of a pass kept is damaged where the
// pass is named.
struct Decoder {
    ReplaySource* source;
    uint32_t version;
    size_t end;
    size_t at;
    size_t start;
    const uint8_t* memory = nullptr;
    Outcome outcome = DECODED;
    std::string why;
    // The record's first bytes, as read: what a pass that is kept holds.
    uint8_t head[REPLAY_KEPT_PASS_BYTES];
    size_t headSize = 0;

    bool byte(uint8_t* out) {
        const bool got =
            at < end && (memory ? (*out = memory[at], true) : sourceByte(source, at, out));
        if (!got) {
            outcome = CUT;
            return false;
        }
        if (headSize < sizeof head) head[headSize++] = *out;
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

// A decoder of the bytes of a source, or of memory when it is given.
Decoder decoderOf(ReplaySource* source, uint32_t version, size_t end, size_t at, size_t start,
                  const uint8_t* memory = nullptr) {
    Decoder d;
    d.source = source;
    d.version = version;
    d.end = end;
    d.at = at;
    d.start = start;
    d.memory = memory;
    return d;
}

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

bool decodeSummary(Decoder& d, ReplaySummary* summary) {
    uint64_t date = 0;
    uint64_t score = 0;
    if (!d.fixed(&date, REPLAY_DATE_BYTES) || !d.byte(&summary->difficulty) ||
        !d.fixed(&score, REPLAY_SCORE_BYTES) || !d.byte(&summary->chapter))
        return false;
    summary->date = int64_t(date);
    summary->score = uint32_t(score);
    return true;
}

bool decodeFooter(Decoder& d, ReplayRecord* record) {
    uint64_t frames = 0;
    if (!d.fixed(&frames, REPLAY_FRAMES_BYTES) || !d.fixed(&record->hash, REPLAY_HASH_BYTES))
        return false;
    record->value = uint32_t(frames);
    return d.version == REPLAY_FIRST_VERSION || decodeSummary(d, &record->summary);
}

bool decodeGameStart(Decoder& d, ReplayRecord* record) {
    uint32_t size = 0;
    if (!d.varint(&size)) return false;
    if (size > REPLAY_GAME_START_MAX) return d.fail("has a game start too long");
    record->blobSize = size;
    for (uint32_t i = 0; i < size; ++i)
        if (!d.byte(&record->blob[i])) return false;
    return true;
}

// The kinds of a compact body; the value is the slot named, or the count.
bool decodeCompact(Decoder& d, uint8_t kind, ReplayRecord* record) {
    if (kind == REPLAY_GAME_START) return decodeGameStart(d, record);
    if (kind == REPLAY_AGAIN) return d.varint(&record->value);
    record->kind = REPLAY_PASS;
    record->value = kind - REPLAY_PASS;
    return true;
}

bool decode(Decoder& d, ReplayRecord* record) {
    uint8_t kind = 0;
    if (!d.byte(&kind)) return false;
    record->kind = ReplayKind(kind);
    if (d.version > REPLAY_FIRST_VERSION &&
        (kind == REPLAY_GAME_START || kind == REPLAY_AGAIN || isPassKind(kind)))
        return decodeCompact(d, kind, record);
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

bool refuse(std::string* why, const std::string& what) {
    *why = what;
    return false;
}

std::string unreadable(int error) {
    return std::string("cannot be read: ") + strerror(error);
}

// The header's fields from its bytes, as many as there are; false for a file that is no replay
// of a version this game plays.
bool readHeader(const uint8_t* bytes, size_t size, ReplayHeader* header, std::string* why) {
    if (!startsAsReplay(bytes, size)) return refuse(why, "is not a replay");
    if (size < REPLAY_HEADER_SIZE) return refuse(why, "is cut short in the header");
    header->version = uint32_t(littleEndian(bytes + REPLAY_VERSION_AT, REPLAY_VERSION_BYTES));
    header->contentId = littleEndian(bytes + REPLAY_CONTENT_ID_AT, REPLAY_HASH_BYTES);
    memcpy(header->settings, bytes + REPLAY_SETTINGS_AT, REPLAY_SETTINGS_SIZE);
    static_assert(REPLAY_VERSION == REPLAY_FIRST_VERSION + 1, "the versions played, in words");
    if (header->version < REPLAY_FIRST_VERSION || header->version > REPLAY_VERSION)
        return refuse(why, "is a replay of format version " + std::to_string(header->version) +
                               "; this game plays versions " +
                               std::to_string(REPLAY_FIRST_VERSION) + " and " +
                               std::to_string(REPLAY_VERSION));
    return true;
}

bool checkHeader(ReplaySource* source, SettingsInRange settingsInRange, ContentIdOf contentIdOf,
                 ReplayHeader* header, std::string* why) {
    uint8_t bytes[REPLAY_HEADER_SIZE];
    size_t size = 0;
    while (size < REPLAY_HEADER_SIZE && sourceByte(source, size, &bytes[size])) ++size;
    if (source->error) return refuse(why, unreadable(source->error));
    if (!readHeader(bytes, size, header, why)) return false;
    if (!settingsInRange(header->settings)) return refuse(why, "has settings out of range");
    if (header->contentId != contentIdOf(header->settings))
        return refuse(why, "was recorded with another game (its content differs)");
    return true;
}

// As many of size bytes at as the file holds; -1 when it cannot be read.
ssize_t readAt(int fd, uint8_t* bytes, size_t size, off_t at) {
    ssize_t got = 0;
    do got = pread(fd, bytes, size, at);
    while (got < 0 && errno == EINTR);
    return got;
}

// The footer of a version 2 replay is the file's last REPLAY_FOOTER_BYTES.
bool readSummaryOf(int fd, off_t size, uint32_t* frames, ReplaySummary* summary, std::string* why) {
    uint8_t tail[REPLAY_FOOTER_BYTES];
    if (size < off_t(REPLAY_HEADER_SIZE + REPLAY_FOOTER_BYTES))
        return refuse(why, "is cut short (it has no footer)");
    const ssize_t got = readAt(fd, tail, sizeof tail, size - off_t(sizeof tail));
    if (got < 0) return refuse(why, unreadable(errno));
    if (size_t(got) < sizeof tail || tail[0] != REPLAY_END)
        return refuse(why, "is cut short (it has no footer)");
    Decoder d = decoderOf(nullptr, REPLAY_VERSION, sizeof tail, 1, 0, tail);
    ReplayRecord footer;
    decodeFooter(d, &footer);
    *frames = footer.value;
    *summary = footer.summary;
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
    if (record.kind == REPLAY_GAME_START && std::exchange(course->gameStarted, true))
        return refuseAt(why, "has a second game start", at);
    if (record.kind == REPLAY_PUMP) course->clockSincePump = 0;
    if (record.kind != REPLAY_TICKS) return true;
    if (course->clockStarted) course->clockSincePump += record.value;
    course->clockStarted = true;
    if (course->clockSincePump > REPLAY_MAX_CLOCK_GAP_MS)
        return refuseAt(why, "has a clock step out of range", at);
    return true;
}

bool checkFooter(ReplaySource* source, size_t end, uint32_t presented, const ReplayRecord& footer,
                 std::string* why) {
    if (bytesAt(source, end)) return refuse(why, "has bytes after its footer");
    if (presented == footer.value) return true;
    return refuse(why, std::string("has ") + (presented > footer.value ? "more" : "fewer") +
                           " frames (" + std::to_string(presented) + ") than its footer says (" +
                           std::to_string(footer.value) + ")");
}

// A pass written out ends where a pump, a name, a count or the footer starts: one the game
// would have named is damaged, and one short enough is kept.
bool endPassWritten(ReplayCursor* c, std::string* why) {
    if (!std::exchange(c->inPass, false) || !c->passSize) return true;
    c->again = 0;
    if (c->passSize > REPLAY_KEPT_PASS_BYTES) {
        c->passes.last = -1;
        return true;
    }
    if (c->passes.find(c->pass, c->passSize) >= 0)
        return refuseAt(why, NOT_AS_WRITTEN, c->passStart);
    c->passes.keep(c->pass, c->passSize);
    return true;
}

// The bytes of a record of the pass written out; past what a kept pass holds, only how many.
void addToPass(ReplayCursor* c, const Decoder& d, size_t at) {
    const size_t size = d.at - at;
    if (c->passSize + size <= REPLAY_KEPT_PASS_BYTES) memcpy(c->pass + c->passSize, d.head, size);
    c->passSize += size;
}

// A pass named, or the last one counted again, as the writer would name or count it.
bool startRepeat(ReplayCursor* c, const ReplayRecord& record, size_t at, std::string* why) {
    ReplayPassTable& passes = c->passes;
    const bool counted = record.kind == REPLAY_AGAIN;
    const int slot = counted ? passes.last : int(record.value);
    if (slot < 0 || !passes.sizes[slot]) return refuseAt(why, NEVER_WRITTEN, at);
    const bool afterCount = c->again != 0 && c->again != REPLAY_AGAIN_MAX;
    if (counted ? !record.value || record.value > REPLAY_AGAIN_MAX || afterCount
                : slot == passes.last)
        return refuseAt(why, NOT_AS_WRITTEN, at);
    passes.last = slot;
    c->again = counted ? record.value : 0;
    c->repeats = counted ? record.value : 1;
    c->repeatAt = 0;
    c->referenceAt = at;
    return true;
}

// Where the passes of a compact body start and end.
bool followPasses(ReplayCursor* c, const ReplayRecord& record, size_t at, std::string* why) {
    if (c->version == REPLAY_FIRST_VERSION) return true;
    const ReplayKind kind = record.kind;
    const bool named = kind == REPLAY_PASS || kind == REPLAY_AGAIN;
    const bool pumpAgain = std::exchange(c->lastPump, kind == REPLAY_PUMP) && c->inPass;
    if ((kind != REPLAY_PUMP || pumpAgain) && kind != REPLAY_END && !named)
        return c->inPass || refuseAt(why, NOT_AS_WRITTEN, at);
    if (!endPassWritten(c, why)) return false;
    c->inPass = kind == REPLAY_PUMP;
    c->passStart = at;
    c->passSize = 0;
    return !named || startRepeat(c, record, at, why);
}

// The next record of the pass being repeated, checked when it was kept.
void repeatNext(ReplayCursor* c, ReplayRecord* record) {
    const int slot = c->passes.last;
    Decoder d = decoderOf(nullptr, c->version, c->passes.sizes[slot], c->repeatAt, c->referenceAt,
                          c->passes.bytes[slot]);
    decode(d, record);
    c->repeatAt = d.at;
    if (c->repeatAt < c->passes.sizes[slot]) return;
    c->repeatAt = 0;
    --c->repeats;
}

// The next record of the body up to end, a pass named given record by record, each checked
// against those before it; the cursor stays before a record cut short.
Outcome readNext(ReplaySource* source, size_t end, ReplayCursor* c, ReplayRecord* record,
                 std::string* why) {
    for (;;) {
        size_t at = c->referenceAt;
        if (c->repeats) {
            repeatNext(c, record);
        } else {
            at = c->at;
            Decoder d = decoderOf(source, c->version, end, c->at, c->at);
            if (!decode(d, record)) {
                *why = d.why;
                return d.outcome;
            }
            c->at = d.at;
            if (!followPasses(c, *record, at, why)) return BAD;
            if (c->inPass) addToPass(c, d, at);
            if (c->repeats) continue;
        }
        if (record->kind == REPLAY_END) return DECODED;
        return follow(&c->course, *record, at, why) ? DECODED : BAD;
    }
}

void startCursor(ReplayCursor* cursor, uint32_t version, size_t bodyStart) {
    *cursor = ReplayCursor();
    cursor->version = version;
    cursor->at = bodyStart;
    cursor->passStart = bodyStart;
}

// The records from the body's start to the footer, or to where the bytes stop.
bool checkBody(ReplaySource* source, ReplayInfo* info, std::string* why) {
    ReplayCursor cursor;
    startCursor(&cursor, info->header.version, info->bodyStart);
    ReplayRecord record;
    for (;;) {
        // A footer is read first in a call: a name or a count gives a record of its pass.
        const size_t at = cursor.at;
        const Outcome outcome = readNext(source, REPLAY_MAX_BYTES, &cursor, &record, why);
        if (outcome == BAD) return false;
        if (outcome == CUT) {
            // A file that grew past the limit since it was opened.
            if (bytesAt(source, REPLAY_MAX_BYTES)) return refuse(why, TOO_LARGE);
            uint8_t kind = 0;
            info->bodyEnd = cursor.at;
            info->frames = cursor.course.presented;
            info->cut = sourceByte(source, cursor.at, &kind) && kind == REPLAY_END ? "the footer"
                                                                                   : "the body";
            return true;
        }
        if (record.kind == REPLAY_END) {
            if (!checkFooter(source, cursor.at, cursor.course.presented, record, why)) return false;
            info->complete = true;
            info->frames = record.value;
            info->lastHash = record.hash;
            info->summary = record.summary;
            info->bodyEnd = at;
            return true;
        }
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

bool readReplaySummary(const char* path, ReplayHeader* header, uint32_t* frames,
                       ReplaySummary* summary, std::string* why) {
    const RegularFile opened = openRegularFile(path);
    if (opened.notRegular) return refuse(why, NOT_REGULAR);
    if (opened.fd < 0) return refuse(why, unreadable(opened.error));
    uint8_t bytes[REPLAY_HEADER_SIZE];
    const ssize_t got = readAt(opened.fd, bytes, sizeof bytes, 0);
    const int error = errno;
    const bool read = got >= 0 && readHeader(bytes, size_t(got), header, why) &&
                      (header->version > REPLAY_FIRST_VERSION ||
                       refuse(why, "has no summary (format version 1)")) &&
                      readSummaryOf(opened.fd, opened.size, frames, summary, why);
    close(opened.fd);
    return got < 0 ? refuse(why, unreadable(error)) : read;
}

void startReading(ReplaySource* source, const ReplayInfo& info, ReplayReading* reading) {
    *reading = ReplayReading();
    reading->source = source;
    reading->info = info;
    startCursor(&reading->cursor, info.header.version, info.bodyStart);
}

bool nextReplayRecord(ReplayReading* reading, ReplayRecord* record) {
    const ReplayCursor& cursor = reading->cursor;
    if (reading->changed || (!cursor.repeats && cursor.at >= reading->info.bodyEnd)) return false;
    std::string why;
    reading->changed = readNext(reading->source, reading->info.bodyEnd, &reading->cursor, record,
                                &why) != DECODED ||
                       record->kind == REPLAY_END;
    return !reading->changed;
}
