/*
 * Hashes bytes, 16-bit words or a whole frame with FNV-1a and prints the result as hex. The public
 * hashes feed mixByte one byte at a time, and frameHash is the word hash over SCREEN_PIXELS words.
 */
#include "platform/frame_hash.h"

#include <cinttypes>
#include <cstdio>

#include "platform/screen.h"

namespace {

constexpr int HASH_DIGITS = 16;

uint64_t mixByte(uint64_t hash, uint8_t byte) {
    return (hash ^ byte) * FNV1A_PRIME;
}

}  // namespace

uint64_t fnv1a64(const uint8_t* data, size_t size, uint64_t hash) {
    for (size_t i = 0; i < size; i++) hash = mixByte(hash, data[i]);
    return hash;
}

uint64_t fnv1a64Words(const uint16_t* words, size_t count, uint64_t hash) {
    for (size_t i = 0; i < count; i++) {
        hash = mixByte(hash, uint8_t(words[i]));
        hash = mixByte(hash, uint8_t(words[i] >> 8));
    }
    return hash;
}

uint64_t frameHash(const uint16_t* frame) {
    return fnv1a64Words(frame, SCREEN_PIXELS);
}

std::string formatHash(uint64_t hash) {
    // One more than the digits, for the terminating zero.
    char text[HASH_DIGITS + 1];
    snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}
