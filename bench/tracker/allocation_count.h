#pragma once

namespace stampix {

// Calls of the global operator new so far in this process.
long AllocationsSoFar();

}  // namespace stampix
