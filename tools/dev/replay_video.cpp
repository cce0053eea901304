/*
 * Pipes raw enlarged frames to an ffmpeg process at a fixed rate, although the game presents them
 * at uneven times. One global Video holds the latest frame; when the next arrives, the held one is
 * written as often as needed to fill the time between. The calls must come in the order
 * startVideo, addVideoFrame for each frame, finishVideo.
 */
#include "tools/dev/replay_video.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

constexpr uint64_t VIDEO_FPS = 60;
constexpr uint64_t MS_PER_SECOND = 1000;
constexpr int VIDEO_PITCH = WINDOW_W * int(sizeof(uint16_t));

struct Video {
    std::string path;
    FILE* pipe = nullptr;
    bool failed = false;
    uint16_t held[WINDOW_W * WINDOW_H] = {};  // the frame on screen, enlarged
    uint32_t start = 0;
    uint64_t written = 0;
};
Video G_video;

// Quotes the path for the shell. A single quote inside closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void open() {
    const std::string command =
        "ffmpeg -loglevel error -y -f rawvideo -pixel_format rgb565le -video_size " +
        std::to_string(WINDOW_W) + "x" + std::to_string(WINDOW_H) + " -framerate " +
        std::to_string(VIDEO_FPS) + " -i - -c:v libx264 -preset veryfast -pix_fmt yuv420p " +
        quoted(G_video.path);
    G_video.pipe = popen(command.c_str(), "w");
    G_video.failed = !G_video.pipe;
}

void writeHeld() {
    // Once a write has failed, the short circuit skips all later ones.
    G_video.failed =
        G_video.failed || fwrite(G_video.held, sizeof G_video.held, 1, G_video.pipe) != 1;
    ++G_video.written;
}

// The frame held so far fills the video up to ms; the first frame, at the start, fills none.
void holdUntil(uint32_t ms) {
    // Counts from the start of the video, rounding to the nearest frame, so rounding errors do not
    // add up. At 50 ms, (50 * 60 + 500) / 1000 gives 3 frames due.
    const uint64_t due =
        (uint64_t(ms - G_video.start) * VIDEO_FPS + MS_PER_SECOND / 2) / MS_PER_SECOND;
    while (G_video.written < due && !G_video.failed) writeHeld();
}

}  // namespace

bool ffmpegFound() {
    return system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

// A pipe to an ffmpeg that failed must not end us before we can say so.
void startVideo(const char* path) {
    G_video.path = path;
    signal(SIGPIPE, SIG_IGN);
}

void addVideoFrame(const uint16_t* frame, uint32_t ms) {
    if (!G_video.pipe && !G_video.failed) {
        open();
        G_video.start = ms;
    }
    if (G_video.failed) return;
    // Must come before the scaling below, which overwrites the held frame.
    holdUntil(ms);
    scaleFrame2x(frame, G_video.held, VIDEO_PITCH);
}

bool finishVideo() {
    if (!G_video.pipe) return !G_video.failed;
    // The last frame has no successor to set its length, so it gets one more video frame.
    writeHeld();
    const int status = pclose(G_video.pipe);
    G_video.pipe = nullptr;
    const bool made = !G_video.failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!made) printf("replay: ffmpeg could not make %s\n", G_video.path.c_str());
    return made;
}
