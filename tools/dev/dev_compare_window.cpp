#include "tools/dev/dev_compare_window.h"

#include <cstdio>
#include <vector>

#include "platform/screen.h"
#include "tools/dev/frame_png.h"

namespace {

constexpr int EXIT_DIFFERENT = 1;
constexpr int EXIT_UNUSABLE = 2;

bool blockMatches(const uint16_t* window, int x, int y, uint16_t colour) {
    const uint16_t* top = window + size_t(2 * y) * WINDOW_W + 2 * x;
    const uint16_t* bottom = top + WINDOW_W;
    return top[0] == colour && top[1] == colour && bottom[0] == colour && bottom[1] == colour;
}

// Reads a PNG that must be exactly width x height.
bool readSized(const char* path, std::vector<uint16_t>& pixels, int width, int height) {
    pixels.assign(size_t(width) * height, 0);
    int w = 0, h = 0;
    if (!readPNG565(path, pixels.data(), pixels.size(), &w, &h)) return false;
    if (w == width && h == height) return true;
    printf("%s is %dx%d, not %dx%d\n", path, w, h, width, height);
    return false;
}

}  // namespace

int windowMismatches(const uint16_t* window, const uint16_t* frame, int* firstX, int* firstY) {
    int count = 0;
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            if (blockMatches(window, x, y, frame[y * SCREEN_W + x])) continue;
            if (!count) *firstX = x, *firstY = y;
            count++;
        }
    }
    return count;
}

int compareWindowCommand(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: velmora-dev compare-window SHOT.png FRAME.png\n");
        return EXIT_UNUSABLE;
    }
    std::vector<uint16_t> window, frame;
    if (!readSized(argv[0], window, WINDOW_W, WINDOW_H) ||
        !readSized(argv[1], frame, SCREEN_W, SCREEN_H))
        return EXIT_UNUSABLE;
    int x = 0, y = 0;
    const int count = windowMismatches(window.data(), frame.data(), &x, &y);
    if (!count) return 0;
    printf("%s differs from %s in %d blocks, the first at frame pixel (%d, %d): frame 0x%04X\n",
           argv[0], argv[1], count, x, y, frame[y * SCREEN_W + x]);
    return EXIT_DIFFERENT;
}
