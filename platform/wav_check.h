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
    uint32_t dataSize = 0;    // the bytes of samples the data chunk declares
};

// SDL_mixer trusts the headers it reads (0 channels divides by zero in its music loader), so
// every file passes this check before it sees it. Reads all the chunks of an open file and
// gives null and its format when it is 8- or 16-bit PCM, mono or stereo, at a sane rate, with
// chunk sizes that fit the file and no loop points. Otherwise it gives why not, a short fixed
// text. A data chunk cut short passes with the whole sample frames that are there, as SDL
// plays it.
const char* checkWav(FILE* file, WavFormat* format);

// SDL_mixer's music loader takes a data chunk that declares no samples for none at all, so
// music must declare some; a sound effect may be empty.
enum WavUse { WAV_SOUND, WAV_MUSIC };

// The same for a file by name, for that use, opened only when it is a regular file (a pipe or a
// device would block or act on the open), and never blocking. Gives the stream that passed,
// rewound, for the caller to read and close; or null and why not: WAV_MISSING when there is no
// such file.
FILE* openCheckedWav(const char* path, WavUse use, WavFormat* format, const char** refusal);
// Only the check, the file closed again.
const char* checkWavFile(const char* path, WavUse use, WavFormat* format);
extern const char WAV_MISSING[];
