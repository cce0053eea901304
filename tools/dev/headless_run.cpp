/*
 * Turns a command's arguments into a configured headless backend and decides how the run ends. The
 * options are parsed into one global record, the key script is loaded into a global event list,
 * then the backend is reset and given its deadline and events, and the outputs are installed last.
 * The frame sink and the deadline handler read these globals while the program runs, so they must
 * stay as they are until it ends. A run ended early goes through endHeadlessRun, which exits on
 * the spot or requests a quit and keeps the status for headlessRunStatus.
 */
#include "tools/dev/headless_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/frame_hash.h"
#include "shell/kept_replays.h"
#include "tools/dev/frame_png.h"
#include "tools/dev/game_trace.h"
#include "tools/dev/key_script.h"
#include "tools/dev/pool_report.h"

namespace {

struct Shot {
    uint32_t frame;
    std::string path;
};

struct RunOptions {
    const char* script = nullptr;
    std::vector<Shot> shots;
    std::vector<uint32_t> hashAt;
    uint32_t hashEvery = 0;
    uint32_t maxMs = 0;
    bool trace = false;
    bool exitAfterGame = false;
    bool poolReport = false;
    bool keepReplays = false;  // as the game keeps its player's games
};

// The backend reads both while the run lasts.
RunOptions G_options;
// headlessSetScript gets a pointer to this vector's own storage, so adding events after that call
// could move the array away from the backend.
std::vector<KeyEvent> G_events;

// A script that has ended leaves the program to itself: an hour after its last event, nothing
// is coming that would end the run.
constexpr uint32_t SCRIPT_ENDED_MS = 60 * 60 * 1000;

// The deadline of a scripted run: the command's limit, or the hour after the script's end.
struct RunDeadline {
    const char* script = nullptr;
    uint32_t scriptEnd = 0;
    // Also true when no limit was asked for, since the script's end is then the only deadline.
    bool scriptEndFirst = false;
    DeadlineHandler handler = nullptr;
};
RunDeadline G_deadline;

// How a run ends before its program does: at once, or by the program's own quit.
struct RunEnding {
    bool byQuitting = false;
    bool asked = false;
    int status = 0;
};
RunEnding G_ending;

// Splits at the first '=', so the path may hold another: "120=a=b.png" gives frame 120 and path
// "a=b.png". An empty path and frame 0 are refused.
bool parseShot(const char* text, Shot* shot) {
    const char* equals = strchr(text, '=');
    if (!equals || equals[1] == '\0') return false;
    if (!parseArgumentNumber(std::string(text, equals).c_str(), &shot->frame) || !shot->frame)
        return false;
    shot->path = equals + 1;
    return true;
}

// Counts from 0, because argv starts after the command's name. On false, options may already be
// partly filled.
bool parseOptions(int argc, char** argv, RunOptions* options) {
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (!strcmp(arg, "--shot") && hasValue) {
            Shot shot;
            if (!parseShot(argv[++i], &shot)) return false;
            options->shots.push_back(shot);
        } else if (!strcmp(arg, "--hash-every") && hasValue) {
            if (!parseArgumentNumber(argv[++i], &options->hashEvery) || !options->hashEvery)
                return false;
        } else if (!strcmp(arg, "--hash-at") && hasValue) {
            uint32_t frame = 0;
            if (!parseArgumentNumber(argv[++i], &frame) || !frame) return false;
            options->hashAt.push_back(frame);
        } else if (!strcmp(arg, "--max-ms") && hasValue) {
            if (!parseArgumentNumber(argv[++i], &options->maxMs)) return false;
        } else if (!strcmp(arg, "--trace")) {
            options->trace = true;
        } else if (!strcmp(arg, "--exit-after-game")) {
            options->exitAfterGame = true;
        } else if (!strcmp(arg, "--pool-report")) {
            options->poolReport = true;
        } else if (!strcmp(arg, "--keep-replays")) {
            options->keepReplays = true;
        } else if (arg[0] != '-' && !options->script) {
            options->script = arg;
        } else {
            // Reached by an unknown option, by an option whose value is missing at the end of the
            // line, and by a second argument without a dash.
            return false;
        }
    }
    return true;
}

void onRunDeadline(uint32_t now) {
    if (G_deadline.scriptEndFirst)
        printf("%s ended at %u ms; an hour later the program still runs\n", G_deadline.script,
               G_deadline.scriptEnd);
    G_deadline.handler(now);
}

// Needs G_events loaded, with its last event the latest. A script ending at 5000 ms gives 3605000;
// a maxMs of 10000 comes first and wins, while a maxMs of 0 leaves 3605000. The result is never 0,
// so a scripted run has a deadline in every case and onDeadline must be callable.
uint32_t deadlineOf(const char* script, uint32_t maxMs, DeadlineHandler onDeadline) {
    G_deadline = RunDeadline();
    G_deadline.script = script;
    G_deadline.scriptEnd = G_events.empty() ? 0 : G_events.back().ms;
    G_deadline.handler = onDeadline;
    // Summed in 64 bits, because a script ending after 4291367295 ms would wrap a 32-bit sum round
    // to an early deadline; the result is capped at UINT32_MAX instead.
    const uint64_t idle = uint64_t(G_deadline.scriptEnd) + SCRIPT_ENDED_MS;
    const uint32_t scriptEnded = idle > UINT32_MAX ? UINT32_MAX : uint32_t(idle);
    G_deadline.scriptEndFirst = !maxMs || scriptEnded < maxMs;
    return G_deadline.scriptEndFirst ? scriptEnded : maxMs;
}

bool hashWanted(const RunOptions& options, uint32_t number) {
    // Zero means the option was not given, and testing it first also keeps the remainder from
    // dividing by zero.
    if (options.hashEvery && number % options.hashEvery == 0) return true;
    for (uint32_t frame : options.hashAt)
        if (frame == number) return true;
    return false;
}

}  // namespace

void prepareHeadlessBackend(uint32_t maxMs, DeadlineHandler onDeadline) {
    selectBackend(BACKEND_HEADLESS);
    headlessReset();
    headlessSetDeadline(maxMs, onDeadline);
    // Forgets an earlier endHeadlessRunsByQuitting, so that call has to come after this one.
    G_ending = RunEnding();
}

void endHeadlessRunsByQuitting() {
    G_ending.byQuitting = true;
}

void endHeadlessRun(int status) {
    // When the run ends by quitting, the process lives on for a while, and lines already printed
    // would otherwise wait in the buffer.
    fflush(stdout);
    if (!G_ending.byQuitting) exit(status);
    if (G_ending.asked) return;
    G_ending.asked = true;
    G_ending.status = status;
    // Dropped before the quit is requested, so that the deadline cannot fire while the program
    // winds down.
    headlessSetDeadline(0, nullptr);
    headlessRequest(REQUEST_QUIT);
}

int headlessRunStatus(int programStatus) {
    return G_ending.asked ? G_ending.status : programStatus;
}

bool parseArgumentNumber(const char* text, uint32_t* out) {
    char* end = nullptr;
    unsigned long value = strtoul(text, &end, 10);
    // Refuses text without digits, trailing characters as in "12x", and values beyond 32 bits; out
    // is written only on success.
    if (end == text || *end != '\0' || value > UINT32_MAX) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

bool parseHeadlessOptions(int argc, char** argv, const char* usage) {
    G_options = RunOptions();
    if (parseOptions(argc, argv, &G_options) && G_options.script) return true;
    printf("%s\n", usage);
    return false;
}

const char* headlessInput() {
    return G_options.script;
}

bool headlessDeadlineAsked() {
    // An explicit "--max-ms 0" parses, but counts as no limit asked for.
    return G_options.maxMs != 0;
}

void showHeadlessFrame(const uint16_t* frame, uint32_t number, void*) {
    if (hashWanted(G_options, number))
        printf("hash: %u %s\n", number, formatHash(frameHash(frame)).c_str());
    // Goes through the whole list, so several shots of the same frame are each written.
    for (const Shot& shot : G_options.shots)
        if (shot.frame == number) writeFramePNG(shot.path.c_str(), frame);
}

// Reads G_options, so the options must be parsed first. Call it once per process: each
// installPoolReport registers another exit handler, and the report would print again.
void installHeadlessOutputs(FrameSink sink) {
    headlessSetFrameSink(sink, nullptr);
    installGameTrace(G_options.trace, G_options.exitAfterGame);
    if (G_options.poolReport) installPoolReport();
    G_keepReplays = G_options.keepReplays;
}

bool startHeadlessRun(int argc, char** argv, const char* usage, DeadlineHandler onDeadline) {
    if (!parseHeadlessOptions(argc, argv, usage)) return false;
    if (!prepareHeadlessRun(G_options.script, G_options.maxMs, onDeadline)) return false;
    installHeadlessOutputs();
    return true;
}

// A live run has no script to name, and its command ends it after the game itself.
bool startLiveRun(int argc, char** argv, const char* usage, DeadlineHandler onDeadline) {
    G_options = RunOptions();
    if (!parseOptions(argc, argv, &G_options) || G_options.script || G_options.exitAfterGame) {
        printf("%s\n", usage);
        return false;
    }
    prepareHeadlessBackend(G_options.maxMs, onDeadline);
    installHeadlessOutputs();
    return true;
}

bool prepareHeadlessRun(const char* script, uint32_t maxMs, DeadlineHandler onDeadline) {
    std::string error;
    if (!loadKeyScript(script, &G_events, &error)) {
        printf("%s\n", error.c_str());
        return false;
    }
    // The backend is given onRunDeadline, which prints the script line if it applies and then
    // passes the time on to the onDeadline that deadlineOf stored.
    prepareHeadlessBackend(deadlineOf(script, maxMs, onDeadline), onRunDeadline);
    headlessSetScript(G_events.data(), static_cast<int>(G_events.size()));
    return true;
}
