/*
 * Records a key script's run to a replay file, and plays such files back headless. Replay first
 * picks out its own options, --video, --from and --to, and leaves the rest to the parser shared
 * with the other headless commands. Every argument check comes before the backend is prepared and
 * the video started, so a refused command leaves neither half set up.
 */
#include "tools/dev/dev_replay.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/playback.h"
#include "shell/options.h"
#include "shell/replay_session.h"
#include "tools/dev/dev_run.h"
#include "tools/dev/headless_run.h"
#include "tools/dev/replay_video.h"

namespace {

constexpr int EXIT_USAGE = 2;
const char* const PROGRAM = "velmora-dev";
const char* const REPLAY_USAGE =
    "usage: velmora-dev replay FILE [--shot FRAME=FILE.png]... [--hash-every N] "
    "[--hash-at FRAME]... [--trace] [--from FRAME] [--to FRAME] [--video OUT.mp4]";

// The frames --from and --to name, each a number or MM:SS.
struct Range {
    uint32_t from = 0;
    // 0 counts as no end: --from 900 alone passes the order check.
    uint32_t to = 0;
};

// A value of --from or --to; false, having said why, when it is badly written.
bool readRangeEnd(const char* option, const char* value, uint32_t* frame) {
    if (readFrameOrTime(value, frame)) return true;
    fprintf(stderr, "%s: %s takes a frame number or MM:SS, not '%s'\n", PROGRAM, option, value);
    return false;
}

// True when the option was consumed, even if its value was bad; bad carries that to the caller. An
// option without a value is left for the shared parser.
bool rangeOption(char** argv, int* i, int argc, Range* range, bool* bad) {
    const bool from = !strcmp(argv[*i], "--from");
    if ((!from && strcmp(argv[*i], "--to")) || *i + 1 >= argc) return false;
    // Leaves i on the value, so the caller's loop steps past both. Once one value is bad, later
    // ones are not read, and only one message appears.
    ++*i;
    *bad = *bad || !readRangeEnd(argv[*i - 1], argv[*i], from ? &range->from : &range->to);
    return true;
}

void onVideoFrame(const uint16_t* frame, uint32_t number, void*) {
    // The video handler takes the place of showHeadlessFrame, so it has to pass each frame on
    // itself.
    showHeadlessFrame(frame, number);
    addVideoFrame(frame, playbackClock());
}

}  // namespace

int recordCommand(int argc, char** argv) {
    // An option in the place of FILE is refused rather than taken as a file name.
    if (argc < 2 || argv[1][0] == '-') {
        printf("usage: velmora-dev record SCRIPT FILE [--max-ms MS] [run options]\n");
        return EXIT_USAGE;
    }
    // The run's arguments without FILE: "keys.txt out --trace" becomes "keys.txt --trace".
    std::vector<char*> run = {argv[0]};
    run.insert(run.end(), argv + 2, argv + argc);
    if (!startRun(int(run.size()), run.data())) return EXIT_USAGE;
    endHeadlessRunsByQuitting();
    const int status = recordSession(PROGRAM, argv[1], BACKEND_HEADLESS);
    // A failed recording keeps its own status; only 0 is replaced by the run's.
    return status ? status : headlessRunStatus(status);
}

int replayCommand(int argc, char** argv) {
    std::vector<char*> options;
    const char* video = nullptr;
    Range range;
    bool bad = false;
    for (int i = 0; i < argc; ++i) {
        if (!strcmp(argv[i], "--video") && i + 1 < argc)
            video = argv[++i];
        else if (!rangeOption(argv, &i, argc, &range, &bad))
            options.push_back(argv[i]);
    }
    if (bad) return EXIT_USAGE;
    if (range.to && range.from > range.to) {
        fprintf(stderr, "%s: --from %u is after --to %u\n", PROGRAM, range.from, range.to);
        return EXIT_USAGE;
    }
    if (!parseHeadlessOptions(int(options.size()), options.data(), REPLAY_USAGE)) return EXIT_USAGE;
    // The shared parser accepts a deadline, but a replay does not take one.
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
    int status =
        replaySession(PROGRAM, headlessInput(), BACKEND_HEADLESS, false, range.from, range.to);
    // Closes the video even after a failed replay; a failure here overrides the replay's status.
    if (video && !finishVideo()) status = EXIT_USAGE;
    return status;
}
