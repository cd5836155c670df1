// types: the table of the language's types. Types are small integers; the built-in ones have
// fixed ids, enumerations, records, arrays and views are added as they are met.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simlang {

enum TypeKind : uint8_t {
    ty_void,     // the result of a function that returns nothing
    ty_bool,
    ty_string,
    ty_ptr,      // an address
    ty_time,     // nanoseconds
    ty_seed,     // state of the random generator
    ty_integer,  // U1..U64, S1..S64 (Int is S64)
    ty_enum,
    ty_record,
    ty_array,    // [T; N]
    ty_view,     // [T]: elements of T read and written at an address
};

struct Field {
    int name = -1;           // syntax name id
    int type = -1;
    int default_value = -1;  // syntax expression, -1 for the zero of the type
    int line = 0;
};

struct TypeInfo {
    TypeKind kind = ty_void;
    bool is_signed = false;     // ty_integer
    int bits = 0;               // ty_integer
    int name = -1;              // ty_enum, ty_record: syntax name id
    int element = -1;           // ty_array, ty_view
    uint64_t count = 0;         // ty_array
    std::vector<int> members{}; // ty_enum: value names in order
    std::vector<Field> fields{};// ty_record
    bool fields_ready = false;  // ty_record: fields resolved
};

constexpr int TYPE_VOID = 0;
constexpr int TYPE_BOOL = 1;
constexpr int TYPE_STRING = 2;
constexpr int TYPE_PTR = 3;
constexpr int TYPE_TIME = 4;
constexpr int TYPE_SEED = 5;
constexpr int TYPE_FIRST_UNSIGNED = 6;                  // U1; Un is TYPE_FIRST_UNSIGNED + n - 1
constexpr int TYPE_FIRST_SIGNED = TYPE_FIRST_UNSIGNED + 64;  // S1
constexpr int TYPE_INT = TYPE_FIRST_SIGNED + 63;        // S64
constexpr int TYPE_U64 = TYPE_FIRST_UNSIGNED + 63;

struct TypeTable {
    std::vector<TypeInfo> types{};
};

TypeTable make_type_table();

// Ids of types built from others; equal structure gives equal ids.
int integer_type(bool is_signed, int bits);
int array_type(TypeTable& table, int element, uint64_t count);
int view_type(TypeTable& table, int element);
int add_named_type(TypeTable& table, TypeKind kind, int name);

const TypeInfo& type_info(const TypeTable& table, int type);
bool is_integer(const TypeTable& table, int type);
bool is_signed_integer(const TypeTable& table, int type);
// Width in bits of an integer type; 1 for Bool, 64 for the other scalars.
int type_bits(const TypeTable& table, int type);
// Bytes that load and store move for a value of the type; 0 when they cannot.
int storage_bytes(const TypeTable& table, int type);
// The type that both operands of an arithmetic operator are converted to.
int common_integer_type(const TypeTable& table, int a, int b);
// Whether the 64-bit pattern `bits`, read as a value of type `from`, is a value of type `to`.
bool constant_fits(const TypeTable& table, uint64_t bits, int from, int to);
// Wraps a 64-bit pattern to the representation of an integer type: masked or sign-extended.
uint64_t wrap_to(const TypeTable& table, uint64_t bits, int type);

std::string type_name(const TypeTable& table, const std::vector<std::string>& names, int type);

}  // namespace simlang
