// pic_check: the code handed to the host must run at any address. The object is linked at two
// different addresses; any byte that differs is an address that relocation wrote, so the code
// is refused rather than returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tcc_driver.hpp"

namespace simlang {

struct MovableCode {
    std::vector<uint8_t> bytes{};
    uint32_t entry = 0;
    std::string error{};  // empty on success
};

MovableCode link_position_independent(const TccObject& object, const char* entry_name);

// Offset of the first byte in which two layouts of the same code differ; -1 when none does.
int64_t first_difference(const LinkedImage& a, const LinkedImage& b);

}  // namespace simlang
