// syntax: the tree the parser builds, as flat tables of plain records that refer to each other
// by index (-1 for none). Names are interned; lists live in shared index tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexer.hpp"
#include "name_index.hpp"

namespace simlang {

enum TypeSyntaxKind : uint8_t {
    ts_named,    // U8, Int, a declared type
    ts_array,    // [T; N]
    ts_view,     // [T]
    ts_generic,  // @Name
    ts_type_of,  // type_of(expr)
};

struct TypeSyntax {
    TypeSyntaxKind kind = ts_named;
    int line = 0;
    int name = -1;        // ts_named, ts_generic
    int element = -1;     // ts_array, ts_view: a TypeSyntax
    uint64_t count = 0;   // ts_array
    int expr = -1;        // ts_type_of
};

enum ExprKind : uint8_t {
    ek_number, ek_string, ek_bool,
    ek_name,         // name
    ek_outer,        // .name: searched from the current scope outwards
    ek_const,        // #NAME
    ek_unary,        // op a
    ek_binary,       // a op b
    ek_conditional,  // a ? b : c
    ek_call,         // name(args)
    ek_method,       // a.name(args)
    ek_field,        // a.name
    ek_index,        // a[b]
    ek_cast,         // Type a
    ek_record,       // Type { name: value, ... }
    ek_array,        // [a, b, ...]
    ek_type_arg,     // <Type>, type_of(x) or a bare type name given as an argument
};

// A large program's tree is mostly expressions: packed to four bytes, `number` adds no padding.
#pragma pack(push, 4)
struct Expr {
    ExprKind kind = ek_number;
    Symbol op = sy_none;      // ek_unary, ek_binary
    uint16_t depth = 1;       // nesting depth, bounded so that tree walks cannot overflow the stack
    int line = 0;
    int a = -1, b = -1, c = -1;
    int name = -1;            // ek_name, ek_outer, ek_const, ek_call, ek_method, ek_field
    int type = -1;            // ek_cast, ek_record, ek_type_arg: a TypeSyntax
    int first = 0, count = 0; // ek_call, ek_method, ek_array: expr_lists; ek_record: field_inits
    uint64_t number = 0;      // ek_number; ek_bool (0 or 1); ek_string: index into strings
};
#pragma pack(pop)
static_assert(sizeof(Expr) == 44);

struct FieldInit {
    int name = -1;
    int expr = -1;
    int line = 0;
};

enum StmtKind : uint8_t {
    sk_expr, sk_var, sk_let, sk_const, sk_assign,
    sk_if, sk_static_if, sk_while, sk_for,
    sk_break, sk_continue, sk_return, sk_switch,
    sk_def, sk_type,
};

struct Stmt {
    StmtKind kind = sk_expr;
    Symbol op = sy_assign;    // sk_assign: = or a compound form
    int line = 0;
    int name = -1;            // sk_var, sk_let, sk_const, sk_for: the name; loops, break, continue: label
    int type = -1;            // sk_var, sk_let: declared TypeSyntax
    int a = -1;               // initial value, assigned place, condition, returned value, switch subject, for start
    int b = -1;               // sk_assign: value; sk_for: end
    int body = -1;            // a Block
    int else_body = -1;       // sk_if, sk_static_if; sk_switch: the else case's Block
    int first = 0, count = 0; // sk_switch: cases
    int def = -1;             // sk_def: a FuncSyntax; sk_type: a TypeDecl
};

struct Block {
    int line = 0;
    int first = 0, count = 0;  // stmt_lists
};

struct CaseSyntax {
    int line = 0;
    int first = 0, count = 0;  // values in expr_lists
    int body = -1;
};

struct Param {
    int name = -1;
    int type = -1;
    int line = 0;
};

struct FuncSyntax {
    int name = -1;
    int line = 0;
    int first_param = 0, param_count = 0;
    int result = -1;          // TypeSyntax, -1 for none
    int body = -1;
    bool generic = false;     // a parameter or the result names an @Type
};

struct Member {
    int name = -1;
    int type = -1;            // records only
    int default_value = -1;   // records only; -1 for the type's zero
    int line = 0;
};

struct TypeDecl {
    int name = -1;
    int line = 0;
    bool is_enum = false;
    int first = 0, count = 0; // members
};

// A slot of the name index: the name's id and the low bits of its hash, so that most probes that miss
// compare no text.

struct SyntaxTree {
    std::vector<std::string> names{};
    // Open addressing over `names`, a power of two long, at most half full; made once the names are all known.
    std::vector<NameSlot> name_index{};
    std::vector<std::string> strings{};
    LargeList<TypeSyntax> types{};
    LargeList<Expr> exprs{};
    std::vector<FieldInit> field_inits{};
    LargeList<Stmt> stmts{};
    std::vector<Block> blocks{};
    std::vector<CaseSyntax> cases{};
    std::vector<Param> params{};
    std::vector<FuncSyntax> funcs{};
    std::vector<Member> members{};
    std::vector<TypeDecl> type_decls{};
    LargeList<int> expr_lists{};
    LargeList<int> stmt_lists{};
    int main_block = -1;
};

// Adds a name the tree does not hold yet, numbered next; find_name knows it once index_names has run.
int add_name(SyntaxTree& tree, std::string_view name);
void index_names(SyntaxTree& tree);
// The same, given each name's hash_name.
void index_hashed_names(SyntaxTree& tree, const std::vector<uint64_t>& hashes);
// -1 when the name was never seen.
int find_name(const SyntaxTree& tree, std::string_view name);

}  // namespace simlang
