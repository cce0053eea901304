#include "platform/rotated_sprite.h"

#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"

// Walks the rotated image's bounding box on screen and maps each pixel back into the image,
// stepping the source point by the rotation's cosine and sine.
void drawSpriteRotated(Image img, const Rect* at, const Rect* pivot, int angle, bool flash,
                       uint16_t fc) {
    const Fixed c = fixcos(angle);
    const Fixed s = fixsin(angle);
    const int pivotX = pivot ? pivot->x : imageWidth(img) / 2;
    const int pivotY = pivot ? pivot->y : imageHeight(img) / 2;
    Rect box;
    getBoundingBox(-pivotX, -pivotY, imageWidth(img), imageHeight(img), 0, 0, angle, &box);
    const int left = box.x + at->x;
    const int top = box.y + at->y;
    Rect origin;
    rotate(box.x * FIXED_ONE, box.y * FIXED_ONE, 0, 0, -angle, &origin);
    Fixed ru = origin.x;
    Fixed rv = origin.y;
    for (int row = top; row <= top + box.h; ++row, ru -= s, rv += c) {
        Fixed u = ru;
        Fixed v = rv;
        for (int column = left; column <= left + box.w; ++column, u += c, v += s) {
            if (column < 0 || column >= SCREEN_W || row < 0 || row >= SCREEN_H) continue;
            const uint16_t colour =
                getPixel(img, (u >> FIXED_SHIFT) + pivotX, (v >> FIXED_SHIFT) + pivotY);
            if (colour != imageTransparent(img)) setPixelUnsafe(column, row, flash ? fc : colour);
        }
    }
}
