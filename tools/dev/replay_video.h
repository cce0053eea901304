#pragma once
#include <cstdint>

// A video of presented frames, each shown at twice its size (nearest neighbour) from the moment
// it was presented until the next, at 60 frames a second, encoded by the ffmpeg program.

// Whether an executable ffmpeg lies on PATH.
bool ffmpegFound();
// Whether ffmpeg can write a video to path: there is room for it, and ffmpeg knows the format
// of its extension. When not, says what is wrong.
bool videoCanBeWritten(const char* path);
// The video is written to path; ffmpeg starts with the first frame.
void startVideo(const char* path);
// A frame presented at ms on the game's clock.
void addVideoFrame(const uint16_t* frame, uint32_t ms);
// Ends the video with its last frame (no frame, no video); false, having said why, when ffmpeg
// failed.
bool finishVideo();
