#pragma once
#include <cstdint>

// Reads an uncompressed 24-bit bitmap into a new image (release it with free), or null.
uint16_t* loadBMP(const char* path, uint16_t transparent);
