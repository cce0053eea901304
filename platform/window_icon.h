#pragma once
#include <cstdint>

#include "platform/types.h"

constexpr int ICON_SIZE = 128;

// The window's icon drawn as the desktop entry's: the image enlarged by the largest whole factor
// that fits, nearest-neighbour, centred on a transparent ICON_SIZE x ICON_SIZE canvas.
// ARGB8888 pixels, row by row; alpha 0 where the image is transparent, 255 elsewhere.
void buildWindowIcon(Image image, uint32_t* argb);
