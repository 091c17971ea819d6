#pragma once

// The heap of a test program that links HeapCeiling.cpp: that file replaces operator new and
// delete, counts every block, and fails an allocation that would take the heap past a ceiling
// with std::bad_alloc. Blocks that C libraries take with malloc are not counted.

#include <cstddef>

// Bytes of the heap in use, and the most in use since the peak was last reset.
std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();

// The heap may grow by `bytes` from now on, and its peak is counted from here.
void LimitHeapGrowth(std::size_t bytes);
void LiftHeapCeiling();

// A ceiling on the heap's growth until the end of its scope.
class CHeapGrowthLimit
{
public:
    explicit CHeapGrowthLimit(std::size_t bytes) { LimitHeapGrowth(bytes); }
    ~CHeapGrowthLimit() { LiftHeapCeiling(); }
    CHeapGrowthLimit(const CHeapGrowthLimit&) = delete;
    CHeapGrowthLimit& operator=(const CHeapGrowthLimit&) = delete;
};
