#include "platform/backend.h"

#include <cstring>

#include "platform/screen.h"

const PlatformBackend* const G_backends[BACKEND_COUNT] = {&G_sdlBackend, &G_headlessBackend};
int G_backendId = BACKEND_SDL;

void scaleFrame2x(const uint16_t* frame, void* target, int pitch) {
    uint8_t* row = static_cast<uint8_t*>(target);
    for (int y = 0; y < SCREEN_H; ++y) {
        const uint16_t* src = frame + y * SCREEN_W;
        uint16_t* upper = reinterpret_cast<uint16_t*>(row);
        uint16_t* lower = reinterpret_cast<uint16_t*>(row + pitch);
        for (int x = 0; x < SCREEN_W; ++x) {
            uint16_t p = src[x];
            upper[2 * x] = p;
            upper[2 * x + 1] = p;
            lower[2 * x] = p;
            lower[2 * x + 1] = p;
        }
        row += 2 * pitch;
    }
}
