/*
 * Every operator new and delete goes through Allocate and Free, which keep g_inUse as the sum of
 * malloc_usable_size over live blocks and raise g_peak to the highest sum seen. LimitHeapGrowth
 * sets the ceiling relative to current use, so only growth from then on is bounded.
 */
#include "support/HeapCeiling.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{

// Other threads of the program (the toolkit's) allocate too.
std::atomic<std::size_t> g_inUse = 0;
std::atomic<std::size_t> g_peak = 0;
// An allocation that would take the heap past this fails.
std::atomic<std::size_t> g_ceiling = std::numeric_limits<std::size_t>::max();

void* Allocate(std::size_t size)
{
    const std::size_t ceiling = g_ceiling;
    // Compares against the room left rather than adding, so nothing overflows; min keeps that room
    // at zero when use already exceeds the ceiling. With a ceiling of 1000 and 900 in use, 200
    // bytes throws and 100 does not.
    if (size > ceiling - std::min<std::size_t>(g_inUse, ceiling))
        throw std::bad_alloc();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::size_t inUse = g_inUse += malloc_usable_size(block);
    std::size_t peak = g_peak;
    // compare_exchange_weak reloads peak on each failure, so the loop ends once peak is at least
    // inUse, whichever thread raised it.
    while (inUse > peak && !g_peak.compare_exchange_weak(peak, inUse))
    {
    }
    return block;
}

void Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    g_inUse -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

std::size_t HeapInUse()
{
    return g_inUse;
}

std::size_t HeapPeak()
{
    return g_peak;
}

void ResetHeapPeak()
{
    g_peak = g_inUse.load();
}

void LimitHeapGrowth(std::size_t bytes)
{
    g_ceiling = g_inUse + bytes;
    ResetHeapPeak();
}

void LiftHeapCeiling()
{
    g_ceiling = std::numeric_limits<std::size_t>::max();
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    Free(block);
}
void operator delete[](void* block) noexcept
{
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Free(block);
}
