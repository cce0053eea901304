/*
 * Defines the allocation-counting switch, off at first, and its running total.
 */
#include "tools/dev/heap_count.h"

bool G_heapCounting = false;
uint64_t G_heapAllocations = 0;
