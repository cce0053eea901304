#pragma once
#include <cstdio>
#include <string>

#include "platform/replay_format.h"

// The encoded bytes of a header or a record, at most REPLAY_MAX_RECORD_BYTES.
constexpr size_t REPLAY_MAX_RECORD_BYTES = 16 + 2 * 5 * KEY_COUNT;
struct ReplayBytes {
    uint8_t data[REPLAY_MAX_RECORD_BYTES];
    size_t size = 0;
};

void encodeReplayHeader(const ReplayHeader& header, ReplayBytes* out);
void encodeReplayRecord(const ReplayRecord& record, ReplayBytes* out);

// A replay being written. A write that fails stops the writing for good: what is in the file up
// to there stays readable, a replay cut short.
struct ReplayFile {
    FILE* file = nullptr;
    std::string path;
    int error = 0;  // errno of the first failure, 0 while every write succeeded
};

// Creates or empties the file; false with why when it cannot.
bool openReplayFile(ReplayFile* replay, const char* path, std::string* why);
void writeReplayHeader(ReplayFile* replay, const ReplayHeader& header);
void writeReplayRecord(ReplayFile* replay, const ReplayRecord& record);
// Hands what was written to the system; false once anything failed.
bool flushReplayFile(ReplayFile* replay);
// Flushes and closes; false once anything failed.
bool closeReplayFile(ReplayFile* replay);
