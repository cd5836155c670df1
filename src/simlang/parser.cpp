#include "parser.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "diagnostics.hpp"
#include "large_lists.hpp"
#include "native/threads.hpp"

namespace simlang {
namespace {

struct ParsedRun;

struct Parser {
    std::string_view text{};  // what the tokens were read from
    const Token* tokens = nullptr;
    size_t token_count = 0;
    Token end_token{};  // what peeking at or past `token_count` finds
    size_t pos = 0;
    SyntaxTree tree{};
    // Per spelling of the tokens: its name in the tree (-1 until first used), and whether it names a type,
    // built in or declared with `type` (found before parsing).
    std::vector<int> spelling_names{};
    std::vector<bool> spelling_types{};
    int nesting = 0;
    // A text read in slices: runs of statements parsed ahead on other threads, in token order, and where
    // the next one begins (none: never reached).
    std::vector<ParsedRun>* runs = nullptr;
    size_t next_run = 0;
    size_t next_run_begin = SIZE_MAX;
    size_t statements_ahead = 0;  // taken from runs
};

// Binding strength of the binary operators; 0 for tokens that are not one.
int precedence(Symbol symbol) {
    switch (symbol) {
    case sy_star:
    case sy_slash:
    case sy_percent:
    case sy_shl:
    case sy_shr:
    case sy_amp: return 5;
    case sy_plus:
    case sy_minus:
    case sy_pipe:
    case sy_caret: return 4;
    case sy_eq:
    case sy_ne:
    case sy_lt:
    case sy_gt:
    case sy_le:
    case sy_ge: return 3;
    case sy_andand: return 2;
    case sy_oror: return 1;
    default: return 0;
    }
}

bool is_assignment(Symbol symbol) { return symbol >= sy_assign && symbol <= sy_shr_assign; }

const Token& peek(const Parser& p, size_t ahead = 0) {
    size_t i = p.pos + ahead;
    return i < p.token_count ? p.tokens[i] : p.end_token;
}

const Token& next(Parser& p) {
    const Token& t = peek(p);
    if (t.kind != tk_end) ++p.pos;
    return t;
}

bool at_symbol(const Parser& p, Symbol symbol, size_t ahead = 0) {
    return peek(p, ahead).kind == tk_symbol && peek(p, ahead).symbol == symbol;
}
std::string_view text_of(const Parser& p, const Token& t) { return token_text(p.text, t); }

bool at_word(const Parser& p, std::string_view word) { return peek(p).kind == tk_name && text_of(p, peek(p)) == word; }

std::string describe(const Parser& p, const Token& t) {
    switch (t.kind) {
    case tk_name: return "'" + std::string(text_of(p, t)) + "'";
    case tk_const_name: return "'#" + std::string(text_of(p, t)) + "'";
    case tk_static_if: return "'#if'";
    case tk_number: return std::string(text_of(p, t));
    case tk_string: return "a string";
    case tk_symbol: return std::string("'") + symbol_text(t.symbol) + "'";
    case tk_newline: return "end of line";
    case tk_end: return "end of text";
    }
    return "?";
}

[[noreturn]] void fail_expected(const Parser& p, const std::string& what) {
    fail_at(peek(p).line, "expected " + what + ", found " + describe(p, peek(p)));
}

void expect_symbol(Parser& p, Symbol symbol) {
    if (!at_symbol(p, symbol)) fail_expected(p, std::string("'") + symbol_text(symbol) + "'");
    next(p);
}

// The tree's name for a tk_name or tk_const_name token. Each spelling is a text of its own, so a spelling
// without a name yet is a text the tree does not hold.
int name_of(Parser& p, const Token& t) {
    int& name = p.spelling_names[size_t(t.number)];
    if (name < 0) name = add_name(p.tree, text_of(p, t));
    return name;
}

int expect_name(Parser& p, const char* what) {
    if (peek(p).kind != tk_name) fail_expected(p, what);
    return name_of(p, next(p));
}

void skip_newlines(Parser& p) {
    while (peek(p).kind == tk_newline || at_symbol(p, sy_semicolon)) next(p);
}

// Guards recursion; every recursive descent goes through one of these.
struct Nest {
    Parser& p;
    Nest(Parser& parser, int line) : p(parser) {
        if (++p.nesting > MAX_NESTING) fail_at(line, "the program is nested too deeply");
    }
    ~Nest() { --p.nesting; }
};

bool is_type_name(const Parser& p, const Token& t) { return t.kind == tk_name && p.spelling_types[size_t(t.number)]; }

int add_expr(Parser& p, Expr e) {
    for (int child : {e.a, e.b, e.c})
        if (child >= 0) e.depth = uint16_t(std::max<int>(e.depth, p.tree.exprs[size_t(child)].depth + 1));
    if (e.depth > MAX_NESTING) fail_at(e.line, "the expression is nested too deeply");
    p.tree.exprs.push_back(e);
    return int(p.tree.exprs.size()) - 1;
}

// Appends the items to expr_lists and returns the index of the first.
int add_expr_list(Parser& p, const std::vector<int>& items) {
    int first = int(p.tree.expr_lists.size());
    p.tree.expr_lists.insert(p.tree.expr_lists.end(), items.begin(), items.end());
    return first;
}

int add_type(Parser& p, TypeSyntax t) {
    p.tree.types.push_back(t);
    return int(p.tree.types.size()) - 1;
}

// "type_of(" begins a type, not a call.
bool at_type_of(const Parser& p) { return at_word(p, "type_of") && at_symbol(p, sy_lparen, 1); }

int parse_expr(Parser& p, bool records_allowed = true);
int parse_unary(Parser& p, bool records_allowed);
int parse_block(Parser& p);

int parse_type(Parser& p) {
    const Token& t = peek(p);
    Nest nest(p, t.line);
    if (at_symbol(p, sy_at)) {
        next(p);
        return add_type(p, {ts_generic, t.line, expect_name(p, "a type parameter name"), -1, 0, -1});
    }
    if (at_symbol(p, sy_lbracket)) {
        next(p);
        int element = parse_type(p);
        if (at_symbol(p, sy_rbracket)) {
            next(p);
            return add_type(p, {ts_view, t.line, -1, element, 0, -1});
        }
        expect_symbol(p, sy_semicolon);
        if (peek(p).kind != tk_number) fail_expected(p, "the element count");
        uint64_t count = next(p).number;
        expect_symbol(p, sy_rbracket);
        return add_type(p, {ts_array, t.line, -1, element, count, -1});
    }
    if (at_type_of(p)) {
        next(p);
        next(p);
        int expr = parse_expr(p);
        expect_symbol(p, sy_rparen);
        return add_type(p, {ts_type_of, t.line, -1, -1, 0, expr});
    }
    if (!is_type_name(p, t)) fail_expected(p, "a type");
    next(p);
    return add_type(p, {ts_named, t.line, name_of(p, t), -1, 0, -1});
}

// Arguments may be types: load(<U16>, p), load(type_of(x), p), size(U8).
int parse_argument(Parser& p) {
    const Token& t = peek(p);
    if (at_symbol(p, sy_lt)) {
        next(p);
        int type = parse_type(p);
        expect_symbol(p, sy_gt);
        return add_expr(p, {ek_type_arg, sy_none, 1, t.line, -1, -1, -1, -1, type});
    }
    bool bare_type = is_type_name(p, t) && (at_symbol(p, sy_comma, 1) || at_symbol(p, sy_rparen, 1));
    if (bare_type || at_type_of(p))
        return add_expr(p, {ek_type_arg, sy_none, 1, t.line, -1, -1, -1, -1, parse_type(p)});
    return parse_expr(p);
}

// Reads "(a, b, c)" and returns the first index of the list in expr_lists.
std::pair<int, int> parse_arguments(Parser& p) {
    expect_symbol(p, sy_lparen);
    std::vector<int> args;
    while (!at_symbol(p, sy_rparen)) {
        args.push_back(parse_argument(p));
        if (!at_symbol(p, sy_comma)) break;
        next(p);
    }
    expect_symbol(p, sy_rparen);
    return {add_expr_list(p, args), int(args.size())};
}

int parse_record(Parser& p, const Token& type_token) {
    int type = add_type(p, {ts_named, type_token.line, name_of(p, type_token), -1, 0, -1});
    expect_symbol(p, sy_lbrace);
    std::vector<FieldInit> fields;
    for (;;) {
        skip_newlines(p);
        if (at_symbol(p, sy_comma)) {
            next(p);
            continue;
        }
        if (at_symbol(p, sy_rbrace)) break;
        int line = peek(p).line;
        int name = expect_name(p, "a field name");
        expect_symbol(p, sy_colon);
        fields.push_back({name, parse_expr(p), line});
    }
    expect_symbol(p, sy_rbrace);
    int first = int(p.tree.field_inits.size());
    p.tree.field_inits.insert(p.tree.field_inits.end(), fields.begin(), fields.end());
    return add_expr(p, {ek_record, sy_none, 1, type_token.line, -1, -1, -1, -1, type, first, int(fields.size())});
}

int parse_array_literal(Parser& p, int line) {
    std::vector<int> elements;
    while (!at_symbol(p, sy_rbracket)) {
        elements.push_back(parse_expr(p));
        if (!at_symbol(p, sy_comma)) break;
        next(p);
    }
    expect_symbol(p, sy_rbracket);
    Expr e{ek_array, sy_none, 1, line};
    e.first = add_expr_list(p, elements);
    e.count = int(elements.size());
    return add_expr(p, e);
}

bool starts_operand(const Token& t) {
    switch (t.kind) {
    case tk_name:
    case tk_const_name:
    case tk_number:
    case tk_string: return true;
    case tk_symbol:
        return t.symbol == sy_lparen || t.symbol == sy_lbracket || t.symbol == sy_dot || t.symbol == sy_minus ||
               t.symbol == sy_tilde || t.symbol == sy_bang;
    case tk_static_if:
    case tk_newline:
    case tk_end: return false;
    }
    return false;
}

int parse_cast(Parser& p, bool records_allowed) {
    const Token& t = peek(p);
    int type = parse_type(p);
    if (!starts_operand(peek(p))) fail_at(t.line, "the type " + std::string(text_of(p, t)) + " is used as a value");
    int operand = parse_unary(p, records_allowed);
    return add_expr(p, {ek_cast, sy_none, 1, t.line, operand, -1, -1, -1, type});
}

// "[T] operand" converts to a view; "[a, b]" is an array.
bool at_view_cast(const Parser& p) {
    return at_symbol(p, sy_lbracket) && is_type_name(p, peek(p, 1)) && at_symbol(p, sy_rbracket, 2);
}

int parse_primary(Parser& p, bool records_allowed) {
    const Token& t = peek(p);
    if (at_view_cast(p)) return parse_cast(p, records_allowed);
    if (is_type_name(p, t)) {
        bool record = records_allowed && at_symbol(p, sy_lbrace, 1) && !is_builtin_type_name(text_of(p, t));
        if (record) {
            next(p);
            return parse_record(p, t);
        }
        return parse_cast(p, records_allowed);
    }
    switch (t.kind) {
    case tk_number: next(p); return add_expr(p, {ek_number, sy_none, 1, t.line, -1, -1, -1, -1, -1, 0, 0, t.number});
    case tk_string: {
        next(p);
        Expr e{ek_string, sy_none, 1, t.line};
        e.number = t.number;
        return add_expr(p, e);
    }
    case tk_const_name: next(p); return add_expr(p, {ek_const, sy_none, 1, t.line, -1, -1, -1, name_of(p, t)});
    case tk_name: {
        next(p);
        const std::string_view word = text_of(p, t);
        if (word == "true" || word == "false")
            return add_expr(p, {ek_bool, sy_none, 1, t.line, -1, -1, -1, -1, -1, 0, 0, word == "true" ? 1u : 0u});
        int name = name_of(p, t);
        if (at_symbol(p, sy_lparen)) {
            auto [first, count] = parse_arguments(p);
            return add_expr(p, {ek_call, sy_none, 1, t.line, -1, -1, -1, name, -1, first, count});
        }
        return add_expr(p, {ek_name, sy_none, 1, t.line, -1, -1, -1, name});
    }
    case tk_symbol: break;
    case tk_static_if:
    case tk_newline:
    case tk_end: fail_expected(p, "a value");
    }
    if (t.symbol == sy_dot) {
        next(p);
        return add_expr(p, {ek_outer, sy_none, 1, t.line, -1, -1, -1, expect_name(p, "a name after '.'")});
    }
    if (t.symbol == sy_lparen) {
        next(p);
        int inner = parse_expr(p);
        expect_symbol(p, sy_rparen);
        return inner;
    }
    if (t.symbol == sy_lbracket) {
        next(p);
        return parse_array_literal(p, t.line);
    }
    fail_expected(p, "a value");
}

int parse_postfix(Parser& p, bool records_allowed) {
    int e = parse_primary(p, records_allowed);
    for (;;) {
        const Token& t = peek(p);
        if (at_symbol(p, sy_lbracket)) {
            next(p);
            int index = parse_expr(p);
            expect_symbol(p, sy_rbracket);
            e = add_expr(p, {ek_index, sy_none, 1, t.line, e, index});
            continue;
        }
        if (!at_symbol(p, sy_dot)) return e;
        next(p);
        int name = expect_name(p, "a field or function name after '.'");
        if (at_symbol(p, sy_lparen)) {
            auto [first, count] = parse_arguments(p);
            e = add_expr(p, {ek_method, sy_none, 1, t.line, e, -1, -1, name, -1, first, count});
            continue;
        }
        e = add_expr(p, {ek_field, sy_none, 1, t.line, e, -1, -1, name});
    }
}

int parse_unary(Parser& p, bool records_allowed) {
    const Token& t = peek(p);
    Nest nest(p, t.line);
    if (at_symbol(p, sy_minus) || at_symbol(p, sy_tilde) || at_symbol(p, sy_bang)) {
        next(p);
        int operand = parse_unary(p, records_allowed);
        return add_expr(p, {ek_unary, t.symbol, 1, t.line, operand});
    }
    return parse_postfix(p, records_allowed);
}

int parse_binary(Parser& p, int min_precedence, bool records_allowed) {
    int left = parse_unary(p, records_allowed);
    for (;;) {
        const Token& t = peek(p);
        int prec = t.kind == tk_symbol ? precedence(t.symbol) : 0;
        if (prec == 0 || prec < min_precedence) return left;
        next(p);
        int right = parse_binary(p, prec + 1, records_allowed);
        left = add_expr(p, {ek_binary, t.symbol, 1, t.line, left, right});
    }
}

int parse_expr(Parser& p, bool records_allowed) {
    Nest nest(p, peek(p).line);
    int condition = parse_binary(p, 1, records_allowed);
    if (!at_symbol(p, sy_question)) return condition;
    int line = next(p).line;
    int yes = parse_expr(p, records_allowed);
    expect_symbol(p, sy_colon);
    int no = parse_expr(p, records_allowed);
    return add_expr(p, {ek_conditional, sy_none, 1, line, condition, yes, no});
}

int add_block(Parser& p, int line, const std::vector<int>& stmts) {
    Block b{line, int(p.tree.stmt_lists.size()), int(stmts.size())};
    p.tree.stmt_lists.insert(p.tree.stmt_lists.end(), stmts.begin(), stmts.end());
    p.tree.blocks.push_back(b);
    return int(p.tree.blocks.size()) - 1;
}

int add_stmt(Parser& p, Stmt s) {
    p.tree.stmts.push_back(s);
    return int(p.tree.stmts.size()) - 1;
}

bool at_statement_end(const Parser& p) {
    const Token& t = peek(p);
    return t.kind == tk_newline || t.kind == tk_end || at_symbol(p, sy_semicolon) || at_symbol(p, sy_rbrace);
}

void expect_statement_end(Parser& p) {
    if (!at_statement_end(p)) fail_expected(p, "end of line");
}

int parse_variable(Parser& p, StmtKind kind, int line) {
    Stmt s{kind, sy_assign, line};
    s.name = expect_name(p, "a variable name");
    if (at_symbol(p, sy_colon)) {
        next(p);
        s.type = parse_type(p);
    }
    if (at_symbol(p, sy_assign)) {
        next(p);
        s.a = parse_expr(p);
    } else if (kind == sk_let || s.type < 0) {
        fail_expected(p, "'=' and a value");
    }
    expect_statement_end(p);
    return add_stmt(p, s);
}

int parse_const(Parser& p, int line) {
    if (peek(p).kind != tk_const_name) fail_expected(p, "a constant name such as #SIZE");
    Stmt s{sk_const, sy_assign, line};
    s.name = name_of(p, next(p));
    expect_symbol(p, sy_assign);
    s.a = parse_expr(p);
    expect_statement_end(p);
    return add_stmt(p, s);
}

std::vector<Member> parse_enum_members(Parser& p) {
    expect_symbol(p, sy_lbracket);
    std::vector<Member> members;
    while (!at_symbol(p, sy_rbracket)) {
        int line = peek(p).line;
        members.push_back({expect_name(p, "an enumeration value"), -1, -1, line});
        if (!at_symbol(p, sy_comma)) break;
        next(p);
    }
    expect_symbol(p, sy_rbracket);
    return members;
}

std::vector<Member> parse_record_members(Parser& p) {
    expect_symbol(p, sy_lbrace);
    std::vector<Member> members;
    for (;;) {
        skip_newlines(p);
        if (at_symbol(p, sy_comma)) {
            next(p);
            continue;
        }
        if (at_symbol(p, sy_rbrace)) break;
        Member m{-1, -1, -1, peek(p).line};
        m.name = expect_name(p, "a field name");
        expect_symbol(p, sy_colon);
        m.type = parse_type(p);
        if (at_symbol(p, sy_assign)) {
            next(p);
            m.default_value = parse_expr(p);
        }
        members.push_back(m);
    }
    expect_symbol(p, sy_rbrace);
    return members;
}

int parse_type_decl(Parser& p, int line) {
    TypeDecl d{-1, line};
    d.name = expect_name(p, "a type name");
    std::vector<Member> members;
    if (at_word(p, "Enum")) {
        next(p);
        d.is_enum = true;
        members = parse_enum_members(p);
    } else {
        members = parse_record_members(p);
    }
    d.first = int(p.tree.members.size());
    d.count = int(members.size());
    p.tree.members.insert(p.tree.members.end(), members.begin(), members.end());
    p.tree.type_decls.push_back(d);
    Stmt s{sk_type, sy_assign, line};
    s.name = d.name;
    s.def = int(p.tree.type_decls.size()) - 1;
    return add_stmt(p, s);
}

bool names_generic(const Parser& p, int type) {
    for (int t = type; t >= 0; t = p.tree.types[size_t(t)].element)
        if (p.tree.types[size_t(t)].kind == ts_generic) return true;
    return false;
}

int parse_def(Parser& p, int line) {
    FuncSyntax f{-1, line};
    f.name = expect_name(p, "a function name");
    expect_symbol(p, sy_lparen);
    std::vector<Param> params;
    while (!at_symbol(p, sy_rparen)) {
        Param param{-1, -1, peek(p).line};
        param.name = expect_name(p, "a parameter name");
        expect_symbol(p, sy_colon);
        param.type = parse_type(p);
        f.generic = f.generic || names_generic(p, param.type);
        params.push_back(param);
        if (!at_symbol(p, sy_comma)) break;
        next(p);
    }
    expect_symbol(p, sy_rparen);
    if (!at_symbol(p, sy_lbrace)) {
        f.result = parse_type(p);
        f.generic = f.generic || names_generic(p, f.result);
    }
    f.first_param = int(p.tree.params.size());
    f.param_count = int(params.size());
    p.tree.params.insert(p.tree.params.end(), params.begin(), params.end());
    f.body = parse_block(p);
    p.tree.funcs.push_back(f);
    Stmt s{sk_def, sy_assign, line};
    s.name = f.name;
    s.def = int(p.tree.funcs.size()) - 1;
    return add_stmt(p, s);
}

// After "}" an "else" may follow on the same or a later line.
bool take_else(Parser& p) {
    size_t saved = p.pos;
    skip_newlines(p);
    if (at_word(p, "else")) {
        next(p);
        return true;
    }
    p.pos = saved;
    return false;
}

int parse_if(Parser& p, StmtKind kind, int line) {
    Stmt s{kind, sy_assign, line};
    s.a = parse_expr(p, false);
    s.body = parse_block(p);
    if (!take_else(p)) return add_stmt(p, s);
    if (at_word(p, "if")) {
        int else_line = next(p).line;
        s.else_body = add_block(p, else_line, {parse_if(p, sk_if, else_line)});
    } else {
        s.else_body = parse_block(p);
    }
    return add_stmt(p, s);
}

int parse_loop(Parser& p, int label) {
    const Token& t = next(p);
    Stmt s{text_of(p, t) == "while" ? sk_while : sk_for, sy_assign, t.line};
    s.name = label;
    if (s.kind == sk_for) {
        Stmt loop_var{sk_var, sy_assign, peek(p).line};
        loop_var.name = expect_name(p, "the loop variable");
        if (!at_word(p, "in")) fail_expected(p, "'in'");
        next(p);
        s.a = parse_expr(p, false);
        expect_symbol(p, sy_dotdot);
        s.b = parse_expr(p, false);
        s.def = add_stmt(p, loop_var);
    } else {
        s.a = parse_expr(p, false);
    }
    s.body = parse_block(p);
    return add_stmt(p, s);
}

int parse_jump(Parser& p, StmtKind kind, int line) {
    Stmt s{kind, sy_assign, line};
    if (peek(p).kind == tk_name) s.name = name_of(p, next(p));
    expect_statement_end(p);
    return add_stmt(p, s);
}

int parse_return(Parser& p, int line) {
    Stmt s{sk_return, sy_assign, line};
    if (!at_statement_end(p)) s.a = parse_expr(p);
    expect_statement_end(p);
    return add_stmt(p, s);
}

int parse_switch(Parser& p, int line) {
    Stmt s{sk_switch, sy_assign, line};
    s.a = parse_expr(p, false);
    std::vector<CaseSyntax> cases;
    for (;;) {
        size_t saved = p.pos;
        skip_newlines(p);
        if (at_word(p, "else") && s.else_body < 0 && at_symbol(p, sy_lbrace, 1)) {
            next(p);
            s.else_body = parse_block(p);
            continue;
        }
        if (!at_word(p, "case")) {
            p.pos = saved;
            break;
        }
        CaseSyntax c{next(p).line};
        std::vector<int> values;
        for (;;) {
            values.push_back(parse_expr(p, false));
            if (!at_symbol(p, sy_comma)) break;
            next(p);
        }
        c.first = add_expr_list(p, values);
        c.count = int(values.size());
        c.body = parse_block(p);
        cases.push_back(c);
    }
    s.first = int(p.tree.cases.size());
    s.count = int(cases.size());
    p.tree.cases.insert(p.tree.cases.end(), cases.begin(), cases.end());
    return add_stmt(p, s);
}

int parse_simple(Parser& p) {
    int line = peek(p).line;
    int target = parse_expr(p);
    if (peek(p).kind == tk_symbol && is_assignment(peek(p).symbol)) {
        Stmt s{sk_assign, next(p).symbol, line};
        s.a = target;
        s.b = parse_expr(p);
        expect_statement_end(p);
        return add_stmt(p, s);
    }
    expect_statement_end(p);
    Stmt s{sk_expr, sy_assign, line};
    s.a = target;
    return add_stmt(p, s);
}

bool at_labelled_loop(const Parser& p) {
    return peek(p).kind == tk_name && at_symbol(p, sy_colon, 1) && peek(p, 2).kind == tk_name &&
           (text_of(p, peek(p, 2)) == "while" || text_of(p, peek(p, 2)) == "for");
}

int parse_statement(Parser& p) {
    const Token& t = peek(p);
    Nest nest(p, t.line);
    if (t.kind == tk_static_if) {
        next(p);
        return parse_if(p, sk_static_if, t.line);
    }
    if (at_labelled_loop(p)) {
        int label = name_of(p, next(p));
        next(p);
        return parse_loop(p, label);
    }
    if (t.kind == tk_name) {
        std::string_view w = text_of(p, t);
        if (w == "while" || w == "for") return parse_loop(p, -1);
        if (w == "var" || w == "let" || w == "const" || w == "type" || w == "def" || w == "if" || w == "break" ||
            w == "continue" || w == "return" || w == "switch") {
            next(p);
            if (w == "var") return parse_variable(p, sk_var, t.line);
            if (w == "let") return parse_variable(p, sk_let, t.line);
            if (w == "const") return parse_const(p, t.line);
            if (w == "type") return parse_type_decl(p, t.line);
            if (w == "def") return parse_def(p, t.line);
            if (w == "if") return parse_if(p, sk_if, t.line);
            if (w == "break") return parse_jump(p, sk_break, t.line);
            if (w == "continue") return parse_jump(p, sk_continue, t.line);
            if (w == "return") return parse_return(p, t.line);
            return parse_switch(p, t.line);
        }
        if (w == "else" || w == "case") fail_at(t.line, std::string(w) + " without its if or switch");
    }
    return parse_simple(p);
}

bool take_run(Parser& p, std::vector<int>& stmts);

// Statements until "}" (inside a block) or the end of the text (the main program).
std::vector<int> parse_statements(Parser& p, bool braced) {
    std::vector<int> stmts;
    for (;;) {
        skip_newlines(p);
        if (p.pos >= p.next_run_begin && take_run(p, stmts)) continue;
        if (braced && at_symbol(p, sy_rbrace)) return stmts;
        if (peek(p).kind == tk_end) {
            if (braced) fail_expected(p, "'}'");
            return stmts;
        }
        if (!braced && at_symbol(p, sy_rbrace)) fail_at(peek(p).line, "'}' without its '{'");
        stmts.push_back(parse_statement(p));
    }
}

int parse_block(Parser& p) {
    int line = peek(p).line;
    Nest nest(p, line);
    expect_symbol(p, sy_lbrace);
    std::vector<int> stmts = parse_statements(p, true);
    expect_symbol(p, sy_rbrace);
    return add_block(p, line, stmts);
}

// Per spelling: it names a type, built in or declared with `type` (before or after its uses).
std::vector<bool> spelling_types(const TokenList& list) {
    std::vector<bool> types(list.spellings.size());
    for (size_t s = 0; s < list.spellings.size(); ++s)
        types[s] = list.declared_types[s] || is_builtin_type_name(list.spellings[s]);
    return types;
}

// Per token, generated programs have 0.45 expressions, up to 0.11 types and 0.12 list items, 0.07 statements
// (each in one block's list); the tree's names are at most the tokens' spellings.
void reserve_for_tokens(Parser& p, size_t tokens, size_t spellings) {
    p.tree.exprs.reserve(tokens / 2);
    p.tree.types.reserve(tokens / 8);
    p.tree.expr_lists.reserve(tokens / 6);
    p.tree.stmts.reserve(tokens / 8);
    p.tree.stmt_lists.reserve(tokens / 8);
    p.tree.names.reserve(spellings);
}

void start_parser(Parser& p, const Token* tokens, size_t count, std::vector<bool> types) {
    p.tokens = tokens;
    p.token_count = count;
    p.end_token = tokens[count - 1];
    p.spelling_names.assign(types.size(), -1);
    p.spelling_types = std::move(types);
}

SyntaxTree parse_on_one_thread(std::string_view text) {
    TokenList list = read_tokens(text);
    Parser p;
    p.text = text;
    std::vector<bool> types = spelling_types(list);
    start_parser(p, list.tokens.data(), list.tokens.size(), std::move(types));
    p.tree.strings = std::move(list.strings);
    reserve_for_tokens(p, list.tokens.size(), list.spellings.size());
    std::vector<int> stmts = parse_statements(p, false);
    p.tree.main_block = add_block(p, 1, stmts);
    index_names(p.tree);
    return std::move(p.tree);
}

// ---- Large texts, read in slices on several threads ----
//
// The text is cut at line starts. Each slice is lexed on its own thread as if it followed a line break
// outside any brackets; the cuts are then checked against the brackets each slice leaves open and closes,
// and any doubt sends the whole text down the one-thread path. The tokens are gathered into one list, and
// each slice's thread parses the stretches of its slice that lie between brackets opened or closed in other
// slices, as runs of whole statements, each into a tree of its own. The main thread then parses the text as
// the one-thread path does, but where it meets the first statement of a run, at the nesting the run was
// parsed at, it takes the run's statements whole, renumbered into its tree. A run that was cut short (a
// statement that reaches past the run or fails, or one that might look past the run for an `else` or a
// `case`) simply ends before that statement, which the main thread then reads itself.

constexpr size_t SLICED_TEXT_MIN_BYTES = size_t(256) << 10;
// Up to this many threads read a text, each some SLICES_PER_THREAD slices in turn: slices of the same size
// need not take the same time, and the threads that end first take the slices left.
constexpr unsigned MAX_SLICE_THREADS = 8;
constexpr unsigned SLICES_PER_THREAD = 2;

// Runs `work(k)` for k in [0, count) on up to MAX_SLICE_THREADS threads, each taking the next k left;
// rethrows what the first failing k threw.
template <typename Work>
void on_slice_threads(size_t count, const Work& work) {
    korvella::rethrow_first(korvella::on_tasks(count, std::min(korvella::usable_cores(), MAX_SLICE_THREADS), work));
}

// Counts of the tree's tables, to take back a statement that was parsed in part or must be read again.
struct TreeCounts {
    size_t names = 0, types = 0, exprs = 0, field_inits = 0, stmts = 0, blocks = 0, cases = 0, params = 0, funcs = 0,
           members = 0, type_decls = 0, expr_lists = 0, stmt_lists = 0;
};

struct ParsedRun {
    size_t begin = 0;  // the token of its first statement
    size_t end = 0;    // where the main thread goes on after its last
    int nesting = 0;
    SyntaxTree tree{};
    std::vector<int> stmts{};  // its statements, in `tree`
    std::vector<uint32_t> name_spellings{};  // per name of `tree`: its spelling in the tokens
    size_t slice = 0;
    // Where the main thread took it: the tree's names for the run's, and where its rows go.
    bool taken = false;
    std::vector<int> tree_names{};
    TreeCounts base{};
    // Tokens of the run given back to the system once it was parsed, [gone_begin, gone_end): only a main thread
    // that does not take the run reads them again, and that one starts the parse again on one thread.
    size_t gone_begin = 0, gone_end = 0;
};

// Thrown where the main thread would read tokens of a run it did not take, which are gone.
struct RunTokensGone {};

// Calls `f(table, count)` for each table of rows and its count; the names, interned rather than appended,
// are the callers' own.
template <typename Tree, typename Counts, typename Visit>
void for_each_row_table(Tree& t, Counts& c, const Visit& f) {
    f(t.types, c.types);
    f(t.exprs, c.exprs);
    f(t.field_inits, c.field_inits);
    f(t.stmts, c.stmts);
    f(t.blocks, c.blocks);
    f(t.cases, c.cases);
    f(t.params, c.params);
    f(t.funcs, c.funcs);
    f(t.members, c.members);
    f(t.type_decls, c.type_decls);
    f(t.expr_lists, c.expr_lists);
    f(t.stmt_lists, c.stmt_lists);
}

TreeCounts counts_of(const SyntaxTree& t) {
    TreeCounts c{};
    c.names = t.names.size();
    for_each_row_table(t, c, [](const auto& table, size_t& count) { count = table.size(); });
    return c;
}

// The run's tree is only read through its tables, and its names are never indexed.
void cut_back(SyntaxTree& t, const TreeCounts& c) {
    t.names.resize(c.names);
    for_each_row_table(t, c, [](auto& table, size_t count) { table.resize(count); });
}

// Statements from `begin` at the given nesting, up to `end` (seen as the end of the text), a '}' or the
// first statement that fails. A statement that may have looked past `end` for its `else` or `case` is
// left out.
ParsedRun parse_run(std::string_view text, const Token* tokens, size_t begin, size_t end,
                    const std::vector<bool>& types, int nesting) {
    Parser p;
    p.text = text;
    p.tokens = tokens;
    p.token_count = end;
    p.end_token = Token{tk_end, sy_none, tokens[end - 1].line};
    p.pos = begin;
    p.nesting = nesting;
    p.spelling_names.assign(types.size(), -1);
    p.spelling_types = types;
    reserve_for_tokens(p, end - begin, 0);
    ParsedRun run;
    run.nesting = nesting;
    skip_newlines(p);
    run.begin = p.pos;
    size_t last_start = p.pos;
    TreeCounts last_counts{};
    for (;;) {
        skip_newlines(p);
        if (peek(p).kind == tk_end || at_symbol(p, sy_rbrace)) break;
        const size_t start = p.pos;
        const TreeCounts counts = counts_of(p.tree);
        try {
            run.stmts.push_back(parse_statement(p));
        } catch (const CompileError&) {
            cut_back(p.tree, counts);
            p.pos = start;
            break;
        }
        last_start = start;
        last_counts = counts;
    }
    if (!run.stmts.empty()) {
        const StmtKind last = p.tree.stmts[size_t(run.stmts.back())].kind;
        if (last == sk_if || last == sk_static_if || last == sk_switch) {
            cut_back(p.tree, last_counts);
            run.stmts.pop_back();
            p.pos = last_start;
        }
    }
    run.end = p.pos;
    run.name_spellings.resize(p.tree.names.size());
    for (size_t spelling = 0; spelling < p.spelling_names.size(); ++spelling) {
        const int name = p.spelling_names[spelling];
        if (name >= 0 && size_t(name) < p.tree.names.size()) run.name_spellings[size_t(name)] = uint32_t(spelling);
    }
    run.tree = std::move(p.tree);
    return run;
}

int moved(int index, int by) { return index < 0 ? index : index + by; }

// Room for a run's rows, which fill_run writes on the run's thread.
template <typename T>
void make_room(LargeList<T>& table, size_t count) {
    grow_unfilled(table, count);
}
template <typename T>
void make_room(std::vector<T>& table, size_t count) {
    table.resize(table.size() + count);
}

// The main thread, where it takes a run: interns the run's names in the order the run first used them, as
// the one-thread parse would have, and makes room for the run's rows after the tree's, to be filled later.
void place_run(Parser& p, ParsedRun& run, std::vector<int>& stmts) {
    SyntaxTree& tree = p.tree;
    const SyntaxTree& r = run.tree;
    run.tree_names.resize(r.names.size());
    for (size_t n = 0; n < r.names.size(); ++n) {
        int& name = p.spelling_names[run.name_spellings[n]];
        if (name < 0) name = add_name(tree, r.names[n]);
        run.tree_names[n] = name;
    }
    run.base = counts_of(tree);
    run.taken = true;
    const TreeCounts added = counts_of(r);
    for_each_row_table(tree, added, [](auto& table, size_t count) { make_room(table, count); });
    for (int s : run.stmts) stmts.push_back(s + int(run.base.stmts));
}

// Rows copied out of a run's table, whose pages go back to the system as the copy goes, from `kept` (where the
// pages given back end) up to `end`: the runs are filled in side by side, so without it the runs' trees stayed
// whole until the tree beside them was nearly full.
template <typename T>
void give_back_rows(LargeList<T>& from, size_t end, char*& kept) {
    const char* rows_end = reinterpret_cast<const char*>(from.data() + end);
    kept = discard_huge_pages(kept, size_t(rows_end - kept));
}
template <typename T>
void give_back_rows(std::vector<T>&, size_t, char*&) {}

template <typename List, typename Fix>
void fill_rows(List& to, size_t at, List& from, bool give_back, const Fix& fix) {
    constexpr size_t ROWS_AT_ONCE = std::max<size_t>(1, (size_t(2) << 20) / sizeof(from[0]));
    char* kept = reinterpret_cast<char*>(from.data());
    for (size_t begin = 0; begin < from.size(); begin += ROWS_AT_ONCE) {
        const size_t end = std::min(from.size(), begin + ROWS_AT_ONCE);
        for (size_t i = begin; i < end; ++i) {
            auto row = from[i];
            fix(row);
            to[at + i] = row;
        }
        if (give_back) give_back_rows(from, end, kept);
    }
}

// Writes the run's rows into the room made for them, renumbered: a run's rows only refer within the run. The run's
// rows are read no more.
void fill_run(SyntaxTree& tree, ParsedRun& run, bool give_back) {
    SyntaxTree& r = run.tree;
    const TreeCounts& at = run.base;
    auto name = [&](int n) { return n < 0 ? n : run.tree_names[size_t(n)]; };
    const int types = int(at.types), exprs = int(at.exprs), field_inits = int(at.field_inits), stmts = int(at.stmts),
              blocks = int(at.blocks), cases = int(at.cases), params = int(at.params), funcs = int(at.funcs),
              members = int(at.members), type_decls = int(at.type_decls), expr_lists = int(at.expr_lists),
              stmt_lists = int(at.stmt_lists);
    fill_rows(tree.types, at.types, r.types, give_back, [&](TypeSyntax& t) {
        t.name = name(t.name);
        t.element = moved(t.element, types);
        t.expr = moved(t.expr, exprs);
    });
    fill_rows(tree.exprs, at.exprs, r.exprs, give_back, [&](Expr& e) {
        e.a = moved(e.a, exprs);
        e.b = moved(e.b, exprs);
        e.c = moved(e.c, exprs);
        e.name = name(e.name);
        e.type = moved(e.type, types);
        if (e.kind == ek_call || e.kind == ek_method || e.kind == ek_array) e.first += expr_lists;
        if (e.kind == ek_record) e.first += field_inits;
    });
    fill_rows(tree.field_inits, at.field_inits, r.field_inits, give_back, [&](FieldInit& f) {
        f.name = name(f.name);
        f.expr = moved(f.expr, exprs);
    });
    fill_rows(tree.stmts, at.stmts, r.stmts, give_back, [&](Stmt& s) {
        s.name = name(s.name);
        s.type = moved(s.type, types);
        s.a = moved(s.a, exprs);
        s.b = moved(s.b, exprs);
        s.body = moved(s.body, blocks);
        s.else_body = moved(s.else_body, blocks);
        if (s.kind == sk_switch) s.first += cases;
        if (s.kind == sk_for) s.def = moved(s.def, stmts);
        if (s.kind == sk_def) s.def = moved(s.def, funcs);
        if (s.kind == sk_type) s.def = moved(s.def, type_decls);
    });
    fill_rows(tree.blocks, at.blocks, r.blocks, give_back, [&](Block& b) { b.first += stmt_lists; });
    fill_rows(tree.cases, at.cases, r.cases, give_back, [&](CaseSyntax& c) {
        c.first += expr_lists;
        c.body = moved(c.body, blocks);
    });
    fill_rows(tree.params, at.params, r.params, give_back, [&](Param& param) {
        param.name = name(param.name);
        param.type = moved(param.type, types);
    });
    fill_rows(tree.funcs, at.funcs, r.funcs, give_back, [&](FuncSyntax& f) {
        f.name = name(f.name);
        f.first_param += params;
        f.result = moved(f.result, types);
        f.body = moved(f.body, blocks);
    });
    fill_rows(tree.members, at.members, r.members, give_back, [&](Member& m) {
        m.name = name(m.name);
        m.type = moved(m.type, types);
        m.default_value = moved(m.default_value, exprs);
    });
    fill_rows(tree.type_decls, at.type_decls, r.type_decls, give_back, [&](TypeDecl& d) {
        d.name = name(d.name);
        d.first += members;
    });
    fill_rows(tree.expr_lists, at.expr_lists, r.expr_lists, give_back, [&](int& e) { e += exprs; });
    fill_rows(tree.stmt_lists, at.stmt_lists, r.stmt_lists, give_back, [&](int& s) { s += stmts; });
}

// The main thread has gone past the run, taken or not.
void pass_run(const ParsedRun& run) {
    if (!run.taken && run.gone_end > run.gone_begin) throw RunTokensGone{};
}

void aim_at_next_run(Parser& p) {
    const std::vector<ParsedRun>& runs = *p.runs;
    while (p.next_run < runs.size() && runs[p.next_run].begin < p.pos) pass_run(runs[p.next_run++]);
    p.next_run_begin = p.next_run < runs.size() ? runs[p.next_run].begin : SIZE_MAX;
}

// At the start of a statement: takes the run that begins here when it was parsed at this nesting.
bool take_run(Parser& p, std::vector<int>& stmts) {
    aim_at_next_run(p);
    if (p.next_run_begin != p.pos) return false;
    ParsedRun& run = (*p.runs)[p.next_run++];
    const bool fits = run.nesting == p.nesting;
    if (fits) {
        place_run(p, run, stmts);
        p.statements_ahead += run.tree.stmts.size();
        p.pos = run.end;
    }
    pass_run(run);
    aim_at_next_run(p);
    return fits;
}

// Where to cut the text for `slices` slices of about the same size. Each cut is just after a blank line near
// its place, where statements are most likely to begin at the outer level, else just after a line break.
std::vector<size_t> choose_cuts(std::string_view text, unsigned slices) {
    std::vector<size_t> cuts;
    constexpr size_t SEARCH_BYTES = 4096;
    for (unsigned k = 1; k < slices; ++k) {
        const size_t place = text.size() / slices * k;
        if (place >= text.size()) break;
        const size_t line = text.find('\n', place);
        if (line == std::string_view::npos) break;
        size_t cut = line + 1;
        const size_t blank = text.substr(place, SEARCH_BYTES).find("\n\n");
        if (blank != std::string_view::npos) cut = place + blank + 2;
        if (cut >= text.size() || (!cuts.empty() && cut <= cuts.back())) continue;
        cuts.push_back(cut);
    }
    return cuts;
}

// A spelling of a slice, with what numbering it needs beside it: its part reads them in order.
struct SortedSpelling {
    uint64_t hash = 0;  // hash_name
    std::string_view text{};
    uint32_t spelling = 0;  // in the slice
    uint32_t number = 0;    // in its part, once numbered
    bool declared_type = false;
};

struct LexedSlice {
    size_t index = 0;
    std::string_view text{};
    TokenSlice tokens{};
    // The slice's spellings by the part of the text's spellings they fall into (part_of): those of part j
    // are by_part[part_starts[j]] up to by_part[part_starts[j + 1]], in the slice's order.
    std::vector<SortedSpelling> by_part{};
    std::vector<uint32_t> part_starts{};
    bool failed = false;                 // a CompileError: the one-thread path tells which one
    // Filled once every slice is read:
    int first_line = 0;
    size_t first_token = 0, first_string = 0;
    int depth = 0;                      // brackets open where the slice begins
    std::vector<uint32_t> spellings{};  // the slice's spellings, as the whole text's
};

// The whole text's spellings fall into parts by their hash, as many as there are slices, numbered side by
// side; a spelling's number in the text is its part's first number plus its number in the part. Any
// numbering serves, as long as one text has one number: the tree numbers its names in the order the parse
// first meets them.
size_t part_of(uint64_t hash, size_t parts) { return size_t(hash >> 40) % parts; }

// Hashes the slice's spellings and sorts them by part, on the slice's thread.
void sort_spellings_by_part(LexedSlice& slice, size_t parts) {
    const TokenList& list = slice.tokens.list;
    std::vector<uint64_t> hashes(list.spellings.size());
    slice.part_starts.assign(parts + 1, 0);
    for (size_t s = 0; s < hashes.size(); ++s) {
        hashes[s] = hash_name(list.spellings[s]);
        ++slice.part_starts[part_of(hashes[s], parts) + 1];
    }
    for (size_t j = 0; j < parts; ++j) slice.part_starts[j + 1] += slice.part_starts[j];
    std::vector<uint32_t> next(slice.part_starts.begin(), slice.part_starts.end() - 1);
    slice.by_part.resize(hashes.size());
    for (size_t s = 0; s < hashes.size(); ++s)
        slice.by_part[next[part_of(hashes[s], parts)]++] = {hashes[s], list.spellings[s], uint32_t(s), 0,
                                                             bool(list.declared_types[s])};
    slice.spellings.resize(hashes.size());
}

struct SpellingPart {
    std::vector<std::string_view> spellings{};  // in the order they first appear in the text
    std::vector<uint64_t> hashes{};
    std::vector<NameSlot> index{};
    std::vector<bool> types{};  // it names a type, built in or declared
};

// Numbers the slices' spellings that fall into `part`, within the part, in text order.
void number_part(std::vector<LexedSlice>& slices, size_t part, SpellingPart& out) {
    size_t expected = 0;
    for (const LexedSlice& slice : slices) expected += slice.part_starts[part + 1] - slice.part_starts[part];
    reserve_name_index(out.index, out.spellings, expected);
    for (LexedSlice& slice : slices) {
        for (size_t at = slice.part_starts[part]; at < slice.part_starts[part + 1]; ++at) {
            SortedSpelling& sorted = slice.by_part[at];
            const auto id = size_t(intern_hashed_name_in(out.index, out.spellings, sorted.text, sorted.hash));
            sorted.number = uint32_t(id);
            if (id == out.types.size()) {
                out.types.push_back(is_builtin_type_name(sorted.text));
                out.hashes.push_back(sorted.hash);
            }
            if (sorted.declared_type) out.types[id] = true;
        }
    }
}

// Per spelling of the whole text.
struct TextSpellings {
    std::vector<bool> types{};  // it names a type
    std::vector<uint64_t> hashes{};
};

// Numbers every slice's spellings as the whole text's, the parts side by side.
TextSpellings number_spellings(std::vector<LexedSlice>& slices) {
    std::vector<SpellingPart> parts(slices.size());
    on_slice_threads(parts.size(), [&](size_t part) { number_part(slices, part, parts[part]); });
    std::vector<uint32_t> first(parts.size());
    TextSpellings text;
    for (size_t part = 0; part < parts.size(); ++part) {
        first[part] = uint32_t(text.types.size());
        text.types.insert(text.types.end(), parts[part].types.begin(), parts[part].types.end());
        text.hashes.insert(text.hashes.end(), parts[part].hashes.begin(), parts[part].hashes.end());
    }
    on_slice_threads(slices.size(), [&](size_t k) {
        LexedSlice& slice = slices[k];
        for (size_t part = 0; part < parts.size(); ++part)
            for (size_t at = slice.part_starts[part]; at < slice.part_starts[part + 1]; ++at)
                slice.spellings[slice.by_part[at].spelling] = slice.by_part[at].number + first[part];
    });
    return text;
}

// Each tree name's hash, from its spelling's.
std::vector<uint64_t> name_hashes(const Parser& p, const std::vector<uint64_t>& spelling_hashes) {
    std::vector<uint64_t> hashes(p.tree.names.size());
    for (size_t s = 0; s < p.spelling_names.size(); ++s)
        if (p.spelling_names[s] >= 0) hashes[size_t(p.spelling_names[s])] = spelling_hashes[s];
    return hashes;
}

// Room for the tokens of the whole text, filled by the slices' threads side by side.
struct TokenBuffer {
    Token* data = nullptr;
    size_t count = 0;
    explicit TokenBuffer(size_t n) : data(static_cast<Token*>(take_large_block(n * sizeof(Token)))), count(n) {}
    TokenBuffer(const TokenBuffer&) = delete;
    TokenBuffer& operator=(const TokenBuffer&) = delete;
    ~TokenBuffer() { release(); }
    void release() noexcept {
        if (data != nullptr) give_back_large_block(data, count * sizeof(Token));
        data = nullptr;
    }
};

// True when the one-thread lexer would have read each slice as its own thread did: every cut ends a slice
// that ends in a line break token, and only braces are open there (inside them line breaks are tokens).
bool cuts_are_sound(std::vector<LexedSlice>& slices) {
    std::vector<Symbol> open;
    for (size_t k = 0; k < slices.size(); ++k) {
        LexedSlice& slice = slices[k];
        const LargeList<Token>& ts = slice.tokens.list.tokens;
        if (ts.empty() || ts.front().kind == tk_newline) return false;
        if (k + 1 < slices.size() && ts.back().kind != tk_newline) return false;
        if (std::any_of(open.begin(), open.end(), [](Symbol s) { return s != sy_lbrace; })) return false;
        slice.depth = int(open.size());
        open.resize(open.size() - std::min(open.size(), size_t(slice.tokens.unmatched_closes)));
        open.insert(open.end(), slice.tokens.open_brackets.begin(), slice.tokens.open_brackets.end());
    }
    return true;
}

// The main thread peeks a few tokens past where it stands and never reads back: of a run it takes it reads no more
// than the first tokens before it, and the tokens from the run's end on after it.
constexpr size_t RUN_TOKENS_KEPT_AT_ENDS = 256;

// The tokens inside a parsed run go back to the system at once: at a million components the tokens (1.5 GB) and
// the runs' trees (1.8 GB) were otherwise resident together, the parse's peak.
void give_back_run_tokens(Token* all, ParsedRun& run) {
    if (run.end - run.begin <= 2 * RUN_TOKENS_KEPT_AT_ENDS) return;
    run.gone_begin = run.begin + RUN_TOKENS_KEPT_AT_ENDS;
    run.gone_end = run.end - RUN_TOKENS_KEPT_AT_ENDS;
    discard_pages(all + run.gone_begin, (run.gone_end - run.gone_begin) * sizeof(Token));
}

// Copies the slice's tokens into the whole list, as the whole text's (lines, spellings, strings), and
// parses its runs.
void gather_and_parse_slice(std::string_view text, LexedSlice& slice, Token* all, const std::vector<bool>& types,
                            size_t min_run_tokens, bool give_back, std::vector<ParsedRun>& runs) {
    const LargeList<Token>& ts = slice.tokens.list.tokens;
    Token* out = all + slice.first_token;
    const auto slice_offset = uint32_t(slice.text.data() - text.data());
    // Stretches between the brackets this slice closes for earlier ones or leaves open for later ones:
    // the closing ones all come before the open ones.
    std::vector<size_t> open;
    std::vector<size_t> closes;
    for (size_t i = 0; i < ts.size(); ++i) {
        Token t = ts[i];
        t.line += slice.first_line;
        t.offset += slice_offset;
        if (t.kind == tk_name || t.kind == tk_const_name) t.number = slice.spellings[size_t(t.number)];
        if (t.kind == tk_string) t.number += slice.first_string;
        new (out + i) Token(t);
        if (t.kind != tk_symbol) continue;
        if (t.symbol == sy_lparen || t.symbol == sy_lbracket || t.symbol == sy_lbrace) {
            open.push_back(i);
        } else if (t.symbol == sy_rparen || t.symbol == sy_rbracket || t.symbol == sy_rbrace) {
            if (open.empty())
                closes.push_back(i);
            else
                open.pop_back();
        }
    }
    // The slice's own list is read no more: given back before the runs take room of their own.
    const size_t count = ts.size();
    slice.tokens.list.tokens = LargeList<Token>{};
    std::vector<size_t> edges = closes;
    edges.insert(edges.end(), open.begin(), open.end());
    size_t from = 0;
    int depth = slice.depth;
    for (size_t e = 0; e <= edges.size(); ++e) {
        size_t to = e < edges.size() ? edges[e] : count;
        // A stretch that ends at a bracket ends after its last line break: what follows it belongs with the
        // bracket's statement.
        if (e < edges.size()) {
            while (to > from && out[to - 1].kind != tk_newline) --to;
        } else if (out[count - 1].kind == tk_end) {
            --to;
        }
        if (to > from && to - from >= min_run_tokens) {
            ParsedRun run = parse_run(text, all, slice.first_token + from, slice.first_token + to, types, 2 * depth);
            run.slice = slice.index;
            if (!run.stmts.empty()) {
                // A token given back reads as a name of the first spelling until the main thread finds it did not
                // take the run: only where there is one.
                if (give_back && !types.empty()) give_back_run_tokens(all, run);
                runs.push_back(std::move(run));
            }
        }
        if (e == edges.size()) break;
        from = edges[e] + 1;
        if (e < closes.size())
            depth = std::max(0, depth - 1);
        else
            ++depth;
    }
}

// What the sliced parse holds goes before the text is read again on one thread.
SyntaxTree parse_again_on_one_thread(std::string_view text, Parser& p, std::vector<ParsedRun>& runs,
                                     TokenBuffer& all) {
    p.tree = SyntaxTree{};
    p.tokens = nullptr;
    std::vector<ParsedRun>().swap(runs);
    all.release();
    return parse_on_one_thread(text);
}

SyntaxTree parse_in_slices(std::string_view text, const std::vector<size_t>& cuts, size_t min_run_tokens,
                           size_t* statements_ahead, size_t give_back_min_bytes) {
    std::vector<LexedSlice> slices(cuts.size() + 1);
    for (size_t k = 0; k < slices.size(); ++k) {
        const size_t from = k == 0 ? 0 : cuts[k - 1];
        const size_t to = k < cuts.size() ? cuts[k] : text.size();
        slices[k].index = k;
        slices[k].text = text.substr(from, to - from);
    }
    on_slice_threads(slices.size(), [&](size_t k) {
        LexedSlice& slice = slices[k];
        try {
            slice.tokens = read_token_slice(slice.text, 0, k + 1 == slices.size());
        } catch (const CompileError&) {
            slice.failed = true;
            return;
        }
        sort_spellings_by_part(slice, slices.size());
    });
    if (std::any_of(slices.begin(), slices.end(), [](const LexedSlice& s) { return s.failed; }) ||
        !cuts_are_sound(slices))
        return parse_on_one_thread(text);

    Parser p;
    p.text = text;
    int line = 1;
    size_t tokens = 0;
    for (LexedSlice& slice : slices) {
        slice.first_line = line;
        slice.first_token = tokens;
        slice.first_string = p.tree.strings.size();
        line += slice.tokens.end_line;
        tokens += slice.tokens.list.tokens.size();
        for (std::string& s : slice.tokens.list.strings) p.tree.strings.push_back(std::move(s));
    }
    TextSpellings spellings = number_spellings(slices);
    std::vector<bool> types = std::move(spellings.types);

    // The tokens' list and the tree's tables, new to a first compile, are backed side by side before either fills.
    start_backing_together();
    TokenBuffer all(tokens);
    reserve_for_tokens(p, all.count, spellings.hashes.size());
    back_together();
    // Tokens this many are not kept for the next compile (large_lists.hpp), nor is much else of this one.
    const bool give_back = tokens * sizeof(Token) > give_back_min_bytes;
    std::vector<std::vector<ParsedRun>> slice_runs(slices.size());
    on_slice_threads(slices.size(), [&](size_t k) {
        gather_and_parse_slice(text, slices[k], all.data, types, min_run_tokens, give_back, slice_runs[k]);
    });
    std::vector<ParsedRun> runs;
    for (std::vector<ParsedRun>& own : slice_runs)
        for (ParsedRun& run : own) runs.push_back(std::move(run));

    start_parser(p, all.data, all.count, std::move(types));
    p.runs = &runs;
    std::vector<int> stmts{};
    try {
        aim_at_next_run(p);
        stmts = parse_statements(p, false);
        for (const ParsedRun& run : runs) pass_run(run);
    } catch (const RunTokensGone&) {
        return parse_again_on_one_thread(text, p, runs, all);
    } catch (const CompileError&) {
        // Where the error lies, the tokens of a run not taken may have been read; the one-thread parse tells.
        if (std::any_of(runs.begin(), runs.end(), [](const ParsedRun& run) { return run.gone_end > run.gone_begin; }))
            return parse_again_on_one_thread(text, p, runs, all);
        throw;
    }
    p.tree.main_block = add_block(p, 1, stmts);
    // The rows below are filled from the runs' trees alone: the tokens, the largest table of a large text, go
    // before the tree grows to its full size beside the runs' trees.
    p.tokens = nullptr;
    all.release();
    // The names are indexed beside the rows being filled in, which leave them alone; first, as the longest.
    on_slice_threads(slices.size() + 1, [&](size_t k) {
        if (k == 0) return index_hashed_names(p.tree, name_hashes(p, spellings.hashes));
        for (ParsedRun& run : runs) {
            if (run.slice != k - 1) continue;
            if (run.taken) fill_run(p.tree, run, give_back);
            run.tree = SyntaxTree{};
        }
    });
    if (statements_ahead != nullptr) *statements_ahead = p.statements_ahead;
    return std::move(p.tree);
}

}  // namespace

bool is_builtin_type_name(std::string_view name) {
    if (name == "Int" || name == "Bool" || name == "String" || name == "Ptr" || name == "Time" || name == "Seed")
        return true;
    if (name.size() < 2 || name.size() > 3 || (name[0] != 'U' && name[0] != 'S') || name[1] == '0') return false;
    int bits = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        bits = bits * 10 + (c - '0');
    }
    return bits >= 1 && bits <= 64;
}

SyntaxTree parse_program(std::string_view text) {
    const unsigned slices = text.size() < SLICED_TEXT_MIN_BYTES
                                ? 1
                                : std::min(korvella::usable_cores(), MAX_SLICE_THREADS) * SLICES_PER_THREAD;
    return parse_program_in_slices(text, choose_cuts(text, slices));
}

SyntaxTree parse_program_in_slices(std::string_view text, const std::vector<size_t>& cuts, size_t min_run_tokens,
                                   size_t* statements_ahead, size_t give_back_min_bytes) {
    if (text.size() > MAX_TEXT_BYTES) fail_at(1, "the program text is too long to read");
    bool line_starts = true;
    for (size_t k = 0; k < cuts.size(); ++k)
        line_starts =
            line_starts && cuts[k] > (k == 0 ? 0 : cuts[k - 1]) && cuts[k] < text.size() && text[cuts[k] - 1] == '\n';
    if (statements_ahead != nullptr) *statements_ahead = 0;
    if (cuts.empty() || !line_starts) return parse_on_one_thread(text);
    return parse_in_slices(text, cuts, min_run_tokens, statements_ahead, give_back_min_bytes);
}

}  // namespace simlang
