#pragma once
#include <cstdint>

// Where rand() stands: the 31 words of the C library's additive generator, from the one its
// next draw adds. A game kept as a replay starts from here, not from the start of the program,
// and the desktop and the page write it alike.
constexpr int RAND_STATE_WORDS = 31;

struct RandState {
    uint32_t words[RAND_STATE_WORDS] = {};
};

RandState saveRandState();
void loadRandState(const RandState& state);
