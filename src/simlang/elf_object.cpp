/*
 * Parses a relocatable object from a file descriptor into a byte copy plus section and symbol
 * tables, which the other functions query by index or name. Reads through read_at are
 * bounds-checked, and malformed input ends in an ElfError. relax_address_loads parses the file
 * itself and patches it in place, so an ElfObject read before that call still shows the old bytes.
 */
#include "elf_object.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

namespace simlang {
namespace {

std::vector<uint8_t> read_file(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size < 0) throw ElfError{"the object cannot be read"};
    std::vector<uint8_t> bytes(size_t(status.st_size));
    size_t done = 0;
    // pread may return fewer bytes than asked, hence the loop; it also leaves the descriptor's own
    // position alone. A return of 0 means the file ended before the size fstat gave.
    while (done < bytes.size()) {
        ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) throw ElfError{"the object cannot be read"};
        done += size_t(n);
    }
    return bytes;
}

}  // namespace

ElfObject read_elf_object(int fd) {
    ElfObject object{read_file(fd)};
    const auto header = read_at<Elf64_Ehdr>(object.bytes, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_type != ET_REL || header.e_machine != EM_X86_64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        throw ElfError{"the object is not an x86-64 ELF object"};
    }
    // The sections must be complete before the symbols are read: names points into this vector,
    // and a later push_back could move its storage. Returning the object by move keeps that
    // storage, so the pointer stays good.
    for (uint64_t i = 0; i < header.e_shnum; ++i)
        object.sections.push_back(read_at<Elf64_Shdr>(object.bytes, header.e_shoff + i * sizeof(Elf64_Shdr)));
    if (header.e_shstrndx >= object.sections.size()) throw ElfError{"the sections have no names"};
    object.section_names = header.e_shstrndx;
    for (const Elf64_Shdr& section : object.sections) {
        if (section.sh_type != SHT_SYMTAB) continue;
        if (section.sh_link >= object.sections.size()) throw ElfError{"the symbols have no names"};
        object.names = &object.sections[section.sh_link];
        // Entries keep their table order, the null symbol at 0 included, because relocations refer
        // to symbols by index.
        for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym))
            object.symbols.push_back(read_at<Elf64_Sym>(object.bytes, section.sh_offset + at));
    }
    if (object.names == nullptr) throw ElfError{"the object has no symbols"};
    return object;
}

std::string symbol_name(const ElfObject& object, const Elf64_Sym& symbol) {
    uint64_t at = object.names->sh_offset + symbol.st_name;
    uint64_t end = object.names->sh_offset + object.names->sh_size;
    if (symbol.st_name >= object.names->sh_size || end > object.bytes.size()) throw ElfError{"a symbol has no name"};
    const auto* first = reinterpret_cast<const char*>(object.bytes.data() + at);
    // strnlen stops at the end of the table, so a name without its terminator cannot run past it.
    return std::string(first, strnlen(first, size_t(end - at)));
}

std::string section_name(const ElfObject& object, size_t section) {
    const Elf64_Shdr& names = object.sections[object.section_names];
    const uint64_t offset = object.sections.at(section).sh_name;
    if (offset >= names.sh_size || names.sh_offset + names.sh_size > object.bytes.size())
        throw ElfError{"a section has no name"};
    const auto* first = reinterpret_cast<const char*>(object.bytes.data() + names.sh_offset + offset);
    return std::string(first, strnlen(first, size_t(names.sh_size - offset)));
}

bool is_defined_in_section(const ElfObject& object, const Elf64_Sym& symbol) {
    // Reserved indexes such as SHN_ABS and SHN_COMMON are far above an ordinary section count, so
    // the size test turns them away too.
    return symbol.st_shndx != SHN_UNDEF && symbol.st_shndx < object.sections.size();
}

std::vector<uint64_t> linked_offsets(const ElfObject& object, const std::vector<std::string>& functions,
                                     const char* anchor, uint64_t anchor_offset) {
    std::unordered_map<std::string, const Elf64_Sym*> by_name{};
    for (const Elf64_Sym& symbol : object.symbols) {
        // Undefined symbols are passed over, so a function that is merely called from this object
        // counts as missing. For a repeated name, emplace keeps the first symbol.
        if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && is_defined_in_section(object, symbol))
            by_name.emplace(symbol_name(object, symbol), &symbol);
    }
    auto found = by_name.find(anchor);
    if (found == by_name.end()) throw ElfError{std::string("no function ") + anchor};
    const Elf64_Sym& base = *found->second;
    std::vector<uint64_t> offsets{};
    for (const std::string& name : functions) {
        auto function = by_name.find(name);
        if (function == by_name.end()) throw ElfError{"no function " + name};
        const Elf64_Sym& symbol = *function->second;
        if (symbol.st_shndx != base.st_shndx) throw ElfError{"the function " + name + " lies apart from the entry"};
        // With the anchor at 0x40 in its section and at 0x1000 once linked, a function at 0x100
        // lands at 0x1000 - 0x40 + 0x100 = 0x10C0. One at 0 lands before the anchor, at 0xFC0.
        // Results follow the order of `functions`.
        offsets.push_back(anchor_offset - base.st_value + symbol.st_value);
    }
    return offsets;
}

namespace {

void write_at(int fd, uint64_t offset, const void* from, size_t size) {
    // A short write counts as a failure as well.
    if (pwrite(fd, from, size, off_t(offset)) != ssize_t(size)) throw ElfError{"the object cannot be written"};
}

// REX.W 8B /r with a rip-relative operand: the only form libtcc writes for such a load.
bool is_address_load(const ElfObject& object, const Elf64_Shdr& code, uint64_t at) {
    // `at` is where the relocated displacement starts; the prefix, opcode and ModRM bytes stand in
    // the three bytes before it.
    if (at < 3 || at > code.sh_size) return false;
    const uint64_t base = code.sh_offset + at;
    const auto rex = read_at<uint8_t>(object.bytes, base - 3);
    const auto opcode = read_at<uint8_t>(object.bytes, base - 2);
    const auto modrm = read_at<uint8_t>(object.bytes, base - 1);
    // The masks leave the register free and fix the rest: REX.W set, and ModRM with mod 00 and rm
    // 101, which is rip-relative. 48 8B 05 (rax) and 4C 8B 0D (r9) both match.
    return (rex & 0xf8) == 0x48 && opcode == 0x8b && (modrm & 0xc7) == 0x05;
}

}  // namespace

size_t relax_address_loads(int fd) {
    const ElfObject object = read_elf_object(fd);
    size_t relaxed = 0;
    for (const Elf64_Shdr& section : object.sections) {
        // In a relocation section, sh_info is the index of the section being patched.
        if (section.sh_type != SHT_RELA || section.sh_info >= object.sections.size()) continue;
        const Elf64_Shdr& code = object.sections[section.sh_info];
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela)) {
            auto relocation = read_at<Elf64_Rela>(object.bytes, section.sh_offset + at);
            const uint32_t type = ELF64_R_TYPE(relocation.r_info);
            if (type != R_X86_64_GOTPCREL && type != R_X86_64_GOTPCRELX && type != R_X86_64_REX_GOTPCRELX) continue;
            const uint64_t symbol = ELF64_R_SYM(relocation.r_info);
            if (symbol >= object.symbols.size()) throw ElfError{"a relocation names no symbol"};
            const Elf64_Sym& target = object.symbols[symbol];
            if (!is_defined_in_section(object, target) || ELF64_ST_TYPE(target.st_info) != STT_FUNC ||
                !is_address_load(object, code, relocation.r_offset)) {
                continue;  // left to the position check, which refuses the code
            }
            const uint8_t lea = 0x8d;
            // Opcode and relocation type must change together: lea with the table relocation would
            // yield the address of the table's slot, and mov with the direct one would load the
            // function's first bytes. The instruction keeps its length and operand encoding, so no
            // other offset moves.
            write_at(fd, code.sh_offset + relocation.r_offset - 2, &lea, 1);
            relocation.r_info = ELF64_R_INFO(symbol, R_X86_64_PC32);
            // The addend is written back unchanged, since both relocation types count from the
            // same displacement field.
            write_at(fd, section.sh_offset + at, &relocation, sizeof relocation);
            ++relaxed;
        }
    }
    return relaxed;
}

}  // namespace simlang
