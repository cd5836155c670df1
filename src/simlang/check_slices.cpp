// Long blocks (the step functions of large boards: component after component) checked in slices on several
// threads. Each thread checks its slices with a check of its own that reads the main check's tables and numbers
// what it adds apart; the main check then moves the slices' rows in, in order, renumbered, so that the program
// is the one the serial check gives. A slice sees the variables that the block declares before it, with the
// types their statements show (foreseen where the slice meets them); a slice whose view may differ from the
// serial one (a type foreseen wrongly or not at all, a mistake, anything it cannot do alone) is checked again
// by the main check, and so is everything after it.
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include <malloc.h>

#include "checker_state.hpp"
#include "native/threads.hpp"

namespace simlang {
namespace {

// Slices a long block is cut into per thread.
constexpr size_t CHECK_SLICES_PER_THREAD = 3;
// A slice numbers its loops from here, apart from the loops around the block.
constexpr int SLICE_LOOP_BASE = 1 << 30;

// The variables declared at the top of the block, by place.
struct BlockPlan {
    std::vector<int> first_decl{};
    std::vector<uint8_t> repeated{};
    // Whether what is checked after the block may look into its scope: the functions and constants it
    // declares, or the main program's globals.
    bool looked_into = false;
};

// Where a slice's rows begin or end in the tables of a check: the slice's own (a thread's check takes slice
// after slice into the same tables) or the main check's.
struct Rows {
    size_t values = 0, value_lists = 0, actions = 0, action_lists = 0, blocks = 0, switch_cases = 0;
    size_t variables = 0, calls = 0, captured = 0;
    int loops = 0;
};

Rows rows_of(const Checker& w) {
    return {w.out.values.size(),     w.out.value_lists.size(),  w.out.actions.size(),   w.out.action_lists.size(),
            w.out.blocks.size(),     w.out.switch_cases.size(), w.out.variables.size(), w.out.calls.size(),
            w.captured_outer.size(), w.out.loop_count};
}

struct SliceResult {
    int first = 0, last = 0;     // its statements, by place in the block
    Checker* check{};            // the check that took it
    Rows from{}, to{};           // its rows there
    std::vector<int> actions{};  // its statements' actions, as its check numbers them
    // Per statement of it that declares a variable: the place and the variable, counted from from.variables.
    std::vector<std::pair<int, int>> declared{};
    bool sound = false;
    // The tree's expressions that its statements hold, by index: [first_expr, last_expr], none when first > last.
    int first_expr = INT32_MAX, last_expr = -1;
    // Its statements declare a function, a constant or a type, whose expressions the check may read again later.
    bool declares = false;
    Rows at{};                   // where its rows go in the main check's tables
    std::vector<int> var_ids{};  // per variable of it: its id in the main check
};

// The check that a thread runs its slices with, and those it gave up (their rows may still be kept).
struct SliceWorker {
    std::unique_ptr<Checker> check{};
    SliceView view{};
    std::unordered_map<int, int> foreseen{};  // by place of the block: see SliceView
    std::vector<std::unique_ptr<Checker>> retired{};
};

const Stmt& block_stmt(const Checker& c, int block, int place) {
    return c.tree.stmts[size_t(c.tree.stmt_lists[size_t(c.tree.blocks[size_t(block)].first + place)])];
}

bool declares_variable(const Stmt& s) { return s.kind == sk_var || s.kind == sk_let; }

// ---- foreseeing the types of the block's variables ----

// Foreseen types are worked out in a slice's check, when it meets a variable of the block declared before it:
// few of them are, and a serial pass over them all would cost what a slice does.
constexpr int FORESEEN_UNKNOWN = -1;
constexpr int FORESEEN_NOT_YET = -2;
// Deeper chains of declarations, each foreseen from the one before, are left to the serial check.
constexpr int FORESEEN_MAX_DEPTH = 64;

int named_type(const Checker& c, int type_syntax) {
    const TypeSyntax& t = c.tree.types[size_t(type_syntax)];
    if (t.kind != ts_named) return -1;
    const int builtin = builtin_type_of(c, t.name);
    if (builtin >= 0) return builtin;
    auto it = c.type_of_name.find(t.name);
    return it == c.type_of_name.end() ? -1 : it->second;
}

int foreseen_at(Checker& c, int place, int depth);

// The type of the variable the name stands for at that place of the block: one the block declares before,
// else one of the scopes around the block.
int foreseen_name_type(Checker& c, int name, bool outer, int place, int depth) {
    const SliceView& view = *c.slice;
    const int declared = (*view.first_decl)[size_t(name)];
    if (declared >= 0 && declared < place)
        return (*view.repeated)[size_t(name)] ? FORESEEN_UNKNOWN : foreseen_at(c, declared, depth + 1);
    const Checker& main = *view.main;
    if (!may_be_declared(main, name, NAME_VARIABLE)) return FORESEEN_UNKNOWN;
    for (int s = view.block_scope; s >= 0 && (outer || main.scopes[size_t(s)].function == main.ctx.function);
         s = main.scopes[size_t(s)].parent) {
        const int var = find_id(main.scope_vars, scope_key(s, name));
        if (var >= 0) return main.out.variables[size_t(var)].type;
    }
    return FORESEEN_UNKNOWN;
}

// The type the check gives the expression if it accepts it; unknown where that is not plain from the text.
int foreseen_type(Checker& c, int expr, int place, int depth) {
    const Expr& e = c.tree.exprs[size_t(expr)];
    const TypeTable& types = c.out.types;
    switch (e.kind) {
    case ek_number: return e.number <= uint64_t(INT64_MAX) ? TYPE_INT : TYPE_U64;
    case ek_bool: return TYPE_BOOL;
    case ek_string: return TYPE_STRING;
    case ek_name: return foreseen_name_type(c, e.name, false, place, depth);
    case ek_outer: return foreseen_name_type(c, e.name, true, place, depth);
    case ek_cast: return named_type(c, e.type);
    case ek_unary: return e.op == sy_bang ? TYPE_BOOL : foreseen_type(c, e.a, place, depth);
    case ek_call: {
        if (builtin_call_of(c, e.name) != bc_load || e.count != 2) return FORESEEN_UNKNOWN;
        const Expr& type_arg = c.tree.exprs[size_t(c.tree.expr_lists[size_t(e.first)])];
        return type_arg.kind == ek_type_arg ? named_type(c, type_arg.type) : FORESEEN_UNKNOWN;
    }
    case ek_binary: {
        switch (e.op) {
        case sy_eq:
        case sy_ne:
        case sy_lt:
        case sy_le:
        case sy_gt:
        case sy_ge:
        case sy_andand:
        case sy_oror: return TYPE_BOOL;
        default: break;
        }
        const int a = foreseen_type(c, e.a, place, depth);
        const int b = a < 0 ? FORESEEN_UNKNOWN : foreseen_type(c, e.b, place, depth);
        if (b < 0) return FORESEEN_UNKNOWN;
        if (e.op == sy_shl || e.op == sy_shr) return is_integer(types, a) && is_integer(types, b) ? a : -1;
        if (is_integer(types, a) && is_integer(types, b)) return common_integer_type(types, a, b);
        const bool bitwise = e.op == sy_amp || e.op == sy_pipe || e.op == sy_caret;
        if (bitwise && a == TYPE_BOOL && b == TYPE_BOOL) return TYPE_BOOL;
        if (e.op == sy_plus && a == TYPE_STRING && b == TYPE_STRING) return TYPE_STRING;
        return FORESEEN_UNKNOWN;
    }
    case ek_conditional: {
        // As the check joins the two choices.
        const int yes = foreseen_type(c, e.b, place, depth);
        const int no = yes < 0 ? FORESEEN_UNKNOWN : foreseen_type(c, e.c, place, depth);
        if (no < 0) return FORESEEN_UNKNOWN;
        if (yes == no) return yes;
        return is_integer(types, yes) && is_integer(types, no) ? common_integer_type(types, yes, no) : FORESEEN_UNKNOWN;
    }
    default: return FORESEEN_UNKNOWN;
    }
}

// The foreseen type of the variable that the statement at the place declares.
int foreseen_at(Checker& c, int place, int depth) {
    int& known = c.slice->foreseen->try_emplace(place, FORESEEN_NOT_YET).first->second;
    if (known != FORESEEN_NOT_YET) return known;
    if (depth > FORESEEN_MAX_DEPTH) return FORESEEN_UNKNOWN;
    const Stmt& s = block_stmt(c, c.slice->block, place);
    int type = FORESEEN_UNKNOWN;
    if (s.type >= 0)
        type = named_type(c, s.type);
    else if (s.a >= 0)
        type = foreseen_type(c, s.a, place, depth);
    known = type;  // a map's entries stay where they are as it grows, so the reference holds across the calls above
    return type;
}

// Runs in the main check before the slices: which places of the block declare which names.
BlockPlan plan_block(Checker& c, int block) {
    const int count = c.tree.blocks[size_t(block)].count;
    BlockPlan plan;
    plan.first_decl.assign(c.out.names.size(), -1);
    plan.repeated.assign(c.out.names.size(), 0);
    for (int i = 0; i < count; ++i) {
        const Stmt& s = block_stmt(c, block, i);
        if (!declares_variable(s)) continue;
        int& first = plan.first_decl[size_t(s.name)];
        if (first < 0)
            first = i;
        else
            plan.repeated[size_t(s.name)] = 1;
        // Only lets the lookups of the name through, which then find what the serial check finds.
        c.declared_as[size_t(s.name)] |= NAME_VARIABLE;
    }
    plan.looked_into = c.ctx.function < 0;
    for (int i = 0; i < count && !plan.looked_into; ++i) {
        const StmtKind kind = block_stmt(c, block, i).kind;
        plan.looked_into = kind == sk_def || kind == sk_const;
    }
    return plan;
}

// ---- checking a slice ----

void start_slice_worker(SliceWorker& worker, const Checker& main, const SliceView& view, double share) {
    std::unique_ptr<Checker> check(new Checker{main.tree});
    Checker& w = *check;
    w.out.types = main.out.types;
    w.out.strings = main.out.strings;
    w.out.functions = main.out.functions;
    w.out.const_arrays = main.out.const_arrays;
    w.out.loop_count = SLICE_LOOP_BASE;
    w.scopes = main.scopes;
    w.scope_consts = main.scope_consts;
    w.consts = main.consts;
    w.decls = main.decls;
    w.module_funcs = main.module_funcs;
    w.decl_of_stmt = main.decl_of_stmt;
    w.type_of_name = main.type_of_name;
    w.enum_members = main.enum_members;
    w.name_in_scope = main.name_in_scope;
    w.declared_as = main.declared_as;
    w.var_base = int(main.out.variables.size());
    const SyntaxTree& tree = main.tree;
    auto part = [&](size_t rows) { return size_t(double(rows) * share) + 256; };
    w.out.values.reserve(part(tree.exprs.size() + tree.stmts.size()));
    w.out.value_lists.reserve(part(tree.expr_lists.size()));
    w.out.actions.reserve(part(tree.stmts.size()));
    w.out.action_lists.reserve(part(tree.stmt_lists.size()));
    worker.view = view;
    worker.view.foreseen = &worker.foreseen;
    w.slice = &worker.view;
    worker.check = std::move(check);
}

void check_slice(SliceWorker& worker, const Checker& main, int block, SliceResult& r) {
    Checker& w = *worker.check;
    worker.view.first = r.first;
    // The slice before left its scopes and names behind: this one must not find them.
    w.ctx = main.ctx;
    w.scopes.resize(main.scopes.size());
    clear_ids(w.scope_vars);
    r.check = &w;
    r.from = rows_of(w);
    for (int i = r.first; i < r.last; ++i) {
        const int stmt = main.tree.stmt_lists[size_t(main.tree.blocks[size_t(block)].first + i)];
        check_statement(w, stmt, r.actions);
        if (declares_variable(main.tree.stmts[size_t(stmt)]))
            r.declared.push_back({i, int(w.out.variables.size() - r.from.variables) - 1});
    }
    r.to = rows_of(w);
    // What a slice may not add (it would be numbered differently) stops it where it is added; a new type only
    // shows here.
    r.sound = w.out.types.types.size() == main.out.types.types.size() && w.pending.empty();
}

// ---- the tree's expressions of the slices ----

void note_block_exprs(const SyntaxTree& tree, int block, SliceResult& r);

void note_expr(const SyntaxTree& tree, int expr, SliceResult& r) {
    if (expr < 0) return;
    r.first_expr = std::min(r.first_expr, expr);
    r.last_expr = std::max(r.last_expr, expr);
    const Expr& e = tree.exprs[size_t(expr)];
    note_expr(tree, e.a, r);
    note_expr(tree, e.b, r);
    note_expr(tree, e.c, r);
    if (e.kind == ek_call || e.kind == ek_method || e.kind == ek_array)
        for (int i = 0; i < e.count; ++i) note_expr(tree, tree.expr_lists[size_t(e.first + i)], r);
    if (e.kind == ek_record)
        for (int i = 0; i < e.count; ++i) note_expr(tree, tree.field_inits[size_t(e.first + i)].expr, r);
}

void note_stmt_exprs(const SyntaxTree& tree, int stmt, SliceResult& r) {
    const Stmt& s = tree.stmts[size_t(stmt)];
    if (s.kind == sk_def || s.kind == sk_const || s.kind == sk_type) r.declares = true;
    note_expr(tree, s.a, r);
    note_expr(tree, s.b, r);
    if (s.body >= 0) note_block_exprs(tree, s.body, r);
    if (s.else_body >= 0) note_block_exprs(tree, s.else_body, r);
    if (s.kind == sk_switch)
        for (int i = 0; i < s.count; ++i) {
            const CaseSyntax& k = tree.cases[size_t(s.first + i)];
            for (int v = 0; v < k.count; ++v) note_expr(tree, tree.expr_lists[size_t(k.first + v)], r);
            note_block_exprs(tree, k.body, r);
        }
}

void note_block_exprs(const SyntaxTree& tree, int block, SliceResult& r) {
    const Block& b = tree.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) note_stmt_exprs(tree, tree.stmt_lists[size_t(b.first + i)], r);
}

// The expressions of a kept slice are read no more once all the block's slices are checked, unless it declares
// something: the tree is parsed in the text's order, so what lies between the first and the last of them is the
// slice's statements' own. Given back in whole huge pages.
void discard_slice_exprs(Checker& c, int first_expr, int last_expr) {
    if (first_expr > last_expr) return;
    discard_huge_pages(c.taken->exprs.data() + first_expr, size_t(last_expr - first_expr + 1) * sizeof(Expr));
}

// ---- moving the slices' rows into the main check ----

// The slices are moved side by side: were a slice's rows given back only once it was moved whole, all the slices
// in hand would stand beside the main check's tables filling up. Where rows are given back, they go every so many
// rows, in whole huge pages.
constexpr size_t MOVED_ROWS_PER_DISCARD = size_t(1) << 14;

// Gives back the whole huge pages of a slice's rows from `given_back` up to `row`, every so many rows.
template <typename T>
void discard_moved_pages(bool discards, size_t moved, char*& given_back, const T* row) {
    if (discards && moved % MOVED_ROWS_PER_DISCARD == 0)
        given_back = discard_huge_pages(given_back, size_t(reinterpret_cast<const char*>(row) - given_back));
}

void move_slice_rows(Checker& c, const SliceResult& r, bool discards) {
    Checker& w = *r.check;
    const Rows &from = r.from, &to = r.to, &at = r.at;
    const int values = int(at.values) - int(from.values), value_lists = int(at.value_lists) - int(from.value_lists);
    const int actions = int(at.actions) - int(from.actions);
    const int action_lists = int(at.action_lists) - int(from.action_lists);
    const int blocks = int(at.blocks) - int(from.blocks), cases = int(at.switch_cases) - int(from.switch_cases);
    const int loops = at.loops - from.loops;
    const auto value = [&](int v) { return v < 0 ? v : v + values; };
    const auto block = [&](int b) { return b < 0 ? b : b + blocks; };
    const auto variable = [&](int v) {
        return v < w.var_base ? v : r.var_ids[size_t(v - w.var_base) - from.variables];
    };
    char* values_given_back = reinterpret_cast<char*>(w.out.values.data() + from.values);
    for (size_t i = from.values; i < to.values; ++i) {
        discard_moved_pages(discards, i - from.values + 1, values_given_back, w.out.values.data() + i);
        Value v = w.out.values[i];
        v.a = value(v.a);
        v.b = value(v.b);
        v.c = value(v.c);
        if (v.kind == vk_call || v.kind == vk_builtin || v.kind == vk_record || v.kind == vk_array)
            v.first += value_lists;
        if (v.kind == vk_variable) v.id = variable(v.id);
        c.out.values[size_t(int(i) + values)] = v;
    }
    char* value_lists_given_back = reinterpret_cast<char*>(w.out.value_lists.data() + from.value_lists);
    for (size_t i = from.value_lists; i < to.value_lists; ++i) {
        discard_moved_pages(discards, i - from.value_lists + 1, value_lists_given_back, w.out.value_lists.data() + i);
        c.out.value_lists[size_t(int(i) + value_lists)] = value(w.out.value_lists[i]);
    }
    char* actions_given_back = reinterpret_cast<char*>(w.out.actions.data() + from.actions);
    for (size_t i = from.actions; i < to.actions; ++i) {
        discard_moved_pages(discards, i - from.actions + 1, actions_given_back, w.out.actions.data() + i);
        Action a = w.out.actions[i];
        a.a = value(a.a);
        a.b = value(a.b);
        if (a.var >= 0) a.var = variable(a.var);
        a.body = block(a.body);
        a.else_body = block(a.else_body);
        if (a.loop >= SLICE_LOOP_BASE) a.loop += loops;
        if (a.kind == ak_switch) a.first += cases;
        c.out.actions[size_t(int(i) + actions)] = a;
    }
    char* action_lists_given_back = reinterpret_cast<char*>(w.out.action_lists.data() + from.action_lists);
    for (size_t i = from.action_lists; i < to.action_lists; ++i) {
        discard_moved_pages(discards, i - from.action_lists + 1, action_lists_given_back,
                            w.out.action_lists.data() + i);
        c.out.action_lists[size_t(int(i) + action_lists)] = w.out.action_lists[i] + actions;
    }
    for (size_t i = from.blocks; i < to.blocks; ++i)
        c.out.blocks[size_t(int(i) + blocks)] = {w.out.blocks[i].first + action_lists, w.out.blocks[i].count};
    for (size_t i = from.switch_cases; i < to.switch_cases; ++i) {
        const SwitchCase& s = w.out.switch_cases[i];
        c.out.switch_cases[size_t(int(i) + cases)] = {s.first + value_lists, s.count, block(s.body)};
    }
    for (size_t j = from.variables; j < to.variables; ++j)
        if (w.stands_for[j] < 0) c.out.variables[size_t(r.var_ids[j - from.variables])] = w.out.variables[j];
}

// A slice's rows in its thread's tables are read no more once moved; the tables still hold other slices' rows, so
// their memory would go only with the last of those, while the main check's tables fill up beside them. Where the
// program's values would fit the kept blocks (large_lists.hpp), the next compile reuses the tables' pages as they
// are, which costs less than faulting them in again: those are left alone.
bool discards_moved_rows(const Checker& c) {
    return (c.tree.exprs.size() + c.tree.stmts.size()) * sizeof(Value) > c.discard_min_bytes;
}

void discard_moved_rows(const SliceResult& r) {
    Program& out = r.check->out;
    discard_rows(out.values, r.from.values, r.to.values);
    discard_rows(out.value_lists, r.from.value_lists, r.to.value_lists);
    discard_rows(out.actions, r.from.actions, r.to.actions);
    discard_rows(out.action_lists, r.from.action_lists, r.to.action_lists);
}

// Numbers the kept slices' rows after the main check's, slice after slice, as long as each slice saw the
// block as the serial check would; gives how many slices are kept.
size_t number_slices(Checker& c, int block, std::vector<SliceResult>& results) {
    const int count = c.tree.blocks[size_t(block)].count;
    std::vector<int> decl_var(size_t(count), -1), decl_type(size_t(count), -1);
    Rows next = rows_of(c);
    size_t kept = 0;
    for (SliceResult& r : results) {
        if (!r.sound) break;
        const Checker& w = *r.check;
        bool seen_right = true;
        r.var_ids.assign(r.to.variables - r.from.variables, -1);
        size_t vars = next.variables;
        for (size_t j = r.from.variables; j < r.to.variables && seen_right; ++j) {
            const int place = w.stands_for[j];
            int& id = r.var_ids[j - r.from.variables];
            if (place < 0) {
                id = int(vars++);
                continue;
            }
            seen_right = decl_type[size_t(place)] == w.out.variables[j].type;
            id = decl_var[size_t(place)];
        }
        if (!seen_right) break;
        for (const auto& [place, local] : r.declared) {
            decl_var[size_t(place)] = r.var_ids[size_t(local)];
            decl_type[size_t(place)] = w.out.variables[r.from.variables + size_t(local)].type;
        }
        r.at = next;
        next.values += r.to.values - r.from.values;
        next.value_lists += r.to.value_lists - r.from.value_lists;
        next.actions += r.to.actions - r.from.actions;
        next.action_lists += r.to.action_lists - r.from.action_lists;
        next.blocks += r.to.blocks - r.from.blocks;
        next.switch_cases += r.to.switch_cases - r.from.switch_cases;
        next.variables = vars;
        next.loops += r.to.loops - r.from.loops;
        ++kept;
    }
    // The large tables' room is left unfilled: move_slice_rows writes every row of it, side by side.
    grow_unfilled(c.out.values, next.values - c.out.values.size());
    grow_unfilled(c.out.actions, next.actions - c.out.actions.size());
    grow_unfilled(c.out.value_lists, next.value_lists - c.out.value_lists.size());
    grow_unfilled(c.out.action_lists, next.action_lists - c.out.action_lists.size());
    c.out.variables.resize(next.variables);
    c.out.blocks.resize(next.blocks);
    c.out.switch_cases.resize(next.switch_cases);
    c.out.loop_count = next.loops;
    return kept;
}

}  // namespace

int slice_block_variable(Checker& c, int scope, int name) {
    const SliceView& view = *c.slice;
    if (size_t(scope) >= view.shared_scopes) return -1;
    // A block is mostly sliced from its start, when the main check has no variable in its scope: the look-up
    // in the main check's large table, a cache miss for every variable a slice declares, is then skipped.
    const bool main_declared_none = scope == view.block_scope && view.main->scopes[size_t(scope)].variables == 0;
    const int var = main_declared_none ? -1 : find_id(view.main->scope_vars, scope_key(scope, name));
    if (var >= 0 || scope != view.block_scope) return var;
    const int place = (*view.first_decl)[size_t(name)];
    if (place < 0 || place >= view.first) return -1;
    const int type = foreseen_at(c, place, 0);
    if ((*view.repeated)[size_t(name)] || type < 0) abort_slice();
    const Stmt& s = block_stmt(c, view.block, place);
    Variable v;
    v.name = name;
    v.type = type;
    v.function = view.main->ctx.function;
    v.is_mutable = s.kind == sk_var;
    v.line = s.line;
    c.out.variables.push_back(v);
    c.stands_for.push_back(place);
    const int id = c.var_base + int(c.out.variables.size()) - 1;
    set_id(c.scope_vars, scope_key(scope, name), id);
    return id;
}

int check_statements_in_slices(Checker& c, int block, std::vector<int>& actions) {
    const int count = c.tree.blocks[size_t(block)].count;
    // A block of the least length that is sliced gets up to four slices. There are more slices than threads,
    // taken in turn, so that a thread slowed by others takes fewer.
    const int slice_min = std::max(1, c.sliced_block_min / 4);
    const size_t most = size_t(count / slice_min);
    const size_t threads = std::min<size_t>(c.slice_threads, most);
    if (threads < 2) return 0;
    const size_t slices = std::min(threads * CHECK_SLICES_PER_THREAD, most);
    const BlockPlan plan = plan_block(c, block);
    // Cut at even spans of lines, which follow the work better than counts of statements.
    const int first_line = block_stmt(c, block, 0).line, last_line = block_stmt(c, block, count - 1).line;
    std::vector<SliceResult> results(slices);
    int from = 0;
    for (size_t k = 0; k < slices; ++k) {
        int to = count;
        if (k + 1 < slices) {
            const int line = first_line + int(int64_t(last_line - first_line) * int64_t(k + 1) / int64_t(slices));
            to = from + 1;
            while (to < count && block_stmt(c, block, to).line < line) ++to;
        }
        results[k].first = from;
        results[k].last = to;
        from = to;
        if (from >= count) {
            results.resize(k + 1);
            break;
        }
    }
    SliceView view;
    view.main = &c;
    view.block = block;
    view.block_scope = c.ctx.scope;
    view.shared_scopes = c.scopes.size();
    view.first_decl = &plan.first_decl;
    view.repeated = &plan.repeated;
    // Each thread's tables get room for its share of the block, and a quarter more. Where their rows go back, for
    // two and a half times its share: a thread that takes more slices than its share, as others are slowed, would
    // otherwise grow them, and the blocks they leave are kept resident (large_lists.hpp) beside the check's tables.
    // Room never written takes no memory; a smaller program's next compile takes its tables from the kept blocks.
    const double room = discards_moved_rows(c) ? 2.5 : 1.25;
    const double share = room * (last_line - first_line + 1) / std::max(1, c.tree.stmts.back().line) / double(threads);
    std::vector<SliceWorker> workers(threads);
    const bool discards_slices_exprs = c.taken != nullptr && discards_moved_rows(c);
    std::atomic<size_t> next_slice{0};
    korvella::on_threads(threads, [&](size_t t) {
        SliceWorker& worker = workers[t];
        for (size_t k = next_slice++; k < results.size(); k = next_slice++) {
            SliceResult& r = results[k];
            // A slice that throws is checked again by the main check, which then throws what the serial check
            // throws. Its check may hold a part of it: the next slice takes a new one.
            try {
                if (worker.check == nullptr) start_slice_worker(worker, c, view, share);
                check_slice(worker, c, block, r);
                if (r.sound && discards_slices_exprs)
                    for (int i = r.first; i < r.last; ++i)
                        note_stmt_exprs(c.tree, c.tree.stmt_lists[size_t(c.tree.blocks[size_t(block)].first + i)], r);
            } catch (...) {
                r.sound = false;
            }
            if (!r.sound && worker.check != nullptr) worker.retired.push_back(std::move(worker.check));
        }
    });
    const size_t kept = number_slices(c, block, results);
    if (kept > 0) {
        const bool discards = discards_moved_rows(c);
        const bool discards_exprs =
            discards_slices_exprs && std::none_of(results.begin(), results.begin() + ptrdiff_t(kept),
                                                  [](const SliceResult& r) { return r.declares; });
        // The kept slices' expressions go before any rows are moved, so that the main check's tables fill up
        // in their room.
        std::atomic<size_t> next_discard{0}, next_move{0};
        std::vector<std::exception_ptr> errors = korvella::on_threads(std::min(threads, kept), [&](size_t) {
            if (discards_exprs)
                for (size_t k = next_discard++; k < kept; k = next_discard++)
                    discard_slice_exprs(c, results[k].first_expr, results[k].last_expr);
            for (size_t k = next_move++; k < kept; k = next_move++) {
                move_slice_rows(c, results[k], discards);
                if (discards) discard_moved_rows(results[k]);
            }
        });
        for (const std::exception_ptr& error : errors)
            if (error) std::rethrow_exception(error);
        // The huge pages that neighbouring slices shared.
        if (discards_exprs) {
            int first_expr = INT32_MAX, last_expr = -1;
            for (size_t k = 0; k < kept; ++k) {
                first_expr = std::min(first_expr, results[k].first_expr);
                last_expr = std::max(last_expr, results[k].last_expr);
            }
            discard_slice_exprs(c, first_expr, last_expr);
        }
    }
    for (size_t k = 0; k < kept; ++k) {
        const SliceResult& r = results[k];
        const Checker& w = *r.check;
        c.out.calls.insert(c.out.calls.end(), w.out.calls.begin() + ptrdiff_t(r.from.calls),
                           w.out.calls.begin() + ptrdiff_t(r.to.calls));
        // The block's own variables are never captured where the block is checked (its nested functions are
        // checked later), so only the main check's can be.
        for (size_t i = r.from.captured; i < r.to.captured; ++i)
            c.out.variables[size_t(w.captured_outer[i])].captured = true;
        // What the slices declared in blocks of their own is out of reach now; what they declared in the
        // block is needed if anything is checked in it yet.
        if (plan.looked_into || kept < results.size())
            for (const auto& [place, local] : r.declared)
                enter_variable(c, c.ctx.scope, block_stmt(c, block, place).name, r.var_ids[size_t(local)]);
        for (int a : r.actions) actions.push_back(a + int(r.at.actions) - int(r.from.actions));
    }
    const int checked = kept == results.size() ? count : results[kept].first;
    if (discards_moved_rows(c)) {
        // What the threads' checks held is freed into their threads' heaps, which keep it resident beside the tables
        // the main check goes on filling.
        workers.clear();
        results.clear();
        malloc_trim(0);
    }
    return checked;
}

}  // namespace simlang
