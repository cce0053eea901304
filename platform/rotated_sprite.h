#pragma once
#include <cstdint>

#include "platform/types.h"

// Draws the image turned by angle about its pivot (the image's middle when null), the pivot
// landing on the screen point at; flash paints every opaque pixel in fc.
void drawSpriteRotated(Image img, const Rect* at, const Rect* pivot, int angle, bool flash = false,
                       uint16_t fc = 0xFFFF);
