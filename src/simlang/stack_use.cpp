#include "stack_use.hpp"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>

namespace simlang {
namespace {

// push %rbp; mov %rsp, %rbp; sub $imm32, %rsp: how libtcc opens every C function on x86-64.
constexpr uint8_t TCC_PROLOGUE[] = {0x55, 0x48, 0x89, 0xe5, 0x48, 0x81, 0xec};
// What a call adds on top of the callee's frame: the return address and the saved frame pointer.
constexpr uint64_t CALL_BYTES = 16;

struct StackError {
    std::string message;
};

struct Object {
    std::vector<uint8_t> bytes{};
    std::vector<Elf64_Shdr> sections{};
    std::vector<Elf64_Sym> symbols{};
    const Elf64_Shdr* names = nullptr;  // the string table of the symbols
};

struct Function {
    std::string name{};
    size_t section = 0;
    uint64_t start = 0;
    uint64_t size = 0;
    uint64_t frame = 0;
    uint64_t arguments = 0;
    std::vector<size_t> callees{};
};

template <typename T>
T read_at(const std::vector<uint8_t>& bytes, uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) throw StackError{"the object is cut short"};
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::vector<uint8_t> read_file(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size < 0) throw StackError{"the object cannot be read"};
    std::vector<uint8_t> bytes(size_t(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) throw StackError{"the object cannot be read"};
        done += size_t(n);
    }
    return bytes;
}

Object read_object(int fd) {
    Object object{read_file(fd)};
    const auto header = read_at<Elf64_Ehdr>(object.bytes, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_type != ET_REL || header.e_machine != EM_X86_64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        throw StackError{"the object is not an x86-64 ELF object"};
    }
    for (uint64_t i = 0; i < header.e_shnum; ++i)
        object.sections.push_back(read_at<Elf64_Shdr>(object.bytes, header.e_shoff + i * sizeof(Elf64_Shdr)));
    for (const Elf64_Shdr& section : object.sections) {
        if (section.sh_type != SHT_SYMTAB) continue;
        if (section.sh_link >= object.sections.size()) throw StackError{"the symbols have no names"};
        object.names = &object.sections[section.sh_link];
        for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym))
            object.symbols.push_back(read_at<Elf64_Sym>(object.bytes, section.sh_offset + at));
    }
    if (object.names == nullptr) throw StackError{"the object has no symbols"};
    return object;
}

std::string symbol_name(const Object& object, const Elf64_Sym& symbol) {
    uint64_t at = object.names->sh_offset + symbol.st_name;
    uint64_t end = object.names->sh_offset + object.names->sh_size;
    if (symbol.st_name >= object.names->sh_size || end > object.bytes.size()) throw StackError{"a symbol has no name"};
    const auto* first = reinterpret_cast<const char*>(object.bytes.data() + at);
    return std::string(first, strnlen(first, size_t(end - at)));
}

bool is_defined_in_section(const Object& object, const Elf64_Sym& symbol) {
    return symbol.st_shndx != SHN_UNDEF && symbol.st_shndx < object.sections.size();
}

uint64_t frame_of(const Object& object, const Elf64_Sym& symbol, const std::string& name) {
    const Elf64_Shdr& section = object.sections[symbol.st_shndx];
    uint64_t at = section.sh_offset + symbol.st_value;
    for (size_t i = 0; i < sizeof TCC_PROLOGUE; ++i) {
        if (read_at<uint8_t>(object.bytes, at + i) != TCC_PROLOGUE[i])
            throw StackError{"the function " + name + " does not open its frame as expected"};
    }
    return read_at<uint32_t>(object.bytes, at + sizeof TCC_PROLOGUE);
}

std::vector<Function> read_functions(const Object& object, const StackTable& table) {
    std::vector<Function> functions{};
    for (const Elf64_Sym& symbol : object.symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || !is_defined_in_section(object, symbol)) continue;
        Function f{};
        f.name = symbol_name(object, symbol);
        f.section = symbol.st_shndx;
        f.start = symbol.st_value;
        f.size = symbol.st_size;
        // Routines written in assembly have no size and keep no frame; every C function opens one.
        f.frame = f.size == 0 ? 0 : frame_of(object, symbol, f.name);
        auto arguments = table.argument_bytes.find(f.name);
        if (arguments != table.argument_bytes.end()) f.arguments = arguments->second;
        functions.push_back(std::move(f));
    }
    return functions;
}

std::unordered_map<std::string, size_t> index_by_name(const std::vector<Function>& functions) {
    std::unordered_map<std::string, size_t> index{};
    for (size_t i = 0; i < functions.size(); ++i) index.emplace(functions[i].name, i);
    return index;
}

// Functions in the order of their code, to find the one that holds an offset.
std::vector<size_t> sorted_by_code(const std::vector<Function>& functions) {
    std::vector<size_t> order(functions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(functions[a].section, functions[a].start) < std::tie(functions[b].section, functions[b].start);
    });
    return order;
}

// The function whose code holds `offset` of `section`; functions.size() when none does.
size_t function_at(const std::vector<Function>& functions, const std::vector<size_t>& by_code, size_t section,
                   uint64_t offset) {
    auto after = std::upper_bound(by_code.begin(), by_code.end(), std::make_pair(section, offset),
                                  [&](const std::pair<size_t, uint64_t>& at, size_t f) {
                                      return at < std::make_pair(functions[f].section, functions[f].start);
                                  });
    if (after == by_code.begin()) return functions.size();
    const Function& f = functions[*(after - 1)];
    return f.section == section && offset - f.start < f.size ? *(after - 1) : functions.size();
}

// A reference from one function's code to another function (a call, or its address taken) is an edge.
void read_calls(const Object& object, std::vector<Function>& functions) {
    const auto index = index_by_name(functions);
    const std::vector<size_t> by_code = sorted_by_code(functions);
    for (const Elf64_Shdr& section : object.sections) {
        if (section.sh_type != SHT_RELA) continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela)) {
            const auto relocation = read_at<Elf64_Rela>(object.bytes, section.sh_offset + at);
            uint64_t symbol = ELF64_R_SYM(relocation.r_info);
            if (symbol >= object.symbols.size()) throw StackError{"a relocation names no symbol"};
            const Elf64_Sym& target = object.symbols[symbol];
            if (ELF64_ST_TYPE(target.st_info) == STT_SECTION) continue;  // data, never code: calls name functions
            auto callee = index.find(symbol_name(object, target));
            if (callee == index.end()) continue;  // a label of the prelude's assembly: no frame of its own
            size_t caller = function_at(functions, by_code, section.sh_info, relocation.r_offset);
            if (caller < functions.size()) functions[caller].callees.push_back(callee->second);
        }
    }
}

// Strongly connected components (Tarjan, without recursion). A component is numbered only after
// every component it calls, so callees come first.
std::vector<size_t> find_cycles(const std::vector<Function>& functions, size_t& count) {
    constexpr size_t NONE = SIZE_MAX;
    const size_t n = functions.size();
    std::vector<size_t> order(n, NONE), low(n, 0), component(n, NONE);
    std::vector<bool> on_stack(n, false);
    std::vector<size_t> stack{};
    std::vector<std::pair<size_t, size_t>> walk{};  // node, next callee to visit
    size_t counter = 0;
    count = 0;
    for (size_t root = 0; root < n; ++root) {
        if (order[root] != NONE) continue;
        auto enter = [&](size_t v) {
            order[v] = low[v] = counter++;
            stack.push_back(v);
            on_stack[v] = true;
            walk.emplace_back(v, 0);
        };
        enter(root);
        while (!walk.empty()) {
            auto& [v, next] = walk.back();
            if (next < functions[v].callees.size()) {
                size_t w = functions[v].callees[next++];
                if (order[w] == NONE)
                    enter(w);
                else if (on_stack[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            size_t done = v;
            if (low[done] == order[done]) {
                size_t w = NONE;
                do {
                    w = stack.back();
                    stack.pop_back();
                    on_stack[w] = false;
                    component[w] = count;
                } while (w != done);
                ++count;
            }
            walk.pop_back();
            if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
        }
    }
    return component;
}

struct Depths {
    std::vector<size_t> component{};   // per function
    std::vector<uint64_t> of_cycle{};  // per component: the deepest call into it, the call itself included
};

// Below one function's frame: the deepest call that leaves its cycle, or the push of a call within it.
uint64_t deepest_callee(const std::vector<Function>& functions, const Depths& depths, size_t f) {
    uint64_t deepest = 0;
    for (size_t c : functions[f].callees) {
        bool same_cycle = depths.component[c] == depths.component[f];
        uint64_t below = same_cycle ? functions[c].arguments + CALL_BYTES : depths.of_cycle[depths.component[c]];
        deepest = std::max(deepest, below);
    }
    return deepest;
}

Depths measure_depths(const std::vector<Function>& functions) {
    Depths depths{};
    size_t count = 0;
    depths.component = find_cycles(functions, count);
    std::vector<std::vector<size_t>> members(count);
    for (size_t f = 0; f < functions.size(); ++f) members[depths.component[f]].push_back(f);
    depths.of_cycle.assign(count, 0);
    for (size_t c = 0; c < count; ++c) {
        for (size_t f : members[c]) {
            uint64_t below = 0;
            for (size_t callee : functions[f].callees)
                if (depths.component[callee] != c) below = std::max(below, depths.of_cycle[depths.component[callee]]);
            const Function& fn = functions[f];
            depths.of_cycle[c] = std::max(depths.of_cycle[c], CALL_BYTES + fn.arguments + fn.frame + below);
        }
    }
    return depths;
}

// What each function of the table needs below its frame pointer: its frame and the deepest callee.
std::vector<uint64_t> table_values(const std::vector<Function>& functions, const Depths& depths,
                                   const StackTable& table) {
    const auto index = index_by_name(functions);
    std::vector<uint64_t> values{};
    for (const std::string& name : table.functions) {
        auto found = index.find(name);
        if (found == index.end()) throw StackError{"the checked function " + name + " is not in the object"};
        values.push_back(functions[found->second].frame + deepest_callee(functions, depths, found->second));
    }
    return values;
}

void write_table(const Object& object, int fd, const std::vector<uint64_t>& values) {
    for (const Elf64_Sym& symbol : object.symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol_name(object, symbol) != STACK_TABLE_NAME) continue;
        if (!is_defined_in_section(object, symbol) || object.sections[symbol.st_shndx].sh_type != SHT_PROGBITS ||
            symbol.st_size != values.size() * sizeof(uint64_t)) {
            throw StackError{"the stack table is not where it should be"};
        }
        uint64_t at = object.sections[symbol.st_shndx].sh_offset + symbol.st_value;
        size_t size = values.size() * sizeof(uint64_t);
        if (at > object.bytes.size() || object.bytes.size() - at < size ||
            pwrite(fd, values.data(), size, off_t(at)) != ssize_t(size)) {
            throw StackError{"the stack table cannot be written"};
        }
        return;
    }
    throw StackError{"the object has no stack table"};
}

}  // namespace

StackUse settle_stack_use(const TccObject& object, const StackTable& table, const char* entry_name) {
    try {
        Object elf = read_object(object.fd);
        std::vector<Function> functions = read_functions(elf, table);
        read_calls(elf, functions);
        Depths depths = measure_depths(functions);
        write_table(elf, object.fd, table_values(functions, depths, table));
        const auto index = index_by_name(functions);
        auto entry = index.find(entry_name);
        if (entry == index.end()) return {0, std::string("no entry point ") + entry_name};
        return {depths.of_cycle[depths.component[entry->second]] + STACK_MARGIN_BYTES, ""};
    } catch (const StackError& error) {
        return {0, "stack use: " + error.message};
    }
}

}  // namespace simlang
