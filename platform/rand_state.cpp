#include "platform/rand_state.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include "platform/desktop_random.h"

RandState saveRandState() {
    return desktopRandState();
}

void loadRandState(const RandState& state) {
    setDesktopRandState(state);
}

#else
namespace {

// glibc keeps its words behind one that says which generator it is and where the rear of its
// words stands (the generator's kind + kinds * rear); initstate() and setstate() write that word
// into the state they leave, so switching away for a moment shows where rand() stood.
constexpr int GLIBC_KIND = 3;
constexpr int GLIBC_KINDS = 5;
constexpr size_t GLIBC_STATE_WORDS = 1 + RAND_STATE_WORDS;
static_assert(GLIBC_STATE_WORDS * sizeof(int32_t) == 128, "the generator of 31 words");
int32_t aside[GLIBC_STATE_WORDS];

int32_t* switchAside() {
    return reinterpret_cast<int32_t*>(initstate(1, reinterpret_cast<char*>(aside), sizeof aside));
}

}  // namespace

RandState saveRandState() {
    int32_t* words = switchAside();
    const int rear = words[0] / GLIBC_KINDS;
    RandState state;
    for (int k = 0; k < RAND_STATE_WORDS; ++k)
        state.words[k] = uint32_t(words[1 + (rear + k) % RAND_STATE_WORDS]);
    setstate(reinterpret_cast<char*>(words));
    return state;
}

void loadRandState(const RandState& state) {
    int32_t* words = switchAside();
    for (int k = 0; k < RAND_STATE_WORDS; ++k) words[1 + k] = int32_t(state.words[k]);
    words[0] = GLIBC_KIND;  // the rear at the first word
    setstate(reinterpret_cast<char*>(words));
}
#endif
