/*
 * Builds and queries the type table, in which a type's id is its position in types.
 * make_type_table lays out the built-in types first, so that integer_type can compute an id
 * without a lookup; arrays, views and named types are appended behind them. Entries are not
 * removed or reordered here, so ids stay valid as the table grows. The queries read entries
 * through type_info, which checks the id.
 */
#include "types.hpp"

#include "diagnostics.hpp"

namespace simlang {

TypeTable make_type_table() {
    TypeTable table;
    // Ids 0 to 133: six basic types, then 64 unsigned and 64 signed integers, the last being
    // TYPE_INT.
    table.types.resize(size_t(TYPE_FIRST_SIGNED + 64));
    table.types[TYPE_VOID].kind = ty_void;
    table.types[TYPE_BOOL].kind = ty_bool;
    table.types[TYPE_STRING].kind = ty_string;
    table.types[TYPE_PTR].kind = ty_ptr;
    table.types[TYPE_TIME].kind = ty_time;
    table.types[TYPE_SEED].kind = ty_seed;
    for (int bits = 1; bits <= 64; ++bits) {
        TypeInfo& u = table.types[size_t(integer_type(false, bits))];
        u.kind = ty_integer;
        u.bits = bits;
        TypeInfo& s = table.types[size_t(integer_type(true, bits))];
        s.kind = ty_integer;
        s.bits = bits;
        s.is_signed = true;
    }
    return table;
}

// Needs bits from 1 to 64, which is not checked: U8 is 6 + 8 - 1 = 13, S8 is 70 + 8 - 1 = 77.
int integer_type(bool is_signed, int bits) { return (is_signed ? TYPE_FIRST_SIGNED : TYPE_FIRST_UNSIGNED) + bits - 1; }

namespace {

// The id of a type built from others: the existing one of the same structure, else a new one.
int find_or_add(TypeTable& table, const TypeInfo& wanted) {
    for (size_t i = 0; i < table.types.size(); ++i) {
        const TypeInfo& t = table.types[i];
        // Kind, element and count settle the identity of an array or view; a view keeps count 0.
        if (t.kind == wanted.kind && t.element == wanted.element && t.count == wanted.count) return int(i);
    }
    table.types.push_back(wanted);
    return int(table.types.size()) - 1;
}

}  // namespace

int array_type(TypeTable& table, int element, uint64_t count) {
    TypeInfo t;
    t.kind = ty_array;
    t.element = element;
    t.count = count;
    return find_or_add(table, t);
}

int view_type(TypeTable& table, int element) {
    TypeInfo t;
    t.kind = ty_view;
    t.element = element;
    return find_or_add(table, t);
}

// Does no search, so each call makes a distinct type, even for a name already used; its members
// and fields start empty.
int add_named_type(TypeTable& table, TypeKind kind, int name) {
    TypeInfo t;
    t.kind = kind;
    t.name = name;
    table.types.push_back(t);
    return int(table.types.size()) - 1;
}

// The reference points into types, so adding a type may leave it dangling.
const TypeInfo& type_info(const TypeTable& table, int type) {
    if (type < 0 || size_t(type) >= table.types.size()) compiler_fault("type id out of range");
    return table.types[size_t(type)];
}

bool is_integer(const TypeTable& table, int type) { return type_info(table, type).kind == ty_integer; }

bool is_signed_integer(const TypeTable& table, int type) {
    const TypeInfo& t = type_info(table, type);
    return t.kind == ty_integer && t.is_signed;
}

int type_bits(const TypeTable& table, int type) {
    const TypeInfo& t = type_info(table, type);
    switch (t.kind) {
    case ty_integer: return t.bits;
    case ty_bool: return 1;
    case ty_ptr:
    case ty_time:
    case ty_seed:
    case ty_enum: return 64;
    case ty_void:
    case ty_string:
    case ty_record:
    case ty_array:
    case ty_view: return 0;
    }
    compiler_fault("unknown type kind");
}

// Rounds up to whole bytes: U12 gives (12 + 7) / 8 = 2, and a width of 0 stays 0.
int storage_bytes(const TypeTable& table, int type) { return (type_bits(table, type) + 7) / 8; }

int common_integer_type(const TypeTable& table, int a, int b) {
    if (a == b) return a;
    const TypeInfo& x = type_info(table, a);
    const TypeInfo& y = type_info(table, b);
    if (x.is_signed == y.is_signed) return x.bits >= y.bits ? a : b;
    const TypeInfo& s = x.is_signed ? x : y;
    const TypeInfo& u = x.is_signed ? y : x;
    // A wider signed type holds every value of the unsigned one; otherwise unsigned wins, as in C.
    if (s.bits > u.bits) return integer_type(true, s.bits);
    // S16 with U8 gives S16, but S8 with U8 gives U8 and S32 with U64 gives U64.
    return integer_type(false, u.bits);
}

uint64_t wrap_to(const TypeTable& table, uint64_t bits, int type) {
    const TypeInfo& t = type_info(table, type);
    if (t.kind == ty_bool) return bits != 0;
    // Width 64 must leave here, since shifting a 64-bit value by 64 is undefined.
    if (t.kind != ty_integer || t.bits == 64) return bits;
    uint64_t mask = (uint64_t(1) << t.bits) - 1;
    uint64_t low = bits & mask;
    // Copies the sign bit upwards: 0x80 as S8 becomes 0xFFFFFFFFFFFFFF80, which is -128.
    if (t.is_signed && (low >> (t.bits - 1)) != 0) low |= ~mask;
    return low;
}

bool constant_fits(const TypeTable& table, uint64_t bits, int from, int to) {
    // 128 bits hold both readings of the pattern: all ones is -1 from S64 but 2^64 - 1 from U64.
    __int128 value = is_signed_integer(table, from) ? __int128(int64_t(bits)) : __int128(bits);
    const TypeInfo& t = type_info(table, to);
    if (t.is_signed) {
        __int128 limit = __int128(1) << (t.bits - 1);
        return value >= -limit && value < limit;
    }
    // For U64 the bound is 2^64, which 64 bits could not hold.
    return value >= 0 && value < (__int128(1) << t.bits);
}

std::string type_name(const TypeTable& table, const std::vector<std::string>& names, int type) {
    const TypeInfo& t = type_info(table, type);
    switch (t.kind) {
    case ty_void: return "nothing";
    case ty_bool: return "Bool";
    case ty_string: return "String";
    case ty_ptr: return "Ptr";
    case ty_time: return "Time";
    case ty_seed: return "Seed";
    case ty_integer:
        // Tested by id, before the general form would give S64.
        if (type == TYPE_INT) return "Int";
        return (t.is_signed ? 'S' : 'U') + std::to_string(t.bits);
    case ty_enum:
    case ty_record: return names[size_t(t.name)];
    case ty_array:
    case ty_view: {
        // Built by appending: g++ 12 warns falsely about "literal" + std::string at -O3.
        std::string text = "[";
        text += type_name(table, names, t.element);
        if (t.kind == ty_array) text += "; " + std::to_string(t.count);
        text += "]";
        return text;
    }
    }
    compiler_fault("unknown type kind");
}

}  // namespace simlang
