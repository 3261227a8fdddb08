// A replaced global operator new/delete that counts allocations and the peak of live bytes.
#include "support/heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Routes the replaced forms of new and delete through Allocate and Free, which keep these shared
// counters for Heap to report. They are atomic because several threads may allocate at once. Sizes
// are those the callers asked for, without the header.
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front, so delete knows how much it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  allocations.fetch_add(1, std::memory_order_relaxed);
  // fetch_add returns the value before the addition, so size is added again to include this block.
  const std::size_t live = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = peakBytes.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this thread has stored its value or
  // another has stored one at least as large.
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  // The header is as long as the strictest ordinary alignment, so the caller's pointer stays
  // aligned as malloc's was.
  return static_cast<char*>(block) + kHeader;
}

void Free(void* pointer) {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  liveBytes.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Free(pointer); }

namespace benchsupport {

HeapFigures Heap() { return {allocations.load(), liveBytes.load(), peakBytes.load()}; }

void ResetHeapPeak() {
  allocations.store(0);
  // The peak restarts at the live bytes, not 0: with 300 still held, a further 50 gives 350.
  peakBytes.store(liveBytes.load());
}

}  // namespace benchsupport
