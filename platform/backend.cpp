#include "platform/backend.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace {

#ifdef __EMSCRIPTEN__
constexpr const PlatformBackend* SDL_WINDOW = nullptr;
constexpr const PlatformBackend* WEB_WINDOW = &G_webBackend;
#else
constexpr const PlatformBackend* SDL_WINDOW = &G_sdlBackend;
constexpr const PlatformBackend* WEB_WINDOW = nullptr;
#endif

}  // namespace

const PlatformBackend* const G_backends[BACKEND_COUNT] = {
    SDL_WINDOW, &G_headlessBackend, &G_recordBackend, &G_replayBackend, WEB_WINDOW};
int G_backendId = WINDOW_BACKEND;
WindowRequest G_window;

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

int fittingScale(int width, int height) {
    const int scale = std::min(width / SCREEN_W, height / SCREEN_H);
    return std::max(scale, 1);
}

namespace {

// Each frame row is widened once into the first of its target rows, which then fills the rest.
void scaleFrameBy(const uint16_t* frame, void* target, int pitch, int factor) {
    uint8_t* row = static_cast<uint8_t*>(target);
    const size_t lineBytes = size_t(SCREEN_W) * factor * sizeof(uint16_t);
    for (int y = 0; y < SCREEN_H; ++y) {
        const uint16_t* source = frame + y * SCREEN_W;
        uint16_t* line = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < SCREEN_W; ++x) std::fill_n(line + x * factor, factor, source[x]);
        for (int copy = 1; copy < factor; ++copy) memcpy(row + copy * pitch, row, lineBytes);
        row += size_t(factor) * pitch;
    }
}

}  // namespace

void scaleFrame(const uint16_t* frame, void* target, int pitch, int factor) {
    if (factor == 2)
        scaleFrame2x(frame, target, pitch);
    else
        scaleFrameBy(frame, target, pitch, factor);
}
