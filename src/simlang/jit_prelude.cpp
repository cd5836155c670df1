// The runtime's helper functions for the optimizing back end: what c_prelude gives the C text, written
// with libgccjit, with the same behaviour. The jumps out of the program are the same assembly.
#include <string>

#include "c_prelude.hpp"
#include "jit_context.hpp"

namespace simlang {
namespace {

// Saves the callee-saved registers, the stack pointer and the return address; the jump back restores
// them and returns `value` from the save. `on_entry_stack` moves to the stack the save kept (the entry's)
// and goes on in `function(g, text, length)`, which never returns: so a fault is reported from a stack
// with room, whatever the function that found it left.
const char* const JUMPS_ASSEMBLY =
    ".text\n"
    "sl_setjmp:\n"
    "  movq %rbx, 0(%rdi)\n  movq %rbp, 8(%rdi)\n  movq %r12, 16(%rdi)\n  movq %r13, 24(%rdi)\n"
    "  movq %r14, 32(%rdi)\n  movq %r15, 40(%rdi)\n  leaq 8(%rsp), %rdx\n  movq %rdx, 48(%rdi)\n"
    "  movq (%rsp), %rdx\n  movq %rdx, 56(%rdi)\n  xorl %eax, %eax\n  ret\n"
    "sl_longjmp:\n"
    "  movq %rsi, %rax\n  movq 0(%rdi), %rbx\n  movq 8(%rdi), %rbp\n  movq 16(%rdi), %r12\n"
    "  movq 24(%rdi), %r13\n  movq 32(%rdi), %r14\n  movq 40(%rdi), %r15\n  movq 48(%rdi), %rsp\n"
    "  jmp *56(%rdi)\n"
    "sl_on_entry_stack:\n"
    "  movq 48(%rdi), %rsp\n  subq $8, %rsp\n  jmp *%rcx\n";

// Locations are passed as null throughout, so no debug line information ties the helpers to a
// source. A libgccjit parameter belongs to a single function, so each declaration makes new ones.
gcc_jit_param* param(Jit& j, gcc_jit_type* type, const char* name) {
    return gcc_jit_context_new_param(j.ctx, nullptr, type, name);
}

// The list is taken by value because libgccjit wants a pointer it may write through. The closing 0
// says the function takes no variable arguments.
gcc_jit_function* declare(Jit& j, gcc_jit_function_kind kind, gcc_jit_type* result, const char* name,
                          std::vector<gcc_jit_param*> params) {
    return gcc_jit_context_new_function(j.ctx, nullptr, kind, result, name, int(params.size()), params.data(), 0);
}

gcc_jit_rvalue* value_of(gcc_jit_param* p) { return gcc_jit_param_as_rvalue(p); }
gcc_jit_rvalue* value_of(gcc_jit_lvalue* l) { return gcc_jit_lvalue_as_rvalue(l); }

gcc_jit_rvalue* add(Jit& j, gcc_jit_type* type, gcc_jit_rvalue* a, gcc_jit_rvalue* b) {
    return binary(j, GCC_JIT_BINARY_OP_PLUS, type, a, b);
}

// *(type*)(address) for an integer address.
gcc_jit_lvalue* at_address(Jit& j, gcc_jit_rvalue* address, gcc_jit_type* pointer) {
    // A plain libgccjit cast does not turn an integer into a pointer, so this is a bitcast. That
    // needs both sides to be equally wide, hence the widening to 64 bits first.
    return gcc_jit_rvalue_dereference(gcc_jit_context_new_bitcast(j.ctx, nullptr, as_u64(j, address), pointer), nullptr);
}

// `for (i = from; i < to; ++i) body(i)` with i64 bounds.
template <typename Body>
void count_up(Jit& j, gcc_jit_rvalue* from, gcc_jit_rvalue* to, Body body) {
    // Writes the loop into the function being built. `body` runs once, here, and emits the code of
    // one pass. The test comes first, so a bound of zero or below makes no passes. `to` is an
    // expression evaluated again at each test, so the emitted body must not change what it reads.
    gcc_jit_lvalue* i = temporary(j, j.t.i64);
    assign(j, i, from);
    gcc_jit_block* test = new_block(j);
    gcc_jit_block* inside = new_block(j);
    gcc_jit_block* done = new_block(j);
    continue_in(j, test);
    branch(j, compare(j, GCC_JIT_COMPARISON_LT, value_of(i), to), inside, done);
    continue_in(j, inside);
    body(value_of(i));
    // The block is asked for again after the body because the body may have opened blocks of its
    // own, as the early returns in sl_str_cmp do. Adding the step to `inside` would put it in a
    // block that has already ended.
    gcc_jit_block_add_assignment_op(current_block(j), nullptr, i, GCC_JIT_BINARY_OP_PLUS, i64_value(j, 1));
    jump(j, test);
    continue_in(j, done);
}

// A helper: its parameters, then its body written by `body` with the helper as the function being written.
template <typename Body>
gcc_jit_function* define(Jit& j, gcc_jit_type* result, const char* name, std::vector<gcc_jit_param*> params, Body body) {
    // Internal linkage keeps the helper private to the object and lets gcc inline it.
    // start_function makes it the function being written in j.f and hands back the one before,
    // which is put back at the end. The lambda in `body` runs at once, so it may hold references
    // to locals of the caller.
    gcc_jit_function* function = declare(j, GCC_JIT_FUNCTION_INTERNAL, result, name, params);
    JitFunction outer = start_function(j, function, name, -1);
    body(params);
    // libgccjit rejects a block that does not end in a jump or a return, so a body that runs off
    // its end gets a return here, even after a call that does not come back, as in sl_stop. The
    // zero exists for numeric types only, so a helper that gives a string or a pointer has to
    // return on every path itself.
    if (j.f.block != nullptr) return_value(j, result == j.t.void_type ? nullptr : gcc_jit_context_zero(j.ctx, result));
    j.f = std::move(outer);
    return function;
}

gcc_jit_rvalue* string_field(Jit&, gcc_jit_rvalue* s, gcc_jit_field* field) {
    return gcc_jit_rvalue_access_field(s, nullptr, field);
}

// Widened to u64, a byte compares as 0 to 255 and never as a negative number. There is no bounds
// check: the caller has to know that i lies below the length.
gcc_jit_rvalue* string_byte(Jit& j, gcc_jit_rvalue* s, gcc_jit_rvalue* i) {
    return cast(j, value_of(gcc_jit_context_new_array_access(j.ctx, nullptr, string_field(j, s, j.t.str_p), i)),
                j.t.u64);
}

// Only the pointer and the length are stored, the bytes are not copied. They must stay in place as
// long as the string is used: literals do, while pieces of the ring last until the ring comes
// round to them again.
gcc_jit_rvalue* make_string(Jit& j, gcc_jit_rvalue* bytes, gcc_jit_rvalue* length) {
    gcc_jit_lvalue* s = temporary(j, j.t.str);
    assign(j, gcc_jit_lvalue_access_field(s, nullptr, j.t.str_p), cast(j, bytes, j.t.const_u8_ptr));
    assign(j, gcc_jit_lvalue_access_field(s, nullptr, j.t.str_n), length);
    return value_of(s);
}

// ---- memory ----

void make_memory_helpers(Jit& j) {
    JitTypes& t = j.t;
    JitHelpers& h = j.helpers;
    // Reads the highest address first and shifts what it has up by 8 each time, so the lowest
    // address ends as the low byte. With the bytes 34 12 (hex) and n = 2, v goes 0, 0x12, 0x1234.
    // A length of 0 gives 0, and no more than 8 bytes fit in the result.
    h.load_bytes = define(j, t.u64, "sl_load_bytes", {param(j, t.u64, "at"), param(j, t.i64, "n")}, [&](auto& ps) {
        gcc_jit_lvalue* v = temporary(j, t.u64);
        assign(j, v, u64_value(j, 0));
        count_up(j, i64_value(j, 0), value_of(ps[1]), [&](gcc_jit_rvalue* i) {
            gcc_jit_rvalue* from_top = binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64,
                                              binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, value_of(ps[1]), i64_value(j, 1)), i);
            gcc_jit_rvalue* byte = as_u64(j, value_of(at_address(j, add(j, t.u64, value_of(ps[0]), as_u64(j, from_top)),
                                                                 t.volatile_ptr[0])));
            assign(j, v, binary(j, GCC_JIT_BINARY_OP_BITWISE_OR, t.u64,
                                binary(j, GCC_JIT_BINARY_OP_LSHIFT, t.u64, value_of(v), u64_value(j, 8)), byte));
        });
        return_value(j, value_of(v));
    });
    // The mirror of sl_load_bytes: byte i of the value, counted from the low end, goes to at + i.
    // Storing 0x1234 with n = 2 writes 34, then 12 (hex). n must not pass 8, since the shift i * 8
    // has to stay below 64.
    h.store_bytes = define(j, t.void_type, "sl_store_bytes", {param(j, t.u64, "at"), param(j, t.u64, "v"), param(j, t.i64, "n")},
                           [&](auto& ps) {
                               count_up(j, i64_value(j, 0), value_of(ps[2]), [&](gcc_jit_rvalue* i) {
                                   gcc_jit_rvalue* shifted = binary(j, GCC_JIT_BINARY_OP_RSHIFT, t.u64, value_of(ps[1]),
                                                                    as_u64(j, binary(j, GCC_JIT_BINARY_OP_MULT, t.i64, i, i64_value(j, 8))));
                                   assign(j, at_address(j, add(j, t.u64, value_of(ps[0]), as_u64(j, i)), t.volatile_ptr[0]),
                                          cast(j, shifted, t.u8));
                               });
                           });
    // Goes through the plain byte pointer rather than the volatile one of the load and store
    // helpers, so gcc may merge or widen these writes.
    h.memory_clear = define(j, t.void_type, "sl_memory_clear", {param(j, t.u64, "at"), param(j, t.i64, "n")}, [&](auto& ps) {
        count_up(j, i64_value(j, 0), value_of(ps[1]), [&](gcc_jit_rvalue* i) {
            assign(j, at_address(j, add(j, t.u64, value_of(ps[0]), as_u64(j, i)), t.u8_ptr), gcc_jit_context_zero(j.ctx, t.u8));
        });
    });
    // The source comes first; overlapping ranges copy as if through a buffer.
    h.memory_copy = define(j, t.void_type, "sl_memory_copy", {param(j, t.u64, "from"), param(j, t.u64, "to"), param(j, t.i64, "n")},
                           [&](auto& ps) {
                               gcc_jit_rvalue* from = value_of(ps[0]);
                               gcc_jit_rvalue* to = value_of(ps[1]);
                               gcc_jit_rvalue* n = value_of(ps[2]);
                               auto byte = [&](gcc_jit_rvalue* base, gcc_jit_rvalue* i) {
                                   return at_address(j, add(j, t.u64, base, as_u64(j, i)), t.u8_ptr);
                               };
                               // The direction decides whether overlapping bytes are read before
                               // they are overwritten. Moving 4 bytes from 100 to 102 must start
                               // at the top (103 to 105, then 102 to 104), because going up would
                               // overwrite 102 before it was read. When the target is lower, the
                               // same reasoning asks for going up. Equal addresses take the
                               // downward loop and change nothing.
                               if_else(
                                   j, compare(j, GCC_JIT_COMPARISON_LT, to, from),
                                   [&] {
                                       count_up(j, i64_value(j, 0), n, [&](gcc_jit_rvalue* i) {
                                           assign(j, byte(to, i), value_of(byte(from, i)));
                                       });
                                   },
                                   [&] {
                                       count_up(j, i64_value(j, 0), n, [&](gcc_jit_rvalue* k) {
                                           // count_up only counts upward, so the index is
                                           // mirrored: with n = 4, k = 0, 1, 2, 3 gives i = 3, 2,
                                           // 1, 0.
                                           gcc_jit_rvalue* i = binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64,
                                                                      binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, n, i64_value(j, 1)), k);
                                           assign(j, byte(to, i), value_of(byte(from, i)));
                                       });
                                   });
                           });
}

// ---- bits ----

// Zero bits from the top or the bottom of the 64-bit value; 64 for 0.
gcc_jit_function* make_count_zeros(Jit& j, const char* name, const char* builtin) {
    gcc_jit_function* count = gcc_jit_context_get_builtin_function(j.ctx, builtin);
    return define(j, j.t.i64, name, {param(j, j.t.u64, "v")}, [&](auto& ps) {
        gcc_jit_rvalue* v = value_of(ps[0]);
        // The gcc builtins have no defined result for 0, so that case returns before the call. The
        // count covers all 64 bits, whatever type the value had in the program: for v = 1, sl_clz
        // gives 63 and sl_ctz gives 0.
        if_then(j, compare(j, GCC_JIT_COMPARISON_EQ, v, u64_value(j, 0)), [&] { return_value(j, i64_value(j, 64)); });
        gcc_jit_rvalue* arg = v;
        return_value(j, cast(j, gcc_jit_context_new_call(j.ctx, nullptr, count, 1, &arg), j.t.i64));
    });
}

void make_bit_helpers(Jit& j) {
    JitTypes& t = j.t;
    JitHelpers& h = j.helpers;
    h.clz = make_count_zeros(j, "sl_clz", "__builtin_clzll");
    h.ctz = make_count_zeros(j, "sl_ctz", "__builtin_ctzll");
    // Counted in parallel: no loop for the optimizer to turn into a call of the C library.
    h.popcount = define(j, t.i64, "sl_popcount", {param(j, t.u64, "v")}, [&](auto& ps) {
        // Adds neighbouring fields of `shift` bits, so each field of twice the width holds the
        // count of its own bits. For 0xff the steps give 0xaa (four twos), 0x44 (two fours) and
        // 0x08. The sum is kept in a temporary because the next step uses it twice, and the
        // expression would otherwise double with each step.
        auto step = [&](gcc_jit_rvalue* v, int shift, uint64_t mask) {
            gcc_jit_rvalue* low = binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, t.u64, v, u64_value(j, mask));
            gcc_jit_rvalue* high = binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, t.u64,
                                          binary(j, GCC_JIT_BINARY_OP_RSHIFT, t.u64, v, u64_value(j, uint64_t(shift))),
                                          u64_value(j, mask));
            return keep(j, add(j, t.u64, low, high), t.u64);
        };
        gcc_jit_rvalue* v = step(value_of(ps[0]), 1, 0x5555555555555555ULL);
        v = step(v, 2, 0x3333333333333333ULL);
        v = step(v, 4, 0x0f0f0f0f0f0f0f0fULL);
        // The multiplication adds all eight byte counts into the top byte, and the shift by 56
        // brings it down. The total is at most 64, so it fits in a byte and no lower byte carries
        // into it.
        gcc_jit_rvalue* sum = binary(j, GCC_JIT_BINARY_OP_MULT, t.u64, v, u64_value(j, 0x0101010101010101ULL));
        return_value(j, cast(j, binary(j, GCC_JIT_BINARY_OP_RSHIFT, t.u64, sum, u64_value(j, 56)), t.i64));
    });
    // Arithmetic shift right within the width w (at least 1, at most 64): the result masked to it.
    h.asr = define(j, t.u64, "sl_asr", {param(j, t.u64, "v"), param(j, t.u64, "s"), param(j, t.i64, "w")}, [&](auto& ps) {
        gcc_jit_rvalue* w = value_of(ps[2]);
        // Moves the sign bit of the w-bit value up to bit 63, then shifts back as a signed number,
        // which fills the top with copies of it. For w = 8 and v = 0x90, `up` is 56 and x is -112.
        // Any bits of v above the width fall off on the way.
        gcc_jit_rvalue* up = binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, i64_value(j, 64), w);
        gcc_jit_rvalue* x = binary(j, GCC_JIT_BINARY_OP_RSHIFT, t.i64,
                                   cast(j, binary(j, GCC_JIT_BINARY_OP_LSHIFT, t.u64, value_of(ps[0]), up), t.i64), up);
        gcc_jit_rvalue* s = value_of(ps[1]);
        // A count of w or more becomes w - 1, which leaves just copies of the sign, while a shift
        // by 64 or more would have no defined result. The comparison is unsigned, so huge counts
        // are caught too. For w = 8 and v = 0x90, a count of 200 shifts -112 by 7 to -1, which
        // masks to 0xff.
        gcc_jit_rvalue* by = choose(j, t.i64, compare(j, GCC_JIT_COMPARISON_GE, s, as_u64(j, w)),
                                    [&] { return binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, w, i64_value(j, 1)); },
                                    [&] { return cast(j, s, t.i64); });
        gcc_jit_rvalue* shifted = as_u64(j, binary(j, GCC_JIT_BINARY_OP_RSHIFT, t.i64, x, by));
        // Cuts the sign copies above the width off again: -112 shifted by 2 is -28, which for w =
        // 8 becomes 0xe4. The full width skips the mask, because 1 << 64 is not defined.
        return_value(j, choose(j, t.u64, compare(j, GCC_JIT_COMPARISON_GE, w, i64_value(j, 64)), [&] { return shifted; },
                               [&] {
                                   gcc_jit_rvalue* mask = binary(j, GCC_JIT_BINARY_OP_MINUS, t.u64,
                                                                 binary(j, GCC_JIT_BINARY_OP_LSHIFT, t.u64, u64_value(j, 1), as_u64(j, w)),
                                                                 u64_value(j, 1));
                                   return binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, t.u64, shifted, mask);
                               }));
    });
    // Rotates within the width w (1 to 64), the count taken modulo w; `left` picks the direction.
    h.rotate = define(j, t.u64, "sl_rotate",
                      {param(j, t.u64, "v"), param(j, t.u64, "s"), param(j, t.i64, "w"), param(j, t.int_type, "left")},
                      [&](auto& ps) {
                          gcc_jit_rvalue* w = as_u64(j, value_of(ps[2]));
                          // As in sl_asr, a width of 64 must bypass the mask, since building it
                          // would shift 1 by 64.
                          auto mask = [&](gcc_jit_rvalue* x) {
                              return choose(j, t.u64, compare(j, GCC_JIT_COMPARISON_GE, w, u64_value(j, 64)), [&] { return x; },
                                            [&] {
                                                gcc_jit_rvalue* m = binary(j, GCC_JIT_BINARY_OP_MINUS, t.u64,
                                                                           binary(j, GCC_JIT_BINARY_OP_LSHIFT, t.u64, u64_value(j, 1), w),
                                                                           u64_value(j, 1));
                                                return binary(j, GCC_JIT_BINARY_OP_BITWISE_AND, t.u64, x, m);
                                            });
                          };
                          // Stray bits above the width have to go first: the shift to the right
                          // would bring them down into the result.
                          gcc_jit_rvalue* v = keep(j, mask(value_of(ps[0])), t.u64);
                          gcc_jit_rvalue* s = keep(j, binary(j, GCC_JIT_BINARY_OP_MODULO, t.u64, value_of(ps[1]), w), t.u64);
                          // With a count of 0, `back` would equal w, and for w = 64 the second
                          // shift would be by 64, which is not defined. Past this line both counts
                          // lie between 1 and w - 1.
                          if_then(j, compare(j, GCC_JIT_COMPARISON_EQ, s, u64_value(j, 0)), [&] { return_value(j, v); });
                          gcc_jit_rvalue* back = binary(j, GCC_JIT_BINARY_OP_MINUS, t.u64, w, s);
                          // Joins the bits moved in the wanted direction with those that wrap
                          // round the other end. For w = 8, v = 0x81 and s = 1, left gives 0x102 |
                          // 0x01 = 0x103, and right gives 0x40 | 0x4080 = 0x40c0. The outer mask
                          // then leaves 0x03 and 0xc0.
                          auto rotated = [&](gcc_jit_rvalue* first, gcc_jit_rvalue* second, gcc_jit_binary_op towards) {
                              gcc_jit_binary_op away = towards == GCC_JIT_BINARY_OP_LSHIFT ? GCC_JIT_BINARY_OP_RSHIFT
                                                                                             : GCC_JIT_BINARY_OP_LSHIFT;
                              return binary(j, GCC_JIT_BINARY_OP_BITWISE_OR, t.u64, binary(j, towards, t.u64, v, first),
                                            binary(j, away, t.u64, v, second));
                          };
                          return_value(j, mask(choose(j, t.u64, compare(j, GCC_JIT_COMPARISON_NE, value_of(ps[3]), int_value(j, 0)),
                                                      [&] { return rotated(s, back, GCC_JIT_BINARY_OP_LSHIFT); },
                                                      [&] { return rotated(s, back, GCC_JIT_BINARY_OP_RSHIFT); })));
                      });
}

// ---- strings ----

void make_string_helpers(Jit& j) {
    JitTypes& t = j.t;
    JitHelpers& h = j.helpers;
    h.str_at = define(j, t.u64, "sl_str_at", {param(j, t.str, "s"), param(j, t.i64, "i")}, [&](auto& ps) {
        gcc_jit_rvalue* s = value_of(ps[0]);
        gcc_jit_rvalue* i = value_of(ps[1]);
        // One unsigned comparison covers both ends: an index of -1 becomes the largest 64-bit
        // number and fails like one past the end. Outside the string the result is 0, with no
        // fault raised, so it cannot be told from a zero byte inside.
        if_then(j, compare(j, GCC_JIT_COMPARISON_LT, as_u64(j, i), as_u64(j, string_field(j, s, t.str_n))),
                [&] { return_value(j, string_byte(j, s, i)); });
        return_value(j, u64_value(j, 0));
    });
    h.str_cmp = define(j, t.int_type, "sl_str_cmp", {param(j, t.str, "a"), param(j, t.str, "b")}, [&](auto& ps) {
        gcc_jit_rvalue* a = value_of(ps[0]);
        gcc_jit_rvalue* b = value_of(ps[1]);
        gcc_jit_rvalue* an = string_field(j, a, t.str_n);
        gcc_jit_rvalue* bn = string_field(j, b, t.str_n);
        // The loop runs over the shorter length, so neither string is read past its end.
        gcc_jit_rvalue* n = choose(j, t.i64, compare(j, GCC_JIT_COMPARISON_LT, an, bn), [&] { return an; }, [&] { return bn; });
        count_up(j, i64_value(j, 0), n, [&](gcc_jit_rvalue* i) {
            gcc_jit_rvalue* x = keep(j, string_byte(j, a, i), t.u64);
            gcc_jit_rvalue* y = keep(j, string_byte(j, b, i), t.u64);
            // The first differing byte settles the order, whatever the lengths: "b" comes after
            // "abc". Both bytes are kept in temporaries since they are compared twice.
            if_then(j, compare(j, GCC_JIT_COMPARISON_NE, x, y), [&] {
                return_value(j, choose(j, t.int_type, compare(j, GCC_JIT_COMPARISON_LT, x, y), [&] { return int_value(j, -1); },
                                       [&] { return int_value(j, 1); }));
            });
        });
        // Reached only when the shared part is equal, so the shorter string comes first: "ab"
        // against "abc" gives -1. Equal lengths fall through to the last comparison, which yields
        // 0.
        if_then(j, compare(j, GCC_JIT_COMPARISON_LT, an, bn), [&] { return_value(j, int_value(j, -1)); });
        return_value(j, cast(j, compare(j, GCC_JIT_COMPARISON_GT, an, bn), t.int_type));
    });
    h.str_eq = define(j, t.int_type, "sl_str_eq", {param(j, t.str, "a"), param(j, t.str, "b")}, [&](auto& ps) {
        gcc_jit_rvalue* a = value_of(ps[0]);
        gcc_jit_rvalue* b = value_of(ps[1]);
        gcc_jit_rvalue* n = string_field(j, a, t.str_n);
        // Unequal lengths end it without reading a byte. This test also keeps the loop within b,
        // since the loop counts by the length of a.
        if_then(j, compare(j, GCC_JIT_COMPARISON_NE, n, string_field(j, b, t.str_n)), [&] { return_value(j, int_value(j, 0)); });
        count_up(j, i64_value(j, 0), n, [&](gcc_jit_rvalue* i) {
            if_then(j, compare(j, GCC_JIT_COMPARISON_NE, string_byte(j, a, i), string_byte(j, b, i)),
                    [&] { return_value(j, int_value(j, 0)); });
        });
        return_value(j, int_value(j, 1));
    });
}

// ---- the runtime ----

gcc_jit_rvalue* runtime_context(Jit& j) { return value_of(runtime_field(j, j.t.rt_context)); }

// Reaches the buffer through j.f.g, so a helper has to set j.f.g from its own parameter before it
// asks for this. The assembly uses offsets 0 to 56, which takes eight 64-bit slots.
gcc_jit_rvalue* jump_buffer(Jit& j) {
    return gcc_jit_lvalue_get_address(
        gcc_jit_context_new_array_access(j.ctx, nullptr, value_of(global_field(j, j.globals.jb)), i64_value(j, 0)), nullptr);
}

void make_jumps(Jit& j) {
    JitTypes& t = j.t;
    JitHelpers& h = j.helpers;
    // The labels are not made global, so they can be reached only from the object they are
    // assembled into. The functions are declared as imported because libgccjit has no body for
    // them; the assembler joins the calls to the labels.
    gcc_jit_context_add_top_level_asm(j.ctx, nullptr, JUMPS_ASSEMBLY);
    gcc_jit_type* buffer = gcc_jit_type_get_pointer(t.u64);
    // Returns twice: 0 when the registers are saved, later the value given to sl_longjmp, which is
    // 1 for a stop and 2 for a fault. The function that called it must not have returned in
    // between, since its stack frame is what the jump goes back to.
    h.setjmp = declare(j, GCC_JIT_FUNCTION_IMPORTED, t.u64, "sl_setjmp", {param(j, buffer, "buffer")});
    h.longjmp = declare(j, GCC_JIT_FUNCTION_IMPORTED, t.void_type, "sl_longjmp", {param(j, buffer, "buffer"), param(j, t.u64, "value")});
    std::vector<gcc_jit_type*> fault_params{j.globals.pointer, t.const_char_ptr, t.i64};
    gcc_jit_type* fault_type = gcc_jit_context_new_function_ptr_type(j.ctx, nullptr, t.void_type, 3, fault_params.data(), 0);
    // The assembly is given g itself and reads the saved stack pointer at offset 48 from it, so
    // the jump buffer must stay the first field of the globals. The target arrives in the fourth
    // argument register; the first three are left as they are and so become its g, text and
    // length. Taking 8 off the stack pointer gives the alignment a function expects just after a
    // call.
    h.on_entry_stack = declare(j, GCC_JIT_FUNCTION_IMPORTED, t.void_type, "sl_on_entry_stack",
                               {param(j, j.globals.pointer, "g"), param(j, t.const_char_ptr, "text"), param(j, t.i64, "n"),
                                param(j, fault_type, "function")});
    h.stop = define(j, t.void_type, "sl_stop", {param(j, j.globals.pointer, "g")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        evaluate(j, call(j, h.longjmp, "sl_longjmp", {jump_buffer(j), u64_value(j, 1)}));
    });
    h.fault = define(j, t.void_type, "sl_fault", {param(j, j.globals.pointer, "g"), param(j, t.const_char_ptr, "text"), param(j, t.i64, "n")},
                     [&](auto& ps) {
                         j.f.g = value_of(ps[0]);
                         gcc_jit_rvalue* report = value_of(runtime_field(j, t.rt_fault));
                         // The runtime may leave its fault callback null; the program then ends
                         // with the same jump but without a report. The report comes first because
                         // nothing after the jump runs.
                         if_then(j, compare(j, GCC_JIT_COMPARISON_NE, report, gcc_jit_context_null(j.ctx, gcc_jit_rvalue_get_type(report))),
                                 [&] {
                                     std::vector<gcc_jit_rvalue*> args{runtime_context(j), value_of(ps[1]), value_of(ps[2])};
                                     evaluate(j, gcc_jit_context_new_call_through_ptr(j.ctx, nullptr, report, 3, args.data()));
                                 });
                         evaluate(j, call(j, h.longjmp, "sl_longjmp", {jump_buffer(j), u64_value(j, 2)}));
                     });
}

void make_runtime_helpers(Jit& j) {
    JitTypes& t = j.t;
    JitHelpers& h = j.helpers;
    gcc_jit_type* g_ptr = j.globals.pointer;
    h.sleep = define(j, t.void_type, "sl_sleep", {param(j, g_ptr, "g"), param(j, t.i64, "t")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        std::vector<gcc_jit_rvalue*> args{runtime_context(j), value_of(ps[1])};
        // Unlike the fault callback, this one is called without a test for null, so a runtime has
        // to supply it for programs that sleep.
        evaluate(j, gcc_jit_context_new_call_through_ptr(j.ctx, nullptr, value_of(runtime_field(j, t.rt_sleep)), 2, args.data()));
        // A stop requested during the sleep takes effect as soon as the callback returns, before
        // the program's next statement.
        poll_stop(j);
    });
    h.ring_take = define(j, t.u8_ptr, "sl_ring_take", {param(j, g_ptr, "g"), param(j, t.i64, "n")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        gcc_jit_lvalue* pos = global_field(j, j.globals.ring_pos);
        // A piece is never split over the end: when it does not fit, it starts again at 0 and
        // overwrites the oldest strings. With 10 bytes left, a request for 10 still fits and one
        // for 12 wraps. Nothing checks n against the whole ring, so callers must ask for no more
        // than its size.
        if_then(j, compare(j, GCC_JIT_COMPARISON_GT, add(j, t.i64, value_of(pos), value_of(ps[1])), i64_value(j, STRING_RING_BYTES)),
                [&] { assign(j, pos, i64_value(j, 0)); });
        gcc_jit_rvalue* at = gcc_jit_lvalue_get_address(
            gcc_jit_context_new_array_access(j.ctx, nullptr, value_of(global_field(j, j.globals.ring)), value_of(pos)), nullptr);
        // The address is an expression that reads the position, so it has to be evaluated before
        // the position moves on. Left until the return, it would point just past the piece.
        gcc_jit_rvalue* kept = keep(j, at, t.u8_ptr);
        gcc_jit_block_add_assignment_op(current_block(j), nullptr, pos, GCC_JIT_BINARY_OP_PLUS, value_of(ps[1]));
        return_value(j, kept);
    });
    // Emits its loop straight into the helper being written rather than calling a shared one.
    auto copy_bytes = [&](gcc_jit_rvalue* to, gcc_jit_rvalue* from, gcc_jit_rvalue* n) {
        count_up(j, i64_value(j, 0), n, [&](gcc_jit_rvalue* i) {
            assign(j, gcc_jit_context_new_array_access(j.ctx, nullptr, to, i),
                   value_of(gcc_jit_context_new_array_access(j.ctx, nullptr, from, i)));
        });
    };
    // At most a quarter of the ring, the first part kept whole first.
    h.concat = define(j, t.str, "sl_concat", {param(j, g_ptr, "g"), param(j, t.str, "a"), param(j, t.str, "b")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        const int64_t quarter = STRING_RING_BYTES / 4;
        gcc_jit_lvalue* an = temporary(j, t.i64);
        gcc_jit_lvalue* bn = temporary(j, t.i64);
        assign(j, an, string_field(j, value_of(ps[1]), t.str_n));
        assign(j, bn, string_field(j, value_of(ps[2]), t.str_n));
        // The first string is cut to the quarter, and the second gets whatever room is left. If a
        // is 3 bytes short of a quarter and b has 10, the result holds all of a and 3 bytes of b.
        // If a fills the quarter, nothing of b is kept. The cut is silent, and it keeps the
        // request to sl_ring_take within the ring.
        if_then(j, compare(j, GCC_JIT_COMPARISON_GT, value_of(an), i64_value(j, quarter)), [&] { assign(j, an, i64_value(j, quarter)); });
        gcc_jit_rvalue* room = binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, i64_value(j, quarter), value_of(an));
        if_then(j, compare(j, GCC_JIT_COMPARISON_GT, value_of(bn), room), [&] {
            assign(j, bn, binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, i64_value(j, quarter), value_of(an)));
        });
        gcc_jit_rvalue* total = keep(j, add(j, t.i64, value_of(an), value_of(bn)), t.i64);
        // Kept in a temporary so that the call happens once. The pointer is used several times
        // below, and a bare call expression would take another piece of the ring at each use.
        gcc_jit_rvalue* p = keep(j, call(j, h.ring_take, "sl_ring_take", {j.f.g, total}), t.u8_ptr);
        copy_bytes(p, string_field(j, value_of(ps[1]), t.str_p), value_of(an));
        gcc_jit_rvalue* second = gcc_jit_lvalue_get_address(gcc_jit_context_new_array_access(j.ctx, nullptr, p, value_of(an)), nullptr);
        copy_bytes(second, string_field(j, value_of(ps[2]), t.str_p), value_of(bn));
        return_value(j, make_string(j, p, total));
    });
    h.str_u64 = define(j, t.str, "sl_str_u64", {param(j, g_ptr, "g"), param(j, t.u64, "v")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        // Scratch space for the digits, lowest first. The largest 64-bit value has 20 digits, so
        // 24 bytes are enough.
        gcc_jit_lvalue* digits = temporary(j, gcc_jit_context_new_array_type(j.ctx, nullptr, t.u8, 24));
        gcc_jit_lvalue* n = temporary(j, t.i64);
        gcc_jit_lvalue* v = temporary(j, t.u64);
        assign(j, n, i64_value(j, 0));
        assign(j, v, value_of(ps[1]));
        gcc_jit_block* next_digit = new_block(j);
        gcc_jit_block* done = new_block(j);
        continue_in(j, next_digit);
        // The loop tests at its end, so 0 still yields the one digit "0". `digit` is an expression
        // on v, so it must be stored before v is divided. For 407 the scratch receives 7, 0, 4.
        gcc_jit_rvalue* digit = binary(j, GCC_JIT_BINARY_OP_MODULO, t.u64, value_of(v), u64_value(j, 10));
        assign(j, gcc_jit_context_new_array_access(j.ctx, nullptr, value_of(digits), value_of(n)),
               cast(j, add(j, t.u64, u64_value(j, '0'), digit), t.u8));
        gcc_jit_block_add_assignment_op(current_block(j), nullptr, n, GCC_JIT_BINARY_OP_PLUS, i64_value(j, 1));
        gcc_jit_block_add_assignment_op(current_block(j), nullptr, v, GCC_JIT_BINARY_OP_DIVIDE, u64_value(j, 10));
        branch(j, compare(j, GCC_JIT_COMPARISON_NE, value_of(v), u64_value(j, 0)), next_digit, done);
        continue_in(j, done);
        gcc_jit_rvalue* p = keep(j, call(j, h.ring_take, "sl_ring_take", {j.f.g, value_of(n)}), t.u8_ptr);
        // The ring piece is taken only now that the length is known, and the digits are turned
        // round on the way: p[i] is digits[n - 1 - i], so 7, 0, 4 becomes "407".
        count_up(j, i64_value(j, 0), value_of(n), [&](gcc_jit_rvalue* i) {
            gcc_jit_rvalue* from = binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64,
                                          binary(j, GCC_JIT_BINARY_OP_MINUS, t.i64, value_of(n), i64_value(j, 1)), i);
            assign(j, gcc_jit_context_new_array_access(j.ctx, nullptr, p, i),
                   value_of(gcc_jit_context_new_array_access(j.ctx, nullptr, value_of(digits), from)));
        });
        return_value(j, make_string(j, p, value_of(n)));
    });
    h.str_i64 = define(j, t.str, "sl_str_i64", {param(j, g_ptr, "g"), param(j, t.i64, "v")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        gcc_jit_rvalue* v = value_of(ps[1]);
        if_then(j, compare(j, GCC_JIT_COMPARISON_GE, v, i64_value(j, 0)),
                [&] { return_value(j, call(j, h.str_u64, "sl_str_u64", {j.f.g, as_u64(j, v)})); });
        // Negated as an unsigned number, so the lowest i64 gives 2^63 with no signed overflow. A
        // negative value takes two pieces of the ring: for -42, 2 bytes for "42", then 3 for
        // "-42".
        gcc_jit_rvalue* magnitude = call(j, h.str_u64, "sl_str_u64",
                                         {j.f.g, binary(j, GCC_JIT_BINARY_OP_MINUS, t.u64, u64_value(j, 0), as_u64(j, v))});
        gcc_jit_rvalue* minus = make_string(j, gcc_jit_context_new_string_literal(j.ctx, "-"), i64_value(j, 1));
        return_value(j, call(j, h.concat, "sl_concat", {j.f.g, minus, keep(j, magnitude, t.str)}));
    });
    // Both results point at literals, so no ring space is used and g is not needed. Any value
    // other than 0 counts as true.
    h.str_bool = define(j, t.str, "sl_str_bool", {param(j, t.u64, "v")}, [&](auto& ps) {
        if_then(j, compare(j, GCC_JIT_COMPARISON_NE, value_of(ps[0]), u64_value(j, 0)), [&] {
            return_value(j, make_string(j, gcc_jit_context_new_string_literal(j.ctx, "true"), i64_value(j, 4)));
        });
        return_value(j, make_string(j, gcc_jit_context_new_string_literal(j.ctx, "false"), i64_value(j, 5)));
    });
    // xorshift64*, on the program's variable 0, global_seed; a seed of 0 is replaced.
    h.random = define(j, t.u64, "sl_random", {param(j, g_ptr, "g")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        // at(0) throws here, while the code is being generated, if the program has no variables,
        // even when it never asks for a random number.
        gcc_jit_lvalue* seed = global_field(j, j.globals.variables.at(0));
        gcc_jit_lvalue* x = temporary(j, t.u64);
        // 0 would stay 0 through every xor and shift, and each later number would be 0 as well.
        assign(j, x, choose(j, t.u64, compare(j, GCC_JIT_COMPARISON_NE, as_u64(j, value_of(seed)), u64_value(j, 0)),
                            [&] { return as_u64(j, value_of(seed)); }, [&] { return u64_value(j, 0x9E3779B97F4A7C15ULL); }));
        auto mix = [&](gcc_jit_binary_op op, int by) {
            gcc_jit_block_add_assignment_op(current_block(j), nullptr, x, GCC_JIT_BINARY_OP_BITWISE_XOR,
                                            binary(j, op, t.u64, value_of(x), u64_value(j, uint64_t(by))));
        };
        mix(GCC_JIT_BINARY_OP_RSHIFT, 12);
        mix(GCC_JIT_BINARY_OP_LSHIFT, 25);
        mix(GCC_JIT_BINARY_OP_RSHIFT, 27);
        // The state stored is x before the multiplication; the product is only the number handed
        // out. Storing the product would change the sequence. The cast fits x to the variable's
        // declared type.
        assign(j, seed, cast(j, value_of(x), gcc_jit_rvalue_get_type(value_of(seed))));
        return_value(j, binary(j, GCC_JIT_BINARY_OP_MULT, t.u64, value_of(x), u64_value(j, 0x2545F4914F6CDD1DULL)));
    });
    h.random_below = define(j, t.i64, "sl_random_below", {param(j, g_ptr, "g"), param(j, t.i64, "n")}, [&](auto& ps) {
        j.f.g = value_of(ps[0]);
        gcc_jit_rvalue* n = value_of(ps[1]);
        // A bound of 0 or less gives 0 without drawing a number, so the seed does not move and
        // there is no division by 0.
        if_then(j, compare(j, GCC_JIT_COMPARISON_LE, n, i64_value(j, 0)), [&] { return_value(j, i64_value(j, 0)); });
        gcc_jit_rvalue* r = call(j, h.random, "sl_random", {j.f.g});
        // The remainder is taken unsigned, so the result lies from 0 to n - 1 even when the top
        // bit of r is set: r = 17 and n = 5 give 2.
        return_value(j, cast(j, binary(j, GCC_JIT_BINARY_OP_MODULO, t.u64, r, as_u64(j, n)), t.i64));
    });
}

// to_string of an enumeration value: its name, "?" outside the names.
void make_enum_names(Jit& j) {
    // Writes one helper for each enumeration type, stored under the index of the type, which is
    // also part of its name so that the names do not clash.
    for (size_t type = 0; type < j.p.types.types.size(); ++type) {
        const TypeInfo& info = type_of(j, int(type));
        if (info.kind != ty_enum) continue;
        const std::string name = "sl_en" + std::to_string(type);
        j.helpers.enum_names[int(type)] = define(j, j.t.str, name.c_str(), {param(j, j.t.u64, "v")}, [&](auto& ps) {
            // A chain of tests, one for each member, where a member's value is its position in the
            // list. With two members, 1 gives the second name and 2 falls through to "?". The
            // names are literals, so nothing is taken from the ring.
            for (size_t i = 0; i < info.members.size(); ++i) {
                const std::string& member = j.p.names[size_t(info.members[i])];
                if_then(j, compare(j, GCC_JIT_COMPARISON_EQ, value_of(ps[0]), u64_value(j, i)), [&] {
                    return_value(j, make_string(j, gcc_jit_context_new_string_literal(j.ctx, member.c_str()),
                                                i64_value(j, int64_t(member.size()))));
                });
            }
            return_value(j, make_string(j, gcc_jit_context_new_string_literal(j.ctx, "?"), i64_value(j, 1)));
        });
    }
}

}  // namespace

// Emits a test of the runtime's stop word into whatever function is being written, so j.f.g must
// be set there. When the word is not 0, sl_stop jumps back to the saved entry and the code after
// the test does not run.
void poll_stop(Jit& j) {
    gcc_jit_rvalue* stop = value_of(runtime_field(j, j.t.rt_stop));
    if_then(j, compare(j, GCC_JIT_COMPARISON_NE, stop, u64_value(j, 0)),
            [&] { evaluate(j, call(j, j.helpers.stop, "sl_stop", {j.f.g})); });
}

// The types and the globals' layout must be complete in j before this. The jumps come first
// because sl_sleep polls for a stop, which calls sl_stop. Within a group the order matters too: a
// helper has to be defined before another one's body calls it, as sl_ring_take is before
// sl_concat.
void make_helpers(Jit& j) {
    make_jumps(j);
    make_memory_helpers(j);
    make_bit_helpers(j);
    make_string_helpers(j);
    make_runtime_helpers(j);
    make_enum_names(j);
}

}  // namespace simlang
