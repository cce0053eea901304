#pragma once
#include <string>

#include "platform/replay_format.h"

// What a whole replay holds, once every byte of it has been checked.
struct ReplayInfo {
    ReplayHeader header;
    size_t bodyStart = 0;
    size_t bodyEnd = 0;     // where the footer starts, or where the last whole record ends
    bool complete = false;  // false: the recording stopped before its footer
    const char* cut = "";   // where an incomplete replay is cut short: "the body" or "the footer"
    uint32_t frames = 0;    // presented; from the footer when complete, else counted
    uint64_t lastHash = 0;  // the footer's
    ReplaySummary summary;  // the footer's, from version 2
};

// Whether the settings a replay starts with are ones the game can have.
typedef bool (*SettingsInRange)(const uint8_t* settings);
// The content id a replay must carry for the settings it starts with.
typedef uint64_t (*ContentIdOf)(const uint8_t* settings);

constexpr size_t REPLAY_READ_CHUNK = size_t(1) << 16;

// Where a replay's bytes come from: a regular file, read a buffer at a time, so that a replay of
// any size takes this little memory, or bytes already in memory.
struct ReplaySource {
    int fd = -1;  // -1: the bytes are in memory
    const uint8_t* memory = nullptr;
    size_t memorySize = 0;
    int error = 0;  // of a read that failed
    size_t bufferAt = 0;
    size_t bufferSize = 0;
    uint8_t buffer[REPLAY_READ_CHUNK];
};

// Opens a regular file no larger than REPLAY_MAX_BYTES; a missing, unreadable or special file,
// or one too large, gives false and why, and leaves nothing open.
bool openReplaySource(const char* path, ReplaySource* source, std::string* why);
void replaySourceOfMemory(const uint8_t* data, size_t size, ReplaySource* source);
void closeReplaySource(ReplaySource* source);

// Checks a whole replay, reading it once from start to end: its name, version, content id and
// settings, and every record and field of its body and footer. False with what is wrong (and
// where) when anything is; a replay that merely stops short, as an interrupted recording does, is
// accepted as incomplete.
bool checkReplay(ReplaySource* source, SettingsInRange settingsInRange, ContentIdOf contentIdOf,
                 ReplayInfo* info, std::string* why);

// What a list of replays shows, read from the header and the footer alone, without checking
// the body: false with why for a file that is no whole replay of version 2 or later.
bool readReplaySummary(const char* path, ReplayHeader* header, uint32_t* frames,
                       ReplaySummary* summary, std::string* why);

// What the checks carry from one record to the next: the frames shown, the clock's steps and
// whether a game has started.
struct ReplayCourse {
    uint32_t presented = 0;
    bool clockStarted = false;
    uint64_t clockSincePump = 0;
    bool gameStarted = false;
};

// Where a reading of the body stands: the next byte, the checks carried, and the passes of a
// compact body, kept as the writer kept them, with the one being repeated.
struct ReplayCursor {
    uint32_t version = REPLAY_VERSION;
    size_t at = 0;  // past the last record read
    ReplayCourse course;
    ReplayPassTable passes;
    bool inPass = true;                    // a pass written out is being read
    size_t passStart = 0;                  // where it starts
    size_t passSize = 0;                   // its bytes so far
    uint8_t pass[REPLAY_KEPT_PASS_BYTES];  // those bytes, while it may be one to keep
    bool lastPump = false;                 // its last record is a pump: the pass goes on
    uint32_t again = 0;                    // the count just read, 0 when the last was no count
    uint32_t repeats = 0;                  // how many times the named pass is still to come
    size_t repeatAt = 0;                   // where in it the next record is
    size_t referenceAt = 0;                // where its name or count is in the file
};

// A checked replay read again from its source, record by record, as it plays.
struct ReplayReading {
    ReplaySource* source = nullptr;
    ReplayInfo info;
    ReplayCursor cursor;
    bool changed = false;  // a record no longer read as it did when checked
};
void startReading(ReplaySource* source, const ReplayInfo& info, ReplayReading* reading);
// Decodes and checks the next record of the body, a named pass given record by record; false at
// its end, and from the first record that the file, changed since it was checked, no longer
// holds as it did.
bool nextReplayRecord(ReplayReading* reading, ReplayRecord* record);
