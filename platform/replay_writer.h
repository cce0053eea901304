#pragma once
#include <cstdio>
#include <string>

#include "platform/replay_format.h"

// The encoded bytes of a header or a record, at most REPLAY_MAX_RECORD_BYTES, or of what a
// record makes final in a compact body: a count due, a pass held, and the record.
constexpr size_t REPLAY_MAX_RECORD_BYTES = 16 + 2 * 5 * KEY_COUNT;
static_assert(REPLAY_MAX_RECORD_BYTES >= 1 + VARINT_MAX_BYTES + REPLAY_GAME_START_MAX,
              "a game start fits a record");
constexpr size_t REPLAY_MAX_PACKED_BYTES =
    1 + VARINT_MAX_BYTES + REPLAY_KEPT_PASS_BYTES + REPLAY_MAX_RECORD_BYTES;
struct ReplayBytes {
    uint8_t data[REPLAY_MAX_PACKED_BYTES];
    size_t size = 0;
};

void encodeReplayHeader(const ReplayHeader& header, ReplayBytes* out);
// One record as it is written out in a body of this version.
void encodeReplayRecord(const ReplayRecord& record, uint32_t version, ReplayBytes* out);

// The writer's side of the compact passes: the pass being written, held while it may still be
// one to keep, and how many times the last pass came again since that was last written.
struct ReplayPacker {
    uint32_t version = REPLAY_VERSION;
    ReplayPassTable passes;
    uint8_t pass[REPLAY_KEPT_PASS_BYTES];
    size_t passSize = 0;
    bool passLong = false;  // too long to keep: written out as it comes
    bool lastPump = false;  // the last record was a pump: the pass goes on
    uint32_t again = 0;
};
// The bytes that this record makes final, in the order they are written; version 1 writes
// every record out as it comes.
void packReplayRecord(ReplayPacker* packer, const ReplayRecord& record, ReplayBytes* out);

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
    ReplayPacker packer;   // of the version the header says
};

// Opens the place of a new replay without touching what is there: a path that is nothing yet is
// created; an old replay (one that starts as a replay does, even cut short) is replaced by a new
// file beside it once the recording starts, a link staying a link; a pipe or a device is written
// as it is. A regular file that is not a replay is refused. False with what is wrong, after the
// file's name, such as "cannot be written: Permission denied".
bool openReplayFile(ReplayFile* replay, const char* path, std::string* why);
// Writes the header and hands it to the system, and only then puts the new replay in the old
// one's place. The body is written in the header's version. False once anything failed: the file
// made is removed, and an old replay stays.
bool startReplayFile(ReplayFile* replay, const ReplayHeader& header);
// A record of a compact body may reach the file only with a later one (a pump, the footer).
void writeReplayRecord(ReplayFile* replay, const ReplayRecord& record);
// Whether the session must end now for its last records and the footer to fit.
bool replayNearlyFull(const ReplayFile& replay);
// Hands what was written to the system; false once anything failed.
bool flushReplayFile(ReplayFile* replay);
// Flushes and closes; false once anything failed.
bool closeReplayFile(ReplayFile* replay);
