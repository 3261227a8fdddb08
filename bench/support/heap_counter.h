// Counting the heap: the benchmark binary that links heap_counter.cpp replaces operator new.
#pragma once

#include <cstddef>

namespace benchsupport {

struct HeapFigures {
  std::size_t allocations = 0;  // calls of operator new since the last reset
  std::size_t liveBytes = 0;    // bytes allocated and not yet freed
  std::size_t peakBytes = 0;    // the most live bytes since the last reset
};

HeapFigures Heap();
// Starts counting allocations and the peak again from the bytes live now.
void ResetHeapPeak();

}  // namespace benchsupport
