#pragma once
#include <cstddef>
#include <cstdint>

// PNG files of RGB565 frames, for looking at frames and comparing them with golden ones.
// Each returns false and prints a line on failure.

// Writes width x height RGB565 pixels, row by row, as an 8-bit RGB PNG.
bool writePNG565(const char* path, const uint16_t* pixels, int width, int height);
// Writes a 320x240 frame as an 8-bit RGB PNG.
bool writeFramePNG(const char* path, const uint16_t* frame);
// Writes two 320x240 frames side by side, left then right, as one 640x240 PNG.
bool writeFramePairPNG(const char* path, const uint16_t* left, const uint16_t* right);
// Reads an 8-bit RGB or RGBA PNG of any size into out, row by row, if it holds at most
// capacity pixels; alpha is ignored.
bool readPNG565(const char* path, uint16_t* out, size_t capacity, int* width, int* height);
