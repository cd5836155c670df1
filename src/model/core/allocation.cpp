/*
 * Hands out runs of slots in the simulation state by moving one counter forward, so a value's
 * place depends on the order of the calls. Slots are not given back singly; a reset sends the
 * counter back to the start, and later calls then repeat indexes given out before it. The
 * overloads without an allocator forward to the calling thread's own counter.
 */
#include "model/core/allocation.hpp"

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

thread_local SlotAllocator thread_allocator{};

// Small values are padded to the next power of two; nine bytes and more stay as asked.
int64_t padded_size(int64_t size) {
    // A zero or negative size still takes one slot, so each allocation moves the counter and gets
    // an index of its own.
    if (size <= 0) return 1;
    if (size == 3) return 4;
    if (size >= 5 && size <= 7) return 8;
    return size;
}

}  // namespace

void reset_allocation_index(SlotAllocator& allocator) { allocator.next_index = FIRST_FREE_SLOT; }

// The size in the result leaves out the Z flag. From slot 256, size 3 with a Z flag pads to 4: the
// flag takes 256, the value 257 to 260, and the next free slot is 261.
Allocation allocate_memory(SlotAllocator& allocator, int64_t size, bool can_be_z) {
    int64_t slots = padded_size(size);
    Allocation result{allocator.next_index, bytes(slots), can_be_z};
    allocator.next_index = checked_add(allocator.next_index, slots);
    if (can_be_z) {
        result.index = checked_add(result.index, Z_STATE_BYTES);
        allocator.next_index = checked_add(allocator.next_index, Z_STATE_BYTES);
    }
    return result;
}

int64_t get_allocation_top(const SlotAllocator& allocator) { return allocator.next_index; }

void reset_allocation_index() { reset_allocation_index(thread_allocator); }

Allocation allocate_memory(int64_t size, bool can_be_z) { return allocate_memory(thread_allocator, size, can_be_z); }

int64_t get_allocation_top() { return get_allocation_top(thread_allocator); }

int64_t get_state_index(const Allocation& allocation, int64_t offset) {
    if (offset >= allocation.size.amount) {
        internal_check_failed(__FILE__, __LINE__, "index < allocation.size.amount",
                              "allocation (index " + std::to_string(allocation.index) + ", size " +
                                  to_text(allocation.size) + ", can_be_z " + (allocation.can_be_z ? "true" : "false") +
                                  "), offset " + std::to_string(offset));
    }
    return checked_add(allocation.index, offset);
}

// Meaningful only when can_be_z is set; otherwise the slot before index is not part of this
// allocation.
int64_t get_z_state_index(const Allocation& allocation) { return checked_sub(allocation.index, Z_STATE_BYTES); }

std::string get_id(const Allocation& allocation) {
    KV_CHECK(allocation.index != 0, "slot 0 names no value");
    return "id" + std::to_string(allocation.index);
}

std::string to_text(const Allocation& allocation) {
    return "(index: " + std::to_string(allocation.index) + ", size: " + std::to_string(allocation.size.amount) +
           ", can_be_z: " + (allocation.can_be_z ? "true" : "false") + ")";
}

}  // namespace korvella
