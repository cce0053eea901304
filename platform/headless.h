#pragma once
#include <cstdint>

#include "platform/backend.h"
#include "platform/controller.h"

// Control of the headless backend. Its clock starts at 0 and moves only by the waits the
// program asks for and by 1 ms at every pump (unless set otherwise), so a run is the same every
// time.
// A key going down or up, or, by its kind, a request of the window at that time.
enum ScriptEventKind : uint8_t { EVENT_KEY, EVENT_QUIT, EVENT_BLUR };
struct KeyEvent {
    uint32_t ms;
    uint16_t scancode;
    bool down;
    ScriptEventKind kind = EVENT_KEY;
};

// From ms on, the one virtual controller is in this state.
struct PadEvent {
    uint32_t ms;
    PadState pad;
};

typedef void (*FrameSink)(const uint16_t* frame, uint32_t frameNumber, void* context);
typedef void (*DeadlineHandler)(uint32_t now);
typedef void (*ClockListener)(uint32_t now);

// Clears the clock, keys, script, requests, pump cost, frame count, sink and deadline.
void headlessReset();
// The events must be sorted by time; the array must outlive the run.
void headlessSetScript(const KeyEvent* events, int count);
// The same script grown at its end while it plays, as a player deciding live would: the events
// already played stay played.
void headlessExtendScript(const KeyEvent* events, int count);
// The controller's script, played like the keys' (and reset with them).
void headlessSetPadScript(const PadEvent* events, int count);
void headlessSetFrameSink(FrameSink sink, void* context);
// Called once the clock passes ms (0 turns it off).
void headlessSetDeadline(uint32_t ms, DeadlineHandler handler);
// Told of every move of the clock; the silent mixer ends its sounds from here.
void headlessSetClockListener(ClockListener listener);
// Requests (PumpRequest bits) that the next pump reports, as a window or a signal would.
void headlessRequest(uint32_t requests);
// Each pump takes this much of the clock, as on a slower machine.
void headlessSetPumpCost(uint32_t ms);
uint32_t headlessNow();
// Moves the clock on to ms (never back), telling the listener: the page runs the silent mixer on
// the browser's clock this way.
void headlessClockTo(uint32_t ms);
uint32_t headlessFrameCount();
// Frames made and counted but not presented here (a playback on its way to where it is shown
// from): the next one presented is numbered frames + 1.
void headlessSetFrameCount(uint32_t frames);
// The last progress a playback showed.
PlaybackProgress headlessProgress();
