#pragma once
#include <cstdint>

// velmora-dev compare-window SHOT.png FRAME.png [--scale N] [--size WxH]: checks a screenshot of
// the game's window against a 320x240 frame. The screenshot, reduced to RGB565, must be W x H
// (by default the frame times N, N being 2 unless given); the picture is centred in it, each
// N x N block one colour, equal to the frame's pixel, and everything around it black. Prints
// the first differing block and the number of them; returns 0 when they match, 1 when they
// differ, 2 when a file or an argument cannot be used.
int compareWindowCommand(int argc, char** argv);

// A screenshot of width x height RGB565 pixels holding the frame enlarged by scale.
struct WindowShot {
    const uint16_t* pixels;
    int width;
    int height;
    int scale;
};

// The number of scale x scale blocks of the centred picture that are not all the colour of
// their pixel in the 320x240 frame; the first such block's frame position goes to firstX, firstY.
int pictureMismatches(const WindowShot& shot, const uint16_t* frame, int* firstX, int* firstY);
// The number of pixels around the centred picture that are not black.
int borderMismatches(const WindowShot& shot);

// The same for the designed 640x480 window at 2x.
int windowMismatches(const uint16_t* window, const uint16_t* frame, int* firstX, int* firstY);
