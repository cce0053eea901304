#pragma once
#include <cstdint>

// How many read positions the script keeps. The loop command looks back only a few items, so
// older positions are forgotten instead of piling up for the whole game.
constexpr int COMMAND_STACK_DEPTH = 64;

// The positions of the script items read last, most recent on top; a ring that drops the oldest
// entry when a new one arrives at full depth.
class CommandStack {
public:
    uint32_t entries[COMMAND_STACK_DEPTH] = {};
    int topSlot = COMMAND_STACK_DEPTH - 1;
    int count = 0;

    void push(uint32_t position);
    void pop();  // nothing happens when empty
    uint32_t top() const { return entries[topSlot]; }
    bool empty() const { return count == 0; }
    int size() const { return count; }
};
