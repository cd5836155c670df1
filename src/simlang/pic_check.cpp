#include "pic_check.hpp"

namespace simlang {
namespace {

// A place in the code: libtcc lays out every allocated section, and the common symbols in its .bss.
bool lies_in_code(const ElfObject& elf, const Elf64_Sym& symbol) {
    if (symbol.st_shndx == SHN_COMMON) return true;
    return is_defined_in_section(elf, symbol) && (elf.sections[symbol.st_shndx].sh_flags & SHF_ALLOC) != 0;
}

bool is_absolute(uint32_t type) {
    return type == R_X86_64_64 || type == R_X86_64_32 || type == R_X86_64_32S || type == R_X86_64_16 ||
           type == R_X86_64_8;
}

// The same bytes wherever the code lies: a distance within the code, a fixed value, or nothing. libtcc
// makes a call of a function seen outside the object a jump through its table of addresses, and a load
// through that table (GOTPCREL and the like) stays one, a store to a static variable as well: the table
// holds the address itself.
bool moves_with_code(const ElfObject& elf, uint32_t type, const Elf64_Sym& target) {
    switch (type) {
    case R_X86_64_NONE: return true;
    case R_X86_64_PC32:
    case R_X86_64_PC64: return lies_in_code(elf, target);
    case R_X86_64_PLT32:
        return lies_in_code(elf, target) &&
               (ELF64_ST_BIND(target.st_info) == STB_LOCAL || ELF64_ST_VISIBILITY(target.st_other) != STV_DEFAULT);
    default: return is_absolute(type) && target.st_shndx == SHN_ABS;
    }
}

}  // namespace

std::string address_holding_relocation(const ElfObject& elf) {
    for (const Elf64_Shdr& section : elf.sections) {
        if (section.sh_type != SHT_RELA) continue;
        if (section.sh_info >= elf.sections.size()) throw ElfError{"a relocation applies to no section"};
        if ((elf.sections[section.sh_info].sh_flags & SHF_ALLOC) == 0) continue;  // not laid out
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela)) {
            const auto relocation = read_at<Elf64_Rela>(elf.bytes, section.sh_offset + at);
            const uint32_t type = ELF64_R_TYPE(relocation.r_info);
            const uint64_t symbol = ELF64_R_SYM(relocation.r_info);
            if (symbol >= elf.symbols.size()) throw ElfError{"a relocation names no symbol"};
            if (moves_with_code(elf, type, elf.symbols[symbol])) continue;
            return "relocation " + std::to_string(type) + " at " + section_name(elf, section.sh_info) + "+" +
                   std::to_string(relocation.r_offset);
        }
    }
    return {};
}

MovableCode link_position_independent(const TccObject& object, const ElfObject& elf, const char* entry_name) {
    MovableCode code;
    LinkedImage image = link_object(object, entry_name);
    try {
        if (!image.error.empty()) {
            code.error = image.error;
        } else if (const std::string holding = address_holding_relocation(elf); !holding.empty()) {
            code.error = "the generated code is not position-independent (" + holding + " holds an address)";
        } else if (image.entry > UINT32_MAX) {
            code.error = "the generated code is too large";
        } else {
            code.bytes.assign(image.at, image.at + image.size);
            code.entry = uint32_t(image.entry);
        }
    } catch (const ElfError& error) {
        code.error = error.message;
    }
    unmap_image(image);
    return code;
}

}  // namespace simlang
