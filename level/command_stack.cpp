/*
 * Moves topSlot round the ring, forwards on push and backwards on pop.
 */
#include "level/command_stack.h"

void CommandStack::push(uint32_t position) {
    topSlot = (topSlot + 1) % COMMAND_STACK_DEPTH;
    entries[topSlot] = position;
    if (count < COMMAND_STACK_DEPTH) ++count;
}

void CommandStack::pop() {
    if (count == 0) return;
    // Adding the depth first avoids a negative remainder: slot 0 gives 63 % 64 = 63.
    topSlot = (topSlot + COMMAND_STACK_DEPTH - 1) % COMMAND_STACK_DEPTH;
    --count;
}
