#include "stack_use.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "elf_object.hpp"

namespace simlang {
namespace {

// What a call adds on top of the callee's frame: the return address and the saved frame pointer.
constexpr uint64_t CALL_BYTES = 16;

struct ObjectFunction {
    std::string name{};
    size_t section = 0;
    uint64_t start = 0;
    uint64_t size = 0;
    uint64_t frame = 0;
    uint64_t arguments = 0;
    std::vector<size_t> callees{};
};

// push %rbp; mov %rsp, %rbp; sub $imm32, %rsp: how libtcc opens every C function on x86-64.
constexpr uint8_t TCC_PROLOGUE[] = {0x55, 0x48, 0x89, 0xe5, 0x48, 0x81, 0xec};

uint64_t tcc_frame(const ElfObject& object, const Elf64_Sym& symbol, const std::string& name) {
    const Elf64_Shdr& section = object.sections[symbol.st_shndx];
    uint64_t at = section.sh_offset + symbol.st_value;
    for (size_t i = 0; i < sizeof TCC_PROLOGUE; ++i) {
        if (read_at<uint8_t>(object.bytes, at + i) != TCC_PROLOGUE[i])
            throw ElfError{"the function " + name + " does not open its frame as expected"};
    }
    return read_at<uint32_t>(object.bytes, at + sizeof TCC_PROLOGUE);
}

// ---- gcc's unwinding table ----

// Reads the call-frame table (.eh_frame) that gcc writes for every function: the rules say, at each
// instruction, how far above the stack pointer the caller's frame begins. Its largest distance is the
// function's whole frame, return address and pushes included.
struct Reader {
    const std::vector<uint8_t>& bytes;
    uint64_t at = 0;
    uint64_t end = 0;
};

uint8_t read_byte(Reader& r) {
    if (r.at >= r.end) throw ElfError{"the unwinding table is cut short"};
    return read_at<uint8_t>(r.bytes, r.at++);
}

uint64_t read_uleb(Reader& r) {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t b = read_byte(r);
        value |= uint64_t(b & 0x7f) << shift;
        if ((b & 0x80) == 0) return value;
    }
    throw ElfError{"the unwinding table holds a number too long"};
}

int64_t read_sleb(Reader& r) {
    int64_t value = 0;
    int shift = 0;
    uint8_t b = 0;
    do {
        b = read_byte(r);
        value |= int64_t(b & 0x7f) << shift;
        shift += 7;
    } while ((b & 0x80) != 0 && shift < 64);
    if (shift < 64 && (b & 0x40) != 0) value |= -(int64_t(1) << shift);
    return value;
}

void skip(Reader& r, uint64_t count) {
    if (r.end - r.at < count) throw ElfError{"the unwinding table is cut short"};
    r.at += count;
}

constexpr uint64_t STACK_POINTER_REGISTER = 7;

struct FrameRule {
    uint64_t offset = 0;  // of the caller's frame above the stack pointer
    uint64_t largest = 0;
    std::vector<uint64_t> remembered{};
};

void set_cfa_offset(FrameRule& rule, uint64_t offset) {
    rule.offset = offset;
    rule.largest = std::max(rule.largest, offset);
}

// Runs the rules between `r.at` and `r.end`; only rules that keep the frame on the stack pointer are known.
void run_frame_rules(Reader& r, FrameRule& rule, int64_t data_alignment) {
    while (r.at < r.end) {
        const uint8_t op = read_byte(r);
        switch (op >> 6) {
        case 1: continue;                         // advance_loc
        case 2: read_uleb(r); continue;           // offset: where a register was saved
        case 3: continue;                         // restore
        default: break;
        }
        switch (op) {
        case 0x00: break;                                // nop
        case 0x01: skip(r, 4); break;                    // set_loc (pc-relative 4 bytes)
        case 0x02: skip(r, 1); break;                    // advance_loc1
        case 0x03: skip(r, 2); break;                    // advance_loc2
        case 0x04: skip(r, 4); break;                    // advance_loc4
        case 0x05: read_uleb(r); read_uleb(r); break;    // offset_extended
        case 0x06: case 0x07: case 0x08: read_uleb(r); break;  // restore_extended, undefined, same_value
        case 0x09: read_uleb(r); read_uleb(r); break;    // register
        case 0x0a: rule.remembered.push_back(rule.offset); break;
        case 0x0b:
            if (rule.remembered.empty()) throw ElfError{"the unwinding table restores a state it never kept"};
            rule.offset = rule.remembered.back();
            rule.remembered.pop_back();
            break;
        case 0x0c:  // def_cfa
            if (read_uleb(r) != STACK_POINTER_REGISTER) throw ElfError{"a function keeps a frame pointer"};
            set_cfa_offset(rule, read_uleb(r));
            break;
        case 0x0d: throw ElfError{"a function keeps a frame pointer"};
        case 0x0e: set_cfa_offset(rule, read_uleb(r)); break;
        case 0x11: read_uleb(r); read_sleb(r); break;    // offset_extended_sf
        case 0x12:                                       // def_cfa_sf
            if (read_uleb(r) != STACK_POINTER_REGISTER) throw ElfError{"a function keeps a frame pointer"};
            set_cfa_offset(rule, uint64_t(read_sleb(r) * data_alignment));
            break;
        case 0x13: set_cfa_offset(rule, uint64_t(read_sleb(r) * data_alignment)); break;
        case 0x14: read_uleb(r); read_uleb(r); break;    // val_offset
        case 0x15: read_uleb(r); read_sleb(r); break;    // val_offset_sf
        case 0x2e: read_uleb(r); break;                  // GNU_args_size
        case 0x2f: read_uleb(r); read_uleb(r); break;    // GNU_negative_offset_extended
        default: throw ElfError{"the unwinding table holds a rule that is not read"};
        }
    }
}

struct CommonRules {
    FrameRule initial{};
    int64_t data_alignment = 0;
};

CommonRules read_cie(const std::vector<uint8_t>& bytes, uint64_t at, uint64_t end) {
    Reader r{bytes, at, end};
    CommonRules cie{};
    read_byte(r);  // version
    std::string augmentation{};
    for (uint8_t c = read_byte(r); c != 0; c = read_byte(r)) augmentation.push_back(char(c));
    if (augmentation != "zR") throw ElfError{"the unwinding table has an augmentation that is not read"};
    read_uleb(r);  // code alignment
    cie.data_alignment = read_sleb(r);
    read_uleb(r);  // return address register
    skip(r, read_uleb(r));
    run_frame_rules(r, cie.initial, cie.data_alignment);
    return cie;
}

// Where each function that the table describes starts (as section and offset, from the relocation of its
// first field) and how large its whole frame is.
std::map<std::pair<uint64_t, uint64_t>, uint64_t> read_unwind_frames(const ElfObject& object) {
    std::map<std::pair<uint64_t, uint64_t>, uint64_t> frames{};
    size_t table = object.sections.size();
    for (size_t i = 0; i < object.sections.size(); ++i) {
        const Elf64_Shdr& section = object.sections[i];
        if (section.sh_type == SHT_PROGBITS && section.sh_size > 0 && section_name(object, i) == ".eh_frame") table = i;
    }
    if (table == object.sections.size()) return frames;
    std::map<uint64_t, Elf64_Rela> starts{};  // relocations of the table, by offset
    for (const Elf64_Shdr& section : object.sections) {
        if (section.sh_type != SHT_RELA || section.sh_info != table) continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela)) {
            const auto relocation = read_at<Elf64_Rela>(object.bytes, section.sh_offset + at);
            starts[relocation.r_offset] = relocation;
        }
    }
    const Elf64_Shdr& eh = object.sections[table];
    std::map<uint64_t, CommonRules> cies{};
    for (uint64_t at = 0; at + 8 <= eh.sh_size;) {
        const uint32_t length = read_at<uint32_t>(object.bytes, eh.sh_offset + at);
        if (length == 0) break;
        if (length == 0xffffffff || length > eh.sh_size - at - 4) throw ElfError{"the unwinding table is cut short"};
        const uint64_t end = eh.sh_offset + at + 4 + length;
        const uint32_t id = read_at<uint32_t>(object.bytes, eh.sh_offset + at + 4);
        if (id == 0) {
            cies[at] = read_cie(object.bytes, eh.sh_offset + at + 8, end);
        } else {
            auto cie = cies.find(at + 4 - id);
            auto start = starts.find(at + 8);
            if (cie == cies.end() || start == starts.end()) throw ElfError{"the unwinding table names no function"};
            const Elf64_Sym& symbol = object.symbols.at(ELF64_R_SYM(start->second.r_info));
            Reader r{object.bytes, eh.sh_offset + at + 16, end};  // past the start and the length of the code
            skip(r, read_uleb(r));
            FrameRule rule = cie->second.initial;
            run_frame_rules(r, rule, cie->second.data_alignment);
            frames[{symbol.st_shndx, symbol.st_value + uint64_t(start->second.r_addend)}] = rule.largest;
        }
        at += 4 + uint64_t(length);
    }
    return frames;
}

// The frame below what CALL_BYTES counts: read from gcc's unwinding table where there is one, else from
// libtcc's prologue. Functions of a library's assembly have no size and keep no frame.
uint64_t frame_of(const ElfObject& object, const Elf64_Sym& symbol, const std::string& name,
                  const std::map<std::pair<uint64_t, uint64_t>, uint64_t>& unwind_frames) {
    if (symbol.st_size == 0) return 0;
    if (unwind_frames.empty()) return tcc_frame(object, symbol, name);
    auto frame = unwind_frames.find({symbol.st_shndx, symbol.st_value});
    if (frame == unwind_frames.end()) throw ElfError{"the function " + name + " has no unwinding rules"};
    return frame->second > CALL_BYTES ? frame->second - CALL_BYTES : 0;
}

// gcc names copies of a function it made (f12.constprop.0) after it; they count as the function.
std::string base_name(const std::string& name) { return name.substr(0, name.find('.')); }

// One node per function name: functions of the object, copies merged, and those the compiler named in
// its calls that the optimizer folded into their callers (no frame of their own).
std::vector<ObjectFunction> read_functions(const ElfObject& object, const StackTable& table) {
    const auto unwind_frames = read_unwind_frames(object);
    std::vector<ObjectFunction> functions{};
    std::unordered_map<std::string, size_t> index{};
    auto node = [&](const std::string& name) -> ObjectFunction& {
        auto [found, added] = index.emplace(name, functions.size());
        if (added) {
            ObjectFunction f{};
            f.name = name;
            auto arguments = table.argument_bytes.find(name);
            if (arguments != table.argument_bytes.end()) f.arguments = arguments->second;
            functions.push_back(std::move(f));
        }
        return functions[found->second];
    };
    for (const Elf64_Sym& symbol : object.symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || !is_defined_in_section(object, symbol)) continue;
        const std::string name = symbol_name(object, symbol);
        ObjectFunction& f = node(base_name(name));
        const uint64_t frame = frame_of(object, symbol, name, unwind_frames);
        if (f.size == 0 || frame > f.frame) {
            f.section = symbol.st_shndx;
            f.start = symbol.st_value;
            f.size = symbol.st_size;
        }
        f.frame = std::max(f.frame, frame);
    }
    for (const auto& [caller, callee] : table.calls) {
        node(caller);
        node(callee);
    }
    return functions;
}

std::unordered_map<std::string, size_t> index_by_name(const std::vector<ObjectFunction>& functions) {
    std::unordered_map<std::string, size_t> index{};
    for (size_t i = 0; i < functions.size(); ++i) index.emplace(functions[i].name, i);
    return index;
}

// Functions in the order of their code, to find the one that holds an offset.
std::vector<size_t> sorted_by_code(const std::vector<ObjectFunction>& functions) {
    std::vector<size_t> order(functions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tie(functions[a].section, functions[a].start) < std::tie(functions[b].section, functions[b].start);
    });
    return order;
}

// The function whose code holds `offset` of `section`; functions.size() when none does.
size_t function_at(const std::vector<ObjectFunction>& functions, const std::vector<size_t>& by_code, size_t section,
                   uint64_t offset) {
    auto after = std::upper_bound(by_code.begin(), by_code.end(), std::make_pair(section, offset),
                                  [&](const std::pair<size_t, uint64_t>& at, size_t f) {
                                      return at < std::make_pair(functions[f].section, functions[f].start);
                                  });
    if (after == by_code.begin()) return functions.size();
    const ObjectFunction& f = functions[*(after - 1)];
    return f.section == section && offset - f.start < f.size ? *(after - 1) : functions.size();
}

// A reference from one function's code to another function (a call, or its address taken) is an edge.
void read_calls(const ElfObject& object, const StackTable& table, std::vector<ObjectFunction>& functions) {
    const auto index = index_by_name(functions);
    const std::vector<size_t> by_code = sorted_by_code(functions);
    for (const Elf64_Shdr& section : object.sections) {
        if (section.sh_type != SHT_RELA) continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela)) {
            const auto relocation = read_at<Elf64_Rela>(object.bytes, section.sh_offset + at);
            uint64_t symbol = ELF64_R_SYM(relocation.r_info);
            if (symbol >= object.symbols.size()) throw ElfError{"a relocation names no symbol"};
            const Elf64_Sym& target = object.symbols[symbol];
            if (ELF64_ST_TYPE(target.st_info) == STT_SECTION) continue;  // data, never code: calls name functions
            auto callee = index.find(symbol_name(object, target));
            if (callee == index.end()) continue;  // a label of the prelude's assembly: no frame of its own
            size_t caller = function_at(functions, by_code, section.sh_info, relocation.r_offset);
            if (caller < functions.size()) functions[caller].callees.push_back(callee->second);
        }
    }
    // Calls the code does not show as relocations: through the segment table, and all of gcc's (it
    // resolves calls within the object itself).
    for (const auto& [caller, callee] : table.calls) functions[index.at(caller)].callees.push_back(index.at(callee));
}

// Strongly connected components (Tarjan, without recursion). A component is numbered only after
// every component it calls, so callees come first.
std::vector<size_t> find_cycles(const std::vector<ObjectFunction>& functions, size_t& count) {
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
uint64_t deepest_callee(const std::vector<ObjectFunction>& functions, const Depths& depths, size_t f) {
    uint64_t deepest = 0;
    for (size_t c : functions[f].callees) {
        bool same_cycle = depths.component[c] == depths.component[f];
        uint64_t below = same_cycle ? functions[c].arguments + CALL_BYTES : depths.of_cycle[depths.component[c]];
        deepest = std::max(deepest, below);
    }
    return deepest;
}

Depths measure_depths(const std::vector<ObjectFunction>& functions) {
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
            const ObjectFunction& fn = functions[f];
            depths.of_cycle[c] = std::max(depths.of_cycle[c], CALL_BYTES + fn.arguments + fn.frame + below);
        }
    }
    return depths;
}

uint64_t need_of(const ObjectFunction& f, StackNeedKind kind, uint64_t deepest) {
    switch (kind) {
    case sn_below_frame: return f.frame + deepest;
    case sn_call: return CALL_BYTES + f.arguments + f.frame + deepest;
    case sn_frame: return CALL_BYTES + f.frame;
    case sn_below_stack: return deepest;
    }
    throw ElfError{"an unknown kind of stack need"};
}

std::vector<uint64_t> table_values(const std::vector<ObjectFunction>& functions, const Depths& depths,
                                   const StackTable& table) {
    const auto index = index_by_name(functions);
    std::vector<uint64_t> values{};
    for (const StackNeed& need : table.needs) {
        auto found = index.find(need.function);
        const bool present = found != index.end() && functions[found->second].size > 0;
        // A function the optimizer dropped is called nowhere; copies of it folded into callers live in their frames.
        if (!present && need.kind == sn_call) {
            values.push_back(0);
            continue;
        }
        if (!present) throw ElfError{"the checked function " + need.function + " is not in the object"};
        const ObjectFunction& f = functions[found->second];
        values.push_back(need_of(f, need.kind, deepest_callee(functions, depths, found->second)));
    }
    return values;
}

// An object joined from parts holds a copy of the table for each part, every copy read by its part's code.
// In the file and in the bytes read from it.
void write_table(ElfObject& object, int fd, const std::vector<uint64_t>& values) {
    bool written = false;
    for (const Elf64_Sym& symbol : object.symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol_name(object, symbol) != STACK_TABLE_NAME) continue;
        if (!is_defined_in_section(object, symbol) || object.sections[symbol.st_shndx].sh_type != SHT_PROGBITS ||
            symbol.st_size != values.size() * sizeof(uint64_t)) {
            throw ElfError{"the stack table is not where it should be"};
        }
        uint64_t at = object.sections[symbol.st_shndx].sh_offset + symbol.st_value;
        size_t size = values.size() * sizeof(uint64_t);
        if (at > object.bytes.size() || object.bytes.size() - at < size ||
            pwrite(fd, values.data(), size, off_t(at)) != ssize_t(size)) {
            throw ElfError{"the stack table cannot be written"};
        }
        std::memcpy(object.bytes.data() + at, values.data(), size);
        written = true;
    }
    if (!written) throw ElfError{"the object has no stack table"};
}

}  // namespace

StackUse settle_stack_use(const TccObject& object, const StackTable& table, const char* entry_name) {
    try {
        ElfObject elf = read_elf_object(object.fd);
        std::vector<ObjectFunction> functions = read_functions(elf, table);
        read_calls(elf, table, functions);
        Depths depths = measure_depths(functions);
        write_table(elf, object.fd, table_values(functions, depths, table));
        const auto index = index_by_name(functions);
        auto entry = index.find(entry_name);
        if (entry == index.end()) return {0, std::string("no entry point ") + entry_name, {}};
        return {depths.of_cycle[depths.component[entry->second]] + STACK_MARGIN_BYTES, "", std::move(elf)};
    } catch (const ElfError& error) {
        return {0, "stack use: " + error.message, {}};
    }
}

}  // namespace simlang
