#pragma once
#include <cstdint>
#include <cstdio>

// What the RIFF/WAVE headers of a sound file say.
struct WavFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;        // per sample
    uint16_t blockAlign = 0;  // bytes in one sample frame
    uint32_t lengthMs = 0;    // the playing time of the whole frames present, rounded up
};

// SDL_mixer trusts the headers it reads (0 channels divides by zero in its music loader), so
// every file passes this check before it sees it. Reads all the chunks of an open file and
// gives null and its format when it is 8- or 16-bit PCM, mono or stereo, at a sane rate, with
// chunk sizes that fit the file and no loop points. Otherwise it gives why not, a short fixed
// text. A data chunk cut short passes with the whole sample frames that are there, as SDL
// plays it.
const char* checkWav(FILE* file, WavFormat* format);

// The same for a file by name; WAV_UNREADABLE when it cannot be opened.
const char* checkWavFile(const char* path, WavFormat* format);
extern const char WAV_UNREADABLE[];
