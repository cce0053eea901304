#pragma once
#include <cstdint>
#include <string>

#include "platform/backend.h"

// The strip a window shows below the picture while a replay plays: a bar of the frames played
// against all, and under it "frame N/M  MM:SS/MM:SS  2x" (and "paused"), in the game's font.
constexpr int STRIP_ROWS = 12;  // at the frame's scale; the window enlarges it as the picture

// The strip's line; its spaces close up where the line would not fit the strip.
std::string progressText(const PlaybackProgress& progress);
// Draws the strip into its own SCREEN_W x STRIP_ROWS pixels, never into the game's frame.
void drawProgressStrip(const PlaybackProgress& progress, uint16_t* strip);
