#pragma once
#include <cstdint>

// Positions and speeds: 8 fractional bits, 256 is one pixel.
typedef int32_t Fixed;

// Polarity as a bool; stored as an int it is 0 for light and 1 for shadow.
constexpr bool LIGHT = false;
constexpr bool SHADOW = true;

// Height before width: the order the whole game's tables use.
struct Rect {
    int32_t x;
    int32_t y;
    int32_t h;
    int32_t w;
};

// Word 0 width, word 1 height, word 2 transparent colour, then the pixels row by row.
typedef const uint16_t* Image;

inline int imageWidth(Image img) {
    return img[0];
}
inline int imageHeight(Image img) {
    return img[1];
}
inline uint16_t imageTransparent(Image img) {
    return img[2];
}

// Deletes an object that lives behind a pointer of its own and leaves the pointer null.
template <typename T>
void release(T*& object) {
    delete object;
    object = nullptr;
}
