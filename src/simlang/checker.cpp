/*
 * Turns a syntax tree into a typed Program of functions, variables, values and action blocks.
 * check_tree sets the order: types are declared, then the module's functions, then the main block
 * is checked, and last come function bodies from a queue that grows while it is worked off. One
 * Checker carries the state; its output lists grow as checking goes on, and their entries refer to
 * each other by index. Its context holds the current scope, function, loops and generic bindings,
 * and code that enters another body or constant saves it and puts it back. Large blocks may be
 * checked in slices, and a slice is given up when it would have to add a function or constant or
 * evaluate a constant.
 */
#include "checker.hpp"

#include <algorithm>

#include "checker_state.hpp"
#include "diagnostics.hpp"
#include "native/threads.hpp"
#include "parser.hpp"

namespace simlang {
namespace {

// Blocks of this many statements or more (the step functions of large boards) are checked in slices, on at
// most this many threads.
constexpr int SLICED_BLOCK_MIN = 4096;
constexpr unsigned MAX_CHECK_THREADS = 8;
// Names are looked up for the built-ins in ranges of at least this many.
constexpr size_t LEARN_RANGE_MIN = 4096;

// Larger arrays would not fit the stack that the program runs on.
constexpr uint64_t MAX_ARRAY_BYTES = uint64_t(1) << 24;

const Stmt& stmt_at(const Checker& c, int stmt) { return c.tree.stmts[size_t(stmt)]; }
const Block& block_at(const Checker& c, int block) { return c.tree.blocks[size_t(block)]; }
// The statements of a block are a run of b.count entries in stmt_lists starting at b.first, so i
// must lie in 0 to b.count - 1; it is not checked here.
int stmt_of_block(const Checker& c, const Block& b, int i) { return c.tree.stmt_lists[size_t(b.first + i)]; }

// Gives the type id for a built-in name and -1 for any other. The fixed names are compared first;
// what is left must be one letter followed by a number, because the rest of the name goes to
// std::stoi, which throws on text without digits. A name such as S16 would become
// integer_type(true, 16).
int builtin_type_of_text(std::string_view name) {
    // Every built-in type name is capitalised; most names of a large program are not.
    if (name.empty() || name[0] < 'A' || name[0] > 'Z') return -1;
    if (name == "Int") return TYPE_INT;
    if (name == "Bool") return TYPE_BOOL;
    if (name == "String") return TYPE_STRING;
    if (name == "Ptr") return TYPE_PTR;
    if (name == "Time") return TYPE_TIME;
    if (name == "Seed") return TYPE_SEED;
    if (!is_builtin_type_name(name)) return -1;
    return integer_type(name[0] == 'S', std::stoi(std::string(name.substr(1))));
}

// Adds one entry to each of the tables indexed by name id. It must run right after the name was
// appended to c.out.names and once for each such name, or the later entries no longer line up with
// their ids.
void learn_name(Checker& c, int name) {
    c.builtin_types.push_back(builtin_type_of_text(name_text(c, name)));
    c.builtin_calls.push_back(find_builtin_call(name_text(c, name)));
    c.declared_as.push_back(0);
}

// learn_name for every name of the tree, in ranges side by side: a large program has tens of thousands.
void learn_tree_names(Checker& c) {
    const size_t names = c.out.names.size();
    // The tables get their full size before the ranges start, so each thread writes its own
    // elements and no vector grows while another thread uses it.
    c.builtin_types.resize(names);
    c.builtin_calls.resize(names);
    c.declared_as.assign(names, 0);
    korvella::on_ranges(names, LEARN_RANGE_MIN, c.slice_threads, [&](size_t begin, size_t end) {
        for (size_t name = begin; name < end; ++name) {
            c.builtin_types[name] = builtin_type_of_text(c.out.names[name]);
            c.builtin_calls[name] = find_builtin_call(c.out.names[name]);
        }
    });
}

// ---- scopes and declarations ----

int new_scope(Checker& c, int parent, int function) {
    // Scopes are linked by index, with -1 as the parent of the outermost one. Leaving a block just
    // puts the old index back in the context; the scope stays in the list, since function bodies
    // checked later still hang theirs below it.
    Scope s;
    s.parent = parent;
    s.function = function;
    c.scopes.push_back(std::move(s));
    return int(c.scopes.size()) - 1;
}

// Adds a function without parameters or body, which check_function_body fills in later. A parent
// of -1 marks a function of the module; otherwise the enclosing function is told that it has a
// nested one.
int new_function(Checker& c, int name, int line, int result, int parent) {
    // This comes before any change, so a slice that needs a new function leaves the function list
    // as it was.
    if (c.slice != nullptr) abort_slice();
    Function f;
    f.name = name;
    f.line = line;
    f.result = result;
    f.parent = parent;
    c.out.functions.push_back(f);
    if (parent >= 0) c.out.functions[size_t(parent)].has_nested = true;
    return int(c.out.functions.size()) - 1;
}

// Types are resolved under the bindings of the current context. For a generic function the caller
// must set those first, otherwise a parameter of type @name ends in an error in resolve_type.
std::vector<int> param_types_of(Checker& c, const FuncSyntax& f) {
    std::vector<int> types;
    for (int i = 0; i < f.param_count; ++i)
        types.push_back(resolve_type(c, c.tree.params[size_t(f.first_param + i)].type));
    return types;
}

// Compares with the functions of one list only, so a nested function may repeat the signature of
// an outer one. Results are not compared: two functions that differ just in their result count as
// defined twice. Generic ones are passed over because their parameter types are not resolved at
// the declaration.
void check_signature_unique(Checker& c, const std::vector<int>& decls, const FuncDecl& d, int line) {
    if (d.generic) return;
    for (int other : decls) {
        const FuncDecl& o = c.decls[size_t(other)];
        if (!o.generic && o.param_types == d.param_types)
            fail_at(line, "the function " + name_text(c, c.tree.funcs[size_t(d.syntax)].name) +
                              " with these parameter types is defined twice");
    }
}

// Records a function definition and appends its id to same_name, the list of the level it belongs
// to: module_funcs for the module's functions, the scope's own list for nested ones. The scope of
// the declaration is left for declare_block_names to fill in.
int declare_function(Checker& c, int stmt, int parent, std::vector<int>& same_name) {
    const FuncSyntax& f = c.tree.funcs[size_t(stmt_at(c, stmt).def)];
    if (is_reserved_builtin(c, f.name))
        fail_at(f.line, "'" + name_text(c, f.name) + "' is built in and cannot be defined");
    FuncDecl d;
    d.syntax = stmt_at(c, stmt).def;
    d.stmt = stmt;
    d.parent = parent;
    d.generic = f.generic;
    if (!d.generic) {
        d.param_types = param_types_of(c, f);
        d.result = f.result < 0 ? TYPE_VOID : resolve_type(c, f.result);
    }
    check_signature_unique(c, same_name, d, f.line);
    // A generic function gets no entry in the program here; instantiate makes one for each
    // distinct set of bindings.
    if (!d.generic) d.ir = new_function(c, f.name, f.line, d.result, parent);
    c.decls.push_back(std::move(d));
    int id = int(c.decls.size()) - 1;
    same_name.push_back(id);
    // This lets declare_block_names see that a definition was already collected and must not be
    // declared a second time.
    c.decl_of_stmt[stmt] = id;
    return id;
}

// Searches the syntax of an expression, before anything is known about its value. A negative index
// stands for an absent operand and ends the search there.
bool mentions_in_scope(const Checker& c, int expr) {
    if (expr < 0) return false;
    const Expr& e = c.tree.exprs[size_t(expr)];
    if (e.kind == ek_call && e.name == c.name_in_scope) return true;
    if (mentions_in_scope(c, e.a) || mentions_in_scope(c, e.b) || mentions_in_scope(c, e.c)) return true;
    // Just these kinds are searched through their list of arguments or elements; the others are
    // covered by the operands a, b and c.
    if (e.kind == ek_call || e.kind == ek_method || e.kind == ek_array)
        for (int i = 0; i < e.count; ++i)
            if (mentions_in_scope(c, c.tree.expr_lists[size_t(e.first + i)])) return true;
    return false;
}

// Functions defined in the main program, at any depth of its blocks, can be called from
// anywhere; those in blocks that `in_scope` may rule out are only seen where they stand.
void collect_module_functions(Checker& c, int block) {
    const Block& b = block_at(c, block);
    for (int i = 0; i < b.count; ++i) {
        int stmt = stmt_of_block(c, b, i);
        const Stmt& s = stmt_at(c, stmt);
        switch (s.kind) {
        case sk_def:
            c.declared_as[size_t(s.name)] |= NAME_FUNCTION;
            // The parent is -1 even for a definition inside a loop or branch of the main program,
            // so it can be called from anywhere.
            declare_function(c, stmt, -1, c.module_funcs[s.name]);
            break;
        case sk_if:
            // Both branches are left alone, since the condition is not evaluated yet. Functions in
            // the branch that is later checked are declared by declare_block_names, in that
            // branch's scope.
            if (mentions_in_scope(c, s.a)) break;
            collect_module_functions(c, s.body);
            if (s.else_body >= 0) collect_module_functions(c, s.else_body);
            break;
        case sk_while:
        case sk_for: collect_module_functions(c, s.body); break;
        case sk_switch:
            for (int k = 0; k < s.count; ++k) collect_module_functions(c, c.tree.cases[size_t(s.first + k)].body);
            if (s.else_body >= 0) collect_module_functions(c, s.else_body);
            break;
        case sk_expr:
        case sk_var:
        case sk_let:
        case sk_const:
        case sk_assign:
        // Functions inside #if are not collected either, for the same reason: which branch counts
        // is decided in check_if.
        case sk_static_if:
        case sk_break:
        case sk_continue:
        case sk_return:
        case sk_type: break;
        }
    }
}

// Constants and functions of a block are known in the whole block, before their line.
void declare_block_names(Checker& c, int block, int scope) {
    const Block& b = block_at(c, block);
    for (int i = 0; i < b.count; ++i) {
        int stmt = stmt_of_block(c, b, i);
        const Stmt& s = stmt_at(c, stmt);
        // Constants and functions go into lists that reach beyond the slice, so a nested block
        // that declares one ends the slice before they change.
        if (c.slice != nullptr && (s.kind == sk_const || s.kind == sk_def)) abort_slice();
        if (s.kind == sk_const) {
            // The key joins scope and name, so a second constant of the same name is refused in
            // this scope but may hide one of an outer scope.
            if (find_id(c.scope_consts, scope_key(scope, s.name)) >= 0)
                fail_at(s.line, "the constant #" + name_text(c, s.name) + " is declared twice");
            // The expression is stored unevaluated. evaluate_const works it out at the first use
            // or when its statement is reached, so constants may refer to others that stand
            // further down.
            c.consts.push_back({s.name, s.a, scope, s.line});
            c.declared_as[size_t(s.name)] |= NAME_CONSTANT;
            set_id(c.scope_consts, scope_key(scope, s.name), int(c.consts.size()) - 1);
        }
        if (s.kind != sk_def) continue;
        // A function already collected for the module just learns the scope of the block it stands
        // in, which its body needs to see the names around it. Any other definition is nested or
        // in a chosen branch and is declared now.
        auto known = c.decl_of_stmt.find(stmt);
        if (known != c.decl_of_stmt.end()) {
            c.decls[size_t(known->second)].scope = scope;
            continue;
        }
        c.declared_as[size_t(s.name)] |= NAME_FUNCTION;
        int id = declare_function(c, stmt, c.ctx.function, c.scopes[size_t(scope)].funcs[s.name]);
        c.decls[size_t(id)].scope = scope;
        // Bodies of functions declared here are queued at once. Those of the module's functions
        // are queued in check_tree, and those of generic ones when an instance is made.
        if (!c.decls[size_t(id)].generic) c.pending.push_back({id, c.decls[size_t(id)].ir, {}});
    }
}

// ---- types declared in the text ----

void check_record_cycles(Checker& c, int type, std::vector<int>& path, int line) {
    // The path holds the records entered on the way down, so meeting one again means that it would
    // have to contain itself. With A holding an array of B, and B holding an A, the path becomes
    // A, B and the next A fails at the line of B's field.
    if (std::find(path.begin(), path.end(), type) != path.end())
        fail_at(line, "the record " + type_text(c, type) + " contains itself");
    const TypeInfo& t = type_info(c.out.types, type);
    // An array is followed to its element type, so wrapping a record in an array does not hide a
    // cycle.
    if (t.kind == ty_array) return check_record_cycles(c, t.element, path, line);
    if (t.kind != ty_record) return;
    path.push_back(type);
    for (const Field& f : t.fields) check_record_cycles(c, f.type, path, f.line);
    // Taking the record off again lets two fields side by side have the same record type; just
    // nesting counts as a cycle.
    path.pop_back();
}

// Works in three passes. All names are entered first, so a field can use a type declared further
// down; then members are filled in; cycles are looked for last, when the fields of every declared
// record are known.
void declare_types(Checker& c) {
    std::vector<int> ids;
    for (const TypeDecl& d : c.tree.type_decls) {
        if (c.type_of_name.count(d.name) > 0 || c.builtin_types[size_t(d.name)] >= 0)
            fail_at(d.line, "the type " + name_text(c, d.name) + " is declared twice");
        int id = add_named_type(c.out.types, d.is_enum ? ty_enum : ty_record, d.name);
        c.type_of_name[d.name] = id;
        ids.push_back(id);
    }
    for (size_t k = 0; k < ids.size(); ++k) {
        const TypeDecl& d = c.tree.type_decls[k];
        std::vector<int> seen;
        for (int i = 0; i < d.count; ++i) {
            const Member& m = c.tree.members[size_t(d.first + i)];
            if (std::find(seen.begin(), seen.end(), m.name) != seen.end())
                fail_at(m.line, "'" + name_text(c, m.name) + "' appears twice in " + name_text(c, d.name));
            seen.push_back(m.name);
            if (d.is_enum) {
                c.out.types.types[size_t(ids[k])].members.push_back(m.name);
                // The same value name may occur in several enumerations, so each name maps to a
                // list of pairs of the enumeration and the value's position, counted from 0.
                c.enum_members[m.name].push_back({ids[k], i});
                continue;
            }
            int field_type = resolve_type(c, m.type);
            c.out.types.types[size_t(ids[k])].fields.push_back({m.name, field_type, m.default_value, m.line});
        }
        if (d.is_enum && d.count == 0) fail_at(d.line, "the enumeration " + name_text(c, d.name) + " has no values");
        c.out.types.types[size_t(ids[k])].fields_ready = true;
    }
    for (size_t k = 0; k < ids.size(); ++k) {
        std::vector<int> path;
        check_record_cycles(c, ids[k], path, c.tree.type_decls[k].line);
    }
}

// ---- statements ----

int add_action(Checker& c, Action a) {
    c.out.actions.push_back(a);
    return int(c.out.actions.size()) - 1;
}

// Declared ahead because the checks for branches, loops and switch call it for nested blocks, and
// it leads back to them through check_statement.
int check_block(Checker& c, int block);

// Adds a variable to the current scope and returns its id. A name may be taken once per scope,
// while an inner scope may hide an outer variable. The type must already be settled, as a variable
// without a value is refused.
int new_variable(Checker& c, int name, int type, bool is_mutable, int line) {
    if (variable_of_scope(c, c.ctx.scope, name) >= 0)
        fail_at(line, "'" + name_text(c, name) + "' is already declared here");
    if (type == TYPE_VOID) fail_at(line, "'" + name_text(c, name) + "' would have no value");
    Variable v;
    v.name = name;
    v.type = type;
    v.function = c.ctx.function;
    v.is_mutable = is_mutable;
    v.line = line;
    c.out.variables.push_back(v);
    // One entry is added for each variable made in a slice, so this list stays in step with the
    // slice's variables.
    if (c.slice != nullptr) c.stands_for.push_back(-1);
    // A slice numbers its variables from var_base on. With a base of 100, its first variable
    // leaves the list at size 1 and gets the id 100 + 1 - 1 = 100; with base 0 the id is the plain
    // index.
    int id = c.var_base + int(c.out.variables.size()) - 1;
    c.declared_as[size_t(name)] |= NAME_VARIABLE;
    enter_variable(c, c.ctx.scope, name, id);
    return id;
}

void check_variable(Checker& c, const Stmt& s, std::vector<int>& actions) {
    int declared = s.type >= 0 ? resolve_type(c, s.type) : -1;
    int init = -1;
    if (s.a >= 0) {
        init = check_expr(c, s.a, declared);
        if (declared >= 0) init = coerce(c, init, declared, s.line, "'" + name_text(c, s.name) + "'");
    }
    // A declaration without an initial value gets the default of its declared type, so the action
    // below carries a value in both cases.
    if (init < 0) init = default_value(c, declared, s.line);
    int type = declared >= 0 ? declared : value_type(c, init);
    // The name is entered after its initial value was checked, so the same name inside that value
    // cannot mean the new variable. Assignment is allowed just for var, not for let.
    int var = new_variable(c, s.name, type, s.kind == sk_var, s.line);
    Action a{ak_declare, s.line, init};
    a.var = var;
    actions.push_back(add_action(c, a));
}

// Takes compound assignments only; check_assignment handles the plain one before it gets here.
BinaryOp compound_operator(Symbol op) {
    switch (op) {
    case sy_plus_assign: return bo_add;
    case sy_minus_assign: return bo_sub;
    case sy_star_assign: return bo_mul;
    case sy_slash_assign: return bo_div;
    case sy_percent_assign: return bo_mod;
    case sy_amp_assign: return bo_and;
    case sy_pipe_assign: return bo_or;
    case sy_caret_assign: return bo_xor;
    case sy_shl_assign: return bo_shl;
    case sy_shr_assign: return bo_shr;
    default: compiler_fault("not a compound assignment");
    }
}

void check_assignment(Checker& c, const Stmt& s, std::vector<int>& actions) {
    int place = check_place(c, s.a);
    int place_type = value_type(c, place);
    int value = check_expr(c, s.b, place_type);
    if (s.op == sy_assign) {
        value = coerce(c, value, place_type, s.line, "this place");
    } else {
        // In a compound assignment the place is used twice: as the left operand here and as the
        // target of the action below.
        value = binary_values(c, compound_operator(s.op), place, value, s.line);
        int result = value_type(c, value);
        // The operation may give another integer type than the place has, for example when a
        // narrow place is combined with a wider value. That result is converted back to the type
        // of the place; a difference that is not between integers is left to coerce.
        if (result != place_type && is_integer(c.out.types, result) && is_integer(c.out.types, place_type))
            value = convert_value(c, value, place_type, s.line);
        value = coerce(c, value, place_type, s.line, "this place");
    }
    actions.push_back(add_action(c, {ak_assign, s.line, place, value}));
}

void check_expression_statement(Checker& c, const Stmt& s, std::vector<int>& actions) {
    const Expr& e = c.tree.exprs[size_t(s.a)];
    // The test looks at the syntax, so a statement must itself be a call or a method call; an
    // operator around a call is not enough.
    if (e.kind != ek_call && e.kind != ek_method) fail_at(s.line, "this value is computed but not used");
    actions.push_back(add_action(c, {ak_eval, s.line, check_expr(c, s.a)}));
}

// A condition known when compiling that asks `in_scope` picks its branch like `#if`: the other
// branch may call what does not exist and is not checked.
void check_if(Checker& c, const Stmt& s, std::vector<int>& actions) {
    int condition = check_condition(c, s.a);
    // An ordinary if with a constant condition that does not ask in_scope is not decided here:
    // both of its branches are checked and kept.
    bool decided = s.kind == sk_static_if || (is_constant(c, condition) && mentions_in_scope(c, s.a));
    if (s.kind == sk_static_if && !is_constant(c, condition))
        fail_at(s.line, "the condition of #if must be known when compiling");
    if (decided) {
        int chosen = value_at(c, condition).number != 0 ? s.body : s.else_body;
        // A false condition without an else part leaves no action at all.
        if (chosen < 0) return;
        // The chosen branch is wrapped in an if on constant true, whichever branch it was, so it
        // remains a block with a scope of its own. For a false condition the else block becomes
        // the body of this action.
        Action a{ak_if, s.line, constant_value(c, TYPE_BOOL, 1, s.line)};
        a.body = check_block(c, chosen);
        actions.push_back(add_action(c, a));
        return;
    }
    Action a{ak_if, s.line, condition};
    a.body = check_block(c, s.body);
    if (s.else_body >= 0) a.else_body = check_block(c, s.else_body);
    actions.push_back(add_action(c, a));
}

void check_while(Checker& c, const Stmt& s, std::vector<int>& actions) {
    Action a{ak_while, s.line, check_condition(c, s.a)};
    // The number is taken before the body is checked, so nested loops get later ones. The loop is
    // on the stack just while its body is checked, which is what lets break and continue find it
    // there and nowhere else.
    a.loop = c.out.loop_count++;
    c.ctx.loops.push_back({s.name, a.loop});
    a.body = check_block(c, s.body);
    c.ctx.loops.pop_back();
    actions.push_back(add_action(c, a));
}

void check_for(Checker& c, const Stmt& s, std::vector<int>& actions) {
    int start = check_expr(c, s.a);
    int end = check_expr(c, s.b);
    int ts = value_type(c, start), te = value_type(c, end);
    if (!is_integer(c.out.types, ts) || !is_integer(c.out.types, te))
        fail_at(s.line, "a for loop counts over integers, not " + type_text(c, ts) + " and " + type_text(c, te));
    // Both bounds are brought to one integer type, which is also the type of the loop variable.
    int type = common_integer_type(c.out.types, ts, te);
    Action a{ak_for, s.line, convert_value(c, start, type, s.line), convert_value(c, end, type, s.line)};
    a.loop = c.out.loop_count++;
    // The loop variable gets a scope of its own between the surrounding block and the body. The
    // bounds were checked before it exists, so they cannot refer to it, and the body may declare a
    // variable of the same name in its inner scope.
    int saved_scope = c.ctx.scope;
    c.ctx.scope = new_scope(c, c.ctx.scope, c.ctx.function);
    // For a loop, def is the index of the statement that holds the loop variable; for a function
    // definition the same field is an index into the function list.
    const Stmt& loop_var = stmt_at(c, s.def);
    a.var = new_variable(c, loop_var.name, type, false, loop_var.line);
    c.ctx.loops.push_back({s.name, a.loop});
    a.body = check_block(c, s.body);
    c.ctx.loops.pop_back();
    c.ctx.scope = saved_scope;
    actions.push_back(add_action(c, a));
}

void check_jump(Checker& c, const Stmt& s, std::vector<int>& actions) {
    const char* word = s.kind == sk_break ? "break" : "continue";
    // The loop stack starts empty for each function body, so a jump in a nested function cannot
    // reach a loop around its definition.
    if (c.ctx.loops.empty()) fail_at(s.line, std::string("'") + word + "' outside a loop");
    int loop = c.ctx.loops.back().id;
    if (s.name >= 0) {
        loop = -1;
        // The search runs from the innermost loop outwards and stops at the first match, so of two
        // nested loops with the same label the inner one is meant.
        for (auto it = c.ctx.loops.rbegin(); it != c.ctx.loops.rend() && loop < 0; ++it)
            if (it->label == s.name) loop = it->id;
        if (loop < 0) fail_at(s.line, "no loop named '" + name_text(c, s.name) + "' around this " + word);
    }
    Action a{s.kind == sk_break ? ak_break : ak_continue, s.line};
    a.loop = loop;
    actions.push_back(add_action(c, a));
}

void check_return(Checker& c, const Stmt& s, std::vector<int>& actions) {
    // A value of -1 in the action stands for a return without a value, which is accepted just
    // where the result type is void.
    int value = -1;
    if (s.a >= 0) {
        if (c.ctx.result == TYPE_VOID) fail_at(s.line, "this function returns no value");
        value = coerce(c, check_expr(c, s.a, c.ctx.result), c.ctx.result, s.line, "the returned value");
    } else if (c.ctx.result != TYPE_VOID) {
        fail_at(s.line, "return needs a value of type " + type_text(c, c.ctx.result));
    }
    actions.push_back(add_action(c, {ak_return, s.line, value}));
}

// Strings are compared by their text, since equal texts need not share an id. Other labels are
// compared by number alone, which is enough because check_switch has already brought both to the
// type of the subject.
bool same_label(const Checker& c, int a, int b) {
    const Value& x = value_at(c, a);
    const Value& y = value_at(c, b);
    if (x.kind == vk_string && y.kind == vk_string) return c.out.strings[size_t(x.id)] == c.out.strings[size_t(y.id)];
    return x.kind == vk_constant && y.kind == vk_constant && x.number == y.number;
}

// Cases never fall through; a label seen in an earlier case is dropped, so the first case wins.
void check_switch(Checker& c, const Stmt& s, std::vector<int>& actions) {
    int subject = check_expr(c, s.a);
    int type = value_type(c, subject);
    TypeKind kind = type_info(c.out.types, type).kind;
    if (kind != ty_integer && kind != ty_enum && kind != ty_string && kind != ty_bool)
        fail_at(s.line, "switch works on integers, enumerations, Bool and String, not " + type_text(c, type));
    std::vector<int> seen;
    std::vector<SwitchCase> cases;
    for (int k = 0; k < s.count; ++k) {
        const CaseSyntax& cs = c.tree.cases[size_t(s.first + k)];
        std::vector<int> labels;
        for (int i = 0; i < cs.count; ++i) {
            int expr = c.tree.expr_lists[size_t(cs.first + i)];
            int label = coerce(c, check_expr(c, expr, type), type, cs.line, "the case");
            const Value& v = value_at(c, label);
            if (v.kind != vk_constant && v.kind != vk_string)
                fail_at(cs.line, "a case needs a value known when compiling");
            bool repeated =
                std::any_of(seen.begin(), seen.end(), [&](int other) { return same_label(c, other, label); });
            // With the labels 1, 2 in the first case and 2, 3 in the second, the second keeps just
            // 3. A case that loses all its labels stays in the list with a count of 0, and its
            // body is still checked for errors.
            if (repeated) continue;
            seen.push_back(label);
            labels.push_back(label);
        }
        int first = add_list(c, labels);
        cases.push_back({first, int(labels.size()), check_block(c, cs.body)});
    }
    Action a{ak_switch, s.line, subject};
    // The cases were gathered in a local list because bodies may contain switches that append
    // their own cases. Taking the start after all case bodies are checked keeps this switch's
    // cases in one unbroken run; a switch in the else part comes behind them.
    a.first = int(c.out.switch_cases.size());
    a.count = int(cases.size());
    c.out.switch_cases.insert(c.out.switch_cases.end(), cases.begin(), cases.end());
    if (s.else_body >= 0) a.else_body = check_block(c, s.else_body);
    actions.push_back(add_action(c, a));
}

}  // namespace

// Checks one statement and appends the actions it gives. Some give none: constants, definitions,
// types, and a decided condition whose branch is absent.
void check_statement(Checker& c, int stmt, std::vector<int>& actions) {
    const Stmt& s = stmt_at(c, stmt);
    switch (s.kind) {
    case sk_expr: return check_expression_statement(c, s, actions);
    case sk_var:
    case sk_let: return check_variable(c, s, actions);
    // The constant is evaluated here even if nothing uses it, so mistakes in it are still
    // reported. The slot exists because declare_block_names ran over the whole block before its
    // first statement.
    case sk_const: {
        const int slot = find_id(c.scope_consts, scope_key(c.ctx.scope, s.name));
        if (slot < 0) compiler_fault("a constant of the block was never declared");
        evaluate_const(c, slot, s.line);
        return;
    }
    case sk_assign: return check_assignment(c, s, actions);
    case sk_if:
    case sk_static_if: return check_if(c, s, actions);
    case sk_while: return check_while(c, s, actions);
    case sk_for: return check_for(c, s, actions);
    case sk_break:
    case sk_continue: return check_jump(c, s, actions);
    case sk_return: return check_return(c, s, actions);
    case sk_switch: return check_switch(c, s, actions);
    // Types were handled by declare_types, and function bodies wait in the queue.
    case sk_def:
    case sk_type: return;
    }
    compiler_fault("unknown statement kind");
}

namespace {

int check_block_in_scope(Checker& c, int block) {
    // This must come before the first statement, which may already use a constant or function that
    // is declared further down in the block.
    declare_block_names(c, block, c.ctx.scope);
    const Block& b = block_at(c, block);
    std::vector<int> actions;
    actions.reserve(size_t(b.count));  // most statements give one action
    int first = 0;
    // Slicing is not started from within a slice. The returned index is the first statement still
    // to be checked, so the loop below takes over from there.
    if (c.slice == nullptr && c.slice_threads > 1 && b.count >= c.sliced_block_min)
        first = check_statements_in_slices(c, block, actions);
    for (int i = first; i < b.count; ++i) check_statement(c, stmt_of_block(c, b, i), actions);
    // Nested blocks append their lists while this one is being checked, so its own actions are
    // kept aside and added in one run at the end. If a block has 3 actions and one is an if with 2
    // in its body, starting from an empty list the inner block gets first 0 and count 2, the outer
    // one first 2 and count 3.
    ActionBlock out{int(c.out.action_lists.size()), int(actions.size())};
    c.out.action_lists.insert(c.out.action_lists.end(), actions.begin(), actions.end());
    c.out.blocks.push_back(out);
    return int(c.out.blocks.size()) - 1;
}

// Opens a scope for the block and returns to the old one afterwards. The main block does not come
// through here, because its scope has to exist earlier to hold global_seed.
int check_block(Checker& c, int block) {
    int saved = c.ctx.scope;
    c.ctx.scope = new_scope(c, saved, c.ctx.function);
    int result = check_block_in_scope(c, block);
    c.ctx.scope = saved;
    return result;
}

// ---- function bodies ----

void check_function_body(Checker& c, const PendingBody& p) {
    const FuncDecl& d = c.decls[size_t(p.decl)];
    const FuncSyntax& f = c.tree.funcs[size_t(d.syntax)];
    // The surrounding context is set aside whole, so loops, bindings and the expected result of
    // other code cannot leak into this body.
    Context saved = std::move(c.ctx);
    c.ctx = Context{};
    c.ctx.function = p.ir;
    // The context keeps a pointer into p, so p must stay in place until the body is done;
    // check_tree therefore moves the entry out of the queue before calling.
    c.ctx.bindings = &p.bindings;
    c.ctx.result = c.out.functions[size_t(p.ir)].result;
    // The parent is the scope where the function was defined, not one from which it is called, so
    // names in the body mean the same for every caller.
    c.ctx.scope = new_scope(c, d.scope, p.ir);
    std::vector<int> params;
    for (int i = 0; i < f.param_count; ++i) {
        const Param& param = c.tree.params[size_t(f.first_param + i)];
        params.push_back(new_variable(c, param.name, resolve_type(c, param.type), true, param.line));
    }
    c.out.functions[size_t(p.ir)].params = params;
    // The body opens another scope below that of the parameters, so a local variable may hide a
    // parameter. The function is looked up by index again afterwards, because checking the body
    // can add functions and move the list.
    int body = check_block(c, f.body);
    c.out.functions[size_t(p.ir)].body = body;
    c.ctx = std::move(saved);
}

// ---- calls ----

// How well arguments fit a function's parameters: 0 exactly, 1 with integer conversions,
// -1 not at all.
int fit_arguments(Checker& c, const std::vector<int>& params, const std::vector<int>& args) {
    if (params.size() != args.size()) return -1;
    int score = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        int t = value_type(c, args[i]);
        if (t == params[i]) continue;
        if (!is_integer(c.out.types, t) || !is_integer(c.out.types, params[i])) return -1;
        // The score does not count conversions: one or several integer arguments of another type
        // both give 1.
        score = 1;
    }
    return score;
}

// Matches the written type of a parameter against the actual type of an argument and collects what
// each @name stands for. On a mismatch the bindings may be partly filled, so the caller must drop
// them.
bool bind_generic(Checker& c, int type_syntax, int actual, Bindings& bindings) {
    const TypeSyntax& t = c.tree.types[size_t(type_syntax)];
    const TypeInfo& a = type_info(c.out.types, actual);
    switch (t.kind) {
    case ts_generic: {
        // The first use of a name binds it and later ones must match exactly. For two parameters
        // of type @T, an Int and a Bool do not fit, and neither do two different integer types.
        for (auto& [name, bound] : bindings)
            if (name == t.name) return bound == actual;
        bindings.push_back({t.name, actual});
        return true;
    }
    case ts_array: return a.kind == ty_array && a.count == t.count && bind_generic(c, t.element, a.element, bindings);
    case ts_view: return a.kind == ty_view && bind_generic(c, t.element, a.element, bindings);
    // A parameter with a fixed type needs exactly that type here; the integer conversions of
    // ordinary functions do not apply to generic ones.
    case ts_named:
    case ts_type_of: return resolve_type(c, type_syntax) == actual;
    }
    return false;
}

// The instance of a generic function for these arguments; -1 when they do not fit.
int instantiate(Checker& c, int decl, const std::vector<int>& args) {
    const FuncDecl& d = c.decls[size_t(decl)];
    const FuncSyntax& f = c.tree.funcs[size_t(d.syntax)];
    if (f.param_count != int(args.size())) return -1;
    Bindings bindings;
    for (int i = 0; i < f.param_count; ++i)
        if (!bind_generic(c, c.tree.params[size_t(f.first_param + i)].type, value_type(c, args[size_t(i)]), bindings))
            return -1;
    // Sorting gives the bindings one fixed order, so the comparison below finds an instance made
    // earlier for the same types.
    std::sort(bindings.begin(), bindings.end());
    for (const auto& [b, ir] : d.instances)
        if (b == bindings) return ir;
    const Bindings* saved = c.ctx.bindings;
    // The result type may be written with the same @names, so it is resolved under the new
    // bindings, and the caller's are put back right after.
    c.ctx.bindings = &bindings;
    int result = f.result < 0 ? TYPE_VOID : resolve_type(c, f.result);
    c.ctx.bindings = saved;
    int ir = new_function(c, f.name, f.line, result, d.parent);
    // The instance is recorded before its body is checked. A recursive call with the same types
    // then finds it instead of making another one without end.
    c.decls[size_t(decl)].instances.push_back({bindings, ir});
    c.pending.push_back({decl, ir, bindings});
    return ir;
}

// Resolves the parameter types of an instance again from its stored bindings, as they are not kept
// with the instance.
std::vector<int> instance_param_types(Checker& c, int decl, int ir) {
    for (const auto& [bindings, instance] : c.decls[size_t(decl)].instances) {
        if (instance != ir) continue;
        const Bindings* saved = c.ctx.bindings;
        c.ctx.bindings = &bindings;
        std::vector<int> types = param_types_of(c, c.tree.funcs[size_t(c.decls[size_t(decl)].syntax)]);
        c.ctx.bindings = saved;
        return types;
    }
    compiler_fault("instance not found");
}

// Candidate functions by nearness: nested ones of each enclosing scope, then the module's.
std::vector<std::vector<int>> candidate_levels(Checker& c, int name) {
    std::vector<std::vector<int>> levels;
    // Relies on every declaration setting NAME_FUNCTION for its name; a function declared without
    // that mark would not be found here.
    if (!may_be_declared(c, name, NAME_FUNCTION)) return levels;
    for (int s = c.ctx.scope; s >= 0; s = c.scopes[size_t(s)].parent) {
        auto it = c.scopes[size_t(s)].funcs.find(name);
        if (it != c.scopes[size_t(s)].funcs.end()) levels.push_back(it->second);
    }
    auto it = c.module_funcs.find(name);
    if (it != c.module_funcs.end()) levels.push_back(it->second);
    return levels;
}

// The best candidate so far. A lower score is better: 0 for an exact fit, 1 with integer
// conversions, 2 for a generic function; 99 lies above them all, so the first one that fits
// replaces it.
struct Choice {
    int decl = -1;
    int ir = -1;
    int score = 99;
    bool ambiguous = false;
};

Choice choose_in_level(Checker& c, const std::vector<int>& level, const std::vector<int>& args) {
    Choice best;
    for (int decl : level) {
        const FuncDecl& d = c.decls[size_t(decl)];
        int score = -1, ir = -1;
        if (d.generic) {
            // Trying a generic candidate already makes its instance and queues its body, even if
            // another function of the level is chosen in the end.
            ir = instantiate(c, decl, args);
            score = ir >= 0 ? 2 : -1;
        } else {
            score = fit_arguments(c, d.param_types, args);
            ir = d.ir;
        }
        if (score < 0) continue;
        // A tie is forgiven when something better follows. Scores of 1, 1, 0 mark the second as
        // ambiguous, then the third replaces the choice and clears the mark; scores of 1, 1 alone
        // stay ambiguous.
        if (score == best.score) best.ambiguous = true;
        if (score < best.score) best = {decl, ir, score, false};
    }
    return best;
}

std::string argument_types_text(Checker& c, const std::vector<int>& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + type_text(c, value_type(c, args[i]));
    return text;
}

}  // namespace

// ---- shared with the other checker files ----

int resolve_type(Checker& c, int type_syntax) {
    const TypeSyntax& t = c.tree.types[size_t(type_syntax)];
    switch (t.kind) {
    case ts_named: {
        int builtin = builtin_type_of(c, t.name);
        if (builtin >= 0) return builtin;
        auto it = c.type_of_name.find(t.name);
        if (it == c.type_of_name.end()) fail_at(t.line, "unknown type " + name_text(c, t.name));
        return it->second;
    }
    case ts_array: {
        int element = resolve_type(c, t.element);
        // An element counts as at least 8 bytes, also where storage_bytes gives 0, so an array has
        // at most 16777216 / 8 = 2097152 elements; with elements of 64 bytes the limit is 262144.
        // Dividing the limit, rather than multiplying the count, keeps a huge count from
        // overflowing.
        uint64_t element_bytes = std::max<uint64_t>(8, uint64_t(storage_bytes(c.out.types, element)));
        if (t.count == 0 || t.count > MAX_ARRAY_BYTES / element_bytes)
            fail_at(t.line, "an array holds 1 to " + std::to_string(MAX_ARRAY_BYTES / element_bytes) + " elements");
        return array_type(c.out.types, element, t.count);
    }
    case ts_view: {
        int element = resolve_type(c, t.element);
        if (storage_bytes(c.out.types, element) == 0)
            fail_at(t.line, "a view holds integers, Bool, Ptr, Time or enumeration values");
        return view_type(c.out.types, element);
    }
    case ts_generic:
        // An @name has a type only while an instance is being made or checked, when the bindings
        // are set.
        if (c.ctx.bindings != nullptr)
            for (const auto& [name, type] : *c.ctx.bindings)
                if (name == t.name) return type;
        fail_at(t.line, "@" + name_text(c, t.name) + " is only known where the function is called");
    // The expression is checked for its type alone; the resulting value is not placed in any
    // action here.
    case ts_type_of: return value_type(c, check_expr(c, t.expr));
    }
    compiler_fault("unknown type syntax");
}

bool is_function_visible(Checker& c, int name) { return !candidate_levels(c, name).empty(); }

int call_function(Checker& c, int name, const std::vector<int>& args, int line, bool* found) {
    std::vector<std::vector<int>> levels = candidate_levels(c, name);
    *found = !levels.empty();
    // The nearest level with a function that fits wins, even if an outer one fits better: a nested
    // function that needs an integer conversion hides a module function with an exact match. A
    // level where nothing fits is passed over.
    for (const std::vector<int>& level : levels) {
        Choice choice = choose_in_level(c, level, args);
        if (choice.decl < 0) continue;
        if (choice.ambiguous)
            fail_at(line,
                    "more than one function " + name_text(c, name) + " takes (" + argument_types_text(c, args) + ")");
        const FuncDecl& d = c.decls[size_t(choice.decl)];
        std::vector<int> params = d.generic ? instance_param_types(c, choice.decl, choice.ir) : d.param_types;
        std::vector<int> converted;
        for (size_t i = 0; i < args.size(); ++i)
            converted.push_back(coerce(c, args[i], params[i], line, "argument " + std::to_string(i + 1)));
        // Notes which function calls which; the caller is -1 for code of the main program itself.
        c.out.calls.push_back({c.ctx.function, choice.ir});
        Value v{vk_call, 0, line, c.out.functions[size_t(choice.ir)].result};
        v.id = choice.ir;
        v.first = add_list(c, converted);
        v.count = int(converted.size());
        return add_value(c, v);
    }
    // Built-in calls come after the declared functions, so a declared function that fits takes
    // precedence over a built-in of the same name.
    int builtin = check_builtin_call(c, name, args, line);
    if (builtin >= 0) {
        *found = true;
        return builtin;
    }
    if (*found) fail_at(line, "no function " + name_text(c, name) + " takes (" + argument_types_text(c, args) + ")");
    // Reached when nothing of this name was found; -1 together with a false found leaves it to the
    // caller to report that.
    return -1;
}

Constant evaluate_const(Checker& c, int slot, int line) {
    ConstSlot& s = c.consts[size_t(slot)];
    // A slot has state 2 when its value is known and 1 while it is being worked out. If #A uses #B
    // and #B uses #A, evaluating #A sets both to 1, and the second visit to #A reports the cycle.
    if (s.state == 2) return s.value;
    if (s.state == 1) fail_at(line, "#" + name_text(c, s.name) + " depends on itself");
    // A slice may read constants that are finished, as above, but evaluating one would change the
    // slot, so the slice is given up first.
    if (c.slice != nullptr) abort_slice();
    s.state = 1;
    Context saved = std::move(c.ctx);
    // The expression is checked in a fresh context at the scope of its declaration, so its value
    // does not depend on which use happens to come first.
    c.ctx = Context{};
    c.ctx.scope = s.scope;
    c.ctx.function = c.scopes[size_t(s.scope)].function;
    const int expr = s.expr;
    const int const_line = s.line;
    const int name = s.name;
    // The slot is looked up again below: checking the expression may add constants and move the list.
    int value = check_expr(c, expr);
    Constant result = constant_of(c, value);
    if (result.type < 0) fail_at(const_line, "the value of #" + name_text(c, name) + " must be known when compiling");
    c.ctx = std::move(saved);
    ConstSlot& done = c.consts[size_t(slot)];
    done.state = 2;
    done.value = result;
    return result;
}

// Walks from the current scope outwards, so a constant of an inner block hides one of the same
// name further out. The slot may still be unevaluated; evaluate_const gives the value.
int find_const(Checker& c, int name) {
    if (!may_be_declared(c, name, NAME_CONSTANT)) return -1;
    for (int s = c.ctx.scope; s >= 0; s = c.scopes[size_t(s)].parent) {
        const int slot = find_id(c.scope_consts, scope_key(s, name));
        if (slot >= 0) return slot;
    }
    return -1;
}

namespace {

// About one value per expression and one action per statement; moving the segments out adds about as many
// action list items again; in generated programs nearly every name is a variable.
void reserve_for_tree(Checker& c) {
    const SyntaxTree& tree = c.tree;
    c.out.values.reserve(tree.exprs.size() + tree.stmts.size());
    c.out.value_lists.reserve(tree.expr_lists.size());
    c.out.actions.reserve(tree.stmts.size());
    c.out.action_lists.reserve(tree.stmt_lists.size() * 2);
    const size_t names = c.out.names.size();
    // The extra place is for global_seed, which check_tree adds when the program does not mention
    // that name.
    c.out.variables.reserve(names + 1);
    reserve_ids(c.scope_vars, names + 1);
    c.builtin_types.reserve(names + 1);
    c.builtin_calls.reserve(names + 1);
    c.declared_as.reserve(names + 1);
}

// `taken`, where given, is the tree itself, whose names and strings the program takes: the check reads them from
// the program, and it finds no name by its text after its first steps.
Program check_tree(const SyntaxTree& tree, SyntaxTree* taken, unsigned threads, int min_statements,
                   size_t discard_min_bytes) {
    Checker c{tree};
    // At least one thread is used even when 0 is given, and a block needs at least 2 statements to
    // be sliced.
    c.slice_threads = std::max(1u, threads);
    c.sliced_block_min = std::max(2, min_statements);
    c.discard_min_bytes = discard_min_bytes;
    c.taken = taken;
    c.out.types = make_type_table();
    // Both names are looked up now, because the lookup reads the tree's names and these may be
    // moved out just below.
    c.name_in_scope = find_name(tree, "in_scope");
    const int seed_name = find_name(tree, "global_seed");
    if (taken != nullptr) {
        c.out.names = std::move(taken->names);
        c.out.strings = std::move(taken->strings);
        // Swapping with an empty vector frees the memory of the index, whereas clear() would keep
        // its capacity.
        std::vector<NameSlot>().swap(taken->name_index);
    } else {
        c.out.names = tree.names;
        c.out.strings = tree.strings;
    }
    reserve_for_tree(c);
    learn_tree_names(c);
    // Types come before functions, because declaring a function resolves the types of its
    // parameters and result.
    declare_types(c);
    collect_module_functions(c, tree.main_block);
    c.ctx.scope = new_scope(c, -1, -1);
    Variable seed;
    seed.name = seed_name;
    // When the text never uses the name, it is added at the end of the list, and learn_name
    // extends the other tables to match.
    if (seed.name < 0) {
        seed.name = int(c.out.names.size());
        c.out.names.push_back("global_seed");
        learn_name(c, seed.name);
    }
    seed.type = TYPE_SEED;
    c.out.variables.push_back(seed);
    c.declared_as[size_t(seed.name)] |= NAME_VARIABLE;
    enter_variable(c, c.ctx.scope, seed.name, int(c.out.variables.size()) - 1);
    c.out.main_body = check_block_in_scope(c, tree.main_block);
    // The module's bodies are queued after the main block was checked, since that is what sets the
    // scope of each declaration. A scope still below 0 here would leave a body without
    // surroundings.
    for (const auto& [name, decls] : c.module_funcs)
        for (int decl : decls) {
            const FuncDecl& d = c.decls[size_t(decl)];
            if (d.scope < 0) compiler_fault("a module function was never reached");
            if (!d.generic) c.pending.push_back({decl, d.ir, {}});
        }
    // A body may queue more work, namely nested functions and new instances of generic ones, so
    // the loop runs until the queue is empty. Each entry is removed first, as the queue can grow
    // during the check.
    while (!c.pending.empty()) {
        PendingBody p = std::move(c.pending.front());
        c.pending.pop_front();
        check_function_body(c, p);
    }
    // The move is written out because a member of a local object is not moved on return by itself.
    return std::move(c.out);
}

}  // namespace

// Leaves the caller's tree unchanged and copies its names and strings into the program.
Program check_program(const SyntaxTree& tree) {
    return check_program_in_slices(tree, std::min(korvella::usable_cores(), MAX_CHECK_THREADS), SLICED_BLOCK_MIN);
}

// Moves the names and strings out of the caller's tree, so that tree must not be used for them
// afterwards.
Program check_program(SyntaxTree&& tree) {
    return check_program_in_slices(std::move(tree), std::min(korvella::usable_cores(), MAX_CHECK_THREADS),
                                   SLICED_BLOCK_MIN);
}

Program check_program_in_slices(const SyntaxTree& tree, unsigned threads, int min_statements,
                                size_t discard_min_bytes) {
    return check_tree(tree, nullptr, threads, min_statements, discard_min_bytes);
}

Program check_program_in_slices(SyntaxTree&& tree, unsigned threads, int min_statements, size_t discard_min_bytes) {
    // The same tree is passed twice: once for reading and once as the object whose parts may be
    // taken.
    return check_tree(tree, &tree, threads, min_statements, discard_min_bytes);
}

}  // namespace simlang
