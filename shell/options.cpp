#include "shell/options.h"

#include <cstring>

#include "platform/backend.h"

const char* const string_usage =
    "usage: velmora [--fullscreen | --scale N] [--help] [--version]\n"
    "\n"
    "  --fullscreen  fill the screen, the picture enlarged by the largest whole factor\n"
    "                that fits, centred on black\n"
    "  --scale N     a window N times 320x240, N from 1 to 8 (2, 640x480, by default)\n"
    "  --help        print this text and exit\n"
    "  --version     print the version and exit\n";
const char* const string_version = "velmora " VELMORA_VERSION "\n";

namespace {

const char* const SCALE_OPTION = "--scale";

// Options that answer at once, without the game.
struct Answer {
    const char* option;
    OptionsAction action;
};
const Answer ANSWERS[] = {{"--help", OPTIONS_HELP}, {"--version", OPTIONS_VERSION}};

bool answers(const char* arg, Options* options) {
    for (const Answer& answer : ANSWERS) {
        if (strcmp(arg, answer.option)) continue;
        options->action = answer.action;
        return true;
    }
    return false;
}

Options refused(const char* error, const char* culprit) {
    Options options;
    options.action = OPTIONS_USAGE_ERROR;
    options.error = error;
    options.culprit = culprit;
    return options;
}

// One digit from 1 to MAX_SCALE, nothing else.
bool readScale(const char* text, int* scale) {
    if (strlen(text) != 1 || text[0] < '1' || text[0] > '0' + MAX_SCALE) return false;
    *scale = text[0] - '0';
    return true;
}

// The value of --scale, given as the next argument or after '='; null when there is none.
const char* scaleValue(int argc, const char* const* argv, int* index) {
    const char* arg = argv[*index];
    const size_t length = strlen(SCALE_OPTION);
    if (arg[length] == '=') return arg + length + 1;
    return *index + 1 < argc ? argv[++*index] : nullptr;
}

bool isScaleOption(const char* arg) {
    const size_t length = strlen(SCALE_OPTION);
    return strncmp(arg, SCALE_OPTION, length) == 0 && (arg[length] == 0 || arg[length] == '=');
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    bool scaleGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (answers(arg, &options)) return options;
        if (!strcmp(arg, "--fullscreen")) {
            options.fullscreen = true;
        } else if (isScaleOption(arg)) {
            const char* value = scaleValue(argc, argv, &i);
            if (!value) return refused("--scale takes a whole number from 1 to 8", nullptr);
            if (!readScale(value, &options.scale))
                return refused("--scale takes a whole number from 1 to 8, not", value);
            scaleGiven = true;
        } else {
            return refused("unknown option", arg);
        }
    }
    // Fullscreen picks its own scale: a scale asked beside it would be ignored unseen.
    if (options.fullscreen && scaleGiven)
        return refused("--fullscreen and --scale cannot be combined", nullptr);
    return options;
}
