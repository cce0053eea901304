#pragma once
#include <cstdint>
#include <cstdio>

extern const char* const string_Velmora_config;

void writeKeyToConfig(FILE* file, const uint8_t* key);
void readKeyFromConfig(FILE* file, uint8_t* key);
void writeToConfig(FILE* file);
void readFromConfig(FILE* file);
// Whether the seven bytes are settings writeToConfig can write: a difficulty the menu names and
// flags of 0 or 1.
bool configInRange(const uint8_t* bytes);
