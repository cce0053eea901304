#pragma once
#include <cstdint>

#include "platform/controller.h"

// Control of the headless backend. Its clock starts at 0 and moves only by the waits the
// program asks for and by 1 ms at every pump, so a run is the same every time.
struct KeyEvent {
    uint32_t ms;
    uint16_t scancode;
    bool down;
};

// From ms on, the one virtual controller is in this state.
struct PadEvent {
    uint32_t ms;
    PadState pad;
};

typedef void (*FrameSink)(const uint16_t* frame, uint32_t frameNumber, void* context);
typedef void (*DeadlineHandler)(uint32_t now);
typedef void (*ClockListener)(uint32_t now);

// Clears the clock, keys, script, frame count, sink and deadline.
void headlessReset();
// The events must be sorted by time; the array must outlive the run.
void headlessSetScript(const KeyEvent* events, int count);
// The controller's script, played like the keys' (and reset with them).
void headlessSetPadScript(const PadEvent* events, int count);
void headlessSetFrameSink(FrameSink sink, void* context);
// Called once the clock passes ms (0 turns it off).
void headlessSetDeadline(uint32_t ms, DeadlineHandler handler);
// Told of every move of the clock; the silent mixer ends its sounds from here.
void headlessSetClockListener(ClockListener listener);
uint32_t headlessNow();
uint32_t headlessFrameCount();
