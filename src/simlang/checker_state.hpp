// checker_state: the working record of one check and the helpers that the checker's files
// share (checker.cpp: declarations and statements; check_values.cpp: expressions;
// check_builtins.cpp: the built-in functions). Internal to the checker.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "id_table.hpp"
#include "ir.hpp"
#include "syntax.hpp"

namespace simlang {

// Type bindings of a generic function's @Names, by name id.
using Bindings = std::vector<std::pair<int, int>>;

struct Constant {
    int type = -1;        // -1 while unknown
    uint64_t bits = 0;    // integers, Bool, Ptr, Time, Seed, enums
    int string = -1;      // String
    int array = -1;       // const array
};

// The built-in functions, by name: the special forms first (in_scope to type_of), then the ordinary ones.
enum BuiltinCall : uint8_t {
    bc_none,
    bc_in_scope, bc_size, bc_load, bc_type_of,
    bc_min, bc_max, bc_asr, bc_rol, bc_ror, bc_clz, bc_ctz, bc_popcount,
    bc_store, bc_memory_clear, bc_memory_copy, bc_len, bc_random, bc_to_string, bc_get_time, bc_sleep,
    bc_ns, bc_us, bc_ms, bc_s,
};

struct ConstSlot {
    int name = -1;
    int expr = -1;
    int scope = -1;
    int line = 0;
    uint8_t state = 0;    // 0 not yet computed, 1 being computed, 2 known
    Constant value{};
};

// The variables and constants of the scopes are in the checker's tables, by scope_key.
struct Scope {
    int parent = -1;
    int function = -1;    // the IR function whose body holds the scope; -1: the main program
    std::unordered_map<int, std::vector<int>> funcs{};   // name -> FuncDecl (nested defs)
    int variables = 0;  // the variables entered for it in its check's scope_vars, counted at least once each
};

struct FuncDecl {
    int syntax = -1;      // FuncSyntax
    int stmt = -1;        // the def statement
    int scope = -1;       // the scope the def stands in; -1 until the walk reaches it
    int parent = -1;      // enclosing IR function; -1 at module level
    bool generic = false;
    std::vector<int> param_types{};  // not generic
    int result = TYPE_VOID;          // not generic
    int ir = -1;                     // not generic
    std::vector<std::pair<Bindings, int>> instances{};  // generic: bindings -> IR function
};

struct PendingBody {
    int decl = -1;
    int ir = -1;
    Bindings bindings{};
};

struct LoopLabel {
    int label = -1;
    int id = -1;
};

// Where the walk is: the function being checked and its innermost scope.
struct Context {
    int function = -1;    // IR function; -1: the main program
    int scope = -1;
    int result = TYPE_VOID;
    std::vector<LoopLabel> loops{};
    const Bindings* bindings = nullptr;
};

struct Checker;

// What the check of one slice of a long block reads of the check that cut it; none of it changes while the
// slices run (check_slices.cpp).
struct SliceView {
    const Checker* main = nullptr;
    int block = -1;
    int block_scope = -1;
    int first = 0;                           // the slice's first statement, by its place in the block
    size_t shared_scopes = 0;                // scopes below this number are the main check's
    const std::vector<int>* first_decl{};    // per name: the first place in the block that declares it, -1 none
    const std::vector<uint8_t>* repeated{};  // per name: declared at more than one place of the block
    // By place of the block: the type foreseen for the variable it declares, -1 not known, -2 not yet worked
    // out; each thread's own. A map, as a slice meets few of a long block's places.
    std::unordered_map<int, int>* foreseen{};
};

struct Checker {
    const SyntaxTree& tree;
    // The tree itself where the program takes it: what the check is done with may go (check_slices.cpp).
    SyntaxTree* taken = nullptr;
    Program out{};
    std::vector<Scope> scopes{};
    IdTable scope_vars{};    // scope_key -> Variable
    IdTable scope_consts{};  // scope_key -> ConstSlot
    std::vector<ConstSlot> consts{};
    std::vector<FuncDecl> decls{};
    std::unordered_map<int, std::vector<int>> module_funcs{};   // name -> FuncDecl
    std::unordered_map<int, int> decl_of_stmt{};                // def statement -> FuncDecl
    std::unordered_map<int, int> type_of_name{};                // name -> type id
    std::unordered_map<int, std::vector<std::pair<int, int>>> enum_members{};  // name -> (type, index)
    std::deque<PendingBody> pending{};
    Context ctx{};
    int name_in_scope = -1;
    // Per name, found once rather than at every use: the built-in type it names (-1: none) and the built-in
    // function. A slice's check reads the main check's (builtin_type_of).
    std::vector<int> builtin_types{};
    std::vector<BuiltinCall> builtin_calls{};
    // Per name, what some scope declares it as (NAME_* bits): a name that no scope declares as a variable,
    // constant or function (the built-ins, the types) finds nothing up the scope chain, so skips the walk.
    std::vector<uint8_t> declared_as{};
    std::vector<std::vector<int>> spare_args{};  // emptied argument lists of checked calls, for the next ones
    // Long blocks are checked in slices on this many threads, from this many statements on.
    unsigned slice_threads = 1;
    int sliced_block_min = 0;
    size_t discard_min_bytes = 0;  // check_program_in_slices
    // Set in the check of a slice: out.variables holds its own variables, numbered from var_base (those below
    // are the main check's), and for each the block place whose variable it stands for (-1: its own).
    const SliceView* slice = nullptr;
    int var_base = 0;
    std::vector<int> stands_for{};
    std::vector<int> captured_outer{};  // the main check's variables that the slice found captured
};

// Thrown by the check of a slice at what it cannot do alone (declare a function, a constant, a string, a
// type, evaluate a constant): the main check then checks the slice itself.
struct SliceAbort {};
[[noreturn]] inline void abort_slice() { throw SliceAbort{}; }

enum : uint8_t { NAME_VARIABLE = 1, NAME_CONSTANT = 2, NAME_FUNCTION = 4 };

inline bool may_be_declared(const Checker& c, int name, uint8_t as) { return (c.declared_as[size_t(name)] & as) != 0; }

inline int builtin_type_of(const Checker& c, int name) {
    return (c.slice != nullptr ? *c.slice->main : c).builtin_types[size_t(name)];
}
inline BuiltinCall builtin_call_of(const Checker& c, int name) {
    return (c.slice != nullptr ? *c.slice->main : c).builtin_calls[size_t(name)];
}

// A name declared in a scope, as the scope tables know it.
inline uint64_t scope_key(int scope, int name) { return uint64_t(uint32_t(scope)) << 32 | uint32_t(name); }

// Variables, by id, wherever the check keeps them.
inline const Variable& variable_at(const Checker& c, int var) {
    if (var < c.var_base) return c.slice->main->out.variables[size_t(var)];
    return c.out.variables[size_t(var - c.var_base)];
}
void mark_captured(Checker& c, int var);
// The variable a scope declares with that name, -1 none.
int variable_of_scope(Checker& c, int scope, int name);
// Enters the variable in the check's table of the scope's names, and counts it for the scope.
inline void enter_variable(Checker& c, int scope, int name, int id) {
    set_id(c.scope_vars, scope_key(scope, name), id);
    c.scopes[size_t(scope)].variables += 1;
}
// The name as a variable of the current function's scopes, -1 none.
int find_plain_variable(Checker& c, int name);

// Values and lists of the checked program.
int add_value(Checker& c, Value v);
int add_list(Checker& c, std::span<const int> items);
int constant_value(Checker& c, int type, uint64_t bits, int line);
bool is_constant(const Checker& c, int value);
const Value& value_at(const Checker& c, int value);
int value_type(const Checker& c, int value);

// Names and messages.
const std::string& name_text(const Checker& c, int name);
std::string type_text(const Checker& c, int type);

// Types written in the text, resolved in the current context.
int resolve_type(Checker& c, int type_syntax);

// Expressions (check_values.cpp).
int check_expr(Checker& c, int expr, int expected = -1);
int check_condition(Checker& c, int expr);
// Converts a value to `type` where the language does so without a cast; fails otherwise.
int coerce(Checker& c, int value, int type, int line, const std::string& what);
int convert_value(Checker& c, int value, int type, int line);
int check_place(Checker& c, int expr);
int binary_values(Checker& c, BinaryOp op, int a, int b, int line);
// The value a declaration without one starts with: record defaults, else zero.
int default_value(Checker& c, int type, int line);
int record_value(Checker& c, int type, const std::vector<int>& fields, int line);
int find_outer_variable(Checker& c, int name);
Constant constant_of(Checker& c, int value);

// Builtins (check_builtins.cpp): -1 when `name` is no builtin of that form.
int check_special_call(Checker& c, const Expr& call, int receiver);
int check_builtin_call(Checker& c, int name, const std::vector<int>& args, int line);
bool is_reserved_builtin(const Checker& c, int name);
BuiltinCall find_builtin_call(std::string_view name);

// Statements (checker.cpp).
void check_statement(Checker& c, int stmt, std::vector<int>& actions);

// Long blocks in slices (check_slices.cpp): checks the block's statements from the first on, appending their
// actions; gives the place where the serial check goes on (the block's end unless a slice could not be kept).
int check_statements_in_slices(Checker& c, int block, std::vector<int>& actions);
// A variable of a slice's block declared before the slice, as the slice sees it; -1 none.
int slice_block_variable(Checker& c, int scope, int name);

// Functions (checker.cpp).
int call_function(Checker& c, int name, const std::vector<int>& args, int line, bool* found);
bool is_function_visible(Checker& c, int name);
Constant evaluate_const(Checker& c, int slot, int line);
int find_const(Checker& c, int name);

}  // namespace simlang
