#pragma once

#include <cstdlib>
#include <memory>

namespace stampix {

// xcb hands out replies and events allocated with malloc.
struct MallocDeleter {
  void operator()(void* p) const { std::free(p); }
};

template <typename T>
using XcbPtr = std::unique_ptr<T, MallocDeleter>;

}  // namespace stampix
