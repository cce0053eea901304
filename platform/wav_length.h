#pragma once
#include <cstdint>
#include <cstdio>

// Reads the RIFF/WAVE headers of an open file and gives the playing time of its samples in
// milliseconds, rounded up. False for anything that is not a whole enough WAV file: no RIFF or
// WAVE tag, no usable "fmt " chunk before the "data" chunk, or headers cut short. A data chunk
// cut short counts the whole sample frames that are there, as SDL does.
bool wavLengthMs(FILE* file, uint32_t* ms);
