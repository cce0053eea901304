// velmora-dev's allocation calls, wrapped at link time (-Wl,--wrap) so that the bench can count
// the allocations the game makes during play: malloc and its siblings, and operator new.
#include <cstddef>
#include <new>

#include "tools/dev/heap_count.h"

namespace {

void countAllocation() {
    if (G_heapCounting) G_heapAllocations += 1;
}

}  // namespace

extern "C" {

void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void* __real__Znwm(size_t size);
void* __real__Znam(size_t size);
void* __real__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);
void* __real__ZnamRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);

void* __wrap_malloc(size_t size) {
    countAllocation();
    return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
    countAllocation();
    return __real_calloc(count, size);
}
void* __wrap_realloc(void* block, size_t size) {
    countAllocation();
    return __real_realloc(block, size);
}
void* __wrap__Znwm(size_t size) {
    countAllocation();
    return __real__Znwm(size);
}
void* __wrap__Znam(size_t size) {
    countAllocation();
    return __real__Znam(size);
}
void* __wrap__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    countAllocation();
    return __real__ZnwmRKSt9nothrow_t(size, tag);
}
void* __wrap__ZnamRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    countAllocation();
    return __real__ZnamRKSt9nothrow_t(size, tag);
}
}
