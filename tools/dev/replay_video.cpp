/*
 * Encodes presented frames as a constant-rate video by piping raw pixels to an ffmpeg process. One
 * global record holds the pipe, the enlarged picture now on screen and the number of video frames
 * written. A new frame first has the previous picture repeated up to its own time and only then
 * replaces it. Call startVideo first, then addVideoFrame with times that never go back, then
 * finishVideo; videoCanBeWritten tries a path out beforehand.
 */
#include "tools/dev/replay_video.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // Once set it stays set, and later frames are dropped.
    bool failed = false;
    uint16_t held[WINDOW_W * WINDOW_H] = {};  // the frame on screen, enlarged
    uint32_t start = 0;
    uint64_t written = 0;
};
Video G_video;

// Quotes text as one shell word. A single quote closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// ffmpeg making a video at output of the window's frames, read from input.
std::string ffmpegCommand(const std::string& input, const std::string& output,
                          const std::string& options) {
    // The -y matters to the probe, whose output file already exists. Only output is quoted; input
    // and options go into the shell command as they are.
    return "ffmpeg -loglevel error -y -f rawvideo -pixel_format rgb565le -video_size " +
           std::to_string(WINDOW_W) + "x" + std::to_string(WINDOW_H) + " -framerate " +
           std::to_string(VIDEO_FPS) + " -i " + input + " " + options +
           " -c:v libx264 -preset veryfast -pix_fmt yuv420p " + quoted(output);
}

void open() {
    // popen starts a shell, so an ffmpeg that cannot run shows up later, as a failed write or a
    // nonzero exit status.
    G_video.pipe = popen(ffmpegCommand("-", G_video.path, "").c_str(), "w");
    G_video.failed = !G_video.pipe;
}

bool refuseVideo(const std::string& path, const std::string& what) {
    printf("replay: %s %s\n", path.c_str(), what.c_str());
    return false;
}

void replaceAll(std::string* text, const std::string& from, const std::string& to) {
    // Moves on past the inserted text, so a replacement that contains the searched text is not
    // replaced again.
    for (size_t at = 0; (at = text->find(from, at)) != std::string::npos; at += to.size())
        text->replace(at, from.size(), to);
}

// ffmpeg's first line of complaint, without its "[muxer @ 0x...] " tag, about path as name.
std::string complaint(FILE* output, const std::string& probe, const std::string& path) {
    char line[512] = "";
    if (!fgets(line, sizeof line, output)) return "it gave no reason";
    std::string text(line, strcspn(line, "\n"));
    if (text.rfind('[', 0) == 0 && text.find("] ") != std::string::npos)
        text.erase(0, text.find("] ") + 2);
    replaceAll(&text, probe, path);
    return text;
}

// A one-frame video of the same kind, into a new file beside path with its extension, which
// ffmpeg takes the format from.
bool probe(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "out.d/clip" has no extension, "out.d/clip.mp4" has
    // ".mp4".
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot)
                                                                                : "";
    // A slash in first place keeps the root directory "/" instead of an empty name.
    const std::string directory =
        slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    std::string name = directory + "/.velmora-video-XXXXXX" + extension;
    const int fd = mkstemps(name.data(), int(extension.size()));
    if (fd < 0) return refuseVideo(path, std::string("cannot be written: ") + strerror(errno));
    close(fd);
    // /dev/zero never ends, so the limit of one frame is what stops ffmpeg. Its errors are sent to
    // standard output, the only stream popen reads here.
    FILE* output =
        popen((ffmpegCommand("/dev/zero", name, "-nostdin -frames:v 1") + " 2>&1").c_str(), "r");
    const std::string why = output ? complaint(output, name, path) : strerror(errno);
    const int status = output ? pclose(output) : -1;
    unlink(name.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    return refuseVideo("ffmpeg cannot write the video", path + ": " + why);
}

void writeHeld() {
    G_video.failed =
        G_video.failed || fwrite(G_video.held, sizeof G_video.held, 1, G_video.pipe) != 1;
    ++G_video.written;
}

// The frame held so far fills the video up to ms; the first frame, at the start, fills none.
void holdUntil(uint32_t ms) {
    // Rounded to the nearest frame: 50 ms after the start gives (3000 + 500) / 1000 = 3 frames.
    // Counting from the start each time keeps rounding errors from adding up.
    const uint64_t due =
        (uint64_t(ms - G_video.start) * VIDEO_FPS + MS_PER_SECOND / 2) / MS_PER_SECOND;
    while (G_video.written < due && !G_video.failed) writeHeld();
}

}  // namespace

bool ffmpegFound() {
    return system("command -v ffmpeg >/dev/null 2>&1") == 0;
}

bool videoCanBeWritten(const char* path) {
    struct stat status;
    if (stat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return refuseVideo(path, std::string("cannot be written: ") + strerror(EISDIR));
    // A file that does not exist yet passes; the probe finds out whether its directory takes new
    // files.
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0)
        return refuseVideo(path, std::string("cannot be written: ") + strerror(errno));
    return probe(path);
}

// A pipe to an ffmpeg that failed must not end us before we can say so.
void startVideo(const char* path) {
    G_video.path = path;
    signal(SIGPIPE, SIG_IGN);
}

void addVideoFrame(const uint16_t* frame, uint32_t ms) {
    if (!G_video.pipe && !G_video.failed) {
        open();
        // With start equal to ms, holdUntil finds nothing due, so the still empty picture is not
        // written.
        G_video.start = ms;
    }
    if (G_video.failed) return;
    holdUntil(ms);
    scaleFrame2x(frame, G_video.held, VIDEO_PITCH);
}

bool finishVideo() {
    if (!G_video.pipe) return !G_video.failed;
    // No later frame gives the last picture a length, so it gets one more video frame; a video of
    // a single frame depends on this.
    writeHeld();
    // Waits for ffmpeg to finish the file, and only then is its exit status known.
    const int status = pclose(G_video.pipe);
    G_video.pipe = nullptr;
    const bool made = !G_video.failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!made) printf("replay: ffmpeg could not make %s\n", G_video.path.c_str());
    return made;
}
