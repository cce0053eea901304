/*
 * Replays a key script headless and measures the CPU time of its game frames. The stage hook
 * charges the time since the last mark to the stage that is ending, and the closing stage turns
 * the sums into one entry per frame. Comparisons of the hot paths run at the same boundaries, with
 * the clock reading already taken and heap counting off. The results gather in G_bench, and the
 * report is printed when the first game ends, at the deadline or when SDL_main returns.
 */
#include "tools/dev/dev_bench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"
#include "shell/frame_stages.h"
#include "shell/game_observer.h"
#include "shell/startup.h"
#include "tools/dev/headless_run.h"
#include "tools/dev/heap_count.h"
#include "tools/dev/side_by_side.h"

namespace {

constexpr double BUDGET_MS = 1000.0 / 60;
constexpr double NS_PER_MS = 1e6;
constexpr double KB_PER_MB = 1024;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_TIMED_OUT = 2;
constexpr int EXIT_NO_GAME = 1;
// At 60 frames a second, 131072 frames are about 36 minutes.
constexpr size_t EXPECTED_FRAMES = 1 << 17;  // room for a long game without growing mid-run
// The pitch is in bytes, not in pixels.
constexpr int TARGET_PITCH = WINDOW_W * sizeof(uint16_t);

// Indexed by FrameStage, so the order must follow that enum. The names for the wait and the end
// are not printed, as counted() leaves those stages out.
const char* const STAGE_NAMES[FRAME_STAGE_COUNT] = {"level step, ship and enemies",
                                                    "projectiles",
                                                    "particles",
                                                    "draw-queue flush",
                                                    "HUD and effects",
                                                    "2x copy (present)",
                                                    "backgrounds",
                                                    "wait",
                                                    "chain rule",
                                                    "done"};

// stageNs holds the sums of the frame under way and is cleared when the next one starts; frameMs
// and the vectors of the counted stages grow by one value per finished frame, so they have equal
// lengths.
struct Bench {
    const char* script = nullptr;
    std::vector<double> frameMs;
    std::vector<double> stageMs[FRAME_STAGE_COUNT];
    uint64_t stageNs[FRAME_STAGE_COUNT] = {};
    FrameStage current = STAGE_LEVEL;
    uint64_t mark = 0;
    PathTotals paths[HOT_PATH_COUNT];
};
Bench G_bench;

// Stands in for the texture the SDL backend copies each presented frame into.
uint16_t G_texture[WINDOW_W * WINDOW_H];

bool counted(int stage) {
    return stage != STAGE_WAIT && stage != STAGE_DONE;
}

void endFrame() {
    double total = 0;
    for (int s = 0; s < FRAME_STAGE_COUNT; ++s) {
        if (!counted(s)) continue;
        const double ms = G_bench.stageNs[s] / NS_PER_MS;
        G_bench.stageMs[s].push_back(ms);
        total += ms;
    }
    G_bench.frameMs.push_back(total);
}

// The side-by-side checks run between stages, outside the stage times.
void runChecks(FrameStage next) {
    if (next == STAGE_PROJECTILES) checkEnemyScans(&G_bench.paths[PATH_ENEMY_SCANS]);
    if (next == STAGE_FLUSH) checkSprites(&G_bench.paths[PATH_SPRITES]);
    if (next == STAGE_BACKGROUNDS) {
        checkScale2x(&G_bench.paths[PATH_SCALE_2X]);
        checkBackgrounds(&G_bench.paths[PATH_BACKGROUNDS]);
    }
}

void stageBegins(FrameStage next) {
    // The clock is read before anything else, so the bookkeeping and the checks below are not
    // charged to the stage that just ended.
    const uint64_t now = cpuNowNs();
    G_heapCounting = false;
    // A new frame clears the sums instead of charging a stage, which drops the time spent between
    // frames.
    if (next == STAGE_LEVEL)
        std::fill(std::begin(G_bench.stageNs), std::end(G_bench.stageNs), 0);
    else
        G_bench.stageNs[G_bench.current] += now - G_bench.mark;
    // Heap counting stays off from here until the next frame begins, so growth of the result
    // vectors is not counted as the game's.
    if (next == STAGE_DONE) {
        endFrame();
        return;
    }
    runChecks(next);
    G_bench.current = next;
    G_heapCounting = true;
    // Marked last, after the checks: a mark at 1,000,000 ns and a next boundary at 3,500,000 ns
    // charge 2.5 ms to this stage.
    G_bench.mark = cpuNowNs();
}

void present(const uint16_t* frame, uint32_t, void*) {
    scaleFrame2x(frame, G_texture, TARGET_PITCH);
}

// Nearest rank: the smallest value with at least the fraction q of the values at or below it.
double percentile(std::vector<double> values, double q) {
    // The vector is a copy, so sorting leaves the caller's order alone. Five values and q = 0.5
    // give 2.5, rounded up to rank 3, which is index 2. There must be at least one value; report()
    // returns early when no frame was played.
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(q * values.size()));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

struct Spread {
    double median;
    double p99;
    double worst;
};

Spread spread(const std::vector<double>& values) {
    return {percentile(values, 0.5), percentile(values, 0.99), percentile(values, 1.0)};
}

// Each time is followed by its share of the frame budget: 2.5 ms of 16.7 ms prints as 15.0%.
void printSpread(const char* name, const Spread& s) {
    printf("  %-30s %7.3f ms %5.1f%%  %7.3f ms %5.1f%%  %7.3f ms %5.1f%%\n", name, s.median,
           100 * s.median / BUDGET_MS, s.p99, 100 * s.p99 / BUDGET_MS, s.worst,
           100 * s.worst / BUDGET_MS);
}

void printPaths() {
    printf("hot paths beside their straightforward forms, CPU time per frame on average:\n");
    for (int p = 0; p < HOT_PATH_COUNT; ++p) {
        const PathTotals& t = G_bench.paths[p];
        // A path that was never checked has no frames; dividing by 1 instead prints zeros for it.
        const double frames = std::max<uint32_t>(t.frames, 1);
        const double optimised = t.optimisedNs / NS_PER_MS / frames;
        const double reference = t.referenceNs / NS_PER_MS / frames;
        printf(
            "  %-14s optimised %7.4f ms  reference %7.4f ms  %6.1fx  frames differing %u of %u\n",
            HOT_PATH_NAMES[p], optimised, reference, optimised > 0 ? reference / optimised : 0.0,
            t.differing, t.frames);
    }
}

void report() {
    G_heapCounting = false;
    const size_t frames = G_bench.frameMs.size();
    if (frames == 0) {
        printf("bench: no game frame was played\n");
        return;
    }
    // Percentiles are taken for each row on its own, so the stage medians need not add up to the
    // median of the whole frame.
    const Spread total = spread(G_bench.frameMs);
    printf("bench %s: %zu game frames, CPU time per frame without the waits, %% of %.1f ms\n",
           G_bench.script, frames, BUDGET_MS);
    printf("  %-30s %10s %6s  %10s %6s  %10s %6s\n", "", "median", "", "p99", "", "worst", "");
    printSpread("whole frame", total);
    for (int s = 0; s < FRAME_STAGE_COUNT; ++s)
        if (counted(s)) printSpread(STAGE_NAMES[s], spread(G_bench.stageMs[s]));
    printPaths();
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    const double rssMb = usage.ru_maxrss / KB_PER_MB;
    const double allocsPerFrame = double(G_heapAllocations) / frames;
    printf("peak resident memory %.1f MB\n", rssMb);
    printf("heap allocations during game frames: %llu in %zu frames\n",
           static_cast<unsigned long long>(G_heapAllocations), frames);
    printf(
        "bench: frames=%zu median_ms=%.3f p99_ms=%.3f worst_ms=%.3f rss_mb=%.1f "
        "allocs_per_frame=%.4f\n",
        frames, total.median, total.p99, total.worst, rssMb, allocsPerFrame);
    fflush(stdout);
}

// The bench is over when the first game is.
void onGameEnded(int) {
    report();
    exit(0);
}

void onDeadline(uint32_t now) {
    printf("bench stopped at %u ms\n", now);
    report();
    exit(EXIT_TIMED_OUT);
}

const FrameStageHooks G_benchStages = {stageBegins};
const GameObserver G_benchObserver = {nullptr, nullptr, nullptr, onGameEnded};

bool parseArguments(int argc, char** argv, uint32_t* maxMs) {
    for (int i = 0; i < argc; ++i) {
        // An option without a value falls through to the last branch and is refused, as is a
        // second script name.
        if (!strcmp(argv[i], "--max-ms") && i + 1 < argc) {
            char* end = nullptr;
            *maxMs = static_cast<uint32_t>(strtoul(argv[++i], &end, 10));
            // A number with trailing text, such as 250x, leaves end on the x and is refused.
            if (*end != '\0') return false;
        } else if (argv[i][0] != '-' && !G_bench.script) {
            G_bench.script = argv[i];
        } else {
            return false;
        }
    }
    return G_bench.script != nullptr;
}

}  // namespace

int benchCommand(int argc, char** argv) {
    uint32_t maxMs = 0;
    if (!parseArguments(argc, argv, &maxMs)) {
        printf("usage: velmora-dev bench SCRIPT [--max-ms MS]\n");
        return EXIT_USAGE;
    }
    if (!prepareHeadlessRun(G_bench.script, maxMs, onDeadline)) return EXIT_USAGE;
    // Room is reserved before the game starts, so the vectors do not move their contents between
    // measured stages.
    G_bench.frameMs.reserve(EXPECTED_FRAMES);
    for (std::vector<double>& stage : G_bench.stageMs) stage.reserve(EXPECTED_FRAMES);
    headlessSetFrameSink(present, nullptr);
    G_frameStageHooks = &G_benchStages;
    G_gameObserver = &G_benchObserver;
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    SDL_main(1, args);
    report();
    return EXIT_NO_GAME;
}
