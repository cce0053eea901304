#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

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

// Where rand() stands is written alike by the desktop and the page, and putting it back draws
// again what was drawn from there, on both: a game kept on one plays on the other.
TEST(DesktopRandom, WhereTheDrawsStandIsTheSameAndPutsThemBack) {
    constexpr int DRAWS = 1000;
    for (int before : {0, 1, 30, 31, 32, 4567}) {
        std::srand(1);
        desktopSrand(1);
        for (int i = 0; i < before; ++i) ASSERT_EQ(desktopRand(), std::rand());
        const RandState here = saveRandState();
        const RandState page = desktopRandState();
        ASSERT_TRUE(std::equal(std::begin(here.words), std::end(here.words), page.words))
            << "after " << before << " draws";
        int drawn[DRAWS];
        for (int& draw : drawn) draw = std::rand();
        loadRandState(here);
        setDesktopRandState(page);
        for (int i = 0; i < DRAWS; ++i) {
            ASSERT_EQ(std::rand(), drawn[i]) << "after " << before << ", draw " << i;
            ASSERT_EQ(desktopRand(), drawn[i]) << "after " << before << ", draw " << i;
        }
    }
    std::srand(1);
}
