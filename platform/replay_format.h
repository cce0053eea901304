#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/mixer.h"
#include "platform/screen.h"

// A replay holds everything one session read from the platform, in the order it read it, so the
// game fed the same answers plays the same frames.
//
// Header: the name "VELMORA-REPLAY", the format version (4 bytes), the id of the game's content
// (8 bytes) and the seven settings bytes the session started with. Then the body, one record
// after another: a kind byte and its fields. Counts, steps and answers are base-128 varints,
// low group first, in their shortest form; answers that may be negative are zigzagged. Last,
// the footer: REPLAY_END with the frames presented (4 bytes), the hash of the last one (8) and,
// from version 2, the game's summary (ReplaySummary). Fixed-width numbers are little-endian.
//
// Version 2 writes an unchanged pass compactly. A pass is the records from a pump up to the next
// pump that comes after other records (the first from the start of the body): pumps in a row,
// as the menu makes them, are one pass. The writer and the reader keep the last
// REPLAY_KEPT_PASSES distinct passes no longer than REPLAY_KEPT_PASS_BYTES, in the same slots: a
// pass equal to a kept one is written as REPLAY_PASS + its slot, a byte, and the pass named or
// written last, again, as REPLAY_AGAIN with how many times (at most REPLAY_AGAIN_MAX, so that a
// waiting screen is in the file within a second or so). There is one way to write each replay:
// a pass written out that could have been named, or named where a count was due, is damaged.
constexpr char REPLAY_MAGIC[] = "VELMORA-REPLAY";
constexpr size_t REPLAY_MAGIC_SIZE = sizeof REPLAY_MAGIC - 1;
// Whether the first size bytes of a file are a replay's name, or as much of it as there is.
inline bool startsAsReplay(const void* bytes, size_t size) {
    return memcmp(bytes, REPLAY_MAGIC, size < REPLAY_MAGIC_SIZE ? size : REPLAY_MAGIC_SIZE) == 0;
}
constexpr uint32_t REPLAY_VERSION = 2;
constexpr uint32_t REPLAY_FIRST_VERSION = 1;  // plain: every record written out, no summary
constexpr int REPLAY_VERSION_BYTES = 4;
constexpr int REPLAY_HASH_BYTES = 8;    // a content id, or a frame's hash
constexpr int REPLAY_FRAMES_BYTES = 4;  // the footer's count
constexpr int REPLAY_DATE_BYTES = 8;
constexpr int REPLAY_SCORE_BYTES = 4;
constexpr size_t REPLAY_SUMMARY_BYTES = REPLAY_DATE_BYTES + 1 + REPLAY_SCORE_BYTES + 1;
// The footer's bytes in version 2, the most of any version: its kind, the frames, the last
// frame's hash and the summary.
constexpr size_t REPLAY_FOOTER_BYTES =
    1 + REPLAY_FRAMES_BYTES + REPLAY_HASH_BYTES + REPLAY_SUMMARY_BYTES;
constexpr size_t REPLAY_SETTINGS_SIZE = 7;
// Where the header's fields lie.
constexpr size_t REPLAY_VERSION_AT = REPLAY_MAGIC_SIZE;
constexpr size_t REPLAY_CONTENT_ID_AT = REPLAY_VERSION_AT + REPLAY_VERSION_BYTES;
constexpr size_t REPLAY_SETTINGS_AT = REPLAY_CONTENT_ID_AT + REPLAY_HASH_BYTES;
constexpr size_t REPLAY_HEADER_SIZE = REPLAY_SETTINGS_AT + REPLAY_SETTINGS_SIZE;
// Every frame whose number is a multiple of this carries its hash, so a replay that goes astray
// is caught near where it starts.
constexpr uint32_t REPLAY_CHECKPOINT_FRAMES = 600;

inline bool isCheckpointFrame(uint32_t frame) {
    return frame % REPLAY_CHECKPOINT_FRAMES == 0;
}

// Many hours of play; anything larger is no replay of ours and is not read.
constexpr size_t REPLAY_MAX_BYTES = size_t(256) << 20;

// Between two looks at the keyboard the game waits at most a second (the black one before play)
// and runs for a frame; a recording's clock moves further only while the game stood still,
// stopped or on a machine that hung. A clock that moves more than this between two pumps, or
// goes backwards (a step of 2^31 ms or more), is a damaged file, which a paced playback would
// wait for. The first answer is not a step of play but where the clock started, and is free.
constexpr uint32_t REPLAY_MAX_CLOCK_GAP_MS = 60000;

enum ReplayKind : uint8_t {
    REPLAY_PUMP = 1,      // the requests (a byte of PumpRequest bits), then the key changes:
                          // their count and each scancode * 2 + (1 if it went down)
    REPLAY_TICKS,         // the clock's answer, as its step from the one before (from 0 at first)
    REPLAY_DELAY,         // the wait asked for, in ms
    REPLAY_PRESENT,       // a frame shown
    REPLAY_CHECKPOINT,    // a frame shown whose number is a checkpoint's, then its hash (8 bytes)
    REPLAY_MIXER,         // a call of the mixer (a MixerCall byte) and its answer
    REPLAY_CHANNEL_DONE,  // a mixing channel finished (its number, a byte)
    REPLAY_MUSIC_DONE,    // the music finished
    REPLAY_END,           // the footer
    // From version 2:
    REPLAY_GAME_START,  // a game starts: the length of what the machine held then, and its bytes
    REPLAY_AGAIN,       // the last pass, again: how many times more
    REPLAY_PASS = 16,   // REPLAY_PASS + n: the pass kept in slot n, again
};

constexpr size_t REPLAY_GAME_START_MAX = 1024;
constexpr int REPLAY_KEPT_PASSES = 8;
constexpr size_t REPLAY_KEPT_PASS_BYTES = 64;
constexpr uint32_t REPLAY_AGAIN_MAX = 127;  // a count of one byte

inline bool isPassKind(uint8_t kind) {
    return kind >= REPLAY_PASS && kind < REPLAY_PASS + REPLAY_KEPT_PASSES;
}

enum MixerCall : uint8_t {
    MIX_OPEN,
    MIX_IS_OPEN,
    MIX_ALLOCATE,
    MIX_LOAD_CHUNK,  // answered 1 for a sound loaded, 0 for none
    MIX_LOAD_MUSIC,
    MIX_FREE_CHUNK,
    MIX_FREE_MUSIC,
    MIX_PLAY_CHUNK,
    MIX_PLAY_MUSIC,
    MIX_HOOK_MUSIC,
    MIX_HOOK_CHANNEL,
    MIX_PAUSE,
    MIX_RESUME,
    MIX_FADE_OUT,
    MIX_HALT,
    MIX_PLAYING,
    MIX_CHANNEL_VOLUME,
    MIX_MUSIC_VOLUME,
    MIX_CALL_COUNT
};

inline bool showsFrame(ReplayKind kind) {
    return kind == REPLAY_PRESENT || kind == REPLAY_CHECKPOINT;
}

constexpr uint32_t REPLAY_REQUEST_BITS = REQUEST_QUIT | REQUEST_BLUR | REQUEST_REDRAW;

// A varint's groups of seven bits, each but the last with VARINT_MORE set. The fifth and last
// a 32-bit number can have holds only its top four bits.
constexpr int VARINT_GROUP_BITS = 7;
constexpr uint8_t VARINT_GROUP = 0x7F;
constexpr uint8_t VARINT_MORE = 0x80;
constexpr int VARINT_MAX_BYTES = 5;
constexpr uint8_t VARINT_LAST_HIGH = 0x0F;

// Small negative answers stay small: 0, -1, 1, -2... become 0, 1, 2, 3...
inline uint32_t zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
inline int32_t unzigzag(uint32_t value) {
    return static_cast<int32_t>((value >> 1) ^ (0u - (value & 1)));
}

struct ReplayHeader {
    uint32_t version = REPLAY_VERSION;
    uint64_t contentId = 0;
    uint8_t settings[REPLAY_SETTINGS_SIZE] = {};
};

// What the footer of version 2 says of the game, so that a list of replays needs no playback.
struct ReplaySummary {
    int64_t date = 0;  // Unix seconds, UTC, when the game ended
    uint8_t difficulty = 0;
    uint32_t score = 0;
    uint8_t chapter = 0;
};

// One record of the body or the footer, its fields decoded. The blob is left as it is when
// a record is made, so that making one costs no kilobyte of zeros; only blobSize bytes count.
struct ReplayRecord {
    ReplayKind kind = REPLAY_END;
    uint32_t value = 0;  // pump: requests; ticks: step; delay: ms; channel; footer: frames
    uint8_t call = 0;    // mixer
    int32_t answer = 0;  // mixer
    uint64_t hash = 0;   // checkpoint, footer
    int changeCount = 0;
    uint16_t changes[KEY_COUNT] = {};  // pump: scancode * 2 + down
    ReplaySummary summary;             // footer of version 2
    size_t blobSize = 0;               // game start
    uint8_t blob[REPLAY_GAME_START_MAX];
};

// The passes a version 2 body has kept, as the writer and the reader both keep them.
struct ReplayPassTable {
    uint8_t bytes[REPLAY_KEPT_PASSES][REPLAY_KEPT_PASS_BYTES];
    size_t sizes[REPLAY_KEPT_PASSES] = {};  // 0: a slot not written yet
    int next = 0;                           // the slot the next pass kept takes
    int last = -1;                          // the pass written or named last; -1: one not kept

    // The slot that holds this pass, or -1.
    int find(const uint8_t* pass, size_t size) const {
        for (int slot = 0; slot < REPLAY_KEPT_PASSES; ++slot)
            if (sizes[slot] == size && memcmp(bytes[slot], pass, size) == 0) return slot;
        return -1;
    }
    void keep(const uint8_t* pass, size_t size) {
        memcpy(bytes[next], pass, size);
        sizes[next] = size;
        last = next;
        next = (next + 1) % REPLAY_KEPT_PASSES;
    }
};
