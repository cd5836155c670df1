// allocation: the slots of a value in the simulation state and the bump
// allocator that hands them out during one ordering run.
// Each run owns a SlotAllocator; the free functions without one use a
// per-thread allocator, so runs on different threads never share a counter.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/sizes.hpp"

namespace korvella {

// Slots 0 to 255 of the state are never handed out.
inline constexpr int64_t FIRST_FREE_SLOT = 256;
inline constexpr int64_t Z_STATE_BYTES = 1;

struct Allocation {
    int64_t index = 0;      // first slot of the value
    Bytes size{};           // number of slots
    bool can_be_z = false;  // one more slot, the Z flag, lies just before index
    bool operator==(const Allocation&) const = default;
};

// Marks a value without slots of its own.
inline constexpr Allocation NO_ALLOC{1, Bytes{256}, true};

struct SlotAllocator {
    int64_t next_index = FIRST_FREE_SLOT;
};

// Handing out slots within one run.
void reset_allocation_index(SlotAllocator& allocator);
Allocation allocate_memory(SlotAllocator& allocator, int64_t size, bool can_be_z);
int64_t get_allocation_top(const SlotAllocator& allocator);

// The same over the calling thread's own allocator.
void reset_allocation_index();
Allocation allocate_memory(int64_t size, bool can_be_z);
int64_t get_allocation_top();

// Reading an allocation.
int64_t get_state_index(const Allocation& allocation, int64_t offset);
int64_t get_z_state_index(const Allocation& allocation);
std::string get_id(const Allocation& allocation);  // "id300", the value's name in program text
std::string to_text(const Allocation& allocation);  // "(index: 300, size: 8, can_be_z: false)"

}  // namespace korvella
