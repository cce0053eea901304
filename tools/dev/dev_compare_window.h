#pragma once
#include <cstdint>

// velmora-dev compare-window SHOT.png FRAME.png: checks a 640x480 screenshot of the game's window
// against a 320x240 frame. The screenshot is reduced to RGB565 and each 2x2 block must be one
// colour, equal to the frame's pixel. Prints the first differing block and the number of them;
// returns 0 when they match, 1 when they differ, 2 when a file cannot be used.
int compareWindowCommand(int argc, char** argv);

// The number of 2x2 blocks of the 640x480 RGB565 window that are not all the colour of their
// pixel in the 320x240 frame; the first such block's frame position goes to firstX, firstY.
int windowMismatches(const uint16_t* window, const uint16_t* frame, int* firstX, int* firstY);
