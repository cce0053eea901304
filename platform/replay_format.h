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
// the footer: REPLAY_END with the frames presented (4 bytes) and the hash of the last one (8).
// Fixed-width numbers are little-endian.
constexpr char REPLAY_MAGIC[] = "VELMORA-REPLAY";
constexpr size_t REPLAY_MAGIC_SIZE = sizeof REPLAY_MAGIC - 1;
// Whether the first size bytes of a file are a replay's name, or as much of it as there is.
inline bool startsAsReplay(const void* bytes, size_t size) {
    return memcmp(bytes, REPLAY_MAGIC, size < REPLAY_MAGIC_SIZE ? size : REPLAY_MAGIC_SIZE) == 0;
}
constexpr uint32_t REPLAY_VERSION = 1;
constexpr int REPLAY_VERSION_BYTES = 4;
constexpr int REPLAY_HASH_BYTES = 8;    // a content id, or a frame's hash
constexpr int REPLAY_FRAMES_BYTES = 4;  // the footer's count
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
    REPLAY_GAME_START,    // where a game started: its length, then that many bytes
};
constexpr size_t REPLAY_GAME_START_MAX = 1024;

struct ReplaySummary {
    int64_t date = 0;  // Unix seconds, when the game ended
    uint8_t difficulty = 0;
    uint32_t score = 0;
    uint8_t chapter = 0;
};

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

// One record of the body or the footer, its fields decoded.
struct ReplayRecord {
    ReplayKind kind = REPLAY_END;
    uint32_t value = 0;  // pump: requests; ticks: step; delay: ms; channel; footer: frames
    uint8_t call = 0;    // mixer
    int32_t answer = 0;  // mixer
    uint64_t hash = 0;   // checkpoint, footer
    int changeCount = 0;
    uint16_t changes[KEY_COUNT] = {};  // pump: scancode * 2 + down
    uint8_t blob[REPLAY_GAME_START_MAX] = {};
    size_t blobSize = 0;
    ReplaySummary summary;
};
