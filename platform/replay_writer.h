#pragma once
#include <cstdio>
#include <string>

#include "platform/replay_format.h"

// The encoded bytes of a header or a record, at most REPLAY_MAX_RECORD_BYTES.
constexpr size_t REPLAY_MAX_RECORD_BYTES = 16 + 2 * 5 * KEY_COUNT + REPLAY_GAME_START_MAX;
struct ReplayBytes {
    uint8_t data[REPLAY_MAX_RECORD_BYTES];
    size_t size = 0;
};

void encodeReplayHeader(const ReplayHeader& header, ReplayBytes* out);
void encodeReplayRecord(const ReplayRecord& record, ReplayBytes* out);

// The footer's bytes: its kind, the frames and the last frame's hash.
constexpr size_t REPLAY_FOOTER_BYTES = 1 + REPLAY_FRAMES_BYTES + REPLAY_HASH_BYTES + 14;
// What a session writes once it has been asked to end: a quit takes a frame or two, a few
// hundred bytes; the rest is margin.
constexpr size_t REPLAY_ENDING_BYTES = size_t(64) << 10;

// A replay being written. A write that fails stops the writing for good: what is in the file up
// to there stays readable, a replay cut short. No write takes the file past maxBytes, and the
// footer always fits.
struct ReplayFile {
    FILE* file = nullptr;
    std::string path;
    int error = 0;  // errno of the first failure, 0 while every write succeeded
    size_t written = 0;
    size_t maxBytes = REPLAY_MAX_BYTES;  // the reader's limit
    std::string made;                    // the file this recording made, until it has started
    std::string replaces;  // the old replay that the made file replaces when it starts
};

// Opens the place of a new replay without touching what is there: a path that is nothing yet is
// created; an old replay (one that starts as a replay does, even cut short) is replaced by a new
// file beside it once the recording starts, a link staying a link; a pipe or a device is written
// as it is. A regular file that is not a replay is refused. False with what is wrong, after the
// file's name, such as "cannot be written: Permission denied".
bool openReplayFile(ReplayFile* replay, const char* path, std::string* why);
// Writes the header and hands it to the system, and only then puts the new replay in the old
// one's place. False once anything failed: the file made is removed, and an old replay stays.
bool startReplayFile(ReplayFile* replay, const ReplayHeader& header);
void writeReplayRecord(ReplayFile* replay, const ReplayRecord& record);
// Whether the session must end now for its last records and the footer to fit.
bool replayNearlyFull(const ReplayFile& replay);
// Hands what was written to the system; false once anything failed.
bool flushReplayFile(ReplayFile* replay);
// Flushes and closes; false once anything failed.
bool closeReplayFile(ReplayFile* replay);
