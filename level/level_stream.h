#pragma once
#include <cstdint>

// The compiled-in level script of both chapters, generated from assets/level/level.txt:
// commands, enemy records and markers, read forward from index 0 by Level::advanceLevel.
extern const int32_t levelStream[];
extern const int levelStreamLength;
