#include "platform/progress_strip.h"

#include <algorithm>
#include <cstdio>

#include "platform/draw.h"
#include "platform/screen.h"

namespace {

constexpr int BAR_ROWS = 2;
constexpr int TEXT_ROW = 3;
constexpr uint16_t BAR_TRACK = 0x4208;   // dark grey
constexpr uint16_t BAR_PLAYED = 0xC618;  // light grey
constexpr uint32_t FRAMES_PER_SECOND = 60;
constexpr uint32_t SECONDS_PER_MINUTE = 60;

std::string clock(uint32_t frame) {
    const uint32_t seconds = frame / FRAMES_PER_SECOND;
    char text[16];
    snprintf(text, sizeof text, "%02u:%02u", seconds / SECONDS_PER_MINUTE,
             seconds % SECONDS_PER_MINUTE);
    return text;
}

std::string speedText(uint32_t speed) {
    return speed ? std::to_string(speed) + "x" : "max";
}

std::string joined(const PlaybackProgress& p, const std::string& gap) {
    std::string text = "frame " + std::to_string(p.frame) + "/" + std::to_string(p.frames) + gap +
                       clock(p.frame) + "/" + clock(p.frames) + gap + speedText(p.speed);
    return p.paused ? text + gap + "paused" : text;
}

void drawBar(const PlaybackProgress& p, uint16_t* strip) {
    const uint64_t played =
        p.frames ? std::min<uint64_t>(uint64_t(p.frame) * SCREEN_W / p.frames, SCREEN_W) : 0;
    for (int row = 0; row < BAR_ROWS; ++row)
        for (int x = 0; x < SCREEN_W; ++x)
            strip[row * SCREEN_W + x] = uint64_t(x) < played ? BAR_PLAYED : BAR_TRACK;
}

}  // namespace

std::string progressText(const PlaybackProgress& progress) {
    const std::string text = joined(progress, "  ");
    return stringWidth(text.c_str()) <= SCREEN_W ? text : joined(progress, " ");
}

// The font draws into the frame buffer: for the line, the strip's pixels stand in for it a
// moment. The line lies within the strip's rows, and what would pass its right edge is cut off.
void drawProgressStrip(const PlaybackProgress& progress, uint16_t* strip) {
    std::fill_n(strip, SCREEN_W * STRIP_ROWS, COLOUR_BLACK);
    drawBar(progress, strip);
    uint16_t* const frame = BUFF_BASE_ADDRESS;
    BUFF_BASE_ADDRESS = strip;
    int x = 0;
    int y = TEXT_ROW;
    drawString(&x, &y, 0, progressText(progress).c_str(), COLOUR_WHITE, COLOUR_BLACK);
    BUFF_BASE_ADDRESS = frame;
}
