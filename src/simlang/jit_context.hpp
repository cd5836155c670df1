// jit_context: the working record of the optimizing back end, which writes a checked program into a
// libgccjit context as c_emitter writes it as C: the same records (globals, frames, the segment table)
// with the same layout, so that code of both back ends can run on one program's data. Here: the types,
// the records, the function being written and small builders of values and control flow; jit_prelude
// writes the runtime's helper functions, jit_emitter the program. Internal to those files.
#pragma once

#include <libgccjit.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "ir.hpp"
#include "simlang.h"
#include "stack_use.hpp"

namespace simlang {

struct JitTypes {
    gcc_jit_type* void_type = nullptr;
    gcc_jit_type* bool_type = nullptr;
    gcc_jit_type* int_type = nullptr;
    gcc_jit_type* uint_type = nullptr;
    gcc_jit_type* u8 = nullptr;
    gcc_jit_type* u64 = nullptr;
    gcc_jit_type* i64 = nullptr;
    gcc_jit_type* void_ptr = nullptr;
    gcc_jit_type* u8_ptr = nullptr;
    gcc_jit_type* const_u8_ptr = nullptr;
    gcc_jit_type* const_char_ptr = nullptr;
    gcc_jit_type* volatile_ptr[4] = {};  // to volatile integers of 1, 2, 4 and 8 bytes
    // SlStr: a string's bytes and length.
    gcc_jit_type* str = nullptr;
    gcc_jit_field* str_p = nullptr;
    gcc_jit_field* str_n = nullptr;
    // The runtime table (simlang.h).
    gcc_jit_type* runtime_ptr = nullptr;
    gcc_jit_field* rt_stop = nullptr;
    gcc_jit_field* rt_context = nullptr;
    gcc_jit_field* rt_clock = nullptr;
    gcc_jit_field* rt_sleep = nullptr;
    gcc_jit_field* rt_fault = nullptr;
    gcc_jit_field* rt_stack_bytes = nullptr;
    gcc_jit_field* rt_segments = nullptr;
    gcc_jit_field* rt_segments_taken = nullptr;
};

// The globals record G, as c_emitter declares it.
struct JitGlobals {
    gcc_jit_type* type = nullptr;
    gcc_jit_type* pointer = nullptr;
    gcc_jit_field* jb = nullptr;
    gcc_jit_field* stack_floor = nullptr;
    gcc_jit_field* ring_pos = nullptr;
    gcc_jit_field* seg = nullptr;
    gcc_jit_field* seg_own = nullptr;
    gcc_jit_field* ring = nullptr;
    std::unordered_map<int, gcc_jit_field*> variables{};
};

// The frame F<f> of a function that others are nested in.
struct JitFrame {
    gcc_jit_struct* record = nullptr;
    gcc_jit_type* pointer = nullptr;
    gcc_jit_field* up = nullptr;
    std::vector<gcc_jit_field*> groups{};                 // the frame's group records (outline.hpp)
    std::unordered_map<int, gcc_jit_field*> variables{};  // each variable's field in its group
    std::unordered_map<int, uint64_t> offsets{};          // each variable's field's byte offset in the frame
};

// An address that a chunk holds in a register, so that the fields or bytes near it take an 8-bit displacement
// (plan_windows, jit_emitter.cpp).
struct HeldWindow {
    int frame = -1;                     // the function whose frame it lies in; -1: the constant addresses
    uint64_t at = 0;                    // its offset in that frame, or the address itself
    gcc_jit_rvalue* address = nullptr;  // once the chunk holds it
};

struct JitHelpers {
    gcc_jit_function* setjmp = nullptr;
    gcc_jit_function* longjmp = nullptr;
    gcc_jit_function* on_entry_stack = nullptr;  // runs a function on the entry's stack (the fault path)
    gcc_jit_function* load_bytes = nullptr;
    gcc_jit_function* store_bytes = nullptr;
    gcc_jit_function* memory_clear = nullptr;
    gcc_jit_function* memory_copy = nullptr;
    gcc_jit_function* clz = nullptr;
    gcc_jit_function* ctz = nullptr;
    gcc_jit_function* popcount = nullptr;
    gcc_jit_function* asr = nullptr;
    gcc_jit_function* rotate = nullptr;
    gcc_jit_function* str_at = nullptr;
    gcc_jit_function* str_cmp = nullptr;
    gcc_jit_function* str_eq = nullptr;
    gcc_jit_function* stop = nullptr;
    gcc_jit_function* fault = nullptr;
    gcc_jit_function* sleep = nullptr;
    gcc_jit_function* ring_take = nullptr;
    gcc_jit_function* concat = nullptr;
    gcc_jit_function* str_u64 = nullptr;
    gcc_jit_function* str_i64 = nullptr;
    gcc_jit_function* str_bool = nullptr;
    gcc_jit_function* random = nullptr;
    gcc_jit_function* random_below = nullptr;
    std::unordered_map<int, gcc_jit_function*> enum_names{};  // by enumeration type
};

struct JitLoop {
    gcc_jit_block* next = nullptr;  // continue
    gcc_jit_block* done = nullptr;  // break
};

// The function being written.
struct JitFunction {
    gcc_jit_function* function = nullptr;
    std::string name{};
    gcc_jit_block* block = nullptr;  // where statements go; null after a jump, until the next block starts
    int ir = -1;                     // the program's function; -1: the main program or a helper
    gcc_jit_rvalue* g = nullptr;
    gcc_jit_rvalue* up = nullptr;                       // the frame of the function it is nested in
    std::unordered_map<int, gcc_jit_rvalue*> frame_links{};  // the frames further out, read once (hold_frame_links)
    std::vector<HeldWindow> windows{};                       // a chunk's, in the order of (frame, at)
    gcc_jit_lvalue* frame = nullptr;                    // its own frame, when others are nested in it
    std::unordered_map<int, gcc_jit_lvalue*> locals{};  // plain variables and parameters
    std::unordered_map<int, JitLoop> loops{};
    int names = 0;
    int fields_since_barrier = 0;  // frame and global fields named since the last memory barrier
    int64_t code_bytes = 0;        // estimated, written so far (prefetch_code)
    int64_t prefetched_at = 0;     // code_bytes at the last prefetch on every path to here
    std::unordered_map<uint64_t, gcc_jit_rvalue*> address_bases{};  // the variables holding them (ADDRESS_SPAN)
};

struct Jit {
    const Program& p;
    gcc_jit_context* ctx = nullptr;
    const SimlangRuntime* runtime = nullptr;
    JitTypes t{};
    JitGlobals globals{};
    std::vector<gcc_jit_type*> types{};                 // per program type, once made
    std::vector<std::vector<gcc_jit_field*>> fields{};  // per record type; per array type its one field
    std::vector<JitFrame> frames{};                     // per function
    std::vector<int> frame_groups{};                    // per variable (outline.hpp)
    std::vector<std::vector<int>> frame_zeroes{};       // per function: what its frame clears (frame_zeroes.hpp)
    std::vector<gcc_jit_function*> functions{};         // per function
    std::vector<gcc_jit_lvalue*> strings{};             // per string, once made
    std::vector<gcc_jit_lvalue*> const_arrays{};
    JitHelpers helpers{};
    gcc_jit_lvalue* stack_need = nullptr;  // the stack table
    std::vector<int> stack_slot{};         // per function: its entry (a call's need), or -1
    StackTable stack_table{};
    std::vector<uint64_t> address_bases{};  // of the constant addresses loaded or stored above ADDRESS_SPAN
    bool prefetches_code = false;           // prefetches_code (c_emitter.hpp)
    JitFunction f{};
};

// ---- types ----

void make_base_types(Jit& j);
// The C type of a program type (u64, i64, SlStr, a record or an array).
gcc_jit_type* jit_type(Jit& j, int type);
bool jit_signed(const Jit& j, int type);
bool is_jit_scalar(const Jit& j, int type);
const TypeInfo& type_of(const Jit& j, int type);

// ---- constants and conversions ----

gcc_jit_rvalue* u64_value(Jit& j, uint64_t value);
gcc_jit_rvalue* i64_value(Jit& j, int64_t value);
gcc_jit_rvalue* int_value(Jit& j, int value);
gcc_jit_rvalue* cast(Jit& j, gcc_jit_rvalue* value, gcc_jit_type* type);
gcc_jit_rvalue* as_u64(Jit& j, gcc_jit_rvalue* value);
gcc_jit_rvalue* binary(Jit& j, gcc_jit_binary_op op, gcc_jit_type* type, gcc_jit_rvalue* a, gcc_jit_rvalue* b);
gcc_jit_rvalue* compare(Jit& j, gcc_jit_comparison op, gcc_jit_rvalue* a, gcc_jit_rvalue* b);
// A condition: the value itself when it is one, else whether it is not zero.
gcc_jit_rvalue* truth(Jit& j, gcc_jit_rvalue* value);
// `value` masked to its low `bits` (all of them at 64).
gcc_jit_rvalue* low_bits(Jit& j, gcc_jit_rvalue* value, int bits);
// The low `bits` of `value` sign-extended to 64 bits.
gcc_jit_rvalue* sign_extend(Jit& j, gcc_jit_rvalue* value, int bits);
gcc_jit_rvalue* zero_of(Jit& j, int type);

// ---- the function being written ----

// A constant address at or above ADDRESS_SPAN is written as a base, which each function holds in a variable
// that gcc cannot see through, plus an offset below ADDRESS_SPAN. As a number, gcc loads a byte from it with
// `movabs` into %al, which merges into %rax: each such load waited for the one before, some 200 in a row
// where a cycle reads its registers. From a base it is a `movzbl` with the offset.
constexpr uint64_t ADDRESS_SPAN = uint64_t(1) << 31;
uint64_t address_base(uint64_t address);

// Starts a function; its first block becomes the current one. Returns the state of the one it interrupts.
JitFunction start_function(Jit& j, gcc_jit_function* function, const std::string& name, int ir);
gcc_jit_block* new_block(Jit& j);
// Unreachable code after a jump still needs a block to go into.
gcc_jit_block* current_block(Jit& j);
void jump(Jit& j, gcc_jit_block* to);
void branch(Jit& j, gcc_jit_rvalue* condition, gcc_jit_block* then_block, gcc_jit_block* else_block);
void continue_in(Jit& j, gcc_jit_block* block);
void evaluate(Jit& j, gcc_jit_rvalue* value);
void assign(Jit& j, gcc_jit_lvalue* place, gcc_jit_rvalue* value);
void return_value(Jit& j, gcc_jit_rvalue* value);  // null: return nothing
gcc_jit_lvalue* temporary(Jit& j, gcc_jit_type* type);
// The value kept in a temporary, so that using it twice computes it once.
gcc_jit_rvalue* keep(Jit& j, gcc_jit_rvalue* value, gcc_jit_type* type);
// A 64-bit value kept in a temporary that gcc cannot see through (an empty asm writes it), so that it cannot fold
// the value into what uses it: an address held in a register for short displacements from it.
gcc_jit_rvalue* keep_opaque(Jit& j, gcc_jit_rvalue* value);
gcc_jit_lvalue* global_field(Jit& j, gcc_jit_field* field);   // g->field
gcc_jit_lvalue* runtime_field(Jit& j, gcc_jit_field* field);  // RT->field

// A call; the callee's name goes into the stack table's calls of the function being written.
gcc_jit_rvalue* call(Jit& j, gcc_jit_function* callee, const std::string& name, std::vector<gcc_jit_rvalue*> args);
void note_call(Jit& j, const std::string& callee);

// Control flow. `then_part` and `else_part` write into the current block.
template <typename Then, typename Else>
void if_else(Jit& j, gcc_jit_rvalue* condition, Then then_part, Else else_part) {
    gcc_jit_block* then_block = new_block(j);
    gcc_jit_block* else_block = new_block(j);
    gcc_jit_block* after = new_block(j);
    branch(j, condition, then_block, else_block);
    continue_in(j, then_block);
    then_part();
    jump(j, after);
    continue_in(j, else_block);
    else_part();
    jump(j, after);
    continue_in(j, after);
}

template <typename Then>
void if_then(Jit& j, gcc_jit_rvalue* condition, Then then_part) {
    if_else(j, condition, then_part, [] {});
}

// A value computed by one of two parts, as the condition holds.
template <typename Then, typename Else>
gcc_jit_rvalue* choose(Jit& j, gcc_jit_type* type, gcc_jit_rvalue* condition, Then then_value, Else else_value) {
    gcc_jit_lvalue* result = temporary(j, type);
    if_else(
        j, condition, [&] { assign(j, result, then_value()); }, [&] { assign(j, result, else_value()); });
    return gcc_jit_lvalue_as_rvalue(result);
}

// The runtime's helper functions (jit_prelude.cpp).
void make_helpers(Jit& j);
// The stop request at a loop's back-edge.
void poll_stop(Jit& j);

}  // namespace simlang
