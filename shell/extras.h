#pragma once
#include "shell/options.h"

// The extension settings: what the game adds around the designed one, kept in Velmora.ini beside
// Velmora.cfg as "key = value" lines, so that Velmora.cfg stays the designed seven bytes.

extern const char* const string_Velmora_extras;

enum ExtraId { EXTRA_VOLUME, EXTRA_MUSIC_VOLUME, EXTRA_FULLSCREEN, EXTRA_SCALE, EXTRA_COUNT };

// A number from lowest to highest, or yes/no (1/0).
enum ExtraKind { EXTRA_NUMBER, EXTRA_YES_NO };

struct ExtraSetting {
    const char* key;
    ExtraKind kind;
    int lowest;
    int highest;
    int byDefault;
};

extern const ExtraSetting extraSettings[EXTRA_COUNT];
extern int G_extras[EXTRA_COUNT];

// The defaults, then what Velmora.ini says. Every line it cannot use is printed with its number
// and left out; a missing file is the defaults, and nothing is created.
void readExtrasFile();

// Sets the value and saves it: only that key's line is rewritten (or appended), every other line
// stays byte for byte. A failure is printed, never fatal.
void saveExtra(ExtraId id, int value);

// The window as the player last left it (G_extras), unless the command line asks for one this
// run: --scale N is a window of that scale, --fullscreen the desktop. F11 then toggles
// fullscreen, unless a binding takes it, and each toggle is saved.
void chooseWindowFromExtras(const Options& options);
// The player's volumes as last set in Velmora.ini, unless the command line gives one this run.
void chooseSoundFromExtras(const Options& options);
