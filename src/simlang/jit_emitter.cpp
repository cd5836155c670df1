#include "jit_emitter.hpp"

#include <algorithm>

#include "c_emitter.hpp"
#include "c_prelude.hpp"
#include "call_facts.hpp"
#include "diagnostics.hpp"
#include "frame_zeroes.hpp"
#include "jit_context.hpp"
#include "jit_driver.hpp"
#include "outline.hpp"
#include "program_walk.hpp"

namespace simlang {
namespace {

// What the consumer of a value needs, as in c_emitter: the value, or only the low bits of its type's width.
enum Need : uint8_t { nd_value, nd_low_bits };

gcc_jit_rvalue* rv(gcc_jit_lvalue* l) { return gcc_jit_lvalue_as_rvalue(l); }

std::string function_name(int f) { return "f" + std::to_string(f); }

// ---- records ----

gcc_jit_field* new_field(Jit& j, gcc_jit_type* type, const std::string& name) {
    return gcc_jit_context_new_field(j.ctx, nullptr, type, name.c_str());
}

// What the code a part writes out names: the globals' and frames' variables, and the frames it reaches (its own,
// the ones it reads fields of and the ones a static link passes through). A part declares those alone, so that
// gcc's time for a part follows the part's own code rather than the whole program's records.
struct PartNames {
    std::vector<uint8_t> variables{};  // per variable
    std::vector<uint8_t> frames{};     // per function
};

// The frames that static_link reads on its way from function `from` to `target`'s frame, and `target`'s own when
// `with_target`.
void note_link(const Program& p, PartNames& names, int from, int target, bool with_target) {
    if (target == from) {
        names.frames[size_t(from)] = 1;
        return;
    }
    for (int f = from >= 0 ? p.functions[size_t(from)].parent : -1; f >= 0 && f != target;
         f = p.functions[size_t(f)].parent)
        names.frames[size_t(f)] = 1;
    if (with_target) names.frames[size_t(target)] = 1;
}

// What the function `from` names, as it is written out.
struct PartNamer {
    const Program& p;
    PartNames& names;
    int from = -1;

    void operator()(int var) {
        names.variables[size_t(var)] = 1;
        const Variable& v = p.variables[size_t(var)];
        if (v.function >= 0 && v.captured) note_link(p, names, from, v.function, true);
    }
    void callee(int f) {
        const int parent = p.functions[size_t(f)].parent;
        if (parent >= 0) note_link(p, names, from, parent, false);
    }
};

// `written`: per function, whether the part writes its body (the others are stubs, which name nothing).
PartNames part_names(const Program& p, const std::vector<std::vector<int>>& frame_zeroes,
                     const std::vector<bool>& written) {
    PartNames names{std::vector<uint8_t>(p.variables.size(), 0), std::vector<uint8_t>(p.functions.size(), 0)};
    names.variables[0] = 1;  // global_seed, which the random helpers read
    for (size_t f = 0; f < p.functions.size(); ++f) {
        if (!written[f]) continue;
        const Function& fn = p.functions[f];
        if (fn.has_nested) names.frames[f] = 1;
        PartNamer name{p, names, int(f)};
        for (int param : fn.params) name(param);
        for (int var : frame_zeroes[f]) name(var);
        visit_block(p, fn.body, name);
    }
    PartNamer main_program{p, names, -1};
    visit_block(p, p.main_body, main_program);
    return names;
}

// Every field of the records lies on 8 bytes (value_bytes).
constexpr uint64_t FIELD_ALIGNMENT = 8;

// A field the part names, where the whole program's record holds it.
struct PlacedField {
    gcc_jit_field* field = nullptr;
    uint64_t offset = 0;
    uint64_t bytes = 0;
};

// A record's fields as the part declares it: the fields it names (`placed`, in offset order) at their offsets in
// the whole program's record of `bytes`, the gaps between them and after them bytes of padding, so that the
// part's code finds every field where the other code of the program has it.
std::vector<gcc_jit_field*> padded_fields(Jit& j, const std::vector<PlacedField>& placed, uint64_t bytes) {
    std::vector<gcc_jit_field*> fields{};
    uint64_t at = 0;
    auto pad_to = [&](uint64_t offset) {
        if (offset <= at) return;
        gcc_jit_type* gap = gcc_jit_context_new_array_type(j.ctx, nullptr, j.t.u8, int(offset - at));
        fields.push_back(new_field(j, gap, "pad" + std::to_string(fields.size())));
        at = offset;
    };
    for (const PlacedField& field : placed) {
        pad_to(field.offset);
        fields.push_back(field.field);
        at = field.offset + field.bytes;
    }
    pad_to(bytes);
    return fields;
}

uint64_t aligned(uint64_t bytes) { return (bytes + FIELD_ALIGNMENT - 1) / FIELD_ALIGNMENT * FIELD_ALIGNMENT; }

// G as c_emitter declares it, with the part's variables alone.
void make_globals(Jit& j, const PartNames& names) {
    JitGlobals& g = j.globals;
    std::vector<PlacedField> placed{};
    uint64_t at = 0;
    auto place = [&](gcc_jit_field* field, uint64_t bytes) {
        placed.push_back({field, at, bytes});
        at += bytes;
        return field;
    };
    g.jb = place(new_field(j, gcc_jit_context_new_array_type(j.ctx, nullptr, j.t.u64, 8), "jb"), 64);
    g.stack_floor = place(new_field(j, j.t.u64, "stack_floor"), 8);
    g.ring_pos = place(new_field(j, j.t.i64, "ring_pos"), 8);
    for (size_t v = 0; v < j.p.variables.size(); ++v) {
        if (j.p.variables[v].function >= 0) continue;
        const uint64_t bytes = value_bytes(j.p.types, j.p.variables[v].type);
        if (names.variables[v] == 0) {
            at += bytes;
            continue;
        }
        g.variables[int(v)] = place(new_field(j, jit_type(j, j.p.variables[v].type), "v" + std::to_string(v)), bytes);
    }
    g.seg = place(new_field(j, gcc_jit_type_get_pointer(j.t.void_ptr), "seg"), 8);
    const int segments = std::max<int>(1, int(j.p.segments.size()));
    g.seg_own = place(new_field(j, gcc_jit_context_new_array_type(j.ctx, nullptr, j.t.void_ptr, segments), "seg_own"),
                      8 * uint64_t(segments));
    g.ring = place(new_field(j, gcc_jit_context_new_array_type(j.ctx, nullptr, j.t.u8, STRING_RING_BYTES), "ring"),
                   STRING_RING_BYTES);
    std::vector<gcc_jit_field*> fields = padded_fields(j, placed, aligned(at));
    g.type =
        gcc_jit_struct_as_type(gcc_jit_context_new_struct_type(j.ctx, nullptr, "G", int(fields.size()), fields.data()));
    g.pointer = gcc_jit_type_get_pointer(g.type);
}

// F<f> for every function others are nested in: the frame of its parent, then its captured variables in their
// groups (outline.hpp). A frame the part does not reach stays opaque (its pointer alone); one it reaches holds
// `up` and the groups of the variables it names, each of those alone.
void make_frames(Jit& j, const PartNames& names) {
    j.frame_groups = frame_groups(j.p);
    const std::vector<int>& groups = j.frame_groups;
    j.frames.assign(j.p.functions.size(), JitFrame{});
    for (size_t f = 0; f < j.p.functions.size(); ++f) {
        if (!j.p.functions[f].has_nested) continue;
        const std::string name = "F" + std::to_string(f);
        j.frames[f].record = gcc_jit_context_new_opaque_struct(j.ctx, nullptr, name.c_str());
        j.frames[f].pointer = gcc_jit_type_get_pointer(gcc_jit_struct_as_type(j.frames[f].record));
    }
    // Each frame's captured variables in index order, found in one pass over the variables rather than one
    // pass a frame (a large program has hundreds of frames and millions of variables).
    std::vector<std::vector<int>> captured(j.p.functions.size());
    for (size_t v = 0; v < j.p.variables.size(); ++v) {
        const Variable& var = j.p.variables[v];
        if (var.function >= 0 && var.captured && j.frames[size_t(var.function)].record != nullptr)
            captured[size_t(var.function)].push_back(int(v));
    }
    for (size_t f = 0; f < j.p.functions.size(); ++f) {
        JitFrame& frame = j.frames[f];
        if (frame.record == nullptr || names.frames[f] == 0) continue;
        const int parent = j.p.functions[f].parent;
        frame.up = new_field(j, parent >= 0 ? j.frames[size_t(parent)].pointer : j.t.void_ptr, "up");
        std::vector<std::vector<PlacedField>> grouped{};
        std::vector<std::vector<int>> grouped_variables{};
        std::vector<uint64_t> group_bytes{};
        for (int v : captured[f]) {
            const Variable& var = j.p.variables[size_t(v)];
            const auto group = size_t(groups[size_t(v)]);
            if (grouped.size() <= group) {
                grouped.resize(group + 1);
                grouped_variables.resize(group + 1);
                group_bytes.resize(group + 1, 0);
            }
            const uint64_t bytes = value_bytes(j.p.types, var.type);
            if (names.variables[size_t(v)] != 0) {
                frame.variables[int(v)] = new_field(j, jit_type(j, var.type), "v" + std::to_string(v));
                grouped[group].push_back({frame.variables[int(v)], group_bytes[group], bytes});
                grouped_variables[group].push_back(v);
            }
            group_bytes[group] += bytes;
        }
        std::vector<PlacedField> placed{{frame.up, 0, 8}};
        uint64_t at = 8;
        frame.groups.assign(grouped.size(), nullptr);
        for (size_t group = 0; group < grouped.size(); ++group) {
            const uint64_t bytes = aligned(group_bytes[group]);
            if (!grouped[group].empty()) {
                std::vector<gcc_jit_field*> fields = padded_fields(j, grouped[group], bytes);
                const std::string name = "F" + std::to_string(f) + "K" + std::to_string(group);
                gcc_jit_struct* record =
                    gcc_jit_context_new_struct_type(j.ctx, nullptr, name.c_str(), int(fields.size()), fields.data());
                frame.groups[group] = new_field(j, gcc_jit_struct_as_type(record), "k" + std::to_string(group));
                placed.push_back({frame.groups[group], at, bytes});
                for (size_t k = 0; k < grouped[group].size(); ++k)
                    frame.offsets[grouped_variables[group][k]] = at + grouped[group][k].offset;
            }
            at += bytes;
        }
        std::vector<gcc_jit_field*> fields = padded_fields(j, placed, at);
        gcc_jit_struct_set_fields(frame.record, nullptr, int(fields.size()), fields.data());
    }
}

gcc_jit_type* parent_frame_pointer(Jit& j, int f) {
    const int parent = j.p.functions[size_t(f)].parent;
    return parent >= 0 ? j.frames[size_t(parent)].pointer : nullptr;
}

// Only those of `declared`: the others stay null.
void declare_functions(Jit& j, const std::vector<bool>& declared) {
    for (size_t f = 0; f < j.p.functions.size(); ++f) {
        if (!declared[f]) {
            j.functions.push_back(nullptr);
            continue;
        }
        const Function& fn = j.p.functions[f];
        std::vector<gcc_jit_param*> params{gcc_jit_context_new_param(j.ctx, nullptr, j.globals.pointer, "g")};
        if (fn.parent >= 0)
            params.push_back(gcc_jit_context_new_param(j.ctx, nullptr, parent_frame_pointer(j, int(f)), "up"));
        for (int param : fn.params) {
            const std::string name = "p" + std::to_string(param);
            params.push_back(gcc_jit_context_new_param(j.ctx, nullptr, jit_type(j, j.p.variables[size_t(param)].type),
                                                       name.c_str()));
        }
        j.functions.push_back(gcc_jit_context_new_function(j.ctx, nullptr, GCC_JIT_FUNCTION_INTERNAL,
                                                           jit_type(j, fn.result), function_name(int(f)).c_str(),
                                                           int(params.size()), params.data(), 0));
    }
}

// ---- the stack table ----

// A call of a recursive function is checked before it is made; the entry's frame and what it calls below
// it close the table.
void plan_stack_table(Jit& j) {
    const std::vector<bool> recursive = find_recursive(j.p);
    j.stack_slot.assign(j.p.functions.size(), -1);
    for (size_t f = 0; f < j.p.functions.size(); ++f) {
        j.stack_table.argument_bytes[function_name(int(f))] = argument_bytes(j.p, int(f));
        if (!recursive[f]) continue;
        j.stack_slot[f] = int(j.stack_table.needs.size());
        j.stack_table.needs.push_back({function_name(int(f)), sn_call});
    }
    j.stack_table.needs.push_back({C_ENTRY_NAME, sn_frame});
    j.stack_table.needs.push_back({C_ENTRY_NAME, sn_below_stack});
    const int count = int(j.stack_table.needs.size());
    gcc_jit_type* entry = gcc_jit_type_get_const(j.t.u64);
    j.stack_need =
        gcc_jit_context_new_global(j.ctx, nullptr, GCC_JIT_GLOBAL_INTERNAL,
                                   gcc_jit_context_new_array_type(j.ctx, nullptr, entry, count), STACK_TABLE_NAME);
    // All ones until the compiler has measured the code: a check against it always fails.
    std::vector<uint64_t> unknown(size_t(count), ~uint64_t(0));
    gcc_jit_global_set_initializer(j.stack_need, unknown.data(), unknown.size() * sizeof(uint64_t));
}

// The table's values are written into the object after compiling: the optimizer must not fold the
// all-ones it is compiled with, so its address passes through an (empty) assembly statement.
gcc_jit_rvalue* stack_need(Jit& j, int slot) {
    gcc_jit_lvalue* table = temporary(j, gcc_jit_type_get_pointer(gcc_jit_type_get_const(j.t.u64)));
    assign(j, table,
           gcc_jit_lvalue_get_address(
               gcc_jit_context_new_array_access(j.ctx, nullptr, rv(j.stack_need), int_value(j, 0)), nullptr));
    gcc_jit_extended_asm* hide = gcc_jit_block_add_extended_asm(current_block(j), nullptr, "");
    gcc_jit_extended_asm_set_volatile_flag(hide, 1);
    gcc_jit_extended_asm_add_output_operand(hide, nullptr, "+r", table);
    return rv(gcc_jit_context_new_array_access(j.ctx, nullptr, rv(table), int_value(j, slot)));
}

gcc_jit_rvalue* stack_pointer(Jit& j) {
    gcc_jit_lvalue* sp = temporary(j, j.t.u64);
    gcc_jit_extended_asm* read = gcc_jit_block_add_extended_asm(current_block(j), nullptr, "movq %%rsp, %0");
    gcc_jit_extended_asm_set_volatile_flag(read, 1);
    gcc_jit_extended_asm_add_output_operand(read, nullptr, "=r", sp);
    return rv(sp);
}

// Whether less than `need` lies between the stack pointer and the floor.
gcc_jit_rvalue* stack_short(Jit& j, gcc_jit_rvalue* sp, gcc_jit_rvalue* floor, gcc_jit_rvalue* need) {
    gcc_jit_rvalue* below = compare(j, GCC_JIT_COMPARISON_LT, sp, floor);
    gcc_jit_rvalue* room = binary(j, GCC_JIT_BINARY_OP_MINUS, j.t.u64, sp, floor);
    gcc_jit_rvalue* tight = compare(j, GCC_JIT_COMPARISON_LT, room, need);
    return binary(j, GCC_JIT_BINARY_OP_LOGICAL_OR, j.t.bool_type, below, tight);
}

// ---- strings and constant arrays ----

gcc_jit_rvalue* string_value(Jit& j, int id) {
    const std::string& text = j.p.strings[size_t(id)];
    if (j.strings.empty()) j.strings.assign(j.p.strings.size(), nullptr);
    if (j.strings[size_t(id)] == nullptr) {
        const std::string name = "sl_s" + std::to_string(id);
        gcc_jit_type* bytes =
            gcc_jit_context_new_array_type(j.ctx, nullptr, gcc_jit_type_get_const(j.t.u8), int(text.size() + 1));
        j.strings[size_t(id)] =
            gcc_jit_context_new_global(j.ctx, nullptr, GCC_JIT_GLOBAL_INTERNAL, bytes, name.c_str());
        gcc_jit_global_set_initializer(j.strings[size_t(id)], text.c_str(), text.size() + 1);
    }
    gcc_jit_rvalue* first = gcc_jit_lvalue_get_address(
        gcc_jit_context_new_array_access(j.ctx, nullptr, rv(j.strings[size_t(id)]), int_value(j, 0)), nullptr);
    gcc_jit_lvalue* s = temporary(j, j.t.str);
    assign(j, gcc_jit_lvalue_access_field(s, nullptr, j.t.str_p), cast(j, first, j.t.const_u8_ptr));
    assign(j, gcc_jit_lvalue_access_field(s, nullptr, j.t.str_n), i64_value(j, int64_t(text.size())));
    return rv(s);
}

gcc_jit_rvalue* constant(Jit& j, int type, uint64_t bits) {
    return jit_signed(j, type) ? i64_value(j, int64_t(bits)) : u64_value(j, bits);
}

gcc_jit_lvalue* const_array(Jit& j, int id) {
    if (j.const_arrays.empty()) j.const_arrays.assign(j.p.const_arrays.size(), nullptr);
    if (j.const_arrays[size_t(id)] != nullptr) return j.const_arrays[size_t(id)];
    const ConstArray& a = j.p.const_arrays[size_t(id)];
    const int element = type_of(j, a.type).element;
    gcc_jit_type* type = jit_type(j, a.type);
    std::vector<gcc_jit_rvalue*> elements{};
    for (uint64_t bits : a.elements) elements.push_back(constant(j, element, bits));
    gcc_jit_type* array =
        gcc_jit_context_new_array_type(j.ctx, nullptr, jit_type(j, element), int(type_of(j, a.type).count));
    gcc_jit_rvalue* values =
        gcc_jit_context_new_array_constructor(j.ctx, nullptr, array, elements.size(), elements.data());
    gcc_jit_field* e = j.fields[size_t(a.type)][0];
    gcc_jit_rvalue* record = gcc_jit_context_new_struct_constructor(j.ctx, nullptr, type, 1, &e, &values);
    const std::string name = "sl_ca" + std::to_string(id);
    gcc_jit_lvalue* global =
        gcc_jit_context_new_global(j.ctx, nullptr, GCC_JIT_GLOBAL_INTERNAL, gcc_jit_type_get_const(type), name.c_str());
    gcc_jit_global_set_initializer_rvalue(global, record);
    j.const_arrays[size_t(id)] = global;
    return global;
}

// ---- variables ----

// The frame of function `target` as seen from the function being written.
gcc_jit_rvalue* static_link(Jit& j, int target) {
    if (target == j.f.ir) return gcc_jit_lvalue_get_address(j.f.frame, nullptr);
    const auto held = j.f.frame_links.find(target);
    if (held != j.f.frame_links.end()) return held->second;
    gcc_jit_rvalue* link = j.f.up;
    for (int f = j.p.functions[size_t(j.f.ir)].parent; f != target; f = j.p.functions[size_t(f)].parent) {
        if (f < 0) compiler_fault("the frame of a function that does not enclose the one being written");
        if (j.frames[size_t(f)].up == nullptr) compiler_fault("a frame that the part did not declare");
        link = rv(gcc_jit_rvalue_dereference_field(link, nullptr, j.frames[size_t(f)].up));
    }
    return link;
}

// A nested function reads the links to the frames further out than its parent's once, where it starts: read
// through the frame again at every use, gcc reloaded them after every store (a store to a frame field might
// have changed them, as far as it could tell), and could not see that two fields lay in one frame, so it kept
// no value it had just stored. A frame's link is written before any function nested in it runs. A link the
// function does not use is dropped by gcc.
void hold_frame_links(Jit& j) {
    gcc_jit_rvalue* link = j.f.up;
    for (int f = j.p.functions[size_t(j.f.ir)].parent; j.p.functions[size_t(f)].parent >= 0;
         f = j.p.functions[size_t(f)].parent) {
        const JitFrame& frame = j.frames[size_t(f)];
        if (frame.up == nullptr) return;
        const int outer = j.p.functions[size_t(f)].parent;
        gcc_jit_lvalue* held = temporary(j, j.frames[size_t(outer)].pointer);
        assign(j, held, rv(gcc_jit_rvalue_dereference_field(link, nullptr, frame.up)));
        link = rv(held);
        j.f.frame_links[outer] = link;
    }
}

gcc_jit_lvalue* local(Jit& j, int var) {
    auto found = j.f.locals.find(var);
    if (found != j.f.locals.end()) return found->second;
    const std::string name = "v" + std::to_string(var);
    gcc_jit_lvalue* made =
        gcc_jit_function_new_local(j.f.function, nullptr, jit_type(j, j.p.variables[size_t(var)].type), name.c_str());
    j.f.locals[var] = made;
    return made;
}

// The field of a variable the part declared (part_names found what its code names).
gcc_jit_field* declared_field(const std::unordered_map<int, gcc_jit_field*>& fields, int var) {
    const auto found = fields.find(var);
    if (found == fields.end()) compiler_fault("a variable that the part did not declare");
    return found->second;
}

// A chunk of a large circuit names hundreds of fields of its segment's frames, which lie far beyond the reach of
// an 8-bit displacement (a frame holds every value the chunks share), and bytes of the state at constant
// addresses: 7 or 8 bytes an access, most of the cycle's code. Both lie mostly in the order the chunks name them,
// so a chunk holds an address in each run of WINDOW_BYTES of them that it names, hidden from gcc so that it
// cannot fold the offset back in, and the accesses around it take 4 or 5 bytes. The chunk's top level takes the
// address before the statement that first names something in its run: from there it reaches the rest of the
// chunk.
// A window costs its address (5-7 bytes) and a register, so a run that the chunk names fewer than
// WINDOW_MIN_NAMES times keeps the long forms.
constexpr uint64_t WINDOW_BYTES = 256;
constexpr uint64_t WINDOW_ACCESS_BYTES = 8;  // the widest access that a window's reach counts on
constexpr int WINDOW_MIN_NAMES = 4;

bool is_windowed_field(const Jit& j, int var) {
    const Variable& v = j.p.variables[size_t(var)];
    if (v.function < 0 || v.function == j.f.ir || !v.captured) return false;
    if (value_bytes(j.p.types, v.type) != 8) return false;
    const auto at = j.frames[size_t(v.function)].offsets.find(var);
    return at != j.frames[size_t(v.function)].offsets.end() && at->second % 8 == 0;
}

uint64_t field_offset(const Jit& j, int var) {
    return j.frames[size_t(j.p.variables[size_t(var)].function)].offsets.at(var);
}

bool is_low_constant(const Value& v) { return v.kind == vk_constant && v.number != 0 && v.number < ADDRESS_SPAN; }

// The constant address below ADDRESS_SPAN that a load or store names, or 0.
uint64_t windowed_address(const Jit& j, int value) {
    const Value& v = j.p.values[size_t(value)];
    if (v.kind != vk_builtin || (v.op != bi_load && v.op != bi_store) || v.count == 0) return 0;
    const Value& address = j.p.values[size_t(j.p.value_lists[size_t(v.first)])];
    return is_low_constant(address) ? address.number : 0;
}

HeldWindow* held_window(Jit& j, int frame, uint64_t at) {
    for (HeldWindow& w : j.f.windows)
        if (w.frame == frame && at + WINDOW_BYTES / 2 >= w.at && at + WINDOW_ACCESS_BYTES <= w.at + WINDOW_BYTES / 2)
            return &w;
    return nullptr;
}

// What a statement (or the chunk) names that a window can reach: frame fields and constant addresses.
struct WindowedNames {
    const Jit& j;
    std::vector<std::pair<int, uint64_t>> names{};
    void operator()(int var) {
        if (is_windowed_field(j, var)) names.emplace_back(j.p.variables[size_t(var)].function, field_offset(j, var));
    }
    void value(int value) {
        if (const uint64_t address = windowed_address(j, value)) names.emplace_back(-1, address);
    }
};

// The windows that cover what the chunk names, each from the lowest it holds.
void plan_windows(Jit& j, int body) {
    WindowedNames named{j};
    visit_block(j.p, body, named);
    std::sort(named.names.begin(), named.names.end());
    int names_in_last = 0;
    for (const auto& [frame, at] : named.names) {
        const HeldWindow* last = j.f.windows.empty() ? nullptr : &j.f.windows.back();
        if (last != nullptr && last->frame == frame && at + WINDOW_ACCESS_BYTES <= last->at + WINDOW_BYTES / 2) {
            ++names_in_last;
            continue;
        }
        if (names_in_last < WINDOW_MIN_NAMES && !j.f.windows.empty()) j.f.windows.pop_back();
        j.f.windows.push_back({frame, at + WINDOW_BYTES / 2, nullptr});
        names_in_last = 1;
    }
    if (names_in_last < WINDOW_MIN_NAMES && !j.f.windows.empty()) j.f.windows.pop_back();
}

void open_windows(Jit& j, int action) {
    if (j.f.block == nullptr || j.f.windows.empty()) return;
    WindowedNames named{j};
    visit_action(j.p, action, named);
    for (const auto& [frame, at] : named.names) {
        HeldWindow* window = held_window(j, frame, at);
        if (window == nullptr || window->address != nullptr) continue;
        gcc_jit_rvalue* address = u64_value(j, window->at);
        if (frame >= 0) {
            gcc_jit_rvalue* base = gcc_jit_context_new_bitcast(j.ctx, nullptr, static_link(j, frame), j.t.u64);
            address = binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, base, address);
        }
        window->address = keep_opaque(j, address);
        j.f.code_bytes += 7;  // its lea or mov, for the code's prefetches (prefetch_code)
    }
}

// `at` from a window the chunk holds, or null.
gcc_jit_rvalue* from_window(Jit& j, int frame, uint64_t at) {
    const HeldWindow* window = held_window(j, frame, at);
    if (window == nullptr || window->address == nullptr) return nullptr;
    return binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, window->address, u64_value(j, at - window->at));
}

gcc_jit_lvalue* variable(Jit& j, int var) {
    const Variable& v = j.p.variables[size_t(var)];
    if (v.function >= 0 && v.function == j.f.ir && !v.captured) return local(j, var);
    ++j.f.fields_since_barrier;
    if (v.function < 0) return global_field(j, declared_field(j.globals.variables, var));
    if (is_windowed_field(j, var)) {
        if (gcc_jit_rvalue* address = from_window(j, v.function, field_offset(j, var))) {
            gcc_jit_type* pointer = gcc_jit_type_get_pointer(jit_type(j, v.type));
            return gcc_jit_rvalue_dereference(gcc_jit_context_new_bitcast(j.ctx, nullptr, address, pointer), nullptr);
        }
    }
    const JitFrame& frame = j.frames[size_t(v.function)];
    gcc_jit_field* field = declared_field(frame.variables, var);
    gcc_jit_field* group = frame.groups.at(size_t(j.frame_groups.at(size_t(var))));
    gcc_jit_lvalue* record = v.function == j.f.ir
                                 ? gcc_jit_lvalue_access_field(j.f.frame, nullptr, group)
                                 : gcc_jit_rvalue_dereference_field(static_link(j, v.function), nullptr, group);
    return gcc_jit_lvalue_access_field(record, nullptr, field);
}

// ---- values ----

gcc_jit_rvalue* emit(Jit& j, int value, Need need = nd_value);

int value_type(const Jit& j, int value) { return j.p.values[size_t(value)].type; }
int arg(const Jit& j, const Value& v, int i) { return j.p.value_lists[size_t(v.first + i)]; }

struct Repr {
    int bits = 64;
    bool is_signed = false;
};

Repr repr(const Jit& j, int type) {
    const TypeInfo& t = type_of(j, type);
    if (t.kind == ty_integer) return {t.bits, t.is_signed};
    if (t.kind == ty_bool) return {1, false};
    return {64, t.kind == ty_time};
}

// A raw 64-bit result brought to the representation of `type` (masked or sign-extended) when its value
// is needed; kept raw when only its low bits are.
gcc_jit_rvalue* normal(Jit& j, gcc_jit_rvalue* raw, int type, Need need) {
    Repr r = repr(j, type);
    if (need == nd_low_bits) return as_u64(j, raw);
    if (r.is_signed) return sign_extend(j, raw, r.bits);
    return low_bits(j, raw, r.bits);
}

gcc_jit_rvalue* as_type(Jit& j, gcc_jit_rvalue* value, int type) { return cast(j, value, jit_type(j, type)); }

gcc_jit_rvalue* bool_value(Jit& j, gcc_jit_rvalue* condition) { return cast(j, condition, j.t.u64); }

gcc_jit_rvalue* emit_convert(Jit& j, int from, int to, int operand, Need need) {
    const TypeInfo& t = type_of(j, to);
    if (t.kind == ty_bool) return bool_value(j, truth(j, emit(j, operand)));
    if (t.kind != ty_integer) return as_type(j, emit(j, operand), to);
    Repr f = repr(j, from), r = repr(j, to);
    bool keeps_value = f.is_signed == r.is_signed ? r.bits >= f.bits : (!f.is_signed && r.bits > f.bits);
    if (keeps_value || r.bits == 64) return as_type(j, emit(j, operand), to);
    // Narrower, or the same width, the other signedness: only the operand's low bits count. A signed value made
    // a wider unsigned one is taken at its own width first, so that its sign fills the bits above it.
    const Need operand_need = r.bits <= f.bits ? nd_low_bits : nd_value;
    return as_type(j, normal(j, emit(j, operand, operand_need), to, need), need == nd_value ? to : TYPE_U64);
}

gcc_jit_rvalue* emit_unary(Jit& j, const Value& v, Need need) {
    switch (UnaryOp(v.op)) {
    case uo_not: return bool_value(j, compare(j, GCC_JIT_COMPARISON_EQ, as_u64(j, emit(j, v.a)), u64_value(j, 0)));
    case uo_negate:
    case uo_complement: {
        gcc_jit_rvalue* a = as_u64(j, emit(j, v.a, nd_low_bits));
        gcc_jit_rvalue* raw = v.op == uo_negate ? binary(j, GCC_JIT_BINARY_OP_MINUS, j.t.u64, u64_value(j, 0), a)
                                                : gcc_jit_context_new_unary_op(
                                                      j.ctx, nullptr, GCC_JIT_UNARY_OP_BITWISE_NEGATE, j.t.u64, a);
        return need == nd_value ? as_type(j, normal(j, raw, v.type, need), v.type) : raw;
    }
    }
    compiler_fault("unknown unary operator");
}

// Division and remainder by zero give 0; the most negative value divided by -1 wraps.
gcc_jit_rvalue* emit_division(Jit& j, const Value& v) {
    const bool is_signed = jit_signed(j, v.operand_type);
    gcc_jit_type* type = is_signed ? j.t.i64 : j.t.u64;
    gcc_jit_rvalue* a = keep(j, cast(j, emit(j, v.a), type), type);
    gcc_jit_rvalue* b = keep(j, cast(j, emit(j, v.b), type), type);
    const bool divide = v.op == bo_div;
    gcc_jit_rvalue* result = choose(
        j, type, compare(j, GCC_JIT_COMPARISON_EQ, b, gcc_jit_context_zero(j.ctx, type)),
        [&] { return gcc_jit_context_zero(j.ctx, type); },
        [&] {
            auto quotient = [&] {
                return binary(j, divide ? GCC_JIT_BINARY_OP_DIVIDE : GCC_JIT_BINARY_OP_MODULO, type, a, b);
            };
            if (!is_signed) return quotient();
            return choose(
                j, type, compare(j, GCC_JIT_COMPARISON_EQ, b, i64_value(j, -1)),
                [&] {
                    if (!divide) return i64_value(j, 0);
                    return cast(j, binary(j, GCC_JIT_BINARY_OP_MINUS, j.t.u64, u64_value(j, 0), as_u64(j, a)), j.t.i64);
                },
                quotient);
        });
    return is_signed ? as_type(j, normal(j, result, v.type, nd_value), v.type) : result;
}

// Shifts by the width or more give 0, or the sign for a signed right shift.
gcc_jit_rvalue* emit_shift(Jit& j, const Value& v, Need need) {
    const int width = repr(j, v.type).bits;
    const bool left = v.op == bo_shl;
    const bool arithmetic = !left && jit_signed(j, v.type);
    gcc_jit_type* type = arithmetic ? j.t.i64 : j.t.u64;
    gcc_jit_rvalue* value = cast(j, emit(j, v.a, left ? nd_low_bits : nd_value), type);
    const gcc_jit_binary_op op = left ? GCC_JIT_BINARY_OP_LSHIFT : GCC_JIT_BINARY_OP_RSHIFT;
    auto shifted = [&](gcc_jit_rvalue* by) {
        gcc_jit_rvalue* raw = binary(j, op, type, value, by);
        return left ? as_u64(j, normal(j, raw, v.type, need)) : raw;
    };
    const Value& count = j.p.values[size_t(v.b)];
    gcc_jit_rvalue* result = nullptr;
    if (count.kind == vk_constant && count.number < uint64_t(width)) {
        result = shifted(u64_value(j, count.number));
    } else {
        value = keep(j, value, type);
        gcc_jit_rvalue* by = keep(j, as_u64(j, emit(j, v.b)), j.t.u64);
        gcc_jit_type* result_type = left ? j.t.u64 : type;
        result = choose(
            j, result_type, compare(j, GCC_JIT_COMPARISON_GE, by, u64_value(j, uint64_t(width))),
            [&] {
                return arithmetic ? binary(j, GCC_JIT_BINARY_OP_RSHIFT, j.t.i64, value, i64_value(j, 63))
                                  : gcc_jit_context_zero(j.ctx, result_type);
            },
            [&] { return cast(j, shifted(by), result_type); });
    }
    return need == nd_value ? as_type(j, result, v.type) : as_u64(j, result);
}

gcc_jit_comparison comparison_of(BinaryOp op) {
    switch (op) {
    case bo_eq: return GCC_JIT_COMPARISON_EQ;
    case bo_ne: return GCC_JIT_COMPARISON_NE;
    case bo_lt: return GCC_JIT_COMPARISON_LT;
    case bo_le: return GCC_JIT_COMPARISON_LE;
    case bo_gt: return GCC_JIT_COMPARISON_GT;
    case bo_ge: return GCC_JIT_COMPARISON_GE;
    default: break;
    }
    compiler_fault("not a comparison");
}

gcc_jit_rvalue* emit_comparison(Jit& j, const Value& v) {
    const gcc_jit_comparison op = comparison_of(BinaryOp(v.op));
    if (v.operand_type == TYPE_STRING) {
        gcc_jit_rvalue* a = emit(j, v.a);
        gcc_jit_rvalue* b = emit(j, v.b);
        if (v.op == bo_eq || v.op == bo_ne)
            return bool_value(j, compare(j, op, call(j, j.helpers.str_eq, "sl_str_eq", {a, b}), int_value(j, 1)));
        return bool_value(j, compare(j, op, call(j, j.helpers.str_cmp, "sl_str_cmp", {a, b}), int_value(j, 0)));
    }
    gcc_jit_type* type = jit_signed(j, v.operand_type) ? j.t.i64 : j.t.u64;
    gcc_jit_rvalue* a = cast(j, emit(j, v.a), type);
    gcc_jit_rvalue* b = cast(j, emit(j, v.b), type);
    return bool_value(j, compare(j, op, a, b));
}

// `a && b`, `a || b`: the right side only when the left does not decide, unless it is plain.
gcc_jit_rvalue* emit_logic(Jit& j, const Value& v) {
    const bool is_and = v.op == bo_land;
    gcc_jit_rvalue* a = as_u64(j, emit(j, v.a));
    if (is_plain(j.p, v.b)) {
        return binary(j, is_and ? GCC_JIT_BINARY_OP_BITWISE_AND : GCC_JIT_BINARY_OP_BITWISE_OR, j.t.u64, a,
                      as_u64(j, emit(j, v.b)));
    }
    auto right = [&] { return as_u64(j, emit(j, v.b)); };
    auto decided = [&] { return u64_value(j, is_and ? 0 : 1); };
    if (is_and) return choose(j, j.t.u64, truth(j, a), right, decided);
    return choose(j, j.t.u64, truth(j, a), decided, right);
}

gcc_jit_rvalue* emit_binary(Jit& j, const Value& v, Need need) {
    const BinaryOp op = BinaryOp(v.op);
    switch (op) {
    case bo_add:
    case bo_sub:
    case bo_mul: {
        const gcc_jit_binary_op o = op == bo_add   ? GCC_JIT_BINARY_OP_PLUS
                                    : op == bo_sub ? GCC_JIT_BINARY_OP_MINUS
                                                   : GCC_JIT_BINARY_OP_MULT;
        const Need operands = v.type == TYPE_PTR ? nd_value : nd_low_bits;
        gcc_jit_rvalue* raw =
            binary(j, o, j.t.u64, as_u64(j, emit(j, v.a, operands)), as_u64(j, emit(j, v.b, operands)));
        if (v.type == TYPE_PTR) return raw;
        return need == nd_value ? as_type(j, normal(j, raw, v.type, need), v.type) : raw;
    }
    case bo_div:
    case bo_mod: return emit_division(j, v);
    case bo_and:
    case bo_or:
    case bo_xor: {
        const gcc_jit_binary_op o = op == bo_and  ? GCC_JIT_BINARY_OP_BITWISE_AND
                                    : op == bo_or ? GCC_JIT_BINARY_OP_BITWISE_OR
                                                  : GCC_JIT_BINARY_OP_BITWISE_XOR;
        gcc_jit_type* type = need == nd_value ? jit_type(j, v.type) : j.t.u64;
        return binary(j, o, type, cast(j, emit(j, v.a, need), type), cast(j, emit(j, v.b, need), type));
    }
    case bo_shl:
    case bo_shr: return emit_shift(j, v, need);
    case bo_eq:
    case bo_ne:
    case bo_lt:
    case bo_le:
    case bo_gt:
    case bo_ge: return emit_comparison(j, v);
    case bo_land:
    case bo_lor: return emit_logic(j, v);
    case bo_concat: {
        gcc_jit_rvalue* a = keep(j, emit(j, v.a), j.t.str);
        gcc_jit_rvalue* b = keep(j, emit(j, v.b), j.t.str);
        return call(j, j.helpers.concat, "sl_concat", {j.f.g, a, b});
    }
    }
    compiler_fault("unknown operator");
}

// A function that can reach itself is checked before each call: the call's measured need must lie above
// the floor, else the fault is reported from the entry's stack. A stop request is noticed here too.
void check_recursive_call(Jit& j, int callee) {
    const int slot = j.stack_slot[size_t(callee)];
    if (slot < 0) return;
    const Function& fn = j.p.functions[size_t(callee)];
    const std::string message = line_message(fn.line, "stack exhausted in " + j.p.names[size_t(fn.name)]);
    gcc_jit_rvalue* floor = rv(global_field(j, j.globals.stack_floor));
    if_then(j, stack_short(j, stack_pointer(j), floor, stack_need(j, slot)), [&] {
        gcc_jit_rvalue* fault = gcc_jit_function_get_address(j.helpers.fault, nullptr);
        note_call(j, "sl_fault");
        evaluate(j, call(j, j.helpers.on_entry_stack, "sl_on_entry_stack",
                         {j.f.g, gcc_jit_context_new_string_literal(j.ctx, message.c_str()),
                          i64_value(j, int64_t(message.size())), fault}));
    });
    poll_stop(j);
}

gcc_jit_rvalue* emit_call(Jit& j, const Value& v) {
    const Function& callee = j.p.functions[size_t(v.id)];
    std::vector<gcc_jit_rvalue*> args{j.f.g};
    if (callee.parent >= 0) args.push_back(static_link(j, callee.parent));
    for (int i = 0; i < v.count; ++i) {
        const int a = arg(j, v, i);
        args.push_back(keep(j, emit(j, a), jit_type(j, value_type(j, a))));
    }
    if (callee.segment < 0) {
        check_recursive_call(j, v.id);
        return call(j, j.functions[size_t(v.id)], function_name(v.id), args);
    }
    // A segment: through the table, as the fast code calls it.
    note_call(j, function_name(v.id));
    std::vector<gcc_jit_type*> params{j.globals.pointer, parent_frame_pointer(j, v.id)};
    gcc_jit_type* pointer = gcc_jit_context_new_function_ptr_type(j.ctx, nullptr, j.t.void_type, 2, params.data(), 0);
    gcc_jit_rvalue* entry = rv(gcc_jit_context_new_array_access(j.ctx, nullptr, rv(global_field(j, j.globals.seg)),
                                                                int_value(j, callee.segment)));
    return gcc_jit_context_new_call_through_ptr(j.ctx, nullptr, cast(j, entry, pointer), 2, args.data());
}

// ---- memory ----

int sized(int bytes) {
    switch (bytes) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

gcc_jit_lvalue* at_address(Jit& j, gcc_jit_rvalue* address, int bytes) {
    return gcc_jit_rvalue_dereference(
        gcc_jit_context_new_bitcast(j.ctx, nullptr, as_u64(j, address), j.t.volatile_ptr[sized(bytes)]), nullptr);
}

gcc_jit_rvalue* emit_load(Jit& j, int type, gcc_jit_rvalue* address) {
    const int bytes = storage_bytes(j.p.types, type);
    gcc_jit_rvalue* raw =
        sized(bytes) >= 0 ? as_u64(j, rv(at_address(j, address, bytes)))
                          : call(j, j.helpers.load_bytes, "sl_load_bytes", {as_u64(j, address), i64_value(j, bytes)});
    if (type == TYPE_BOOL) return bool_value(j, truth(j, raw));
    return as_type(j, normal(j, raw, type, nd_value), type);
}

// A store of whole bytes needs only the value's low bits.
void emit_store(Jit& j, gcc_jit_rvalue* address, int value) {
    const int type = value_type(j, value);
    const int bytes = storage_bytes(j.p.types, type);
    const Need need =
        type_of(j, type).kind == ty_integer && type_bits(j.p.types, type) == bytes * 8 ? nd_low_bits : nd_value;
    gcc_jit_rvalue* at = keep(j, as_u64(j, address), j.t.u64);
    gcc_jit_rvalue* v = as_u64(j, emit(j, value, need));
    if (sized(bytes) < 0) {
        evaluate(j, call(j, j.helpers.store_bytes, "sl_store_bytes", {at, v, i64_value(j, bytes)}));
        return;
    }
    gcc_jit_lvalue* place = at_address(j, at, bytes);
    assign(j, place, cast(j, v, gcc_jit_type_unqualified(gcc_jit_rvalue_get_type(rv(place)))));
}

gcc_jit_rvalue* view_element_address(Jit& j, const Value& v) {
    const int element = type_of(j, value_type(j, v.a)).element;
    gcc_jit_rvalue* base = as_u64(j, emit(j, v.a));
    gcc_jit_rvalue* index = as_u64(j, emit(j, v.b));
    gcc_jit_rvalue* offset =
        binary(j, GCC_JIT_BINARY_OP_MULT, j.t.u64, index, u64_value(j, uint64_t(storage_bytes(j.p.types, element))));
    return binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, base, offset);
}

// ---- built-in functions ----

gcc_jit_rvalue* emit_min_max(Jit& j, const Value& v) {
    gcc_jit_type* type = jit_type(j, v.type);
    gcc_jit_rvalue* x = keep(j, cast(j, emit(j, arg(j, v, 0)), type), type);
    gcc_jit_rvalue* y = keep(j, cast(j, emit(j, arg(j, v, 1)), type), type);
    const gcc_jit_comparison op = v.op == bi_min ? GCC_JIT_COMPARISON_LT : GCC_JIT_COMPARISON_GT;
    return choose(
        j, type, compare(j, op, x, y), [&] { return x; }, [&] { return y; });
}

gcc_jit_rvalue* emit_to_string(Jit& j, const Value& v) {
    gcc_jit_rvalue* x = emit(j, arg(j, v, 0));
    const TypeInfo& t = type_of(j, v.operand_type);
    if (t.kind == ty_enum) {
        const std::string name = "sl_en" + std::to_string(v.operand_type);
        return call(j, j.helpers.enum_names.at(v.operand_type), name, {as_u64(j, x)});
    }
    if (t.kind == ty_bool) return call(j, j.helpers.str_bool, "sl_str_bool", {as_u64(j, x)});
    if (jit_signed(j, v.operand_type)) return call(j, j.helpers.str_i64, "sl_str_i64", {j.f.g, cast(j, x, j.t.i64)});
    return call(j, j.helpers.str_u64, "sl_str_u64", {j.f.g, as_u64(j, x)});
}

bool is_high_constant(const Value& v) { return v.kind == vk_constant && v.number >= ADDRESS_SPAN; }

// The address of a load or store: a constant one from its base (jit_context.hpp, ADDRESS_SPAN).
gcc_jit_rvalue* memory_address(Jit& j, int value) {
    const Value& v = j.p.values[size_t(value)];
    if (is_low_constant(v))
        if (gcc_jit_rvalue* address = from_window(j, -1, v.number)) return address;
    if (!is_high_constant(v)) return emit(j, value);
    const uint64_t base = address_base(v.number);
    const auto held = j.f.address_bases.find(base);
    if (held == j.f.address_bases.end()) return emit(j, value);
    return binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, held->second, u64_value(j, v.number - base));
}

// A 64-bit rotation as gcc makes one rotate instruction of: two shifts and an or, by counts masked to 6 bits
// (so every shift is defined). The mask is taken in a byte held in a variable of its own: gcc drops a byte's
// mask where the instruction takes the count modulo 64 itself, where it keeps the mask of a 64-bit count (and
// of a byte it folds back into one).
gcc_jit_rvalue* emit_rotation(Jit& j, const Value& v) {
    gcc_jit_rvalue* x = keep(j, as_u64(j, emit(j, arg(j, v, 0))), j.t.u64);
    gcc_jit_rvalue* count = as_u64(j, emit(j, arg(j, v, 1)));
    const gcc_jit_binary_op towards = v.op == bi_rol ? GCC_JIT_BINARY_OP_LSHIFT : GCC_JIT_BINARY_OP_RSHIFT;
    const gcc_jit_binary_op away = v.op == bi_rol ? GCC_JIT_BINARY_OP_RSHIFT : GCC_JIT_BINARY_OP_LSHIFT;
    gcc_jit_rvalue* low_six = gcc_jit_context_new_rvalue_from_int(j.ctx, j.t.u8, 63);
    gcc_jit_rvalue* near =
        keep(j, binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, j.t.u8, cast(j, count, j.t.u8), low_six), j.t.u8);
    gcc_jit_rvalue* far = binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, j.t.u8,
                                 gcc_jit_context_new_unary_op(j.ctx, nullptr, GCC_JIT_UNARY_OP_MINUS, j.t.u8, near),
                                 low_six);
    return binary(j, GCC_JIT_BINARY_OP_BITWISE_OR, j.t.u64, binary(j, towards, j.t.u64, x, cast(j, near, j.t.u64)),
                  binary(j, away, j.t.u64, x, cast(j, far, j.t.u64)));
}

gcc_jit_rvalue* emit_builtin(Jit& j, const Value& v) {
    auto arg_value = [&](int i) { return emit(j, arg(j, v, i)); };
    switch (Builtin(v.op)) {
    case bi_load: return emit_load(j, v.type, memory_address(j, arg(j, v, 0)));
    case bi_store: emit_store(j, memory_address(j, arg(j, v, 0)), arg(j, v, 1)); return nullptr;
    case bi_memory_clear:
        evaluate(j, call(j, j.helpers.memory_clear, "sl_memory_clear",
                         {as_u64(j, arg_value(0)), cast(j, arg_value(1), j.t.i64)}));
        return nullptr;
    case bi_memory_copy: {
        gcc_jit_rvalue* from = keep(j, as_u64(j, arg_value(0)), j.t.u64);
        gcc_jit_rvalue* to = keep(j, as_u64(j, arg_value(1)), j.t.u64);
        evaluate(j, call(j, j.helpers.memory_copy, "sl_memory_copy", {from, to, cast(j, arg_value(2), j.t.i64)}));
        return nullptr;
    }
    case bi_min:
    case bi_max: return emit_min_max(j, v);
    case bi_asr:
    case bi_rol:
    case bi_ror: {
        const int width = repr(j, v.type).bits;
        if (v.op != bi_asr && width == 64) return as_type(j, emit_rotation(j, v), v.type);
        gcc_jit_rvalue* x = keep(j, as_u64(j, arg_value(0)), j.t.u64);
        gcc_jit_rvalue* s = keep(j, as_u64(j, arg_value(1)), j.t.u64);
        gcc_jit_rvalue* raw = v.op == bi_asr ? call(j, j.helpers.asr, "sl_asr", {x, s, i64_value(j, width)})
                                             : call(j, j.helpers.rotate, "sl_rotate",
                                                    {x, s, i64_value(j, width), int_value(j, v.op == bi_rol)});
        return as_type(j, normal(j, raw, v.type, nd_value), v.type);
    }
    case bi_clz: return call(j, j.helpers.clz, "sl_clz", {as_u64(j, arg_value(0))});
    case bi_ctz: return call(j, j.helpers.ctz, "sl_ctz", {as_u64(j, arg_value(0))});
    case bi_popcount: {
        const int width = repr(j, v.operand_type).bits;
        return call(j, j.helpers.popcount, "sl_popcount", {low_bits(j, as_u64(j, arg_value(0)), width)});
    }
    case bi_get_time: {
        std::vector<gcc_jit_rvalue*> args{rv(runtime_field(j, j.t.rt_context))};
        return gcc_jit_context_new_call_through_ptr(j.ctx, nullptr, rv(runtime_field(j, j.t.rt_clock)), 1, args.data());
    }
    case bi_sleep:
        evaluate(j, call(j, j.helpers.sleep, "sl_sleep", {j.f.g, cast(j, arg_value(0), j.t.i64)}));
        return nullptr;
    case bi_len: return gcc_jit_rvalue_access_field(arg_value(0), nullptr, j.t.str_n);
    case bi_random: return call(j, j.helpers.random, "sl_random", {j.f.g});
    case bi_random_below:
        return call(j, j.helpers.random_below, "sl_random_below", {j.f.g, cast(j, arg_value(0), j.t.i64)});
    case bi_to_string: return emit_to_string(j, v);
    }
    compiler_fault("unknown built-in function");
}

// ---- indexes, records and arrays ----

gcc_jit_rvalue* element(Jit& j, gcc_jit_rvalue* array, int array_type, gcc_jit_rvalue* index) {
    gcc_jit_rvalue* elements = gcc_jit_rvalue_access_field(array, nullptr, j.fields[size_t(array_type)][0]);
    return rv(gcc_jit_context_new_array_access(j.ctx, nullptr, elements, index));
}

gcc_jit_rvalue* emit_index(Jit& j, const Value& v) {
    const int base_type = value_type(j, v.a);
    const TypeInfo& t = type_of(j, base_type);
    if (t.kind == ty_string) {
        gcc_jit_rvalue* s = keep(j, emit(j, v.a), j.t.str);
        return call(j, j.helpers.str_at, "sl_str_at", {s, cast(j, emit(j, v.b), j.t.i64)});
    }
    if (t.kind == ty_view) return emit_load(j, t.element, keep(j, view_element_address(j, v), j.t.u64));
    jit_type(j, base_type);
    gcc_jit_rvalue* i = keep(j, cast(j, emit(j, v.b), j.t.i64), j.t.i64);
    // The array is computed only when the index lies inside it.
    return choose(
        j, jit_type(j, v.type), compare(j, GCC_JIT_COMPARISON_LT, as_u64(j, i), u64_value(j, t.count)),
        [&] { return element(j, keep(j, emit(j, v.a), jit_type(j, base_type)), base_type, i); },
        [&] { return zero_of(j, v.type); });
}

gcc_jit_rvalue* emit_aggregate(Jit& j, const Value& v) {
    gcc_jit_type* type = jit_type(j, v.type);
    gcc_jit_lvalue* made = temporary(j, type);
    const std::vector<gcc_jit_field*>& fields = j.fields[size_t(v.type)];
    for (int i = 0; i < v.count; ++i) {
        gcc_jit_rvalue* item = emit(j, arg(j, v, i));
        if (v.kind == vk_record) {
            assign(j, gcc_jit_lvalue_access_field(made, nullptr, fields[size_t(i)]), item);
        } else {
            gcc_jit_lvalue* elements = gcc_jit_lvalue_access_field(made, nullptr, fields[0]);
            assign(j, gcc_jit_context_new_array_access(j.ctx, nullptr, rv(elements), int_value(j, i)), item);
        }
    }
    return rv(made);
}

gcc_jit_rvalue* emit(Jit& j, int value, Need need) {
    const Value& v = j.p.values[size_t(value)];
    switch (v.kind) {
    case vk_constant: return constant(j, v.type, v.number);
    case vk_string: return string_value(j, v.id);
    case vk_const_array: return rv(const_array(j, v.id));
    case vk_variable: return rv(variable(j, v.id));
    case vk_convert: return emit_convert(j, value_type(j, v.a), v.type, v.a, need);
    case vk_unary: return emit_unary(j, v, need);
    case vk_binary: return emit_binary(j, v, need);
    case vk_conditional:
        return choose(
            j, jit_type(j, v.type), truth(j, emit(j, v.a)), [&] { return as_type(j, emit(j, v.b), v.type); },
            [&] { return as_type(j, emit(j, v.c), v.type); });
    case vk_call: return emit_call(j, v);
    case vk_builtin: return emit_builtin(j, v);
    case vk_field: {
        jit_type(j, value_type(j, v.a));
        return gcc_jit_rvalue_access_field(emit(j, v.a), nullptr, j.fields[size_t(value_type(j, v.a))][size_t(v.id)]);
    }
    case vk_index: return emit_index(j, v);
    case vk_record:
    case vk_array: return emit_aggregate(j, v);
    case vk_zero: return zero_of(j, v.type);
    }
    compiler_fault("unknown value kind");
}

// ---- places ----

// The lvalue of a place; array indexes are taken into temporaries and checked by `guards`, so that a write
// out of range is dropped. Indexes are taken from the outside in, as c_emitter takes them.
gcc_jit_lvalue* emit_place(Jit& j, int place, std::vector<gcc_jit_rvalue*>& guards) {
    const Value& v = j.p.values[size_t(place)];
    if (v.kind == vk_variable) return variable(j, v.id);
    if (v.kind == vk_field) {
        gcc_jit_lvalue* record = emit_place(j, v.a, guards);
        return gcc_jit_lvalue_access_field(record, nullptr, j.fields[size_t(value_type(j, v.a))][size_t(v.id)]);
    }
    if (v.kind != vk_index) compiler_fault("not a place");
    const int array_type = value_type(j, v.a);
    jit_type(j, array_type);
    gcc_jit_rvalue* i = keep(j, cast(j, emit(j, v.b), j.t.i64), j.t.i64);
    guards.push_back(compare(j, GCC_JIT_COMPARISON_LT, as_u64(j, i), u64_value(j, type_of(j, array_type).count)));
    gcc_jit_lvalue* array = emit_place(j, v.a, guards);
    gcc_jit_lvalue* elements = gcc_jit_lvalue_access_field(array, nullptr, j.fields[size_t(array_type)][0]);
    return gcc_jit_context_new_array_access(j.ctx, nullptr, rv(elements), i);
}

void emit_assign(Jit& j, int place, int value) {
    const Value& target = j.p.values[size_t(place)];
    if (target.kind == vk_index && type_of(j, value_type(j, target.a)).kind == ty_view) {
        emit_store(j, view_element_address(j, target), value);
        return;
    }
    gcc_jit_type* type = jit_type(j, target.type);
    gcc_jit_rvalue* w = keep(j, as_type(j, emit(j, value), target.type), type);
    std::vector<gcc_jit_rvalue*> guards{};
    gcc_jit_lvalue* lvalue = emit_place(j, place, guards);
    if (guards.empty()) return assign(j, lvalue, w);
    gcc_jit_rvalue* all = guards[0];
    for (size_t k = 1; k < guards.size(); ++k)
        all = binary(j, GCC_JIT_BINARY_OP_LOGICAL_AND, j.t.bool_type, all, guards[k]);
    if_then(j, all, [&] { assign(j, lvalue, w); });
}

// ---- statements ----

void emit_block(Jit& j, int block);

// A chunk of a large circuit's cycle reads and writes hundreds of frame fields (the values other chunks share)
// among its stores of the state, and gcc cannot tell the two apart (a store's address is a number to it), so
// its passes over memory (dead stores, redundant loads, the vectorizer, the RTL CSE) weighed each access against
// long runs of others, and such chunks took seven to ten times as long to compile as others of their size. An
// empty asm that clobbers memory, after every CHUNK_FIELDS_PER_BARRIER fields named, ends those runs. It emits
// no instruction; gcc keeps no value it read from memory across it, which in such code the stores of the state
// between mostly kept it from doing anyway.
constexpr int CHUNK_FIELDS_PER_BARRIER = 32;

void memory_barrier(Jit& j) {
    j.f.fields_since_barrier = 0;
    if (j.f.block == nullptr || j.f.ir < 0 || !j.p.functions[size_t(j.f.ir)].chunk) return;
    gcc_jit_extended_asm* barrier = gcc_jit_block_add_extended_asm(j.f.block, nullptr, "");
    gcc_jit_extended_asm_set_volatile_flag(barrier, 1);
    gcc_jit_extended_asm_add_clobber(barrier, "memory");
}

// A large program's code asks for itself 16 KiB ahead (prefetches_code) about once a line of code, as the fast
// tier's does. gcc's code of a statement runs from 4 bytes to tens: after every second statement, the prefetches
// stood two or three to a line of the cycle's code at a million components, a fifth of its bytes. So the code
// asks once some CODE_PREFETCH_BYTES of it (estimated_code_bytes) have passed since the last ask on every path
// to here: a prefetch in a block does not count for the path around the block. The asm reads and writes nothing
// the program sees.
constexpr int CODE_PREFETCH_BYTES = 30;
constexpr int FUNCTION_ENTRY_CODE_BYTES = 16;  // the registers a function saves, and the end of the one before it

void prefetch_code(Jit& j) {
    if (j.f.block == nullptr) return;
    gcc_jit_extended_asm* prefetch = gcc_jit_block_add_extended_asm(j.f.block, nullptr, "prefetcht0 16384(%%rip)");
    gcc_jit_extended_asm_set_volatile_flag(prefetch, 1);
    j.f.prefetched_at = j.f.code_bytes;
}

// About the bytes of gcc's code for what a statement computes itself, its inner blocks left to their own
// statements, as measured on the cycle's parts of large boards: an access to memory (a frame field, a global, a
// load or store) 5, most through a held address; a local 1; none for the value the statement before wrote, still
// in a register; an operation 3, a comparison's value 6 (setcc), a call 10.
struct CodeBytes {
    const Jit& j;
    int in_register = -1;
    int bytes = 0;
    void operator()(int var) {
        const Variable& v = j.p.variables[size_t(var)];
        if (var != in_register) bytes += v.function >= 0 && v.function == j.f.ir && !v.captured ? 1 : 5;
    }
    void value(int value) {
        const Value& v = j.p.values[size_t(value)];
        switch (v.kind) {
        case vk_unary: bytes += 3; break;
        case vk_binary: bytes += v.op >= bo_eq && v.op <= bo_ge ? 6 : 3; break;
        case vk_conditional: bytes += 8; break;
        case vk_call: bytes += 10; break;
        case vk_builtin:
        case vk_index: bytes += 5; break;
        default: break;
        }
    }
};

int estimated_code_bytes(const Jit& j, int action, int previous) {
    const Action& a = j.p.actions[size_t(action)];
    int in_register = -1;
    if (previous >= 0) {
        const Action& before = j.p.actions[size_t(previous)];
        in_register = before.kind == ak_declare ? before.var : written_variable(j.p, before);
    }
    CodeBytes code{j, in_register};
    if (a.var >= 0) code(a.var);
    visit_value(j.p, a.a, code);
    visit_value(j.p, a.b, code);
    if (a.kind == ak_if || a.kind == ak_while || a.kind == ak_for || a.kind == ak_switch)
        code.bytes += 3;  // the branch
    return code.bytes;
}

bool is_segment_call(const Jit& j, int action) {
    const Action& a = j.p.actions[size_t(action)];
    if (a.kind != ak_eval) return false;
    const Value& v = j.p.values[size_t(a.a)];
    return v.kind == vk_call && j.p.functions[size_t(v.id)].segment >= 0;
}

// A block that calls segments takes the table the host may have given first.
void take_segments(Jit& j) {
    gcc_jit_rvalue* offered = keep(j, rv(runtime_field(j, j.t.rt_segments)), j.t.void_ptr);
    gcc_jit_type* table_type = gcc_jit_type_get_pointer(j.t.void_ptr);
    gcc_jit_rvalue* current = cast(j, rv(global_field(j, j.globals.seg)), j.t.void_ptr);
    gcc_jit_rvalue* is_new =
        binary(j, GCC_JIT_BINARY_OP_LOGICAL_AND, j.t.bool_type,
               compare(j, GCC_JIT_COMPARISON_NE, offered, gcc_jit_context_null(j.ctx, j.t.void_ptr)),
               compare(j, GCC_JIT_COMPARISON_NE, offered, current));
    if_then(j, is_new, [&] {
        assign(j, global_field(j, j.globals.seg), cast(j, offered, table_type));
        assign(j, runtime_field(j, j.t.rt_segments_taken), offered);
    });
}

void declare_variable(Jit& j, int var, int value) {
    gcc_jit_lvalue* place = variable(j, var);
    const int type = j.p.variables[size_t(var)].type;
    assign(j, place, value >= 0 ? as_type(j, emit(j, value), type) : zero_of(j, type));
}

void emit_loop(Jit& j, const Action& a) {
    gcc_jit_block* test = new_block(j);
    gcc_jit_block* body = new_block(j);
    gcc_jit_block* next = new_block(j);
    gcc_jit_block* done = new_block(j);
    gcc_jit_rvalue* end = nullptr;
    if (a.kind == ak_for) {
        const int type = j.p.variables[size_t(a.var)].type;
        end = keep(j, as_type(j, emit(j, a.b), type), jit_type(j, type));
        declare_variable(j, a.var, a.a);
    }
    continue_in(j, test);
    gcc_jit_rvalue* condition =
        a.kind == ak_for ? compare(j, GCC_JIT_COMPARISON_LT, rv(variable(j, a.var)), end) : truth(j, emit(j, a.a));
    branch(j, condition, body, done);
    j.f.loops[a.loop] = {next, done};
    continue_in(j, body);
    emit_block(j, a.body);
    continue_in(j, next);
    poll_stop(j);
    if (a.kind == ak_for) {
        gcc_jit_lvalue* counter = variable(j, a.var);
        gcc_jit_type* type = jit_type(j, j.p.variables[size_t(a.var)].type);
        gcc_jit_block_add_assignment_op(current_block(j), nullptr, counter, GCC_JIT_BINARY_OP_PLUS,
                                        gcc_jit_context_one(j.ctx, type));
    }
    jump(j, test);
    continue_in(j, done);
}

void emit_string_switch(Jit& j, const Action& a) {
    gcc_jit_rvalue* subject = keep(j, emit(j, a.a), j.t.str);
    gcc_jit_block* after = new_block(j);
    for (int k = 0; k < a.count; ++k) {
        const SwitchCase& c = j.p.switch_cases[size_t(a.first + k)];
        if (c.count == 0) continue;
        gcc_jit_block* body = new_block(j);
        for (int i = 0; i < c.count; ++i) {
            gcc_jit_block* next = new_block(j);
            gcc_jit_rvalue* label = keep(j, emit(j, j.p.value_lists[size_t(c.first + i)]), j.t.str);
            branch(j,
                   compare(j, GCC_JIT_COMPARISON_NE, call(j, j.helpers.str_eq, "sl_str_eq", {subject, label}),
                           int_value(j, 0)),
                   body, next);
            continue_in(j, next);
        }
        gcc_jit_block* otherwise = current_block(j);
        j.f.block = body;
        emit_block(j, c.body);
        jump(j, after);
        j.f.block = otherwise;
    }
    if (a.else_body >= 0) emit_block(j, a.else_body);
    continue_in(j, after);
}

void emit_switch(Jit& j, const Action& a) {
    const int subject_type = value_type(j, a.a);
    if (subject_type == TYPE_STRING) return emit_string_switch(j, a);
    gcc_jit_type* type = jit_signed(j, subject_type) ? j.t.i64 : j.t.u64;
    gcc_jit_rvalue* subject = cast(j, emit(j, a.a), type);
    gcc_jit_block* after = new_block(j);
    gcc_jit_block* otherwise = a.else_body >= 0 ? new_block(j) : after;
    std::vector<gcc_jit_case*> cases{};
    std::vector<std::pair<int, gcc_jit_block*>> bodies{};
    for (int k = 0; k < a.count; ++k) {
        const SwitchCase& c = j.p.switch_cases[size_t(a.first + k)];
        if (c.count == 0) continue;
        gcc_jit_block* body = new_block(j);
        bodies.push_back({c.body, body});
        for (int i = 0; i < c.count; ++i) {
            const Value& label = j.p.values[size_t(j.p.value_lists[size_t(c.first + i)])];
            gcc_jit_rvalue* at = gcc_jit_context_new_rvalue_from_long(j.ctx, type, long(label.number));
            cases.push_back(gcc_jit_context_new_case(j.ctx, at, at, body));
        }
    }
    gcc_jit_block_end_with_switch(current_block(j), nullptr, subject, otherwise, int(cases.size()), cases.data());
    j.f.block = nullptr;
    for (const auto& [block, body] : bodies) {
        j.f.block = body;
        emit_block(j, block);
        jump(j, after);
    }
    if (a.else_body >= 0) {
        j.f.block = otherwise;
        emit_block(j, a.else_body);
        jump(j, after);
    }
    continue_in(j, after);
}

void emit_action(Jit& j, int action) {
    const Action& a = j.p.actions[size_t(action)];
    switch (a.kind) {
    case ak_eval: {
        gcc_jit_rvalue* value = emit(j, a.a);
        if (value != nullptr) evaluate(j, value);
        return;
    }
    case ak_declare: return declare_variable(j, a.var, a.a);
    case ak_assign: return emit_assign(j, a.a, a.b);
    case ak_if:
        if_else(
            j, truth(j, emit(j, a.a)), [&] { emit_block(j, a.body); },
            [&] {
                if (a.else_body >= 0) emit_block(j, a.else_body);
            });
        return;
    case ak_while:
    case ak_for: return emit_loop(j, a);
    case ak_break:
    case ak_continue: {
        const JitLoop& loop = j.f.loops.at(a.loop);
        return jump(j, a.kind == ak_break ? loop.done : loop.next);
    }
    case ak_return: {
        const int result = j.f.ir >= 0 ? j.p.functions[size_t(j.f.ir)].result : TYPE_VOID;
        return return_value(j, a.a >= 0 ? as_type(j, emit(j, a.a), result) : nullptr);
    }
    case ak_switch: return emit_switch(j, a);
    }
    compiler_fault("unknown statement kind");
}

void emit_block(Jit& j, int block) {
    const ActionBlock& b = j.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) {
        if (!is_segment_call(j, j.p.action_lists[size_t(b.first + i)])) continue;
        take_segments(j);
        break;
    }
    const bool is_body = j.f.ir >= 0 && block == j.p.functions[size_t(j.f.ir)].body;
    const bool chunk_top = is_body && j.p.functions[size_t(j.f.ir)].chunk;
    const int64_t entered_prefetched_at = j.f.prefetched_at;
    for (int i = 0; i < b.count; ++i) {
        const int action = j.p.action_lists[size_t(b.first + i)];
        if (chunk_top) open_windows(j, action);
        if (j.prefetches_code)
            j.f.code_bytes += estimated_code_bytes(j, action, i > 0 ? j.p.action_lists[size_t(b.first + i - 1)] : -1);
        emit_action(j, action);
        if (j.f.fields_since_barrier >= CHUNK_FIELDS_PER_BARRIER) memory_barrier(j);
        // After an inner block's last statement the statement around it asks, on the path through the block and
        // the path around it alike.
        if (j.prefetches_code && (i + 1 < b.count || is_body) &&
            j.f.code_bytes - j.f.prefetched_at >= CODE_PREFETCH_BYTES)
            prefetch_code(j);
    }
    // A path that skips the block passes none of its prefetches.
    j.f.prefetched_at = entered_prefetched_at;
}

// ---- functions ----

void emit_function(Jit& j, int f) {
    const Function& fn = j.p.functions[size_t(f)];
    gcc_jit_function* function = j.functions[size_t(f)];
    start_function(j, function, function_name(f), f);
    j.f.code_bytes = FUNCTION_ENTRY_CODE_BYTES;
    j.f.g = gcc_jit_param_as_rvalue(gcc_jit_function_get_param(function, 0));
    int next_param = 1;
    if (fn.parent >= 0) {
        j.f.up = gcc_jit_param_as_rvalue(gcc_jit_function_get_param(function, next_param++));
        hold_frame_links(j);
    }
    if (fn.chunk) plan_windows(j, fn.body);
    if (fn.has_nested) {
        j.f.frame =
            gcc_jit_function_new_local(function, nullptr, gcc_jit_struct_as_type(j.frames[size_t(f)].record), "fr");
        if (fn.parent >= 0) assign(j, gcc_jit_lvalue_access_field(j.f.frame, nullptr, j.frames[size_t(f)].up), j.f.up);
        for (int var : j.frame_zeroes[size_t(f)])
            assign(j, variable(j, var), zero_of(j, j.p.variables[size_t(var)].type));
    }
    for (int param : fn.params) {
        gcc_jit_param* p = gcc_jit_function_get_param(function, next_param++);
        if (j.p.variables[size_t(param)].captured)
            assign(j, variable(j, param), gcc_jit_param_as_rvalue(p));
        else
            j.f.locals[param] = gcc_jit_param_as_lvalue(p);
    }
    emit_block(j, fn.body);
    if (j.f.block != nullptr) return_value(j, fn.result == TYPE_VOID ? nullptr : zero_of(j, fn.result));
}

// sl_main runs the main program; sl_start keeps its globals and the jump back; sl_entry checks that the
// host gives the stack the program needs, reading its stack pointer as the recursive calls do.
void emit_entry(Jit& j) {
    gcc_jit_param* g_param = gcc_jit_context_new_param(j.ctx, nullptr, j.globals.pointer, "g");
    gcc_jit_function* main = gcc_jit_context_new_function(j.ctx, nullptr, GCC_JIT_FUNCTION_INTERNAL, j.t.void_type,
                                                          "sl_main", 1, &g_param, 0);
    start_function(j, main, "sl_main", -1);
    j.f.g = gcc_jit_param_as_rvalue(g_param);
    emit_block(j, j.p.main_body);
    if (j.f.block != nullptr) return_value(j, nullptr);

    gcc_jit_param* floor_param = gcc_jit_context_new_param(j.ctx, nullptr, j.t.u64, "floor");
    gcc_jit_function* start = gcc_jit_context_new_function(j.ctx, nullptr, GCC_JIT_FUNCTION_INTERNAL, j.t.void_type,
                                                           "sl_start", 1, &floor_param, 0);
    start_function(j, start, "sl_start", -1);
    gcc_jit_lvalue* g = gcc_jit_function_new_local(start, nullptr, j.globals.type, "g");
    j.f.g = gcc_jit_lvalue_get_address(g, nullptr);
    assign(j, g, gcc_jit_context_new_struct_constructor(j.ctx, nullptr, j.globals.type, 0, nullptr, nullptr));
    assign(j, global_field(j, j.globals.stack_floor), gcc_jit_param_as_rvalue(floor_param));
    gcc_jit_rvalue* own = rv(global_field(j, j.globals.seg_own));
    assign(j, global_field(j, j.globals.seg),
           gcc_jit_lvalue_get_address(gcc_jit_context_new_array_access(j.ctx, nullptr, own, int_value(j, 0)), nullptr));
    for (size_t k = 0; k < j.p.segments.size(); ++k) {
        gcc_jit_rvalue* address = gcc_jit_function_get_address(j.functions[size_t(j.p.segments[k])], nullptr);
        assign(j, gcc_jit_context_new_array_access(j.ctx, nullptr, own, int_value(j, int(k))),
               cast(j, address, j.t.void_ptr));
    }
    gcc_jit_rvalue* buffer = gcc_jit_lvalue_get_address(
        gcc_jit_context_new_array_access(j.ctx, nullptr, rv(global_field(j, j.globals.jb)), int_value(j, 0)), nullptr);
    gcc_jit_rvalue* first =
        compare(j, GCC_JIT_COMPARISON_EQ, call(j, j.helpers.setjmp, "sl_setjmp", {buffer}), u64_value(j, 0));
    if_then(j, first, [&] { evaluate(j, call(j, main, "sl_main", {j.f.g})); });
    return_value(j, nullptr);

    gcc_jit_function* entry = gcc_jit_context_new_function(j.ctx, nullptr, GCC_JIT_FUNCTION_EXPORTED, j.t.void_type,
                                                           C_ENTRY_NAME, 0, nullptr, 0);
    start_function(j, entry, C_ENTRY_NAME, -1);
    const int frame_slot = int(j.stack_table.needs.size()) - 2;
    gcc_jit_rvalue* sp = stack_pointer(j);
    gcc_jit_rvalue* given = keep(j, rv(runtime_field(j, j.t.rt_stack_bytes)), j.t.u64);
    gcc_jit_rvalue* budget = choose(
        j, j.t.u64, compare(j, GCC_JIT_COMPARISON_NE, given, u64_value(j, 0)), [&] { return given; },
        [&] { return u64_value(j, 1048576); });
    gcc_jit_rvalue* top = keep(j, binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, sp, stack_need(j, frame_slot)), j.t.u64);
    gcc_jit_rvalue* floor = choose(
        j, j.t.u64, compare(j, GCC_JIT_COMPARISON_GT, top, budget),
        [&] {
            return binary(j, GCC_JIT_BINARY_OP_PLUS, j.t.u64, binary(j, GCC_JIT_BINARY_OP_MINUS, j.t.u64, top, budget),
                          u64_value(j, STACK_MARGIN_BYTES));
        },
        [&] { return u64_value(j, STACK_MARGIN_BYTES); });
    const std::string too_big = line_message(0, "the program needs more stack than the host gives");
    if_then(j, stack_short(j, sp, floor, stack_need(j, frame_slot + 1)), [&] {
        gcc_jit_rvalue* report = rv(runtime_field(j, j.t.rt_fault));
        if_then(j,
                compare(j, GCC_JIT_COMPARISON_NE, report, gcc_jit_context_null(j.ctx, gcc_jit_rvalue_get_type(report))),
                [&] {
                    std::vector<gcc_jit_rvalue*> args{rv(runtime_field(j, j.t.rt_context)),
                                                      gcc_jit_context_new_string_literal(j.ctx, too_big.c_str()),
                                                      i64_value(j, int64_t(too_big.size()))};
                    evaluate(j, gcc_jit_context_new_call_through_ptr(j.ctx, nullptr, report, 3, args.data()));
                });
        return_value(j, nullptr);
    });
    evaluate(j, call(j, start, "sl_start", {floor}));
    return_value(j, nullptr);
}

void release_context(gcc_jit_context* context) {
    if (context != nullptr) gcc_jit_context_release(context);
}

// The segment a function belongs to: its own place in the table, or its segment's for a piece; -1 outside.
int owning_segment(const Program& program, int f) {
    for (int at = f; at >= 0; at = program.functions[size_t(at)].parent) {
        if (program.functions[size_t(at)].segment >= 0) return program.functions[size_t(at)].segment;
    }
    return -1;
}

bool is_function_in_part(const Program& program, int f, SegmentPart part) {
    const int segment = owning_segment(program, f);
    return segment < 0 || is_in_part(part, segment, int(program.segments.size()));
}

// A segment of another part: a body that returns at once, so that the segment table links. The pieces of such a
// segment are called from it alone, so they are left out (a part would otherwise compile every piece of the
// program).
void emit_stub(Jit& j, int f) {
    const Function& fn = j.p.functions[size_t(f)];
    start_function(j, j.functions[size_t(f)], function_name(f), f);
    return_value(j, fn.result == TYPE_VOID ? nullptr : zero_of(j, fn.result));
}

// The bases of the constant addresses the program loads from or stores to.
void find_address_bases(Jit& j) {
    for (const Value& v : j.p.values) {
        if (v.kind != vk_builtin || (v.op != bi_load && v.op != bi_store) || v.count == 0) continue;
        const Value& address = j.p.values[size_t(arg(j, v, 0))];
        if (!is_high_constant(address)) continue;
        const uint64_t base = address_base(address.number);
        if (std::find(j.address_bases.begin(), j.address_bases.end(), base) == j.address_bases.end())
            j.address_bases.push_back(base);
    }
}

}  // namespace

bool is_in_part(SegmentPart part, int index, int count) {
    if (part.parts <= 1) return true;
    // Group g holds the indexes from count * g / parts up to count * (g + 1) / parts.
    const int64_t first = int64_t(count) * part.part / part.parts;
    const int64_t end = int64_t(count) * (part.part + 1) / part.parts;
    return index >= first && index < end;
}

JitProgram compile_jit_program(const Program& program, const SimlangRuntime* runtime, const volatile uint64_t* cancel,
                               SegmentPart part) {
    JitProgram result{};
    gcc_jit_context* context = new_jit_context();
    if (context == nullptr) {
        result.object.error = "libgccjit could not start";
        return result;
    }
    Jit j{program, context, runtime};
    std::vector<bool> in_part(program.functions.size()), declared(program.functions.size());
    for (size_t f = 0; f < program.functions.size(); ++f) {
        in_part[f] = is_function_in_part(program, int(f), part);
        declared[f] = in_part[f] || program.functions[f].segment >= 0;
    }
    make_base_types(j);
    find_address_bases(j);
    j.prefetches_code = prefetches_code(program);
    j.frame_zeroes = frame_zeroes(program);
    const PartNames names = part_names(program, j.frame_zeroes, in_part);
    make_globals(j, names);
    make_frames(j, names);
    declare_functions(j, declared);
    plan_stack_table(j);
    make_helpers(j);
    for (size_t f = 0; f < program.functions.size(); ++f) {
        if (cancel != nullptr && *cancel != 0) {
            release_context(context);
            result.cancelled = true;
            return result;
        }
        if (in_part[f]) {
            emit_function(j, int(f));
        } else if (declared[f]) {
            emit_stub(j, int(f));
        }
    }
    emit_entry(j);
    if (cancel != nullptr && *cancel != 0) {
        release_context(context);
        result.cancelled = true;
        return result;
    }
    result.object = compile_jit_to_object(context);
    release_context(context);
    result.stack_table = std::move(j.stack_table);
    for (const auto& [var, field] : j.globals.variables) result.declared_variables.push_back(var);
    for (const JitFrame& frame : j.frames)
        for (const auto& [var, field] : frame.variables) result.declared_variables.push_back(var);
    std::sort(result.declared_variables.begin(), result.declared_variables.end());
    for (size_t k = 0; k < program.segments.size(); ++k) {
        if (!is_in_part(part, int(k), int(program.segments.size()))) continue;
        result.segment_functions.push_back(function_name(program.segments[k]));
        result.segment_indexes.push_back(int(k));
    }
    return result;
}

}  // namespace simlang
