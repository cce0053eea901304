#pragma once
#include "platform/types.h"

constexpr int LEVEL_TITLE_COUNT = 5;
constexpr int LEVEL_KANJI_COUNT = 2;

// The chapter intro's title and kanji caption, by the title index the script gives.
extern const char* const levelStrs[LEVEL_TITLE_COUNT];
extern const Image levelKanjis[LEVEL_KANJI_COUNT];
