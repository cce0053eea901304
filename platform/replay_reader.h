#pragma once
#include <string>
#include <vector>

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
};

// Whether the settings a replay starts with are ones the game can have.
typedef bool (*SettingsInRange)(const uint8_t* settings);
// The content id a replay must carry for the settings it starts with.
typedef uint64_t (*ContentIdOf)(const uint8_t* settings);

// Reads at most REPLAY_MAX_BYTES + 1 bytes of a regular file into bytes; a missing, unreadable
// or special file, or one too large, gives false and why.
bool loadReplayBytes(const char* path, std::vector<uint8_t>* bytes, std::string* why);

// Checks a whole replay: its name, version, content id and settings, and every record and
// field of its body and footer. False with what is wrong (and where) when anything is; a replay
// that merely stops short, as an interrupted recording does, is accepted as incomplete.
bool checkReplay(const uint8_t* data, size_t size, SettingsInRange settingsInRange,
                 ContentIdOf contentIdOf, ReplayInfo* info, std::string* why);

// Decodes the record at *at in a checked replay and moves past it; false at bodyEnd.
bool nextReplayRecord(const uint8_t* data, const ReplayInfo& info, size_t* at,
                      ReplayRecord* record);
