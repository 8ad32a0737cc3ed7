// Replaces the global operator new/delete to count heap allocations. Kept in
// its own file so the replacements are never inlined into a caller, where
// GCC 12 pairs them wrongly (-Wmismatched-new-delete).
#include "bench/tracker/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace stampix {

long AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

}  // namespace stampix
