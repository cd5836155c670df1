// memory_retention: what the process's allocator does with memory freed after a build. Each build
// allocates and frees tens of megabytes per 10,000 components (the compiler's tokens, syntax tree,
// checked program and C text, libtcc's tables); returned to the system, every page of it is faulted in
// and zeroed again by the next build, which costs about as much as the compiling itself. Kept, the next
// build reuses it.
#pragma once

#include <cstddef>

namespace korvella {

// Freed memory is kept up to this much; beyond it the allocator returns it to the system.
inline constexpr size_t KEPT_FREE_MEMORY_BYTES = size_t(512) << 20;

// Blocks up to the largest the allocator keeps in its heaps (32 MiB) come from them, and freed memory stays
// in the process up to KEPT_FREE_MEMORY_BYTES. Called once at start-up, before any thread starts.
void keep_freed_memory();

}  // namespace korvella
