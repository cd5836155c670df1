#include "pic_check.hpp"

#include <cstring>

namespace simlang {

int64_t first_difference(const LinkedImage& a, const LinkedImage& b) {
    if (a.size != b.size || a.entry != b.entry) return 0;
    // Equal layouts, the usual case, are told at memcmp's speed; the byte is looked for only when they differ.
    if (std::memcmp(a.at, b.at, a.size) == 0) return -1;
    for (size_t i = 0; i < a.size; ++i)
        if (a.at[i] != b.at[i]) return int64_t(i);
    return -1;
}

MovableCode link_position_independent(const TccObject& object, const char* entry_name) {
    MovableCode code;
    // Both layouts stay mapped until compared, so they cannot share an address.
    LinkedImage first = link_object(object, entry_name);
    LinkedImage second = first.error.empty() ? link_object(object, entry_name) : LinkedImage{};
    if (!first.error.empty() || !second.error.empty()) {
        code.error = first.error.empty() ? second.error : first.error;
    } else if (int64_t at = first_difference(first, second); at >= 0) {
        code.error = "the generated code is not position-independent (byte " + std::to_string(at) + " depends on its address)";
    } else if (first.entry > UINT32_MAX) {
        code.error = "the generated code is too large";
    } else {
        code.bytes.assign(first.at, first.at + first.size);
        code.entry = uint32_t(first.entry);
    }
    unmap_image(first);
    unmap_image(second);
    return code;
}

}  // namespace simlang
