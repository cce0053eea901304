#include "shell/config.h"

#include "shell/services/settings.h"

const char* const string_Velmora_config = "Velmora.cfg";

namespace {

// Where the bytes after the four keys lie.
constexpr int DIFFICULTY_AT = 4;
constexpr int ARROWS_AT = 5;
constexpr int DISPLAY_AT = 6;

// A byte past the end of a short file leaves its setting as it was.
bool readByte(FILE* file, uint8_t* out) {
    int c = fgetc(file);
    if (c == EOF) return false;
    *out = static_cast<uint8_t>(c);
    return true;
}

void readFlag(FILE* file, bool* flag) {
    uint8_t byte = 0;
    if (readByte(file, &byte)) *flag = byte != 0;
}

}  // namespace

void writeKeyToConfig(FILE* file, const uint8_t* key) {
    fputc(*key, file);
}

void readKeyFromConfig(FILE* file, uint8_t* key) {
    readByte(file, key);
}

void writeToConfig(FILE* file) {
    writeKeyToConfig(file, &G_fireKey);
    writeKeyToConfig(file, &G_polarityKey);
    writeKeyToConfig(file, &G_fragmentKey);
    writeKeyToConfig(file, &G_pauseKey);
    fputc(G_difficulty & 0xFF, file);
    fputc(G_usingArrows ? 1 : 0, file);
    fputc(G_displayBg ? 1 : 0, file);
}

void readFromConfig(FILE* file) {
    readKeyFromConfig(file, &G_fireKey);
    readKeyFromConfig(file, &G_polarityKey);
    readKeyFromConfig(file, &G_fragmentKey);
    readKeyFromConfig(file, &G_pauseKey);
    uint8_t difficulty = 0;
    // The menu shows the difficulty as an index into its three names.
    if (readByte(file, &difficulty))
        G_difficulty = difficulty <= DIFFICULTY_HARD ? difficulty : DIFFICULTY_NORMAL;
    readFlag(file, &G_usingArrows);
    setDirectionKeys();
    readFlag(file, &G_displayBg);
}

bool configInRange(const uint8_t* bytes) {
    return bytes[DIFFICULTY_AT] <= DIFFICULTY_HARD && bytes[ARROWS_AT] <= 1 &&
           bytes[DISPLAY_AT] <= 1;
}
