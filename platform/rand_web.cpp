#include <cstdlib>

#include "platform/desktop_random.h"

// The browser's C library draws another sequence from rand() than the desktop's: the page brings
// the desktop's, so that the sparks, the fireback and the bosses' volleys fall as they do there.
// Linked before the C library, these take the place of its two.
extern "C" {

void srand(unsigned seed) {
    desktopSrand(seed);
}

int rand() {
    return desktopRand();
}
}
