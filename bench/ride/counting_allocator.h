#pragma once

#include <cstdint>

namespace vandrell::bench {

// Heap allocations made by the main thread since the program began (worker threads of the GL
// driver and the HTTP client are left out). Two counts: the replaced global operator new (the
// game's own C++ allocations) and malloc itself, interposed in this program, which also sees
// what the C libraries underneath allocate (Bullet's aligned allocations, curl, SQLite).
uint64_t MainThreadAllocations();
uint64_t MainThreadMallocs();
// Writes the call stacks of the next count mallocs of the main thread to stderr.
void TraceMallocs(int count);

}  // namespace vandrell::bench
