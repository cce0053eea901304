#pragma once
#include "platform/headless.h"

// What velmora-dev's headless commands share: SCRIPT [--shot FRAME=FILE.png]... [--hash-every N]
// [--hash-at FRAME]... [--max-ms MS] [--trace] [--exit-after-game] [--pool-report]
// [--keep-replays]. Parses the arguments, loads the key script and sets the headless backend up to
// play it, saving and hashing the presented frames as asked and calling onDeadline once the virtual
// clock passes the limit. Prints usage or the script's error and returns false when the run cannot
// start.
bool startHeadlessRun(int argc, char** argv, const char* usage, DeadlineHandler onDeadline);

// The same options without SCRIPT (and without --exit-after-game), for a command that feeds the
// keys itself while the game runs and ends the run after the game.
bool startLiveRun(int argc, char** argv, const char* usage, DeadlineHandler onDeadline);

// A whole decimal number of a command's arguments.
bool parseArgumentNumber(const char* text, uint32_t* out);

// The part every headless command shares: loads the key script and sets the headless backend up
// to play it, with the deadline: the limit asked for (none for 0), or an hour after the script's
// last event if that comes first, which a line says before onDeadline. Prints the script's
// error and returns false when it cannot.
bool prepareHeadlessRun(const char* script, uint32_t maxMs, DeadlineHandler onDeadline);

// The pieces of startHeadlessRun, for commands whose input is no key script. The first argument
// that is not an option is the input.
bool parseHeadlessOptions(int argc, char** argv, const char* usage);
const char* headlessInput();
bool headlessDeadlineAsked();
// The headless backend selected and reset, with the deadline (none for 0).
void prepareHeadlessBackend(uint32_t maxMs = 0, DeadlineHandler onDeadline = nullptr);

// Ends a run before its program has ended (the first game over, a deadline) with this status:
// at once, or, once endHeadlessRunsByQuitting has been called, by asking the program to quit,
// as closing the window would, so that a recording holds the whole session; the program then
// ends as it does on a quit, and headlessRunStatus gives the status. A second end is ignored.
void endHeadlessRun(int status);
void endHeadlessRunsByQuitting();
// The status endHeadlessRun was given, or the program's own when the run was not ended.
int headlessRunStatus(int programStatus);
// The frame sink that saves and hashes what the options ask for; a command with a sink of its
// own calls it from there.
void showHeadlessFrame(const uint16_t* frame, uint32_t number, void* context = nullptr);
// Installs the frame sink, the trace and the pool report the options ask for.
void installHeadlessOutputs(FrameSink sink = showHeadlessFrame);
