#include "model/simulation/program/program_context.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "model/core/errors.hpp"

namespace korvella {

void throw_list_index_error(const char* what, int64_t position, size_t size) {
    throw IndexError(std::string(what) + " " + std::to_string(position) + " not in 0 .. " +
                     std::to_string(int64_t(size) - 1));
}

void AllocationSet::reserve(size_t keys) {
    size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;
    if (slots <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    for (const Slot& slot : old) {
        if (slot.used) slots_[slot_of(slot.key)] = slot;
    }
}

void AllocationSet::insert(const Allocation& allocation) {
    if (2 * (count_ + 1) > slots_.size()) reserve(count_ + 1);
    Slot& slot = slots_[slot_of(allocation)];
    if (slot.used) return;
    slot = {allocation, true};
    count_ += 1;
}

void AllocationSet::clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

}  // namespace korvella
