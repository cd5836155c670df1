// Built-in functions of the checker: the special forms that take names or types (in_scope,
// size, load, type_of) and the ordinary built-ins, which user functions may overload.
#include <cstring>

#include "checker_state.hpp"
#include "constant_fold.hpp"
#include "diagnostics.hpp"

namespace simlang {
namespace {

// The names of the built-in functions, by BuiltinCall.
constexpr std::string_view BUILTIN_CALL_NAMES[] = {
    "",          "in_scope", "size",  "load",     "type_of", "min",          "max",         "asr", "rol",
    "ror",       "clz",      "ctz",   "popcount", "store",   "memory_clear", "memory_copy", "len", "random",
    "to_string", "get_time", "sleep", "ns",       "us",      "ms",           "s",
};
// The table is indexed by the enumeration's value, so its order must follow BuiltinCall too; this
// check sees only the number of entries.
static_assert(sizeof BUILTIN_CALL_NAMES / sizeof BUILTIN_CALL_NAMES[0] == bc_s + 1);

// Bit i: some built-in function's name starts with the letter 'a' + i.
constexpr uint32_t BUILTIN_CALL_INITIALS = [] {
    // The lambda runs at compile time, so reaching the throw stops the build instead of raising
    // anything at run time. The name "min" sets bit 12, as 'm' - 'a' is 12.
    uint32_t initials = 0;
    for (int call = bc_in_scope; call <= bc_s; ++call) {
        const char first = BUILTIN_CALL_NAMES[call][0];
        if (first < 'a' || first > 'z') throw "every built-in function's name starts with a lower-case letter";
        initials |= 1u << (first - 'a');
    }
    return initials;
}();

// A unit's length in nanoseconds is the factor that check_time_unit multiplies by.
struct TimeUnit {
    const char* name;
    uint64_t nanoseconds;
};

// By BuiltinCall, from bc_ns.
const TimeUnit TIME_UNITS[] = {{"ns", 1}, {"us", 1000}, {"ms", 1000000}, {"s", 1000000000}};

// Appends a value for a built-in that is left to run time. The arguments go into the shared value
// list, and the value keeps only where they start and how many there are. operand_type is for
// operations whose code depends on the type of what they work on; -1 means none was given.
int builtin_value(Checker& c, Builtin op, int type, std::span<const int> args, int line, int operand_type = -1) {
    Value v{vk_builtin, uint8_t(op), line, type, operand_type};
    v.first = add_list(c, args);
    v.count = int(args.size());
    return add_value(c, v);
}

int arg_type(const Checker& c, const std::vector<int>& args, size_t i) { return value_type(c, args[i]); }
bool is_int(const Checker& c, int type) { return is_integer(c.out.types, type); }

// Callers run this before they touch args[i], since nothing after it checks the index.
void expect_count(const Checker& c, int name, const std::vector<int>& args, size_t count, int line) {
    if (args.size() != count)
        fail_at(line, name_text(c, name) + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
}

// The caller works out the test and passes its result as ok; this only words the failure. The
// index i counts from 0 and the message from 1.
void expect_type(Checker& c, int name, const std::vector<int>& args, size_t i, bool ok, const char* what, int line) {
    if (!ok)
        fail_at(line, "argument " + std::to_string(i + 1) + " of " + name_text(c, name) + " must be " + what +
                          ", not " + type_text(c, arg_type(c, args, i)));
}

// Scalars that load and store can move: those with a storage size (not views, records or arrays).
bool storable(const Checker& c, int type) { return storage_bytes(c.out.types, type) > 0; }

// The result has the common type of two integers, or Time for two Times; a mix of integer and Time
// leaves type at -1 and is refused. Two constants are decided here and no built-in value is added.
int check_min_max(Checker& c, int name, Builtin op, std::vector<int> args, int line) {
    expect_count(c, name, args, 2, line);
    int ta = arg_type(c, args, 0), tb = arg_type(c, args, 1);
    int type = -1;
    if (is_int(c, ta) && is_int(c, tb)) type = common_integer_type(c.out.types, ta, tb);
    if (ta == TYPE_TIME && tb == TYPE_TIME) type = TYPE_TIME;
    if (type < 0)
        fail_at(line, name_text(c, name) + " needs two integers or two Times, not " + type_text(c, ta) + " and " +
                          type_text(c, tb));
    // Both sides take the common type before they are compared, so the folded comparison and the
    // run-time one work on the same type.
    for (int& a : args) a = convert_value(c, a, type, line);
    if (is_constant(c, args[0]) && is_constant(c, args[1])) {
        bool less =
            fold_binary(c.out.types, bo_lt, value_at(c, args[0]).number, value_at(c, args[1]).number, type) != 0;
        // For min(3, 5) less is true and equals op == bi_min, so args[0], the 3, is taken; for
        // max(3, 5) the two differ and args[1], the 5, is taken. When both are equal either choice
        // has the same value.
        return (op == bi_min) == less ? args[0] : args[1];
    }
    return builtin_value(c, op, type, args, line);
}

// The counting operations take one integer and give an Int; asr, rol and ror take a value and a
// count and keep the value's type. The count is not converted, so it may be of another integer
// type. If every argument is constant the result is folded, else a built-in value is added.
int check_bit_operation(Checker& c, int name, Builtin op, const std::vector<int>& args, int line) {
    bool counting = op == bi_clz || op == bi_ctz || op == bi_popcount;
    expect_count(c, name, args, counting ? 1 : 2, line);
    for (size_t i = 0; i < args.size(); ++i)
        expect_type(c, name, args, i, is_int(c, arg_type(c, args, i)), "an integer", line);
    int type = arg_type(c, args, 0);
    bool known = true;
    for (int a : args) known = known && is_constant(c, a);
    if (counting) {
        // The result is an Int whatever was counted, so the operand's type is handed on
        // separately.
        if (!known) return builtin_value(c, op, TYPE_INT, args, line, type);
        uint64_t v = value_at(c, args[0]).number;
        int64_t n = op == bi_popcount ? fold_popcount(c.out.types, v, type) : fold_count_zeros(op == bi_clz, v);
        return constant_value(c, TYPE_INT, uint64_t(n), line);
    }
    if (!known) return builtin_value(c, op, type, args, line, type);
    uint64_t v = value_at(c, args[0]).number, n = value_at(c, args[1]).number;
    uint64_t r = op == bi_asr ? fold_asr(c.out.types, v, n, type) : fold_rotate(c.out.types, op == bi_rol, v, n, type);
    return constant_value(c, type, r, line);
}

// The value is stored as the type it already has: no conversion is made here, so that type decides
// what is written.
int check_store(Checker& c, int name, const std::vector<int>& args, int line) {
    expect_count(c, name, args, 2, line);
    expect_type(c, name, args, 0, arg_type(c, args, 0) == TYPE_PTR, "a Ptr", line);
    expect_type(c, name, args, 1, storable(c, arg_type(c, args, 1)), "an integer, Bool, Ptr, Time or enumeration value",
                line);
    return builtin_value(c, bi_store, TYPE_VOID, args, line);
}

// The pointers come first and the length last, so the number of pointers is also the index of the
// length: 1 for memory_clear, 2 for memory_copy. The length is converted to Int, so later stages
// meet a single length type.
int check_memory(Checker& c, int name, Builtin op, std::vector<int> args, int line) {
    size_t pointers = op == bi_memory_copy ? 2 : 1;
    expect_count(c, name, args, pointers + 1, line);
    for (size_t i = 0; i < pointers; ++i)
        expect_type(c, name, args, i, arg_type(c, args, i) == TYPE_PTR, "a Ptr", line);
    expect_type(c, name, args, pointers, is_int(c, arg_type(c, args, pointers)), "an integer", line);
    args[pointers] = convert_value(c, args[pointers], TYPE_INT, line);
    return builtin_value(c, op, TYPE_VOID, args, line);
}

int check_len(Checker& c, int name, const std::vector<int>& args, int line) {
    expect_count(c, name, args, 1, line);
    const Value& v = value_at(c, args[0]);
    const TypeInfo& t = type_info(c.out.types, v.type);
    // An array's length is part of its type, so it is a constant even when the array's contents
    // are not known.
    if (t.kind == ty_array) return constant_value(c, TYPE_INT, t.count, line);
    expect_type(c, name, args, 0, t.kind == ty_string, "a String or an array", line);
    // A string literal's length is known too, and counts the bytes of its text in the string
    // table.
    if (v.kind == vk_string) return constant_value(c, TYPE_INT, c.out.strings[size_t(v.id)].size(), line);
    return builtin_value(c, bi_len, TYPE_INT, args, line);
}

// Without arguments this is bi_random and gives a U64; with one it is a different operation,
// bi_random_below, which takes and gives an Int. The empty case must return first, as the count
// check after it insists on one argument.
int check_random(Checker& c, int name, std::vector<int> args, int line) {
    if (args.empty()) return builtin_value(c, bi_random, TYPE_U64, args, line);
    expect_count(c, name, args, 1, line);
    expect_type(c, name, args, 0, is_int(c, arg_type(c, args, 0)), "an integer", line);
    args[0] = convert_value(c, args[0], TYPE_INT, line);
    return builtin_value(c, bi_random_below, TYPE_INT, args, line);
}

int check_to_string(Checker& c, int name, const std::vector<int>& args, int line) {
    expect_count(c, name, args, 1, line);
    int type = arg_type(c, args, 0);
    TypeKind k = type_info(c.out.types, type).kind;
    bool ok = k == ty_integer || k == ty_bool || k == ty_enum || k == ty_string || k == ty_time || k == ty_ptr;
    expect_type(c, name, args, 0, ok, "an integer, Bool, enumeration, String, Time or Ptr", line);
    // A String is its own text, so the argument is passed through and no conversion is left for
    // run time.
    if (k == ty_string) return args[0];
    return builtin_value(c, bi_to_string, TYPE_STRING, args, line, type);
}

// Builds a multiplication instead of a built-in value: a count of 5 with the unit ms becomes 5 *
// 1000000, a Time in nanoseconds. The count is made a Time first, so that the product is a Time
// and not an integer.
int check_time_unit(Checker& c, int name, const TimeUnit& unit, const std::vector<int>& args, int line) {
    expect_count(c, name, args, 1, line);
    expect_type(c, name, args, 0, is_int(c, arg_type(c, args, 0)), "an integer", line);
    int count = convert_value(c, args[0], TYPE_TIME, line);
    return binary_values(c, bo_mul, count, constant_value(c, TYPE_INT, unit.nanoseconds, line), line);
}

int check_clock(Checker& c, int name, const std::vector<int>& args, int line, bool sleep) {
    if (!sleep) {
        expect_count(c, name, args, 0, line);
        return builtin_value(c, bi_get_time, TYPE_TIME, args, line);
    }
    expect_count(c, name, args, 1, line);
    expect_type(c, name, args, 0, arg_type(c, args, 0) == TYPE_TIME, "a Time, as in 5.ms()", line);
    return builtin_value(c, bi_sleep, TYPE_VOID, args, line);
}

// Looks at the argument's syntax and does not check it as an expression, since an undeclared name
// must give false here and not an error. The answer is a constant Bool, true if the name is a
// visible function or a variable that the lookup finds.
int check_in_scope(Checker& c, const Expr& call) {
    const Expr* arg = call.count == 1 ? &c.tree.exprs[size_t(c.tree.expr_lists[size_t(call.first)])] : nullptr;
    if (arg == nullptr || (arg->kind != ek_name && arg->kind != ek_outer))
        fail_at(call.line, "in_scope takes one name");
    bool known = is_function_visible(c, arg->name) || find_outer_variable(c, arg->name) >= 0;
    return constant_value(c, TYPE_BOOL, known ? 1 : 0, call.line);
}

// Gives the type written as the argument at index, or -1 if an expression stands there. The index
// is not checked, so callers test call.count first.
int type_argument(Checker& c, const Expr& call, int index) {
    int arg = c.tree.expr_lists[size_t(call.first + index)];
    const Expr& e = c.tree.exprs[size_t(arg)];
    if (e.kind == ek_type_arg) return resolve_type(c, e.type);
    return -1;
}

int check_size(Checker& c, const Expr& call) {
    if (call.count != 1) fail_at(call.line, "size takes one value or type");
    int type = type_argument(c, call, 0);
    // A value is checked as an ordinary expression, but only its type goes into the result, which
    // is a constant number of bits.
    if (type < 0) type = value_type(c, check_expr(c, c.tree.expr_lists[size_t(call.first)]));
    int bits = type_bits(c.out.types, type);
    if (bits == 0)
        fail_at(call.line, "size needs an integer, Bool, Ptr, Time or enumeration value, not " + type_text(c, type));
    return constant_value(c, TYPE_INT, uint64_t(bits), call.line);
}

// Takes the call's syntax because its first argument is a type and has no value. Only the address
// becomes an operand; the type to read is the type of the result.
int check_load(Checker& c, const Expr& call) {
    if (call.count != 2) fail_at(call.line, "load takes a type and a Ptr, as in load(<U8>, p)");
    int type = type_argument(c, call, 0);
    if (type < 0) fail_at(call.line, "the first argument of load is a type, as in <U8> or type_of(x)");
    if (!storable(c, type))
        fail_at(call.line, "load reads integers, Bool, Ptr, Time or enumeration values, not " + type_text(c, type));
    int address = check_expr(c, c.tree.expr_lists[size_t(call.first + 1)]);
    if (value_type(c, address) != TYPE_PTR)
        fail_at(call.line, "load reads at a Ptr, not " + type_text(c, value_type(c, address)));
    const int operands[] = {address};
    return builtin_value(c, bi_load, type, operands, call.line, type);
}

}  // namespace

// Gives bc_none for a name that is no built-in. The range test on the first letter must come
// before the shift, which it keeps between 0 and 25. The search starts at bc_in_scope and so
// passes over the empty entry of bc_none.
BuiltinCall find_builtin_call(std::string_view name) {
    // Most names of a large program start with a letter that no built-in starts with.
    if (name.empty() || name[0] < 'a' || name[0] > 'z' || (BUILTIN_CALL_INITIALS >> (name[0] - 'a') & 1) == 0)
        return bc_none;
    for (int call = bc_in_scope; call <= bc_s; ++call)
        if (name == BUILTIN_CALL_NAMES[call]) return BuiltinCall(call);
    return bc_none;
}

// Relies on the special forms being neighbours in BuiltinCall, from bc_in_scope to bc_type_of; a
// new special form must be placed between them.
bool is_reserved_builtin(const Checker& c, int name) {
    const BuiltinCall call = builtin_call_of(c, name);
    return call >= bc_in_scope && call <= bc_type_of;
}

// Gives -1 if the call is no special form, including one with a receiver, so that the caller can
// go on with ordinary calls. Works on unchecked syntax, since the arguments may be names or types.
int check_special_call(Checker& c, const Expr& call, int receiver) {
    if (receiver >= 0 || !is_reserved_builtin(c, call.name)) return -1;
    const BuiltinCall kind = builtin_call_of(c, call.name);
    if (kind == bc_in_scope) return check_in_scope(c, call);
    if (kind == bc_size) return check_size(c, call);
    if (kind == bc_load) return check_load(c, call);
    fail_at(call.line, "type_of gives a type; use it where a type is expected, as in load(type_of(x), p)");
}

// Takes arguments that are already checked and gives the value of the call, or -1 if the name is
// not an ordinary built-in.
int check_builtin_call(Checker& c, int name, const std::vector<int>& args, int line) {
    const BuiltinCall call = builtin_call_of(c, name);
    switch (call) {
    case bc_min: return check_min_max(c, name, bi_min, args, line);
    case bc_max: return check_min_max(c, name, bi_max, args, line);
    case bc_asr: return check_bit_operation(c, name, bi_asr, args, line);
    case bc_rol: return check_bit_operation(c, name, bi_rol, args, line);
    case bc_ror: return check_bit_operation(c, name, bi_ror, args, line);
    case bc_clz: return check_bit_operation(c, name, bi_clz, args, line);
    case bc_ctz: return check_bit_operation(c, name, bi_ctz, args, line);
    case bc_popcount: return check_bit_operation(c, name, bi_popcount, args, line);
    case bc_store: return check_store(c, name, args, line);
    case bc_memory_clear: return check_memory(c, name, bi_memory_clear, args, line);
    case bc_memory_copy: return check_memory(c, name, bi_memory_copy, args, line);
    case bc_len: return check_len(c, name, args, line);
    case bc_random: return check_random(c, name, args, line);
    case bc_to_string: return check_to_string(c, name, args, line);
    case bc_get_time: return check_clock(c, name, args, line, false);
    case bc_sleep: return check_clock(c, name, args, line, true);
    case bc_ns:
    case bc_us:
    case bc_ms:
    // TIME_UNITS is indexed by the distance from bc_ns, so the four units must stay consecutive
    // and in the table's order: bc_ms gives index 2, the entry of 1000000.
    case bc_s: return check_time_unit(c, name, TIME_UNITS[call - bc_ns], args, line);
    case bc_none:
    case bc_in_scope:
    case bc_size:
    case bc_load:
    case bc_type_of: return -1;
    }
    return -1;
}

}  // namespace simlang
