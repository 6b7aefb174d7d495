// AllocationCounter.h -- counts the benchmark binary's heap allocations, so frames can report theirs.
#pragma once

#include <cstdint>

namespace bench {

// Calls of the global operator new since the program started.
std::uint64_t allocationCount();

}  // namespace bench
