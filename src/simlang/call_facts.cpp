/*
 * Reads a checked program without changing it and works out each answer afresh, with no state kept
 * between calls. value_bytes recurses through fields and elements, and argument_bytes sums it over
 * a function's parameters. find_recursive turns the call list into callee lists and searches them
 * from each function in turn. is_plain walks down a value's operands and asks is_scalar_type where
 * the value's own type matters.
 */
#include "call_facts.hpp"

#include "diagnostics.hpp"

namespace simlang {

uint64_t value_bytes(const TypeTable& types, int type) {
    const TypeInfo& t = type_info(types, type);
    switch (t.kind) {
    case ty_void: return 0;
    case ty_string: return 16;
    case ty_record: {
        // A record of no fields holds one unused word in both.
        uint64_t size = t.fields.empty() ? 8 : 0;
        for (const Field& f : t.fields) size += value_bytes(types, f.type);
        return size;
    }
    // An array of 3 strings takes 3 * 16 = 48 bytes.
    case ty_array: return t.count * value_bytes(types, t.element);
    case ty_integer:
    case ty_bool:
    case ty_ptr:
    case ty_time:
    case ty_seed:
    case ty_enum:
    case ty_view: return 8;
    }
    compiler_fault("unknown type kind");
}

uint64_t argument_bytes(const Program& p, int function) {
    uint64_t bytes = 0;
    for (int param : p.functions[size_t(function)].params) bytes += value_bytes(p.types, p.variables[size_t(param)].type);
    return bytes;
}

std::vector<bool> find_recursive(const Program& p) {
    size_t n = p.functions.size();
    std::vector<std::vector<int>> callees(n);
    // A negative caller is no index into the function list, so such calls are left out.
    for (const auto& [caller, callee] : p.calls)
        if (caller >= 0) callees[size_t(caller)].push_back(callee);
    std::vector<bool> recursive(n, false);
    for (size_t start = 0; start < n; ++start) {
        std::vector<bool> seen(n, false);
        // The walk begins at the callees, so start is marked only if a call leads back to it: when
        // f and g call each other both are marked, but an h that merely calls f is not.
        std::vector<int> stack(callees[start].begin(), callees[start].end());
        while (!stack.empty() && !recursive[start]) {
            int f = stack.back();
            stack.pop_back();
            if (f == int(start)) recursive[start] = true;
            if (seen[size_t(f)]) continue;
            seen[size_t(f)] = true;
            stack.insert(stack.end(), callees[size_t(f)].begin(), callees[size_t(f)].end());
        }
    }
    return recursive;
}

bool is_scalar_type(const TypeTable& types, int type) {
    const TypeKind k = type_info(types, type).kind;
    return k != ty_string && k != ty_record && k != ty_array && k != ty_void;
}

bool is_plain(const Program& p, int value, int depth) {
    const Value& v = p.values[size_t(value)];
    // The limit also bounds the work of the two-way recursion below.
    if (depth > 8) return false;
    switch (v.kind) {
    case vk_constant:
    case vk_variable:
    case vk_zero: return is_scalar_type(p.types, v.type);
    case vk_convert: return is_scalar_type(p.types, v.type) && is_plain(p, v.a, depth + 1);
    case vk_unary: return is_plain(p, v.a, depth + 1);
    case vk_binary:
        if (v.op == bo_concat || v.op == bo_div || v.op == bo_mod || v.operand_type == TYPE_STRING) return false;
        return is_plain(p, v.a, depth + 1) && is_plain(p, v.b, depth + 1);
    // Only a field taken straight from a variable passes; for a.b.c the base is itself a field, so
    // the answer is false.
    case vk_field: return is_scalar_type(p.types, v.type) && p.values[size_t(v.a)].kind == vk_variable;
    case vk_string:
    case vk_const_array:
    case vk_conditional:
    case vk_call:
    case vk_builtin:
    case vk_index:
    case vk_record:
    case vk_array: return false;
    }
    return false;
}

}  // namespace simlang
