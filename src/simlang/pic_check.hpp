// pic_check: the code handed to the host must run at any address. The object is linked once, and its
// relocations say whether the code moves: one relative to where it is written, to a place within the code
// that libtcc reaches directly, writes the same bytes at any address; any other writes an address, or has
// libtcc's table of addresses hold one, so the code is refused rather than returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elf_object.hpp"
#include "tcc_driver.hpp"

namespace simlang {

struct MovableCode {
    std::vector<uint8_t> bytes{};
    uint32_t entry = 0;
    std::string error{};  // empty on success
};

// `elf` is the object as read, for its relocations.
MovableCode link_position_independent(const TccObject& object, const ElfObject& elf, const char* entry_name);

// The first relocation of the code that holds an address once linked, named; empty when none does.
std::string address_holding_relocation(const ElfObject& elf);

}  // namespace simlang
