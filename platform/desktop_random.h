#pragma once
#include <cstdint>

// The draws of the desktop's C library (glibc's rand(): an additive generator over 31 words that
// adds the word 31 back to the one 3 back), so that a build whose C library draws another
// sequence, as the browser's does, still plays the same game.
// As srand(seed) and rand() there: until the first srand the seed is 1, 0 seeds as 1, and every
// draw is in 0 .. 2^31 - 1.
void desktopSrand(uint32_t seed);
int desktopRand();

#include "platform/rand_state.h"

// Where the draws stand, and the draws from there: the page's share of saveRandState().
RandState desktopRandState();
void setDesktopRandState(const RandState& state);
