#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint64_t FNV1A_OFFSET_BASIS = 0xcbf29ce484222325ULL;
constexpr uint64_t FNV1A_PRIME = 0x100000001b3ULL;

// 64-bit FNV-1a over size bytes; given the hash of what came before, it goes on from there.
uint64_t fnv1a64(const uint8_t* data, size_t size, uint64_t hash = FNV1A_OFFSET_BASIS);
// The same over 16-bit words, each low byte first, so the hash does not depend on the machine's
// byte order.
uint64_t fnv1a64Words(const uint16_t* words, size_t count, uint64_t hash = FNV1A_OFFSET_BASIS);
// FNV-1a over the 320x240 frame's pixels in row order, as words.
uint64_t frameHash(const uint16_t* frame);
// 16 lowercase hex digits.
std::string formatHash(uint64_t hash);
