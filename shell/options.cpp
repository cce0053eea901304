/*
 * Turns the command line into an Options record, or into one carrying an error and the argument at
 * fault. parseOptions walks the arguments once: isOption recognises a name, optionValue fetches
 * its value and may step the index past it, and a strict reader checks the text. Options that
 * answer by themselves end the walk at once. Rules about combinations wait until the walk is over,
 * so the order of the options does not matter to them.
 */
#include "shell/options.h"

#include <cstring>

#include "platform/backend.h"

// The ranges are written out as text here and in the refusals, so a change to MAX_SCALE or
// MOST_VOLUME has to be made there as well.
const char* const string_usage =
    "usage: velmora [--fullscreen | --scale N] [--help] [--version] [--scores] [--replays]\n"
    "       velmora [--fullscreen | --scale N] --record FILE | --replay FILE [--from FRAME]\n"
    "       and in either form [--volume N] [--music-volume N]\n"
    "\n"
    "  --fullscreen     fill the screen, the picture enlarged by the largest whole factor\n"
    "                   that fits, centred on black\n"
    "  --scale N        a window N times 320x240, N from 1 to 8 (2, 640x480, by default)\n"
    "  --record FILE    play, and write the session into FILE as a replay\n"
    "  --replay FILE    play the replay in FILE back at its pace; while it plays, Space\n"
    "                   pauses and resumes, Up and Down change the speed (1x, 2x, 4x, as\n"
    "                   fast as it goes), . shows one frame more, Left and Right go 10\n"
    "                   seconds back and forward, Home goes back to the start, Escape stops\n"
    "  --from FRAME     with --replay: show the replay from FRAME (a number, or MM:SS of\n"
    "                   play) on, the frames before played unseen as fast as they go\n"
    "  --volume N       the sound effects' volume, N from 0 to 100 (0, silent, by default)\n"
    "  --music-volume N the music's volume, N from 0 to 100 (0, silent, by default)\n"
    "  --scores         print the best scores kept in Velmora.scores and exit\n"
    "  --replays        list the games kept as replays in replays/ and exit\n"
    "  --help           print this text and exit\n"
    "  --version        print the version and exit\n";
const char* const string_version = "velmora " VELMORA_VERSION "\n";

namespace {

const char* const SCALE_OPTION = "--scale";
const char* const RECORD_OPTION = "--record";
const char* const REPLAY_OPTION = "--replay";
const char* const FROM_OPTION = "--from";
const char* const FROM_REFUSAL = "--from takes a frame number or MM:SS";
// Nine digits make at most 999999999, which fits in 32 bits, so readDigits needs no overflow
// check.
constexpr size_t MOST_FRAME_DIGITS = 9;
// The longest time, 9999:59, is 599999 seconds or 35999940 frames, well within 32 bits.
constexpr size_t MOST_MINUTE_DIGITS = 4;
constexpr size_t SECOND_DIGITS = 2;
constexpr uint32_t SECONDS_PER_MINUTE = 60;
constexpr uint32_t FRAMES_PER_SECOND = 60;

// The player's volumes, each a whole number from 0 to 100.
struct VolumeOption {
    const char* option;
    const char* refusal;
    // Pointers to members let one table row say which fields of Options to fill, so both volumes
    // share the same parsing code.
    int Options::*volume;
    bool Options::*given;
};
const VolumeOption VOLUME_OPTIONS[] = {
    {"--volume", "--volume takes a whole number from 0 to 100", &Options::volume,
     &Options::volumeGiven},
    {"--music-volume", "--music-volume takes a whole number from 0 to 100", &Options::musicVolume,
     &Options::musicVolumeGiven}};
constexpr size_t MOST_VOLUME_DIGITS = 3;
constexpr int MOST_VOLUME = 100;

// Options that answer at once, without the game.
struct Answer {
    const char* option;
    OptionsAction action;
};
const Answer ANSWERS[] = {{"--help", OPTIONS_HELP},
                          {"--version", OPTIONS_VERSION},
                          {"--scores", OPTIONS_SCORES},
                          {"--replays", OPTIONS_REPLAYS}};

// Matches the whole argument, so a form with '=' and a value is not recognised here.
bool answers(const char* arg, Options* options) {
    for (const Answer& answer : ANSWERS) {
        if (strcmp(arg, answer.option)) continue;
        options->action = answer.action;
        return true;
    }
    return false;
}

// Starts from a fresh record, so the settings read so far are dropped. The culprit is not copied:
// it points into argv, or is null when there is no text to quote.
Options refused(const char* error, const char* culprit) {
    Options options;
    options.action = OPTIONS_USAGE_ERROR;
    options.error = error;
    options.culprit = culprit;
    return options;
}

// One digit from 1 to MAX_SCALE, nothing else.
bool readScale(const char* text, int* scale) {
    // Comparing a single character works only while MAX_SCALE is at most 9.
    if (strlen(text) != 1 || text[0] < '1' || text[0] > '0' + MAX_SCALE) return false;
    *scale = text[0] - '0';
    return true;
}

// One to three digits making at most MOST_VOLUME, nothing else.
bool readVolume(const char* text, int* volume) {
    const size_t length = strlen(text);
    if (length == 0 || length > MOST_VOLUME_DIGITS) return false;
    int value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (value > MOST_VOLUME) return false;
    *volume = value;
    return true;
}

// Some decimal digits, at least one and at most most, and nothing else.
bool readDigits(const char* text, size_t length, size_t most, uint32_t* value) {
    if (length == 0 || length > most) return false;
    *value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        *value = *value * 10 + uint32_t(text[i] - '0');
    }
    return true;
}

// The value of an option, given as the next argument or after '='; null when there is none.
const char* optionValue(int argc, const char* const* argv, int* index, const char* option) {
    const char* arg = argv[*index];
    const size_t length = strlen(option);
    if (arg[length] == '=') return arg + length + 1;
    return *index + 1 < argc ? argv[++*index] : nullptr;
}

bool isOption(const char* arg, const char* option) {
    const size_t length = strlen(option);
    // The character after the name must be checked, or --replays would pass for --replay. Reading
    // it is within bounds because the first length characters have just matched.
    return strncmp(arg, option, length) == 0 && (arg[length] == 0 || arg[length] == '=');
}

// The file of --record or --replay: any name but an empty one.
const char* fileValue(int argc, const char* const* argv, int* index, const char* option) {
    const char* value = optionValue(argc, argv, index, option);
    return value && *value ? value : nullptr;
}

const VolumeOption* volumeOption(const char* arg) {
    for (const VolumeOption& volume : VOLUME_OPTIONS) {
        if (isOption(arg, volume.option)) return &volume;
    }
    return nullptr;
}

}  // namespace

// Without a colon the text is a plain frame number, so 90 is frame 90. With one it is a time: 1:30
// is 90 seconds, hence frame 5400. Seconds need exactly two digits below 60, so 1:5 and 1:60 are
// refused, and so is :30, which has no minutes.
bool readFrameOrTime(const char* text, uint32_t* frame) {
    const char* colon = strchr(text, ':');
    if (!colon) return readDigits(text, strlen(text), MOST_FRAME_DIGITS, frame);
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    // readDigits looks at two characters here and would not notice a third, so the length is
    // compared separately to refuse 1:300.
    if (!readDigits(text, size_t(colon - text), MOST_MINUTE_DIGITS, &minutes) ||
        strlen(colon + 1) != SECOND_DIGITS ||
        !readDigits(colon + 1, SECOND_DIGITS, SECOND_DIGITS, &seconds) ||
        seconds >= SECONDS_PER_MINUTE)
        return false;
    *frame = (minutes * SECONDS_PER_MINUTE + seconds) * FRAMES_PER_SECOND;
    return true;
}

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    // Kept apart from options.from because frame 0 is a valid request: --from 0 without --replay
    // is refused like any other.
    bool fromGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Returns before the combination checks, so --fullscreen --scale 2 --help still prints the
        // help.
        if (answers(arg, &options)) return options;
        if (!strcmp(arg, "--fullscreen")) {
            options.fullscreen = true;
        } else if (isOption(arg, RECORD_OPTION)) {
            // Passing i by address lets the helper consume the next argument. When the option is
            // repeated, the last file name wins.
            options.record = fileValue(argc, argv, &i, RECORD_OPTION);
            if (!options.record) return refused("--record takes a file name", nullptr);
        } else if (isOption(arg, REPLAY_OPTION)) {
            options.replay = fileValue(argc, argv, &i, REPLAY_OPTION);
            if (!options.replay) return refused("--replay takes a file name", nullptr);
        } else if (isOption(arg, FROM_OPTION)) {
            const char* value = optionValue(argc, argv, &i, FROM_OPTION);
            if (!value) return refused(FROM_REFUSAL, nullptr);
            if (!readFrameOrTime(value, &options.from))
                return refused("--from takes a frame number or MM:SS, not", value);
            fromGiven = true;
        } else if (isOption(arg, SCALE_OPTION)) {
            const char* value = optionValue(argc, argv, &i, SCALE_OPTION);
            if (!value) return refused("--scale takes a whole number from 1 to 8", nullptr);
            if (!readScale(value, &options.scale))
                return refused("--scale takes a whole number from 1 to 8, not", value);
            options.scaleGiven = true;
        } else if (const VolumeOption* volume = volumeOption(arg)) {
            const char* value = optionValue(argc, argv, &i, volume->option);
            if (!value) return refused(volume->refusal, nullptr);
            // The arrow binds tighter than the member access, so this fills the field of options
            // that the table row names.
            if (!readVolume(value, &(options.*volume->volume)))
                return refused(volume->refusal, value);
            options.*volume->given = true;
        } else {
            return refused("unknown option", arg);
        }
    }
    // Fullscreen picks its own scale: a scale asked beside it would be ignored unseen.
    if (options.fullscreen && options.scaleGiven)
        return refused("--fullscreen and --scale cannot be combined", nullptr);
    if (options.record && options.replay)
        return refused("--record and --replay cannot be combined", nullptr);
    if (fromGiven && !options.replay) return refused("--from needs --replay", nullptr);
    return options;
}
