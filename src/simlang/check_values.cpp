// Expressions of the checker: names, operators, conversions, places, records and arrays.
#include <algorithm>

#include "checker_state.hpp"
#include "constant_fold.hpp"
#include "diagnostics.hpp"

namespace simlang {
namespace {

const Expr& expr_at(const Checker& c, int expr) { return c.tree.exprs[size_t(expr)]; }

TypeKind kind_of(const Checker& c, int type) { return type_info(c.out.types, type).kind; }

bool integer(const Checker& c, int type) { return is_integer(c.out.types, type); }

// Each use of a variable adds a new value whose id is the variable's number. The type is copied
// from the variable, so later steps need not look it up again.
int variable_value(Checker& c, int var, int line) {
    const Variable& v = variable_at(c, var);
    // A variable used from a function other than its own is marked as captured. A negative
    // function number is left out, so such variables are never marked here.
    if (v.function >= 0 && v.function != c.ctx.function && !v.captured) mark_captured(c, var);
    Value value{vk_variable, 0, line, v.type};
    value.id = var;
    return add_value(c, value);
}

// An enumeration value named without its type: the expected type decides, else it must be unique.
int find_enum_member(Checker& c, int name, int expected, int line) {
    auto it = c.enum_members.find(name);
    if (it == c.enum_members.end()) return -1;
    // A match with the expected type wins even if several enumerations share the name, so the
    // uniqueness test has to come after this loop.
    for (const auto& [type, index] : it->second)
        if (type == expected) return constant_value(c, type, uint64_t(index), line);
    if (it->second.size() > 1)
        fail_at(line,
                "'" + name_text(c, name) + "' is a value of more than one enumeration; write it with a conversion");
    // The single candidate is returned even when another type was expected. The caller then finds
    // the mismatch through coerce or its own type test.
    return constant_value(c, it->second[0].first, uint64_t(it->second[0].second), line);
}

// Variables of the current function come first, so they hide enumeration values of the same name.
// The outer lookup only picks a more helpful message; it never makes the name valid.
int check_name(Checker& c, const Expr& e, int expected) {
    int var = find_plain_variable(c, e.name);
    if (var >= 0) return variable_value(c, var, e.line);
    int member = find_enum_member(c, e.name, expected, e.line);
    if (member >= 0) return member;
    if (find_outer_variable(c, e.name) >= 0)
        fail_at(e.line, "'" + name_text(c, e.name) + "' belongs to an enclosing function or the program; write ." +
                            name_text(c, e.name));
    fail_at(e.line, "unknown name '" + name_text(c, e.name) + "'");
}

int check_outer(Checker& c, const Expr& e) {
    int var = find_outer_variable(c, e.name);
    if (var < 0) fail_at(e.line, "unknown variable ." + name_text(c, e.name));
    return variable_value(c, var, e.line);
}

int string_value(Checker& c, int string, int line) {
    Value v{vk_string, 0, line, TYPE_STRING};
    v.id = string;
    return add_value(c, v);
}

// A Constant holds a string number, an array number or plain bits. The first two are negative when
// unset, so they must be tested before the bits are used.
int value_of_constant(Checker& c, const Constant& k, int line) {
    if (k.string >= 0) return string_value(c, k.string, line);
    if (k.array >= 0) {
        Value v{vk_const_array, 0, line, k.type};
        v.id = k.array;
        return add_value(c, v);
    }
    return constant_value(c, k.type, k.bits, line);
}

int check_const(Checker& c, const Expr& e) {
    int slot = find_const(c, e.name);
    if (slot < 0) fail_at(e.line, "unknown constant #" + name_text(c, e.name));
    return value_of_constant(c, evaluate_const(c, slot, e.line), e.line);
}

// A constant operand is folded at once, so the result is again a constant and can be folded
// further: in ~(-1), both steps leave a constant and no unary value is added.
int unary_value(Checker& c, UnaryOp op, int a, int type, int line) {
    if (is_constant(c, a))
        return constant_value(c, type, fold_unary(c.out.types, op, value_at(c, a).number, type), line);
    Value v{vk_unary, uint8_t(op), line, type};
    v.a = a;
    return add_value(c, v);
}

// Each case ends in a return or in fail_at, which does not return, so control never runs on into
// the next case.
int check_unary(Checker& c, const Expr& e) {
    int a = check_expr(c, e.a);
    int t = value_type(c, a);
    switch (e.op) {
    case sy_minus:
        if (integer(c, t) || t == TYPE_TIME) return unary_value(c, uo_negate, a, t, e.line);
        fail_at(e.line, "'-' needs a number, not " + type_text(c, t));
    case sy_tilde:
        if (integer(c, t)) return unary_value(c, uo_complement, a, t, e.line);
        fail_at(e.line, "'~' needs an integer, not " + type_text(c, t));
    case sy_bang:
        if (t == TYPE_BOOL) return unary_value(c, uo_not, a, t, e.line);
        fail_at(e.line, "'!' needs a Bool, not " + type_text(c, t));
    default: compiler_fault("unknown unary operator");
    }
}

// The mapping ignores operand types: '+' is bo_add even between strings, and binary_values turns
// it into bo_concat once the types are known.
BinaryOp binary_op_of(Symbol symbol) {
    switch (symbol) {
    case sy_plus: return bo_add;
    case sy_minus: return bo_sub;
    case sy_star: return bo_mul;
    case sy_slash: return bo_div;
    case sy_percent: return bo_mod;
    case sy_amp: return bo_and;
    case sy_pipe: return bo_or;
    case sy_caret: return bo_xor;
    case sy_shl: return bo_shl;
    case sy_shr: return bo_shr;
    case sy_eq: return bo_eq;
    case sy_ne: return bo_ne;
    case sy_lt: return bo_lt;
    case sy_le: return bo_le;
    case sy_gt: return bo_gt;
    case sy_ge: return bo_ge;
    case sy_andand: return bo_land;
    case sy_oror: return bo_lor;
    default: compiler_fault("unknown binary operator");
    }
}

// The operator's number is the index, so the order of the texts must follow BinaryOp. The second
// "+" is there because bo_concat is also written as a plus.
const char* op_text(BinaryOp op) {
    static const char* const TEXT[] = {"+",  "-",  "*", "/",  "%", "&",  "|",  "^",  "<<", ">>",
                                       "==", "!=", "<", "<=", ">", ">=", "&&", "||", "+"};
    return TEXT[op];
}

// This holds only while the six comparison operators stay next to each other in BinaryOp, with
// bo_eq first and bo_ge last.
bool is_comparison(BinaryOp op) { return op >= bo_eq && op <= bo_ge; }

// The operand type and the result type are separate because they can differ: a comparison of two
// Int values works on Int but gives Bool. Both operands must already have the form the operator
// needs, as nothing is converted here.
int make_binary(Checker& c, BinaryOp op, int a, int b, int operand_type, int result, int line) {
    bool foldable = op != bo_concat && is_constant(c, a) && is_constant(c, b);
    if (foldable) {
        uint64_t bits = fold_binary(c.out.types, op, value_at(c, a).number, value_at(c, b).number, operand_type);
        return constant_value(c, result, bits, line);
    }
    // Two known strings are joined now and stored as a new string, so "ab" + "cd" becomes one
    // string value. A slice calls abort_slice before the string table would be changed.
    if (op == bo_concat && value_at(c, a).kind == vk_string && value_at(c, b).kind == vk_string) {
        if (c.slice != nullptr) abort_slice();
        c.out.strings.push_back(c.out.strings[size_t(value_at(c, a).id)] + c.out.strings[size_t(value_at(c, b).id)]);
        return string_value(c, int(c.out.strings.size()) - 1, line);
    }
    Value v{vk_binary, uint8_t(op), line, result, operand_type, a, b};
    return add_value(c, v);
}

[[noreturn]] void fail_operands(Checker& c, BinaryOp op, int ta, int tb, int line) {
    fail_at(line, std::string("'") + op_text(op) + "' cannot combine " + type_text(c, ta) + " and " + type_text(c, tb));
}

// Integers of different types are first brought to their common type. For everything else the two
// types must be identical, and no conversion is tried.
int comparison(Checker& c, BinaryOp op, int a, int b, int line) {
    int ta = value_type(c, a), tb = value_type(c, b);
    if (integer(c, ta) && integer(c, tb)) {
        int t = common_integer_type(c.out.types, ta, tb);
        return make_binary(c, op, convert_value(c, a, t, line), convert_value(c, b, t, line), t, TYPE_BOOL, line);
    }
    if (ta != tb) fail_operands(c, op, ta, tb, line);
    TypeKind k = kind_of(c, ta);
    // Enumerations, Ptr, Time and strings accept all six comparisons, while Bool and seeds accept
    // only == and !=. Other kinds, such as records and arrays, cannot be compared.
    bool ordered = k == ty_enum || k == ty_ptr || k == ty_time || k == ty_string;
    bool equality = ordered || k == ty_bool || k == ty_seed;
    if (!equality || (!ordered && op != bo_eq && op != bo_ne)) fail_operands(c, op, ta, tb, line);
    return make_binary(c, op, a, b, ta, TYPE_BOOL, line);
}

// Ptr and Time take part in + and - (and Time in * and / by an integer).
int address_or_time(Checker& c, BinaryOp op, int a, int b, int line) {
    int ta = value_type(c, a), tb = value_type(c, b);
    bool add_sub = op == bo_add || op == bo_sub;
    if (ta == TYPE_PTR && integer(c, tb) && add_sub)
        return make_binary(c, op, a, convert_value(c, b, TYPE_INT, line), TYPE_PTR, TYPE_PTR, line);
    // The operands are swapped so that the Ptr is on the left, as in the case above. This is right
    // for + only, so an integer minus a Ptr ends in the error below.
    if (integer(c, ta) && tb == TYPE_PTR && op == bo_add)
        return make_binary(c, op, b, convert_value(c, a, TYPE_INT, line), TYPE_PTR, TYPE_PTR, line);
    // The distance between two Ptr values is an Int, though the operation itself works on Ptr
    // operands.
    if (ta == TYPE_PTR && tb == TYPE_PTR && op == bo_sub) return make_binary(c, op, a, b, TYPE_PTR, TYPE_INT, line);
    if (ta == TYPE_TIME && tb == TYPE_TIME && add_sub) return make_binary(c, op, a, b, TYPE_TIME, TYPE_TIME, line);
    // Time may be multiplied or divided by an integer, but an integer can only be multiplied by a
    // Time. Time / Time and integer / Time are refused.
    bool scale = op == bo_mul || op == bo_div;
    if (ta == TYPE_TIME && integer(c, tb) && scale)
        return make_binary(c, op, a, convert_value(c, b, TYPE_TIME, line), TYPE_TIME, TYPE_TIME, line);
    if (integer(c, ta) && tb == TYPE_TIME && op == bo_mul)
        return make_binary(c, op, convert_value(c, a, TYPE_TIME, line), b, TYPE_TIME, TYPE_TIME, line);
    fail_operands(c, op, ta, tb, line);
}

// Both choices are checked even if the condition is constant, so an error in the choice not taken
// is still reported. The expected type is only passed down as a hint and is not enforced here.
int check_conditional(Checker& c, const Expr& e, int expected) {
    int condition = check_condition(c, e.a);
    int yes = check_expr(c, e.b, expected);
    int no = check_expr(c, e.c, expected);
    int ty = value_type(c, yes), tn = value_type(c, no);
    int type = ty;
    if (ty != tn) {
        if (!integer(c, ty) || !integer(c, tn))
            fail_at(e.line, "the two choices have different types, " + type_text(c, ty) + " and " + type_text(c, tn));
        type = common_integer_type(c.out.types, ty, tn);
    }
    // Conversion comes before the choice is made, so the type of the result does not depend on
    // which side a constant condition selects.
    yes = convert_value(c, yes, type, e.line);
    no = convert_value(c, no, type, e.line);
    if (is_constant(c, condition)) return value_at(c, condition).number != 0 ? yes : no;
    return add_value(c, {vk_conditional, 0, e.line, type, -1, condition, yes, no});
}

// No parameter type is passed down, so a bare enumeration name in an argument list is not resolved
// by the parameter it is meant for.
void check_arguments(Checker& c, const Expr& e, std::vector<int>& args) {
    for (int i = 0; i < e.count; ++i) {
        int arg = c.tree.expr_lists[size_t(e.first + i)];
        if (expr_at(c, arg).kind == ek_type_arg) fail_at(e.line, "a type is not a value here");
        args.push_back(check_expr(c, arg));
    }
}

// A receiver of -1 means a plain call; otherwise it is the already checked value left of the
// method name and becomes the first argument. Special calls are tried first and so take precedence
// over functions of the same name.
int check_call(Checker& c, const Expr& e, int receiver) {
    int special = check_special_call(c, e, receiver);
    if (special >= 0) return special;
    // Argument lists are reused: a large program makes tens of thousands of calls.
    std::vector<int> args;
    // The list is moved out of the pool while in use. A call nested in the arguments therefore
    // takes another list and cannot overwrite this one.
    if (!c.spare_args.empty()) {
        args = std::move(c.spare_args.back());
        c.spare_args.pop_back();
    }
    args.reserve(size_t(e.count) + 1);
    if (receiver >= 0) args.push_back(receiver);
    check_arguments(c, e, args);
    bool found = false;
    int call = call_function(c, e.name, args, e.line, &found);
    if (call < 0) fail_at(e.line, "unknown function " + name_text(c, e.name));
    // Clearing drops the arguments but keeps the memory, which is what makes the returned list
    // worth reusing.
    args.clear();
    c.spare_args.push_back(std::move(args));
    return call;
}

// The result is the field's position in the record's declaration. Field values and record
// initializers both rely on that numbering.
int field_index(Checker& c, int type, int name, int line) {
    const TypeInfo& t = type_info(c.out.types, type);
    if (t.kind != ty_record) fail_at(line, type_text(c, type) + " has no fields");
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == name) return int(i);
    fail_at(line, type_text(c, type) + " has no field '" + name_text(c, name) + "'");
}

int field_value(Checker& c, int base, int name, int line) {
    int type = value_type(c, base);
    int index = field_index(c, type, name, line);
    Value v{vk_field, 0, line, type_info(c.out.types, type).fields[size_t(index)].type, -1, base};
    v.id = index;
    return add_value(c, v);
}

// The base is already checked, but the index is still an expression and is checked here. An error
// inside the index is therefore reported before a base that cannot be indexed.
int index_value(Checker& c, int base, int index_expr, int line) {
    int type = value_type(c, base);
    // This is a copy, not a reference, so it stays usable whatever checking the index expression
    // does to the type table.
    TypeInfo t = type_info(c.out.types, type);
    int index = check_expr(c, index_expr);
    if (!integer(c, value_type(c, index)))
        fail_at(line, "an index must be an integer, not " + type_text(c, value_type(c, index)));
    index = convert_value(c, index, TYPE_INT, line);
    int element = -1;
    if (t.kind == ty_array || t.kind == ty_view) element = t.element;
    if (t.kind == ty_string) element = integer_type(false, 8);
    if (element < 0) fail_at(line, type_text(c, type) + " cannot be indexed");
    return add_value(c, {vk_index, 0, line, element, -1, base, index});
}

// This decides which written conversions are allowed; equal types never get here from check_cast.
// An integer converts to and from each scalar kind. A view can be made from an integer, a Ptr or
// another view, but converts only to a Ptr or a view.
bool castable(const Checker& c, int from, int to) {
    TypeKind f = kind_of(c, from), t = kind_of(c, to);
    auto scalar = [](TypeKind k) {
        return k == ty_integer || k == ty_bool || k == ty_enum || k == ty_ptr || k == ty_time || k == ty_seed;
    };
    if (t == ty_view) return f == ty_integer || f == ty_ptr || f == ty_view;
    if (f == ty_view) return t == ty_ptr;
    if (!scalar(f) || !scalar(t)) return false;
    if (f == ty_integer || t == ty_integer) return true;
    // Without an integer on either side, Ptr, Time and seeds convert among themselves, while Bool
    // and enumerations do not mix with other kinds. Going from an enumeration to Bool needs a step
    // through an integer.
    return (f == ty_bool) == (t == ty_bool) && f != ty_enum && t != ty_enum;
}

// The target serves as the expected type, so a conversion can name the enumeration that an
// ambiguous value belongs to. Unlike coerce, this does not reject a constant for being out of the
// target's range.
int check_cast(Checker& c, const Expr& e) {
    int target = resolve_type(c, e.type);
    int value = check_expr(c, e.a, target);
    int from = value_type(c, value);
    if (from == target) return value;
    if (!castable(c, from, target))
        fail_at(e.line, "cannot convert " + type_text(c, from) + " to " + type_text(c, target));
    return convert_value(c, value, target, e.line);
}

int field_default(Checker& c, int type, const Field& f, int line) {
    if (f.default_value < 0) return default_value(c, f.type, line);
    // The default is checked in a fresh context at scope 0, so its meaning does not depend on the
    // function in which the record happens to be built. The caller's context is put back
    // afterwards.
    Context saved = std::move(c.ctx);
    c.ctx = Context{};
    c.ctx.scope = 0;
    int value =
        coerce(c, check_expr(c, f.default_value, f.type), f.type, f.line, "the default of " + name_text(c, f.name));
    c.ctx = std::move(saved);
    // Only single constants and strings pass. A default that reads a variable, for example, gives
    // a vk_variable value and is refused.
    if (!is_constant(c, value) && value_at(c, value).kind != vk_string)
        fail_at(f.line,
                "the default of " + type_text(c, type) + "." + name_text(c, f.name) + " must be known when compiling");
    return value;
}

int check_record(Checker& c, const Expr& e) {
    int type = resolve_type(c, e.type);
    const TypeInfo& t = type_info(c.out.types, type);
    if (t.kind != ty_record) fail_at(e.line, type_text(c, type) + " is not a record type");
    // The list is in declaration order, with -1 for a field not yet given. For fields x, y, z and
    // initializers z then x, it becomes x, -1, z, and the last loop fills in y. The -1 also
    // reveals a field given twice.
    std::vector<int> fields(t.fields.size(), -1);
    for (int i = 0; i < e.count; ++i) {
        const FieldInit& init = c.tree.field_inits[size_t(e.first + i)];
        int index = field_index(c, type, init.name, init.line);
        if (fields[size_t(index)] >= 0)
            fail_at(init.line, "the field '" + name_text(c, init.name) + "' is given twice");
        int field_type = type_info(c.out.types, type).fields[size_t(index)].type;
        fields[size_t(index)] = coerce(c, check_expr(c, init.expr, field_type), field_type, init.line,
                                       "the field '" + name_text(c, init.name) + "'");
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i] < 0) fields[i] = field_default(c, type, type_info(c.out.types, type).fields[i], e.line);
    return record_value(c, type, fields, e.line);
}

// The list must not be empty. Elements that are not all integers need exactly one shared type;
// integers may differ and are brought together by the caller's coerce.
int array_element_type(Checker& c, const std::vector<int>& elements, int line) {
    int first = value_type(c, elements[0]);
    bool all_integers =
        std::all_of(elements.begin(), elements.end(), [&](int v) { return integer(c, value_type(c, v)); });
    if (!all_integers) {
        for (int v : elements)
            if (value_type(c, v) != first)
                fail_at(line, "the elements of an array need one type, not " + type_text(c, first) + " and " +
                                  type_text(c, value_type(c, v)));
        return first;
    }
    // Elements that are not constant decide the type, and constants adapt to it. An 8-bit unsigned
    // variable next to the literal 1 gives an 8-bit array, not an Int one; a literal 300 there is
    // then refused by coerce.
    int type = -1;
    for (int v : elements)
        if (!is_constant(c, v))
            type = type < 0 ? value_type(c, v) : common_integer_type(c.out.types, type, value_type(c, v));
    if (type >= 0) return type;
    // With constants alone there is nothing to adapt to, so they settle on the common type of them
    // all.
    for (int v : elements)
        type = type < 0 ? value_type(c, v) : common_integer_type(c.out.types, type, value_type(c, v));
    return type;
}

int check_array(Checker& c, const Expr& e, int expected) {
    if (e.count == 0) fail_at(e.line, "an empty array has no type; declare it as var name: [Type; Count]");
    bool want = expected >= 0 && kind_of(c, expected) == ty_array;
    int want_element = want ? type_info(c.out.types, expected).element : -1;
    bool want_count = want && type_info(c.out.types, expected).count == uint64_t(e.count);
    std::vector<int> elements;
    for (int i = 0; i < e.count; ++i)
        elements.push_back(check_expr(c, c.tree.expr_lists[size_t(e.first + i)], want_element));
    // The expected element type is imposed only if the length matches too. Otherwise the type is
    // worked out from the elements, and the caller sees an array type that differs from the one it
    // wanted.
    int element = want_count ? want_element : array_element_type(c, elements, e.line);
    for (int& v : elements) v = coerce(c, v, element, e.line, "an array element");
    Value v{vk_array, 0, e.line, array_type(c.out.types, element, uint64_t(e.count))};
    // The element numbers are gathered first and appended together. Nested arrays and records add
    // lists of their own while being checked, and first and count can only describe an unbroken
    // run.
    v.first = add_list(c, elements);
    v.count = int(elements.size());
    return add_value(c, v);
}

// The type of the left operand is the hint for the right one, but not the reverse. An enumeration
// value shared by two types is thus understood on the right of a comparison, yet is ambiguous on
// the left.
int check_binary_expr(Checker& c, const Expr& e) {
    BinaryOp op = binary_op_of(e.op);
    int a = check_expr(c, e.a);
    int b = check_expr(c, e.b, value_type(c, a));
    return binary_values(c, op, a, b, e.line);
}

}  // namespace

// The fields must be complete and in declaration order, because only their value numbers are
// stored, without names.
int record_value(Checker& c, int type, const std::vector<int>& fields, int line) {
    Value v{vk_record, 0, line, type};
    v.first = add_list(c, fields);
    v.count = int(fields.size());
    return add_value(c, v);
}

// Values refer to each other by the returned index, which stays valid as the table grows.
int add_value(Checker& c, Value v) {
    c.out.values.push_back(v);
    return int(c.out.values.size()) - 1;
}

// The items must not lie in value_lists itself, since a vector cannot insert a range of its own
// elements. An empty list gives the current end as its start, which the count of 0 makes harmless.
int add_list(Checker& c, std::span<const int> items) {
    int first = int(c.out.value_lists.size());
    c.out.value_lists.insert(c.out.value_lists.end(), items.begin(), items.end());
    return first;
}

// The bits mean nothing without the type: the same 64 bits are -1 as a signed integer and
// 18446744073709551615 as an unsigned one.
int constant_value(Checker& c, int type, uint64_t bits, int line) {
    Value v{vk_constant, 0, line, type};
    v.number = bits;
    return add_value(c, v);
}

// Strings, constant arrays and vk_zero values have kinds of their own and do not count as constant
// here, even though they are known early.
bool is_constant(const Checker& c, int value) { return value_at(c, value).kind == vk_constant; }
// The reference points into a growing vector, so it must not be used after another value has been
// added. Copy what is needed first.
const Value& value_at(const Checker& c, int value) { return c.out.values[size_t(value)]; }
int value_type(const Checker& c, int value) { return value_at(c, value).type; }
namespace {
// A slice's check reads the names of the main check.
const std::vector<std::string>& checked_names(const Checker& c) {
    return c.slice != nullptr ? c.slice->main->out.names : c.out.names;
}
}  // namespace

const std::string& name_text(const Checker& c, int name) { return checked_names(c)[size_t(name)]; }
std::string type_text(const Checker& c, int type) { return type_name(c.out.types, checked_names(c), type); }

// Variables below var_base are not in this checker's own table, so they are only noted in
// captured_outer. With a base of 100, variable 103 sets the flag in entry 3, while variable 40 is
// added to the list, possibly more than once.
void mark_captured(Checker& c, int var) {
    if (var < c.var_base)
        c.captured_outer.push_back(var);
    else
        c.out.variables[size_t(var - c.var_base)].captured = true;
}

// A slice that does not find the name in its own scope table goes on to ask slice_block_variable;
// the main check stops with the negative result.
int variable_of_scope(Checker& c, int scope, int name) {
    const int var = find_id(c.scope_vars, scope_key(scope, name));
    if (var >= 0 || c.slice == nullptr) return var;
    return slice_block_variable(c, scope, name);
}

// The walk goes from the innermost scope outwards, so an inner declaration hides an outer one. It
// stops at the first scope of another function, which is why outer variables need the leading dot.
int find_plain_variable(Checker& c, int name) {
    if (!may_be_declared(c, name, NAME_VARIABLE)) return -1;
    for (int s = c.ctx.scope; s >= 0 && c.scopes[size_t(s)].function == c.ctx.function;
         s = c.scopes[size_t(s)].parent) {
        const int var = variable_of_scope(c, s, name);
        if (var >= 0) return var;
    }
    return -1;
}

// The walk also starts at the current scope but crosses function borders. A dotted name therefore
// finds a local variable first if one has that name.
int find_outer_variable(Checker& c, int name) {
    if (!may_be_declared(c, name, NAME_VARIABLE)) return -1;
    for (int s = c.ctx.scope; s >= 0; s = c.scopes[size_t(s)].parent) {
        const int var = variable_of_scope(c, s, name);
        if (var >= 0) return var;
    }
    return -1;
}

// The result is a default Constant when the value is not known at compile time. Arrays qualify
// only if each element is a plain constant, so one string or nested array among them is enough to
// refuse.
Constant constant_of(Checker& c, int value) {
    const Value& v = value_at(c, value);
    if (v.kind == vk_constant) return {v.type, v.number};
    if (v.kind == vk_string) return {TYPE_STRING, 0, v.id};
    if (v.kind == vk_const_array) return {v.type, 0, -1, v.id};
    if (v.kind != vk_array) return {};
    ConstArray array{v.type};
    for (int i = 0; i < v.count; ++i) {
        const Value& e = value_at(c, c.out.value_lists[size_t(v.first + i)]);
        if (e.kind != vk_constant) return {};
        array.elements.push_back(e.number);
    }
    // This comes after the element loop, so a slice gives up only when an array would really be
    // added to the table.
    if (c.slice != nullptr) abort_slice();
    c.out.const_arrays.push_back(std::move(array));
    return {v.type, 0, -1, int(c.out.const_arrays.size()) - 1};
}

// No test is made of whether the conversion is allowed; callers must have settled that. A value
// that already has the type is returned as it is, without a new entry.
int convert_value(Checker& c, int value, int type, int line) {
    int from = value_type(c, value);
    if (from == type) return value;
    if (is_constant(c, value))
        return constant_value(c, type, fold_convert(c.out.types, value_at(c, value).number, from, type), line);
    return add_value(c, {vk_convert, 0, line, type, -1, value});
}

// This is the conversion done without being asked for, so it is strict: only integer to integer is
// accepted. A constant must fit, so 200 can become an unsigned 8-bit value and 300 cannot. Values
// not known yet are converted without a range test here.
int coerce(Checker& c, int value, int type, int line, const std::string& what) {
    int from = value_type(c, value);
    if (from == type) return value;
    if (integer(c, from) && integer(c, type)) {
        if (is_constant(c, value) && !constant_fits(c.out.types, value_at(c, value).number, from, type)) {
            uint64_t bits = value_at(c, value).number;
            // The number is shown as its own type reads it; otherwise -1 would appear as
            // 18446744073709551615 in the message.
            std::string shown =
                is_signed_integer(c.out.types, from) ? std::to_string(int64_t(bits)) : std::to_string(bits);
            fail_at(line, what + " needs " + type_text(c, type) + ", and " + shown + " does not fit; convert it with " +
                              type_text(c, type) + " (...)");
        }
        return convert_value(c, value, type, line);
    }
    fail_at(line, what + " needs " + type_text(c, type) + ", not " + type_text(c, from));
}

// The tests run from the special operators to the general ones. What matches none of them goes to
// address_or_time, which also reports the operands that fit nowhere.
int binary_values(Checker& c, BinaryOp op, int a, int b, int line) {
    int ta = value_type(c, a), tb = value_type(c, b);
    if (is_comparison(op)) return comparison(c, op, a, b, line);
    if (op == bo_land || op == bo_lor) {
        if (ta != TYPE_BOOL || tb != TYPE_BOOL) fail_operands(c, op, ta, tb, line);
        // A constant left side that settles the result is returned as it is: false for &&, true
        // for ||. The right side need not be constant, though it has already been checked for
        // errors.
        if (is_constant(c, a) && (value_at(c, a).number != 0) == (op == bo_lor)) return a;
        return make_binary(c, op, a, b, TYPE_BOOL, TYPE_BOOL, line);
    }
    if (op == bo_shl || op == bo_shr) {
        if (!integer(c, ta) || !integer(c, tb)) fail_operands(c, op, ta, tb, line);
        // A shift keeps the type of its left operand, and the count is not converted. An 8-bit
        // value shifted by an Int stays 8 bits wide, where an addition would use the common type.
        return make_binary(c, op, a, b, ta, ta, line);
    }
    if (integer(c, ta) && integer(c, tb)) {
        int t = common_integer_type(c.out.types, ta, tb);
        return make_binary(c, op, convert_value(c, a, t, line), convert_value(c, b, t, line), t, t, line);
    }
    bool bitwise = op == bo_and || op == bo_or || op == bo_xor;
    if (bitwise && ta == TYPE_BOOL && tb == TYPE_BOOL) return make_binary(c, op, a, b, TYPE_BOOL, TYPE_BOOL, line);
    if (op == bo_add && ta == TYPE_STRING && tb == TYPE_STRING)
        return make_binary(c, bo_concat, a, b, TYPE_STRING, TYPE_STRING, line);
    return address_or_time(c, op, a, b, line);
}

// Integers are not turned into Bool silently, so a plain x of type Int is refused where x != 0 is
// accepted.
int check_condition(Checker& c, int expr) {
    int value = check_expr(c, expr, TYPE_BOOL);
    if (value_type(c, value) != TYPE_BOOL)
        fail_at(expr_at(c, expr).line,
                "a condition must be Bool, not " + type_text(c, value_type(c, value)) + "; compare it, as in x != 0");
    return value;
}

// A place is followed down to the variable it starts from, so a.b[2] can be assigned only if a was
// declared with var. The walk ends early at a view, whose elements do not belong to the variable
// holding it.
int check_place(Checker& c, int expr) {
    const Expr& e = expr_at(c, expr);
    switch (e.kind) {
    case ek_name:
    case ek_outer: {
        int value = check_expr(c, expr);
        const Value& v = value_at(c, value);
        // A plain name can also turn out to be an enumeration value, which is not a variable and
        // is caught here.
        if (v.kind != vk_variable) fail_at(e.line, "'" + name_text(c, e.name) + "' cannot be assigned");
        if (!variable_at(c, v.id).is_mutable)
            fail_at(e.line,
                    "'" + name_text(c, e.name) + "' is declared with let and cannot change; declare it with var");
        return value;
    }
    case ek_field: return field_value(c, check_place(c, e.a), e.name, e.line);
    case ek_index: {
        int base = check_expr(c, e.a);
        TypeKind k = kind_of(c, value_type(c, base));
        // The first check only finds the type of the base. An array is part of its variable, so it
        // is checked again as a place; a view needs no such test, and a view declared with let
        // still allows its elements to be assigned. Strings can be indexed for reading but not
        // here.
        if (k == ty_array)
            base = check_place(c, e.a);
        else if (k != ty_view)
            fail_at(e.line, "only arrays and views can have elements assigned");
        return index_value(c, base, e.b, e.line);
    }
    default: fail_at(e.line, "this cannot be assigned");
    }
}

int default_value(Checker& c, int type, int line) {
    // One vk_zero value stands for the whole type, whatever its size. Records are built field by
    // field instead, since their fields may declare defaults; a record inside a record comes back
    // here through field_default.
    if (type_info(c.out.types, type).kind != ty_record) return add_value(c, {vk_zero, 0, line, type});
    std::vector<int> fields;
    size_t count = type_info(c.out.types, type).fields.size();
    for (size_t i = 0; i < count; ++i)
        fields.push_back(field_default(c, type, type_info(c.out.types, type).fields[i], line));
    return record_value(c, type, fields, line);
}

// The expected type is a hint that helps with enumeration names and array elements, and the result
// may have another type. Callers that need an exact type must test it or use coerce.
int check_expr(Checker& c, int expr, int expected) {
    const Expr& e = expr_at(c, expr);
    switch (e.kind) {
    // A literal is Int as long as it fits: 9223372036854775807 is still Int, and one more makes it
    // a U64.
    case ek_number: return constant_value(c, e.number <= uint64_t(INT64_MAX) ? TYPE_INT : TYPE_U64, e.number, e.line);
    case ek_string: return string_value(c, int(e.number), e.line);
    case ek_bool: return constant_value(c, TYPE_BOOL, e.number, e.line);
    case ek_name: return check_name(c, e, expected);
    case ek_outer: return check_outer(c, e);
    case ek_const: return check_const(c, e);
    case ek_unary: return check_unary(c, e);
    case ek_binary: return check_binary_expr(c, e);
    case ek_conditional: return check_conditional(c, e, expected);
    case ek_call: return check_call(c, e, -1);
    case ek_method: return check_call(c, e, check_expr(c, e.a));
    case ek_field: return field_value(c, check_expr(c, e.a), e.name, e.line);
    case ek_index: return index_value(c, check_expr(c, e.a), e.b, e.line);
    case ek_cast: return check_cast(c, e);
    case ek_record: return check_record(c, e);
    case ek_array: return check_array(c, e, expected);
    case ek_type_arg: fail_at(e.line, "a type is not a value here");
    }
    compiler_fault("unknown expression kind");
}

}  // namespace simlang
