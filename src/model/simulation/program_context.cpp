/*
 * Mixes an allocation's index, size amount and can_be_z into one hash.
 */
#include "model/simulation/program_context.hpp"

namespace korvella {

size_t AllocationHash::operator()(const Allocation& allocation) const noexcept {
    size_t seed = std::hash<int64_t>{}(allocation.index);
    seed ^= std::hash<int64_t>{}(allocation.size.amount) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    // Allocations alike but for this flag get hashes differing in the lowest bit.
    return seed ^ size_t(allocation.can_be_z);
}

}  // namespace korvella
