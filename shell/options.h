#pragma once
#include <cstdint>

#include "platform/backend.h"

// What the command line asks for. Without options: play in the designed 640x480 window.
enum OptionsAction {
    OPTIONS_PLAY,
    OPTIONS_HELP,
    OPTIONS_VERSION,
    OPTIONS_SCORES,
    OPTIONS_REPLAYS,
    OPTIONS_USAGE_ERROR
};

struct Options {
    OptionsAction action = OPTIONS_PLAY;
    int scale = DEFAULT_SCALE;
    bool scaleGiven = false;  // --scale was given: it wins over the remembered window
    bool fullscreen = false;
    int volume = 0;            // the player's effects volume, 0 (silent, as designed) to 100
    int musicVolume = 0;       // the player's music volume, likewise
    bool volumeGiven = false;  // each given: it wins over the remembered volume
    bool musicVolumeGiven = false;
    const char* record = nullptr;   // the file to record the session into
    const char* replay = nullptr;   // the replay to play back
    uint32_t from = 0;              // the frame it is shown from (0 or 1: the start)
    const char* error = nullptr;    // what was wrong, for OPTIONS_USAGE_ERROR
    const char* culprit = nullptr;  // the argument at fault, when there is one
};

extern const char* const string_usage;
extern const char* const string_version;

// A frame of a replay, given as its number or as MM:SS of play (60 frames a second); false for
// anything else.
bool readFrameOrTime(const char* text, uint32_t* frame);

// Reads argv[1] to argv[argc - 1]; the first --help, --version, --scores or --replays wins over
// what follows.
Options parseOptions(int argc, const char* const* argv);
