#include "tools/dev/dev_replay.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/playback.h"
#include "shell/replay_session.h"
#include "tools/dev/dev_run.h"
#include "tools/dev/headless_run.h"
#include "tools/dev/replay_video.h"

namespace {

constexpr int EXIT_USAGE = 2;
const char* const PROGRAM = "velmora-dev";
const char* const REPLAY_USAGE =
    "usage: velmora-dev replay FILE [--shot FRAME=FILE.png]... [--hash-every N] "
    "[--hash-at FRAME]... [--trace] [--video OUT.mp4]";

void onVideoFrame(const uint16_t* frame, uint32_t number, void*) {
    showHeadlessFrame(frame, number);
    addVideoFrame(frame, playbackClock());
}

}  // namespace

int recordCommand(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        printf("usage: velmora-dev record SCRIPT FILE [--max-ms MS] [run options]\n");
        return EXIT_USAGE;
    }
    std::vector<char*> run = {argv[0]};
    run.insert(run.end(), argv + 2, argv + argc);
    if (!startRun(int(run.size()), run.data())) return EXIT_USAGE;
    endHeadlessRunsByQuitting();
    const int status = recordSession(PROGRAM, argv[1], BACKEND_HEADLESS);
    return status ? status : headlessRunStatus(status);
}

int replayCommand(int argc, char** argv) {
    std::vector<char*> options;
    const char* video = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (!strcmp(argv[i], "--video") && i + 1 < argc)
            video = argv[++i];
        else
            options.push_back(argv[i]);
    }
    if (!parseHeadlessOptions(int(options.size()), options.data(), REPLAY_USAGE)) return EXIT_USAGE;
    if (headlessDeadlineAsked()) {
        printf("%s\n", REPLAY_USAGE);
        return EXIT_USAGE;
    }
    if (video && !ffmpegFound()) {
        printf(
            "replay: --video needs the ffmpeg program: install the Debian package ffmpeg "
            "(apt-get install ffmpeg)\n");
        return EXIT_USAGE;
    }
    if (video && !videoCanBeWritten(video)) return EXIT_USAGE;
    prepareHeadlessBackend();
    if (video) startVideo(video);
    installHeadlessOutputs(video ? onVideoFrame : showHeadlessFrame);
    int status = replaySession(PROGRAM, headlessInput(), BACKEND_HEADLESS, false);
    if (video && !finishVideo()) status = EXIT_USAGE;
    return status;
}
