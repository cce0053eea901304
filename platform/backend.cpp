#include "platform/backend.h"

#include <cstring>

#include "platform/screen.h"

const PlatformBackend* const G_backends[BACKEND_COUNT] = {&G_sdlBackend, &G_headlessBackend};
int G_backendId = BACKEND_SDL;

namespace {

// Both halves of a word hold the pixel, whatever the machine's byte order.
constexpr uint32_t PIXEL_TWICE = 0x10001;

}  // namespace

// Each frame row is doubled once into a line of pixel pairs, which then fills both target rows.
void scaleFrame2x(const uint16_t* frame, void* target, int pitch) {
    uint8_t* row = static_cast<uint8_t*>(target);
    uint32_t line[SCREEN_W];
    for (int y = 0; y < SCREEN_H; ++y, row += 2 * pitch) {
        const uint16_t* source = frame + y * SCREEN_W;
        for (int x = 0; x < SCREEN_W; ++x) line[x] = source[x] * PIXEL_TWICE;
        memcpy(row, line, sizeof(line));
        memcpy(row + pitch, line, sizeof(line));
    }
}
