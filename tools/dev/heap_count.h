#pragma once
#include <cstdint>

// Heap allocations made while counting is on. Only velmora-dev counts them, through its
// link-time wrappers of the allocation calls; in any other program the count stays 0.
extern bool G_heapCounting;
extern uint64_t G_heapAllocations;
