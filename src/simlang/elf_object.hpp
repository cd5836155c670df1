// elf_object: reads a relocatable x86-64 ELF object kept in a file (the compilers' output): its sections
// and symbols, for measuring the stack its code needs and for finding its functions once it is linked.
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace simlang {

struct ElfError {
    std::string message;
};

struct ElfObject {
    std::vector<uint8_t> bytes{};
    std::vector<Elf64_Shdr> sections{};
    std::vector<Elf64_Sym> symbols{};
    const Elf64_Shdr* names = nullptr;  // the string table of the symbols
    size_t section_names = 0;           // the section of the sections' names
};

// Throws ElfError for a file that is no x86-64 relocatable object or is cut short.
ElfObject read_elf_object(int fd);

template <typename T>
T read_at(const std::vector<uint8_t>& bytes, uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) throw ElfError{"the object is cut short"};
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::string symbol_name(const ElfObject& object, const Elf64_Sym& symbol);
std::string section_name(const ElfObject& object, size_t section);
bool is_defined_in_section(const ElfObject& object, const Elf64_Sym& symbol);

// Where the named functions lie in the object's code once linked, given where one of them, `anchor`, lies
// (`anchor_offset`): a linker lays out the code of one object whole. All must share the anchor's section.
std::vector<uint64_t> linked_offsets(const ElfObject& object, const std::vector<std::string>& functions,
                                     const char* anchor, uint64_t anchor_offset);

// Loads of a function's address from the table of addresses (mov f@GOTPCREL(%rip), %reg), which libtcc writes
// for functions that are not static, become loads of the address itself (lea f(%rip), %reg) wherever the
// function is in the object, as a linker relaxes them: the table would hold absolute addresses. Writes the
// object's file; returns how many it changed.
size_t relax_address_loads(int fd);

}  // namespace simlang
