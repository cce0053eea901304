/*
 * Draws repeatable pseudo-random numbers from a 64-bit state that advances by a fixed step, so
 * equal seeds give equal sequences.
 */
#pragma once
#include <cstdint>

// splitmix64: small, and the same everywhere, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint32_t between(uint32_t low, uint32_t high) {
        // Both ends are included, and low must not exceed high. Widening to 64 bits before adding
        // 1 keeps the full range 0 to UINT32_MAX from wrapping to a zero divisor.
        return low + static_cast<uint32_t>(next() % (uint64_t(high) - low + 1));
    }

private:
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint64_t state;
};
