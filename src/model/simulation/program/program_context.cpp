#include "model/simulation/program/program_context.hpp"

#include <string>

#include "model/core/errors.hpp"

namespace korvella {

size_t AllocationHash::operator()(const Allocation& allocation) const noexcept {
    size_t seed = std::hash<int64_t>{}(allocation.index);
    seed ^= std::hash<int64_t>{}(allocation.size.amount) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed ^ size_t(allocation.can_be_z);
}

const Component& get_list_entry(const std::vector<Component>& components, int64_t position) {
    if (position < 0 || position >= int64_t(components.size())) {
        throw IndexError("component " + std::to_string(position) + " not in 0 .. " +
                         std::to_string(int64_t(components.size()) - 1));
    }
    return components[size_t(position)];
}

const ValueStructure& get_pin(const std::vector<ValueStructure>& pins, int64_t position, const char* what) {
    if (position < 0 || position >= int64_t(pins.size())) {
        throw IndexError(std::string(what) + " " + std::to_string(position) + " not in 0 .. " +
                         std::to_string(int64_t(pins.size()) - 1));
    }
    return pins[size_t(position)];
}

}  // namespace korvella
