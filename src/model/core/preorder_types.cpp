/*
 * Orders the keys of the bus flow map and names compile errors by their enum number.
 */
#include "model/core/preorder_types.hpp"

#include <array>
#include <tuple>

#include "model/core/enum_text.hpp"

namespace korvella {

// Slot index decides first; the remaining fields break ties, so keys differing in any compared
// field stay separate.
bool SizeAndIndexLess::operator()(const SizeAndIndex& a, const SizeAndIndex& b) const {
    return std::tuple(a.index.index, a.index.size, a.index.can_be_z, a.word_size) <
           std::tuple(b.index.index, b.index.size, b.index.can_be_z, b.word_size);
}

std::string to_text(CompileError error) {
    return enum_text(std::array<const char*, 3>{"no_error", "circular_dependency", "wire_mix"}, error);
}

}  // namespace korvella
