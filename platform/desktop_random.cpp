#include "platform/desktop_random.h"

namespace {

constexpr int LAG = 31;
constexpr int SHORT_LAG = 3;
constexpr int32_t MODULUS = 2147483647;  // 2^31 - 1
constexpr int32_t MULTIPLIER = 16807;
// Schrage's split of the modulus, so that the seeding never overflows 32 bits.
constexpr int32_t QUOTIENT = MODULUS / MULTIPLIER;
constexpr int32_t REMAINDER = MODULUS % MULTIPLIER;
// The first draws after seeding follow the seed too closely; they are thrown away.
constexpr int DISCARDED = 10 * LAG;
constexpr uint32_t DEFAULT_SEED = 1;

struct Generator {
    bool seeded = false;
    uint32_t words[LAG] = {};
    int front = SHORT_LAG;  // the word the next draw adds to
    int rear = 0;           // the word it adds
};
Generator generator;

uint32_t nextSeedWord(uint32_t word) {
    const int32_t w = static_cast<int32_t>(word);
    const int32_t next = MULTIPLIER * (w % QUOTIENT) - REMAINDER * (w / QUOTIENT);
    return static_cast<uint32_t>(next < 0 ? next + MODULUS : next);
}

}  // namespace

void desktopSrand(uint32_t seed) {
    Generator& g = generator;
    g = Generator();
    g.seeded = true;
    g.words[0] = seed ? seed : DEFAULT_SEED;
    for (int i = 1; i < LAG; ++i) g.words[i] = nextSeedWord(g.words[i - 1]);
    for (int i = 0; i < DISCARDED; ++i) desktopRand();
}

// The sum wraps at 32 bits, and the draw is its top 31.
int desktopRand() {
    Generator& g = generator;
    if (!g.seeded) desktopSrand(DEFAULT_SEED);
    const uint32_t sum = g.words[g.front] + g.words[g.rear];
    g.words[g.front] = sum;
    g.front = (g.front + 1) % LAG;
    g.rear = (g.rear + 1) % LAG;
    return static_cast<int>(sum >> 1);
}

RandState desktopRandState() {
    Generator& g = generator;
    if (!g.seeded) desktopSrand(DEFAULT_SEED);
    RandState state;
    for (int k = 0; k < LAG; ++k) state.words[k] = g.words[(g.rear + k) % LAG];
    return state;
}

void setDesktopRandState(const RandState& state) {
    Generator& g = generator;
    g = Generator();
    g.seeded = true;
    for (int k = 0; k < LAG; ++k) g.words[k] = state.words[k];
}
