/*
 * Builds libgccjit types, values and statements for the program held in a Jit. make_base_types
 * comes first: it makes the scalar types and sizes the per-type caches that jit_type fills on
 * demand. Statement builders append to j.f.block, the open block of the function being written;
 * jumps, branches and returns end that block and leave it null, and current_block opens another if
 * code still follows. start_function replaces the state in j.f and hands back the interrupted one.
 */
#include "jit_context.hpp"

#include "call_facts.hpp"
#include "diagnostics.hpp"

namespace simlang {
namespace {

gcc_jit_field* field(Jit& j, gcc_jit_type* type, const std::string& name) {
    return gcc_jit_context_new_field(j.ctx, nullptr, type, name.c_str());
}

gcc_jit_type* struct_type(Jit& j, const std::string& name, std::vector<gcc_jit_field*>& fields) {
    return gcc_jit_struct_as_type(
        gcc_jit_context_new_struct_type(j.ctx, nullptr, name.c_str(), int(fields.size()), fields.data()));
}

gcc_jit_type* function_pointer(Jit& j, gcc_jit_type* result, std::vector<gcc_jit_type*> params) {
    return gcc_jit_context_new_function_ptr_type(j.ctx, nullptr, result, int(params.size()), params.data(), 0);
}

// SlRuntime, field for field as simlang.h lays it out.
void make_runtime_type(Jit& j) {
    JitTypes& t = j.t;
    // Volatile makes generated code read the field again at each use, so a polling loop notices a
    // change made outside it.
    t.rt_stop = field(j, gcc_jit_type_get_volatile(t.u64), "stop_requested");
    t.rt_context = field(j, t.void_ptr, "context");
    t.rt_clock = field(j, function_pointer(j, t.i64, {t.void_ptr}), "clock_ns");
    t.rt_sleep = field(j, function_pointer(j, t.void_type, {t.void_ptr, t.i64}), "sleep_ns");
    t.rt_fault = field(j, function_pointer(j, t.void_type, {t.void_ptr, t.const_char_ptr, t.i64}), "report_fault");
    t.rt_stack_bytes = field(j, t.u64, "stack_bytes");
    t.rt_segments = field(j, gcc_jit_type_get_volatile(t.void_ptr), "segments");
    t.rt_segments_taken = field(j, gcc_jit_type_get_volatile(t.void_ptr), "segments_taken");
    // The order here fixes the offsets. Generated code reads the real SimlangRuntime through them
    // (runtime_field), so a swapped or missing entry would make it read the wrong members.
    std::vector<gcc_jit_field*> fields{t.rt_stop,        t.rt_context,  t.rt_clock,   t.rt_sleep,
                                       t.rt_fault,       t.rt_stack_bytes, t.rt_segments, t.rt_segments_taken};
    t.runtime_ptr = gcc_jit_type_get_pointer(struct_type(j, "SlRuntime", fields));
}

gcc_jit_type* record_type(Jit& j, int type) {
    const TypeInfo& info = type_of(j, type);
    std::vector<gcc_jit_field*> fields{};
    for (size_t i = 0; i < info.fields.size(); ++i)
        fields.push_back(field(j, jit_type(j, info.fields[i].type), "f" + std::to_string(i)));
    // A record without fields still gets one 8-byte member, so its j.fields entry has one element
    // where info.fields has none.
    if (fields.empty()) fields.push_back(field(j, j.t.u64, "unused"));
    j.fields[size_t(type)] = fields;
    return struct_type(j, "R" + std::to_string(type), fields);
}

gcc_jit_type* array_type(Jit& j, int type) {
    const TypeInfo& info = type_of(j, type);
    gcc_jit_type* elements = gcc_jit_context_new_array_type(j.ctx, nullptr, jit_type(j, info.element), int(info.count));
    // A bare C array cannot be assigned or returned by value; wrapped in a struct with the single
    // field e, it can.
    std::vector<gcc_jit_field*> fields{field(j, elements, "e")};
    j.fields[size_t(type)] = fields;
    return struct_type(j, "A" + std::to_string(type), fields);
}

}  // namespace

// ---- types ----

void make_base_types(Jit& j) {
    JitTypes& t = j.t;
    t.void_type = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_VOID);
    t.bool_type = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_BOOL);
    t.int_type = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_INT);
    t.uint_type = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_UNSIGNED_INT);
    t.u8 = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_UNSIGNED_CHAR);
    t.u64 = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_UNSIGNED_LONG_LONG);
    t.i64 = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_LONG_LONG);
    t.void_ptr = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_VOID_PTR);
    t.u8_ptr = gcc_jit_type_get_pointer(t.u8);
    t.const_u8_ptr = gcc_jit_type_get_pointer(gcc_jit_type_get_const(t.u8));
    t.const_char_ptr = gcc_jit_context_get_type(j.ctx, GCC_JIT_TYPE_CONST_CHAR_PTR);
    const gcc_jit_types sized[4] = {GCC_JIT_TYPE_UNSIGNED_CHAR, GCC_JIT_TYPE_UNSIGNED_SHORT, GCC_JIT_TYPE_UNSIGNED_INT,
                                    GCC_JIT_TYPE_UNSIGNED_LONG_LONG};
    // Index k stands for 1 << k bytes: volatile_ptr[2] points to 4-byte integers.
    for (int k = 0; k < 4; ++k)
        t.volatile_ptr[k] = gcc_jit_type_get_pointer(gcc_jit_type_get_volatile(gcc_jit_context_get_type(j.ctx, sized[k])));
    t.str_p = field(j, t.const_u8_ptr, "p");
    t.str_n = field(j, t.i64, "n");
    std::vector<gcc_jit_field*> str_fields{t.str_p, t.str_n};
    t.str = struct_type(j, "SlStr", str_fields);
    // Has to follow the scalar and pointer types above, which its fields are made from.
    make_runtime_type(j);
    // One entry per program type, null until jit_type makes it. The type table must be complete by
    // now, as a type added later would index past the end.
    j.types.assign(j.p.types.types.size(), nullptr);
    j.fields.assign(j.p.types.types.size(), {});
}

const TypeInfo& type_of(const Jit& j, int type) { return type_info(j.p.types, type); }

bool jit_signed(const Jit& j, int type) {
    const TypeInfo& t = type_of(j, type);
    return (t.kind == ty_integer && t.is_signed) || t.kind == ty_time;
}

bool is_jit_scalar(const Jit& j, int type) { return is_scalar_type(j.p.types, type); }

// Scalars are all widened to 64 bits: a signed 8-bit integer becomes i64, a bool or an enum u64.
// The cache is needed for more than speed: libgccjit tells types apart by identity, so a struct
// made twice would be two incompatible types. An entry is stored only after its members' types are
// made, so a type may not contain itself.
gcc_jit_type* jit_type(Jit& j, int type) {
    if (j.types[size_t(type)] != nullptr) return j.types[size_t(type)];
    gcc_jit_type* made = nullptr;
    switch (type_of(j, type).kind) {
    case ty_void: made = j.t.void_type; break;
    case ty_string: made = j.t.str; break;
    case ty_record: made = record_type(j, type); break;
    case ty_array: made = array_type(j, type); break;
    case ty_integer:
    case ty_bool:
    case ty_ptr:
    case ty_time:
    case ty_seed:
    case ty_enum:
    case ty_view: made = jit_signed(j, type) ? j.t.i64 : j.t.u64; break;
    }
    if (made == nullptr) compiler_fault("unknown type kind");
    j.types[size_t(type)] = made;
    return made;
}

// ---- constants and conversions ----

gcc_jit_rvalue* u64_value(Jit& j, uint64_t value) {
    // Where long has 64 bits the pattern survives the signed detour: 2^64 - 1 goes in as -1 and is
    // all ones again as u64.
    return gcc_jit_context_new_rvalue_from_long(j.ctx, j.t.u64, long(value));
}

gcc_jit_rvalue* i64_value(Jit& j, int64_t value) { return gcc_jit_context_new_rvalue_from_long(j.ctx, j.t.i64, long(value)); }

gcc_jit_rvalue* int_value(Jit& j, int value) { return gcc_jit_context_new_rvalue_from_int(j.ctx, j.t.int_type, value); }

// Values of one type, and records, are taken as they are; scalars are converted.
gcc_jit_rvalue* cast(Jit& j, gcc_jit_rvalue* value, gcc_jit_type* type) {
    // Qualifiers are stripped before the comparison by identity, so a value read from a volatile
    // u64 field counts as u64 and gets no cast.
    gcc_jit_type* from = gcc_jit_type_unqualified(gcc_jit_rvalue_get_type(value));
    gcc_jit_type* to = gcc_jit_type_unqualified(type);
    if (from == to || gcc_jit_type_is_struct(to) != nullptr) return value;
    return gcc_jit_context_new_cast(j.ctx, nullptr, value, to);
}

gcc_jit_rvalue* as_u64(Jit& j, gcc_jit_rvalue* value) { return cast(j, value, j.t.u64); }

// Both operands, a shift count too, are converted to `type`, whose signedness also decides whether
// a right shift copies the sign.
gcc_jit_rvalue* binary(Jit& j, gcc_jit_binary_op op, gcc_jit_type* type, gcc_jit_rvalue* a, gcc_jit_rvalue* b) {
    return gcc_jit_context_new_binary_op(j.ctx, nullptr, op, type, cast(j, a, type), cast(j, b, type));
}

// Both sides are compared in the type of the first.
gcc_jit_rvalue* compare(Jit& j, gcc_jit_comparison op, gcc_jit_rvalue* a, gcc_jit_rvalue* b) {
    // The order of the operands matters: -1 held as i64 in `a` is less than 1, but held as u64 it
    // is the largest value and is not.
    gcc_jit_type* type = gcc_jit_type_unqualified(gcc_jit_rvalue_get_type(a));
    return gcc_jit_context_new_comparison(j.ctx, nullptr, op, cast(j, a, type), cast(j, b, type));
}

gcc_jit_rvalue* low_bits(Jit& j, gcc_jit_rvalue* value, int bits) {
    // Shifting a 64-bit one by 64 is undefined, so the full width returns early, with the value
    // still in its own type. For 8 bits the mask is 255.
    if (bits >= 64) return value;
    return binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, j.t.u64, as_u64(j, value), u64_value(j, (uint64_t(1) << bits) - 1));
}

gcc_jit_rvalue* sign_extend(Jit& j, gcc_jit_rvalue* value, int bits) {
    if (bits >= 64) return cast(j, value, j.t.i64);
    // With 8 bits, 0xF0 moves up by 56 so that its top bit becomes the sign, and the arithmetic
    // shift back down gives -16. The first shift is done in u64, where bits may drop off the top
    // without signed overflow. `bits` must be at least 1.
    gcc_jit_rvalue* shift = i64_value(j, 64 - bits);
    gcc_jit_rvalue* up = cast(j, binary(j, GCC_JIT_BINARY_OP_LSHIFT, j.t.u64, as_u64(j, value), shift), j.t.i64);
    return binary(j, GCC_JIT_BINARY_OP_RSHIFT, j.t.i64, up, shift);
}

gcc_jit_rvalue* zero_of(Jit& j, int type) {
    gcc_jit_type* c_type = jit_type(j, type);
    if (is_jit_scalar(j, type)) return gcc_jit_context_zero(j.ctx, c_type);
    // Given no values, the constructor zeroes the whole struct.
    return gcc_jit_context_new_struct_constructor(j.ctx, nullptr, c_type, 0, nullptr, nullptr);
}

// ---- the function being written ----

uint64_t address_base(uint64_t address) { return address & ~(ADDRESS_SPAN - 1); }

namespace {

// gcc drops a base that the function does not use, with the empty asm that hides its value.
void hold_address_bases(Jit& j) {
    // Written into the function's first block, so the held variables are set before any other
    // block uses them. For the address 0x190000010 the base is 0x180000000 and the offset
    // 0x10000010.
    for (const uint64_t base : j.address_bases) j.f.address_bases[base] = keep_opaque(j, u64_value(j, base));
}

}  // namespace

JitFunction start_function(Jit& j, gcc_jit_function* function, const std::string& name, int ir) {
    JitFunction outer = std::move(j.f);
    // A move leaves the old raw pointers and counters in place, so j.f is reset explicitly. The
    // function must be set before new_block, which adds to j.f.function.
    j.f = JitFunction{};
    j.f.function = function;
    j.f.name = name;
    j.f.ir = ir;
    j.f.block = new_block(j);
    hold_address_bases(j);
    return outer;
}

gcc_jit_block* new_block(Jit& j) { return gcc_jit_function_new_block(j.f.function, nullptr); }

gcc_jit_block* current_block(Jit& j) {
    if (j.f.block == nullptr) j.f.block = new_block(j);
    return j.f.block;
}

void jump(Jit& j, gcc_jit_block* to) {
    // A block can be ended only once. When a part has already returned or jumped, the block is
    // null and no jump is added, which lets if_else jump to its end after either part.
    if (j.f.block != nullptr) gcc_jit_block_end_with_jump(j.f.block, nullptr, to);
    j.f.block = nullptr;
}

gcc_jit_rvalue* truth(Jit& j, gcc_jit_rvalue* value) {
    // Comparisons already yield bool and pass through; other values, such as a program's bool held
    // in u64, are tested against zero.
    if (gcc_jit_type_unqualified(gcc_jit_rvalue_get_type(value)) == j.t.bool_type) return value;
    return compare(j, GCC_JIT_COMPARISON_NE, as_u64(j, value), u64_value(j, 0));
}

void branch(Jit& j, gcc_jit_rvalue* condition, gcc_jit_block* then_block, gcc_jit_block* else_block) {
    gcc_jit_block_end_with_conditional(current_block(j), nullptr, truth(j, condition), then_block, else_block);
    j.f.block = nullptr;
}

// Falls through from the open block, if there is one, then makes `block` current. `block` must not
// have been ended yet.
void continue_in(Jit& j, gcc_jit_block* block) {
    jump(j, block);
    j.f.block = block;
}

void evaluate(Jit& j, gcc_jit_rvalue* value) { gcc_jit_block_add_eval(current_block(j), nullptr, value); }

void assign(Jit& j, gcc_jit_lvalue* place, gcc_jit_rvalue* value) {
    gcc_jit_block_add_assignment(current_block(j), nullptr, place,
                                 cast(j, value, gcc_jit_rvalue_get_type(gcc_jit_lvalue_as_rvalue(place))));
}

// Unlike assign, this does not cast, so the value must already have the function's result type.
void return_value(Jit& j, gcc_jit_rvalue* value) {
    if (value == nullptr)
        gcc_jit_block_end_with_void_return(current_block(j), nullptr);
    else
        gcc_jit_block_end_with_return(current_block(j), nullptr, value);
    j.f.block = nullptr;
}

gcc_jit_lvalue* temporary(Jit& j, gcc_jit_type* type) {
    // The counter belongs to j.f, so names start again at t0 in each function.
    const std::string name = "t" + std::to_string(j.f.names++);
    return gcc_jit_function_new_local(j.f.function, nullptr, type, name.c_str());
}

// An rvalue is an expression, evaluated where it is used. Assigning it here fixes its value at
// this point, so later stores cannot change it.
gcc_jit_rvalue* keep(Jit& j, gcc_jit_rvalue* value, gcc_jit_type* type) {
    gcc_jit_lvalue* kept = temporary(j, type);
    assign(j, kept, value);
    return gcc_jit_lvalue_as_rvalue(kept);
}

gcc_jit_rvalue* keep_opaque(Jit& j, gcc_jit_rvalue* value) {
    gcc_jit_lvalue* held = temporary(j, j.t.u64);
    assign(j, held, value);
    // The "+r" operand is both read and written, so gcc must assume that the asm changed it,
    // though no instruction is emitted. j.f.block is used directly because assign has just made
    // sure that it is open.
    gcc_jit_extended_asm* hide = gcc_jit_block_add_extended_asm(j.f.block, nullptr, "");
    gcc_jit_extended_asm_add_output_operand(hide, nullptr, "+r", held);
    return gcc_jit_lvalue_as_rvalue(held);
}

gcc_jit_lvalue* global_field(Jit& j, gcc_jit_field* field) {
    return gcc_jit_rvalue_dereference_field(j.f.g, nullptr, field);
}

gcc_jit_lvalue* runtime_field(Jit& j, gcc_jit_field* field) {
    // The table's address is built into the code as a constant, so the code works only in this
    // process and while the table stays there.
    gcc_jit_rvalue* table =
        gcc_jit_context_new_rvalue_from_ptr(j.ctx, j.t.runtime_ptr, const_cast<SimlangRuntime*>(j.runtime));
    return gcc_jit_rvalue_dereference_field(table, nullptr, field);
}

// The caller is the function in j.f at this moment, and repeated calls add repeated pairs.
void note_call(Jit& j, const std::string& callee) { j.stack_table.calls.push_back({j.f.name, callee}); }

gcc_jit_rvalue* call(Jit& j, gcc_jit_function* callee, const std::string& name, std::vector<gcc_jit_rvalue*> args) {
    note_call(j, name);
    return gcc_jit_context_new_call(j.ctx, nullptr, callee, int(args.size()), args.data());
}

}  // namespace simlang
