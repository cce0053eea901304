/*
 * Checks that a window shot shows a game frame enlarged by a whole factor: each frame pixel must
 * fill a square block of its colour in a centred picture, and whatever lies around the picture
 * must be black. The command loads both PNGs at the exact sizes it expects, then counts wrong
 * blocks and wrong border pixels separately, and returns 0 only when both counts are zero. The
 * block check can also be used directly on a window held in memory.
 */
#include "tools/dev/dev_compare_window.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"
#include "tools/dev/frame_png.h"

namespace {

constexpr int EXIT_DIFFERENT = 1;
constexpr int EXIT_UNUSABLE = 2;
constexpr uint16_t BLACK = 0x0000;

const char* const USAGE =
    "usage: velmora-dev compare-window SHOT.png FRAME.png [--scale N] [--size WxH]\n";

// An odd remainder is rounded down: 5 spare columns put 2 on the left and 3 on the right.
int pictureLeft(const WindowShot& shot) {
    return (shot.width - SCREEN_W * shot.scale) / 2;
}
int pictureTop(const WindowShot& shot) {
    return (shot.height - SCREEN_H * shot.scale) / 2;
}

bool blockMatches(const WindowShot& shot, int x, int y, uint16_t colour) {
    // At scale 3 with the picture starting at column 10, frame column 4 covers window columns 22
    // to 24.
    const int left = pictureLeft(shot) + x * shot.scale;
    const int top = pictureTop(shot) + y * shot.scale;
    for (int j = 0; j < shot.scale; j++) {
        const uint16_t* row = shot.pixels + size_t(top + j) * shot.width + left;
        for (int i = 0; i < shot.scale; i++)
            if (row[i] != colour) return false;
    }
    return true;
}

bool insidePicture(const WindowShot& shot, int x, int y) {
    const int left = pictureLeft(shot), top = pictureTop(shot);
    return x >= left && x < left + SCREEN_W * shot.scale && y >= top &&
           y < top + SCREEN_H * shot.scale;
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

struct CompareArguments {
    const char* shot = nullptr;
    const char* frame = nullptr;
    int scale = DEFAULT_SCALE;
    int width = 0;  // 0: the picture's own size
    int height = 0;
};

bool readArguments(int argc, char** argv, CompareArguments* out) {
    if (argc < 2) return false;
    out->shot = argv[0];
    out->frame = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        char rest = 0;
        // The extra %c catches trailing text: "2" converts one item and is accepted, "2x" converts
        // two and is refused.
        if (!strcmp(argv[i], "--scale") && sscanf(argv[i + 1], "%d%c", &out->scale, &rest) == 1)
            continue;
        if (!strcmp(argv[i], "--size") &&
            sscanf(argv[i + 1], "%dx%d%c", &out->width, &out->height, &rest) == 2)
            continue;
        return false;
    }
    // The loop takes options in pairs and stops short of a lone last one, which shows here as an
    // odd count.
    if (argc % 2) return false;
    // Worked out after the loop, so --scale counts wherever it stands. A given size may be larger
    // than the picture but not smaller.
    if (!out->width) out->width = SCREEN_W * out->scale, out->height = SCREEN_H * out->scale;
    return out->scale >= 1 && out->width >= SCREEN_W * out->scale &&
           out->height >= SCREEN_H * out->scale;
}

}  // namespace

// Counts blocks, not window pixels, so a block with several wrong pixels adds one. firstX and
// firstY are written only when something differs; callers set them beforehand.
int pictureMismatches(const WindowShot& shot, const uint16_t* frame, int* firstX, int* firstY) {
    int count = 0;
    for (int y = 0; y < SCREEN_H; y++) {
        for (int x = 0; x < SCREEN_W; x++) {
            if (blockMatches(shot, x, y, frame[y * SCREEN_W + x])) continue;
            if (!count) *firstX = x, *firstY = y;
            count++;
        }
    }
    return count;
}

// Counts single window pixels, and gives 0 when the picture fills the whole window.
int borderMismatches(const WindowShot& shot) {
    int count = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            if (!insidePicture(shot, x, y) && shot.pixels[size_t(y) * shot.width + x] != BLACK)
                count++;
    return count;
}

// The window must hold WINDOW_W by WINDOW_H pixels with no padding between rows.
int windowMismatches(const uint16_t* window, const uint16_t* frame, int* firstX, int* firstY) {
    return pictureMismatches({window, WINDOW_W, WINDOW_H, DEFAULT_SCALE}, frame, firstX, firstY);
}

int compareWindowCommand(int argc, char** argv) {
    CompareArguments args;
    if (!readArguments(argc, argv, &args)) {
        printf("%s", USAGE);
        return EXIT_UNUSABLE;
    }
    std::vector<uint16_t> window, frame;
    if (!readSized(args.shot, window, args.width, args.height) ||
        !readSized(args.frame, frame, SCREEN_W, SCREEN_H))
        return EXIT_UNUSABLE;
    const WindowShot shot = {window.data(), args.width, args.height, args.scale};
    int x = 0, y = 0;
    const int count = pictureMismatches(shot, frame.data(), &x, &y);
    const int border = borderMismatches(shot);
    if (!count && !border) return 0;
    if (count)
        printf("%s differs from %s in %d blocks, the first at frame pixel (%d, %d): frame 0x%04X\n",
               args.shot, args.frame, count, x, y, frame[y * SCREEN_W + x]);
    if (border)
        printf("%s has %d pixels around the picture that are not black\n", args.shot, border);
    return EXIT_DIFFERENT;
}
