#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop_random.h"

// The desktop's own rand() is the reference: the page's draws must be its draws, seed for seed,
// including the seeds at the edges of the 31-bit seeding and the 0 that seeds as 1.
TEST(DesktopRandom, DrawsWhatTheDesktopsCLibraryDraws) {
    constexpr int DRAWS = 20000;
    for (uint32_t seed : {0u, 1u, 2u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        std::srand(seed);
        desktopSrand(seed);
        for (int i = 0; i < DRAWS; ++i)
            ASSERT_EQ(desktopRand(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}
