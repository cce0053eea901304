#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"

// What the whole-game regression and the soak share: running a generated whole-game script
// and judging what the run printed.

// The "trace: " lines of a run, or of a golden file.
std::vector<std::string> traceLines(const std::string& text);

// One "hash: FRAME HEX" line.
struct FrameHash {
    uint32_t frame;
    std::string hex;
};
std::vector<FrameHash> hashLines(const std::string& text);

// One trace line: "trace: 301 phase 0" is frame 301, event "phase 0".
struct TraceEntry {
    uint32_t frame;
    std::string event;
};
std::vector<TraceEntry> traceEntries(const std::vector<std::string>& trace);

// The trace's events in order, the frame number, the continues and the final score left out:
// "game-start", "phase 0", "boss 1", "game-end", ...
std::vector<std::string> traceEvents(const std::vector<std::string>& trace);

// The events of a whole game: both chapters, each with its intro, boss warning, fight,
// explosion and battle report, then the end.
const std::vector<std::string>& wholeGameEvents();

// Adds a failure when the run printed a sanitizer report, when a fixed pool refused anything,
// or when the pool report is missing.
void expectCleanRun(const ProgramRun& run);

// Adds a failure unless the trace's frame numbers never go back.
void expectFramesInOrder(const std::vector<std::string>& trace);

// The last lines of a run's output, for failure messages.
std::string outputTail(const ProgramRun& run);
