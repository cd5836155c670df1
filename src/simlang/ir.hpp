// ir: the checked program. Every name is resolved, every value has its type and every
// conversion is explicit, so the C emitter only has to spell it out. Flat tables of plain
// records that refer to each other by index (-1 for none).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "large_lists.hpp"
#include "types.hpp"

namespace simlang {

enum ValueKind : uint8_t {
    vk_constant,     // number: the bits, in the representation of `type`
    vk_string,       // id: index into strings
    vk_const_array,  // id: index into const_arrays
    vk_variable,     // id: a Variable
    vk_convert,      // a, converted to `type` (wrapping for integers)
    vk_unary,        // op: UnaryOp, applied to a
    vk_binary,       // op: BinaryOp on a and b, both of operand_type
    vk_conditional,  // a ? b : c
    vk_call,         // id: a Function; list: arguments
    vk_builtin,      // op: Builtin; list: arguments; operand_type: a type argument
    vk_field,        // a's field number id
    vk_index,        // a[b] of an array, view or String
    vk_record,       // list: one value per field of `type`
    vk_array,        // list: the elements
    vk_zero,         // the zero of `type`: 0, false, "", all fields and elements zero
};

enum UnaryOp : uint8_t { uo_negate, uo_complement, uo_not };

enum BinaryOp : uint8_t {
    bo_add, bo_sub, bo_mul, bo_div, bo_mod,
    bo_and, bo_or, bo_xor, bo_shl, bo_shr,
    bo_eq, bo_ne, bo_lt, bo_le, bo_gt, bo_ge,
    bo_land, bo_lor, bo_concat,
};

enum Builtin : uint8_t {
    bi_load, bi_store, bi_memory_clear, bi_memory_copy,
    bi_min, bi_max, bi_asr, bi_rol, bi_ror, bi_clz, bi_ctz, bi_popcount,
    bi_get_time, bi_sleep, bi_len, bi_random, bi_random_below, bi_to_string,
};

struct Value {
    ValueKind kind = vk_constant;
    uint8_t op = 0;
    int line = 0;
    int type = TYPE_VOID;
    int operand_type = -1;     // vk_binary: type of both operands; vk_builtin: type argument
    int a = -1, b = -1, c = -1;
    int first = 0, count = 0;  // value_lists
    int id = -1;
    uint64_t number = 0;       // vk_constant
};

enum ActionKind : uint8_t {
    ak_eval,      // a
    ak_declare,   // var = a (a -1: the zero of its type)
    ak_assign,    // place a = b
    ak_if,        // if a then body else else_body
    ak_while,     // loop: while a do body
    ak_for,       // loop: var from a while var < b do body
    ak_break,     // loop
    ak_continue,  // loop
    ak_return,    // a, or -1
    ak_switch,    // subject a; cases first..count; else_body
};

struct Action {
    ActionKind kind = ak_eval;
    int line = 0;
    int a = -1, b = -1;
    int var = -1;
    int body = -1, else_body = -1;
    int loop = -1;
    int first = 0, count = 0;  // switch_cases
};

struct SwitchCase {
    int first = 0, count = 0;  // constant label values in value_lists; 0 labels: the case is dead
    int body = -1;
};

struct ActionBlock {
    int first = 0, count = 0;  // action_lists
};

struct Variable {
    int name = -1;
    int type = TYPE_VOID;
    int function = -1;         // owner; -1: the main program, so the variable is global
    bool is_mutable = true;
    bool captured = false;     // read or written by a function nested in its owner
    bool outlined = false;     // captured only because code of its owner was moved out (outline.hpp)
    int line = 0;
};

struct Function {
    int name = -1;
    int line = 0;
    std::vector<int> params{};  // Variables
    int result = TYPE_VOID;
    int body = -1;              // ActionBlock
    int parent = -1;            // the function it is nested in; -1 when it stands in the main program
    bool has_nested = false;    // other functions are nested in it, so it has a frame
    int segment = -1;           // its place in the segment table, for a segment (outline.hpp)
    bool chunk = false;         // a piece of a segment (outline.hpp)
};

struct ConstArray {
    int type = -1;              // an array type
    std::vector<uint64_t> elements{};
};

struct Program {
    TypeTable types{};
    std::vector<std::string> names{};
    std::vector<std::string> strings{};
    LargeList<Value> values{};
    LargeList<Action> actions{};
    std::vector<ActionBlock> blocks{};
    std::vector<SwitchCase> switch_cases{};
    std::vector<Variable> variables{};      // variables[0] is global_seed, the random generator's state
    std::vector<Function> functions{};
    std::vector<ConstArray> const_arrays{};
    LargeList<int> value_lists{};
    LargeList<int> action_lists{};
    std::vector<std::pair<int, int>> calls{};  // (caller, callee); caller -1 is the main program
    std::vector<int> segments{};               // the segment table: functions called through it
    int main_body = -1;
    int loop_count = 0;
};

}  // namespace simlang
