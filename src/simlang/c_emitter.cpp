#include "c_emitter.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "c_fused_values.hpp"
#include "c_prelude.hpp"
#include "c_value_slots.hpp"
#include "call_facts.hpp"
#include "diagnostics.hpp"
#include "frame_zeroes.hpp"
#include "large_lists.hpp"
#include "native/huge_pages.hpp"
#include "native/threads.hpp"
#include "outline.hpp"
#include "runtime_table.hpp"
#include "stack_use.hpp"

namespace simlang {
namespace {

// Bodies of fewer statements in all are written on one thread; a body is cut into runs of at least
// EMIT_RUN_MIN_STATEMENTS, some RUNS_PER_THREAD for each thread, which take them in turn.
constexpr size_t SLICED_EMIT_MIN_STATEMENTS = 8192;
constexpr int EMIT_RUN_MIN_STATEMENTS = 256;
constexpr unsigned RUNS_PER_THREAD = 8;
// About what a statement of a circuit's evaluation takes, so that a run's text seldom grows by copying.
constexpr size_t RUN_BYTES_PER_STATEMENT = 40;
constexpr size_t RUN_LINES_PER_STATEMENT = 2;

// 16 KiB on, as its bytes (c_prelude).
constexpr std::string_view CODE_PREFETCH = "SL_PREFETCH_CODE();";

// What every writer of a piece of the text reads: worked out once, before any piece is written.
struct EmitPlan {
    // Per function: its entry in the stack table, or -1 when it does not check the stack.
    std::vector<int> stack_slot{};
    StackTable stack_table{};
    std::vector<int> frame_groups{};               // per variable (outline.hpp)
    std::vector<std::vector<int>> frame_zeroes{};  // per function: what its frame clears (frame_zeroes.hpp)
    // Per variable: its number among its function's variables, which names a plain local in C. Numbers
    // that restart in every function keep libtcc's table of names small on programs of millions of values.
    std::vector<int> local_names{};
    std::vector<int> fused_values{};  // per variable: the value written in place of its read (c_fused_values.hpp)
    ValueSlots value_slots{};         // the variables the values share (c_value_slots.hpp)
    bool prefetches_code = false;     // prefetches_code (c_emitter.hpp)
};

struct Emitter {
    const Program& p;
    const EmitPlan& plan;
    std::string out{};
    std::vector<int> source_lines{};
    int line = 0;       // source line of what is being written
    int function = -1;  // function being written; -1: the main program
    int temp = 0;       // numbers temporaries; a statement's are numbered afresh after it, as they are block-scoped
    // Byte stores to constant addresses in the function being written go through `sl_p`, which holds the
    // first of them; its declaration goes in at `store_base_at` once the function is written.
    bool has_store_base = false;
    uint64_t store_base = 0;
    size_t store_base_at = 0;
    bool used_store_base = false;  // whether a store was written against the base (or made it)
};

// ---- text ----

void put(Emitter& e, std::string_view text) { e.out.append(text); }

// In one append; base 16 in lower-case digits without leading zeros, as printf's %llx writes them.
void put_number(Emitter& e, uint64_t n, int base = 10) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n, base);
    e.out.append(digits, size_t(end.ptr - digits));
}

void end_line(Emitter& e) {
    e.out.push_back('\n');
    e.source_lines.push_back(e.line);
}

// Text with line breaks of its own (the prelude) is not tied to a source line.
void put_lines(Emitter& e, std::string_view text) {
    for (char ch : text)
        if (ch == '\n') e.source_lines.push_back(0);
    e.out.append(text);
}

int next_temp(Emitter& e) { return e.temp++; }

void put_temp(Emitter& e, const char* prefix, int n) {
    put(e, prefix);
    put_number(e, uint64_t(n));
}

// ---- types ----

const TypeInfo& info(const Emitter& e, int type) { return type_info(e.p.types, type); }

bool c_signed(const Emitter& e, int type) {
    const TypeInfo& t = info(e, type);
    return (t.kind == ty_integer && t.is_signed) || t.kind == ty_time;
}

void put_c_type(Emitter& e, int type) {
    const TypeInfo& t = info(e, type);
    switch (t.kind) {
    case ty_void: put(e, "void"); return;
    case ty_string: put(e, "SlStr"); return;
    case ty_record:
        put(e, "R");
        put_number(e, uint64_t(type));
        return;
    case ty_array:
        put(e, "A");
        put_number(e, uint64_t(type));
        return;
    case ty_integer:
    case ty_bool:
    case ty_ptr:
    case ty_time:
    case ty_seed:
    case ty_enum:
    case ty_view: put(e, c_signed(e, type) ? "i64" : "u64"); return;
    }
    compiler_fault("unknown type kind");
}

bool is_scalar(const Emitter& e, int type) { return is_scalar_type(e.p.types, type); }

// Width and signedness of the 64-bit value that holds a scalar.
struct Repr {
    int bits = 64;
    bool is_signed = false;
};

Repr repr(const Emitter& e, int type) {
    const TypeInfo& t = info(e, type);
    if (t.kind == ty_integer) return {t.bits, t.is_signed};
    if (t.kind == ty_bool) return {1, false};
    return {64, t.kind == ty_time};
}

// C's binding strengths, loosest first. A value is written for the strength its place needs and is
// parenthesised only where its own operator binds more loosely: libtcc's time goes per token and per node.
enum Prec : uint8_t {
    pr_full,  // an initializer, an argument, a statement: anything but a comma
    pr_cond,
    pr_lor,
    pr_land,
    pr_or,
    pr_xor,
    pr_and,
    pr_eq,
    pr_rel,
    pr_shift,
    pr_add,
    pr_mul,
    pr_unary,    // casts, `!`, `~`, `*`
    pr_primary,  // names, numbers, calls, members, parenthesised text
};

Prec tighter(Prec p) { return Prec(p + 1); }

// An expression whose operator binds as `own`, where `context` is needed.
bool open_paren(Emitter& e, Prec own, Prec context) {
    if (own >= context) return false;
    put(e, "(");
    return true;
}

void close_paren(Emitter& e, bool open) {
    if (open) put(e, ")");
}

// The other operand of a mask is always a u64, so the constant needs no suffix.
void put_mask(Emitter& e, int bits) {
    if (bits == 1) return put(e, "1");
    put(e, "0x");
    put_number(e, (uint64_t(1) << bits) - 1, 16);
}

// What the consumer of a value needs: the value, or only the low bits of its type's width (the others may
// hold anything), as arithmetic whose result is masked anyway, and stores of whole bytes, do. Masks of
// intermediate results and of loaded bytes are left out then.
enum Need : uint8_t { nd_value, nd_low_bits };

// A raw 64-bit result, written by `raw` for a given strength, brought to the representation of `type`:
// masked or sign-extended, or left raw when only its low bits are needed. `raw_u64`: the raw text is a u64
// already, so it needs no cast.
template <typename Raw>
void emit_normal(Emitter& e, int type, Need need, Prec context, bool raw_u64, Raw raw) {
    const Repr r = repr(e, type);
    if (need != nd_value || (r.bits >= 64 && !r.is_signed && raw_u64)) return raw(context);
    if (r.bits >= 64) {
        const bool open = open_paren(e, pr_unary, context);
        put(e, r.is_signed ? "(i64)" : "(u64)");
        raw(pr_unary);
        return close_paren(e, open);
    }
    if (r.is_signed) {
        const bool open = open_paren(e, pr_shift, context);
        put(e, raw_u64 ? "(i64)(" : "(i64)((u64)");
        raw(raw_u64 ? pr_shift : pr_unary);
        put(e, " << ");
        put_number(e, uint64_t(64 - r.bits));
        put(e, ") >> ");
        put_number(e, uint64_t(64 - r.bits));
        return close_paren(e, open);
    }
    const bool open = open_paren(e, pr_and, context);
    if (!raw_u64) put(e, "(u64)");
    raw(raw_u64 ? pr_and : pr_unary);
    put(e, " & ");
    put_mask(e, r.bits);
    close_paren(e, open);
}

// ---- values ----

void emit_value(Emitter& e, int value, Need need, Prec context);
void emit_value(Emitter& e, int value, Prec context) { emit_value(e, value, nd_value, context); }

// Whether the text of a value is a u64: that of every unsigned scalar but a truth value, which comparisons
// give as an int.
bool is_u64_text(const Emitter& e, int value) {
    const int type = e.p.values[size_t(value)].type;
    return is_scalar(e, type) && !c_signed(e, type) && info(e, type).kind != ty_bool;
}

void put_constant(Emitter& e, int type, uint64_t bits, Prec context = pr_primary) {
    if (!c_signed(e, type)) {
        put_number(e, bits);
        put(e, "ULL");
        return;
    }
    int64_t v = int64_t(bits);
    if (v == INT64_MIN) return put(e, "(-9223372036854775807LL - 1)");
    const bool open = v < 0 && open_paren(e, pr_unary, context);
    if (v < 0) put(e, "-");
    put_number(e, v < 0 ? uint64_t(0) - bits : bits);
    put(e, "LL");
    close_paren(e, open);
}

void put_string_literal(Emitter& e, const std::string& text) {
    put(e, "SL_LIT(\"");
    for (unsigned char ch : text) {
        if (ch >= 32 && ch < 127 && ch != '\\' && ch != '"' && ch != '?') {
            e.out.push_back(char(ch));
            continue;
        }
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", unsigned(ch));
        put(e, octal);
    }
    put(e, "\", ");
    put_number(e, text.size());
    put(e, ")");
}

void put_zero(Emitter& e, int type) {
    if (is_scalar(e, type)) return put(e, "0");
    put(e, "((");
    put_c_type(e, type);
    put(e, "){0})");
}

// The frame of function `target` as seen from the function being written.
void put_static_link(Emitter& e, int target) {
    if (target == e.function) return put(e, "&fr");
    put(e, "up");
    for (int f = e.p.functions[size_t(e.function)].parent; f != target; f = e.p.functions[size_t(f)].parent) {
        if (f < 0) compiler_fault("the frame of a function that does not enclose the one being written");
        put(e, "->up");
    }
}

void put_frame_group(Emitter& e, int var) {
    put(e, "k");
    put_number(e, uint64_t(e.plan.frame_groups[size_t(var)]));
    put(e, ".v");
}

void emit_variable(Emitter& e, int var) {
    const Variable& v = e.p.variables[size_t(var)];
    if (v.function < 0) {
        put(e, "g->v");
    } else if (v.function == e.function && !v.captured) {
        if (e.plan.value_slots.slot[size_t(var)] >= 0) {
            put(e, "s");
            return put_number(e, uint64_t(e.plan.value_slots.slot[size_t(var)]));
        }
        put(e, "v");
        return put_number(e, uint64_t(e.plan.local_names[size_t(var)]));
    } else if (v.function == e.function) {
        put(e, "fr.");
        put_frame_group(e, var);
    } else {
        // Through the static link, at the variable's offset in the frame: libtcc adds the offsets of a member's
        // group and of the member within it one by one, some 5 bytes of code more at every use.
        put(e, "(*(");
        put_c_type(e, v.type);
        put(e, "*)((u8*)");
        put_static_link(e, v.function);
        put(e, " + __builtin_offsetof(struct F");
        put_number(e, uint64_t(v.function));
        put(e, ", ");
        put_frame_group(e, var);
        put_number(e, uint64_t(var));
        return put(e, ")))");
    }
    put_number(e, uint64_t(var));
}

// A cast, which binds as a unary operator, of a value.
void emit_cast(Emitter& e, const char* cast, int value, Need need, Prec context) {
    const bool open = open_paren(e, pr_unary, context);
    put(e, cast);
    emit_value(e, value, need, pr_unary);
    close_paren(e, open);
}

void emit_convert(Emitter& e, int from, int to, int operand, Need need, Prec context) {
    const TypeInfo& t = info(e, to);
    if (t.kind == ty_bool) {
        const bool open = open_paren(e, pr_eq, context);
        emit_value(e, operand, pr_eq);
        put(e, " != 0");
        return close_paren(e, open);
    }
    if (t.kind != ty_integer) return emit_cast(e, t.kind == ty_time ? "(i64)" : "(u64)", operand, nd_value, context);
    Repr f = repr(e, from), r = repr(e, to);
    bool keeps_value = f.is_signed == r.is_signed ? r.bits >= f.bits : (!f.is_signed && r.bits > f.bits);
    if (keeps_value || r.bits == 64) {
        // A truth value may be an int: the integer is a 64-bit value, which a shift needs.
        if (c_signed(e, from) == r.is_signed && info(e, from).kind != ty_bool) return emit_value(e, operand, context);
        return emit_cast(e, r.is_signed ? "(i64)" : "(u64)", operand, nd_value, context);
    }
    // Narrower, or the same width, the other signedness: only the operand's low bits count. A signed value made
    // a wider unsigned one is taken at its own width first, so that its sign fills the bits above it.
    const Need operand_need = r.bits <= f.bits ? nd_low_bits : nd_value;
    emit_normal(e, to, need, context, is_u64_text(e, operand),
                [&](Prec raw) { emit_value(e, operand, operand_need, raw); });
}

// An operand brought to the C type `cast` names ("" for none).
void emit_operand(Emitter& e, int value, const char* cast, Need need, Prec context) {
    bool is_signed = c_signed(e, e.p.values[size_t(value)].type);
    bool same = cast[0] == '\0' || (is_signed ? std::strcmp(cast, "(i64)") == 0 : std::strcmp(cast, "(u64)") == 0);
    if (same) return emit_value(e, value, need, context);
    emit_cast(e, cast, value, need, context);
}

// Whether an operand written with emit_operand(..., "(u64)", ...) is a u64.
bool is_u64_operand(const Emitter& e, int value) {
    return c_signed(e, e.p.values[size_t(value)].type) || is_u64_text(e, value);
}

// A value as a u64.
void emit_u64(Emitter& e, int value, Need need, Prec context) {
    if (is_u64_text(e, value)) return emit_value(e, value, need, context);
    emit_cast(e, "(u64)", value, need, context);
}

bool masks_itself(const Emitter& e, int value);

void emit_unary(Emitter& e, const Value& v, Need need, Prec context) {
    switch (UnaryOp(v.op)) {
    case uo_not: {
        const bool open = open_paren(e, pr_unary, context);
        put(e, "!");
        emit_value(e, v.a, pr_unary);
        return close_paren(e, open);
    }
    case uo_complement:
        // A whole narrow unsigned operand has no bits above the width, so its complement is one XOR with the
        // mask: an instruction fewer than the complement and the mask (not so where the operand masks itself).
        if (need == nd_value && info(e, v.type).kind == ty_integer && !c_signed(e, v.type) &&
            repr(e, v.type).bits < 64 && e.p.values[size_t(v.a)].type == v.type && !masks_itself(e, v.a)) {
            const bool open = open_paren(e, pr_xor, context);
            emit_u64(e, v.a, nd_value, pr_xor);
            put(e, " ^ ");
            put_mask(e, repr(e, v.type).bits);
            return close_paren(e, open);
        }
        [[fallthrough]];
    case uo_negate: {
        const bool negate = v.op == uo_negate;
        return emit_normal(e, v.type, need, context, true, [&](Prec raw) {
            const bool open = open_paren(e, negate ? pr_add : pr_unary, raw);
            put(e, negate ? "0 - " : "~");
            emit_u64(e, v.a, nd_low_bits, negate ? pr_mul : pr_unary);
            close_paren(e, open);
        });
    }
    }
    compiler_fault("unknown unary operator");
}

const char* c_operator(BinaryOp op) {
    switch (op) {
    case bo_add: return " + ";
    case bo_sub: return " - ";
    case bo_mul: return " * ";
    case bo_div: return " / ";
    case bo_mod: return " % ";
    case bo_and: return " & ";
    case bo_or: return " | ";
    case bo_xor: return " ^ ";
    case bo_shl: return " << ";
    case bo_shr: return " >> ";
    case bo_eq: return " == ";
    case bo_ne: return " != ";
    case bo_lt: return " < ";
    case bo_le: return " <= ";
    case bo_gt: return " > ";
    case bo_ge: return " >= ";
    case bo_land: return " && ";
    case bo_lor: return " || ";
    case bo_concat: return " + ";
    }
    compiler_fault("unknown operator");
}

Prec c_precedence(BinaryOp op) {
    switch (op) {
    case bo_add:
    case bo_sub:
    case bo_concat: return pr_add;
    case bo_mul:
    case bo_div:
    case bo_mod: return pr_mul;
    case bo_and: return pr_and;
    case bo_or: return pr_or;
    case bo_xor: return pr_xor;
    case bo_shl:
    case bo_shr: return pr_shift;
    case bo_eq:
    case bo_ne: return pr_eq;
    case bo_lt:
    case bo_le:
    case bo_gt:
    case bo_ge: return pr_rel;
    case bo_land: return pr_land;
    case bo_lor: return pr_lor;
    }
    compiler_fault("unknown operator");
}

// `a op b`, where op binds as `own` and groups from the left. The bitwise operators are associative, so
// their right operand may be of the same operator too.
void emit_pair(Emitter& e, const Value& v, const char* cast, const char* op, Prec own, Need need, Prec context) {
    const bool open = open_paren(e, own, context);
    const bool associative = own == pr_and || own == pr_xor || own == pr_or;
    emit_operand(e, v.a, cast, need, own);
    put(e, op);
    emit_operand(e, v.b, cast, need, associative ? own : tighter(own));
    close_paren(e, open);
}

// Division and remainder by zero give 0; the most negative value divided by -1 wraps.
void emit_division(Emitter& e, const Value& v, Prec context) {
    int n = next_temp(e);
    bool is_signed = c_signed(e, v.operand_type);
    auto raw = [&](Prec) {
        put(e, is_signed ? "({ i64 " : "({ u64 ");
        put_temp(e, "_a", n);
        put(e, " = ");
        emit_value(e, v.a, pr_full);
        put(e, ", ");
        put_temp(e, "_b", n);
        put(e, " = ");
        emit_value(e, v.b, pr_full);
        put(e, "; ");
        put_temp(e, "_b", n);
        put(e, " == 0 ? 0 : ");
        if (is_signed) {
            put_temp(e, "_b", n);
            put(e, " == -1 ? ");
            if (v.op == bo_div) {
                put(e, "(i64)(0 - (u64)");
                put_temp(e, "_a", n);
                put(e, ")");
            } else {
                put(e, "0");
            }
            put(e, " : ");
        }
        put_temp(e, "_a", n);
        put(e, v.op == bo_div ? " / " : " % ");
        put_temp(e, "_b", n);
        put(e, "; })");
    };
    if (!is_signed) return raw(context);
    emit_normal(e, v.type, nd_value, context, false, raw);
}

// Shifts by the width or more give 0, or the sign for a signed right shift. Bits shifted left come only
// from the low bits of the value.
void emit_shift(Emitter& e, const Value& v, Need need, Prec context) {
    int width = repr(e, v.type).bits;
    bool left = v.op == bo_shl;
    bool arithmetic = !left && c_signed(e, v.type);
    const char* cast = arithmetic ? "(i64)" : "(u64)";
    Need value_need = left ? nd_low_bits : nd_value;
    const Value& count = e.p.values[size_t(v.b)];
    if (count.kind == vk_constant && count.number < uint64_t(width)) {
        auto raw = [&](Prec raw_context) {
            const bool open = open_paren(e, pr_shift, raw_context);
            emit_operand(e, v.a, cast, value_need, pr_shift);
            put(e, left ? " << " : " >> ");
            put_number(e, count.number);
            close_paren(e, open);
        };
        if (!left) return raw(context);
        return emit_normal(e, v.type, need, context, is_u64_operand(e, v.a), raw);
    }
    int n = next_temp(e);
    put(e, arithmetic ? "({ i64 " : "({ u64 ");
    put_temp(e, "_v", n);
    put(e, " = ");
    emit_operand(e, v.a, cast, value_need, pr_full);
    put(e, "; u64 ");
    put_temp(e, "_s", n);
    put(e, " = ");
    emit_operand(e, v.b, "(u64)", nd_value, pr_full);
    put(e, "; ");
    put_temp(e, "_s", n);
    put(e, " >= ");
    put_number(e, uint64_t(width));
    put(e, " ? ");
    if (arithmetic) {
        put_temp(e, "_v", n);
        put(e, " >> 63");
    } else {
        put(e, "0");
    }
    put(e, " : ");
    auto raw = [&](Prec raw_context) {
        const bool open = open_paren(e, pr_shift, raw_context);
        put_temp(e, "_v", n);
        put(e, left ? " << " : " >> ");
        put_temp(e, "_s", n);
        close_paren(e, open);
    };
    if (left)
        emit_normal(e, v.type, need, pr_cond, true, raw);
    else
        raw(pr_cond);
    put(e, "; })");
}

void emit_comparison(Emitter& e, const Value& v, Prec context) {
    BinaryOp op = BinaryOp(v.op);
    if (v.operand_type != TYPE_STRING)
        return emit_pair(e, v, c_signed(e, v.operand_type) ? "(i64)" : "(u64)", c_operator(op), c_precedence(op),
                         nd_value, context);
    const Prec own = op == bo_eq ? pr_primary : op == bo_ne ? pr_unary : pr_rel;
    const bool open = open_paren(e, own, context);
    put(e, op == bo_eq ? "sl_str_eq(" : op == bo_ne ? "!sl_str_eq(" : "sl_str_cmp(");
    emit_value(e, v.a, pr_full);
    put(e, ", ");
    emit_value(e, v.b, pr_full);
    put(e, ")");
    if (op != bo_eq && op != bo_ne) {
        put(e, c_operator(op));
        put(e, "0");
    }
    close_paren(e, open);
}

// Whether a value of a narrow unsigned type writes a mask of its own when its whole value is needed, which
// it leaves out where only its low bits are.
bool masks_itself(const Emitter& e, int value) {
    const Value& v = e.p.values[size_t(value)];
    const Repr r = repr(e, v.type);
    if (info(e, v.type).kind != ty_integer || r.is_signed || r.bits >= 64) return false;
    switch (v.kind) {
    case vk_variable:
        return e.plan.fused_values[size_t(v.id)] >= 0 && masks_itself(e, e.plan.fused_values[size_t(v.id)]);
    case vk_builtin: return v.op == bi_load && r.bits != storage_bytes(e.p.types, v.type) * 8;
    case vk_unary: return v.op == uo_negate || v.op == uo_complement;
    case vk_convert: {
        const Repr f = repr(e, e.p.values[size_t(v.a)].type);
        return f.is_signed || f.bits > r.bits;
    }
    case vk_binary:
        switch (BinaryOp(v.op)) {
        case bo_add:
        case bo_sub:
        case bo_mul:
        case bo_shl: return true;
        case bo_and:
        case bo_or:
        case bo_xor: return masks_itself(e, v.a) && masks_itself(e, v.b);
        default: return false;
        }
    default: return false;
    }
}

// `a & b`, `a | b`, `a ^ b`. Of two operands that would mask themselves, the mask is taken once, of the
// result; `&` with a whole (so already masked) operand needs the other one's low bits only.
void emit_bitwise(Emitter& e, const Value& v, Need need, Prec context) {
    const BinaryOp op = BinaryOp(v.op);
    const bool a_masks = masks_itself(e, v.a), b_masks = masks_itself(e, v.b);
    if (need == nd_value && a_masks && b_masks)
        return emit_normal(e, v.type, need, context, true,
                           [&](Prec raw) { emit_pair(e, v, "", c_operator(op), c_precedence(op), nd_low_bits, raw); });
    if (need == nd_value && op == bo_and && (a_masks || b_masks) && info(e, v.type).kind == ty_integer &&
        !c_signed(e, v.type)) {
        const bool open = open_paren(e, pr_and, context);
        emit_value(e, v.a, a_masks ? nd_low_bits : nd_value, pr_and);
        put(e, " & ");
        emit_value(e, v.b, b_masks ? nd_low_bits : nd_value, pr_and);
        return close_paren(e, open);
    }
    emit_pair(e, v, "", c_operator(op), c_precedence(op), need, context);
}

void emit_binary(Emitter& e, const Value& v, Need need, Prec context) {
    BinaryOp op = BinaryOp(v.op);
    switch (op) {
    case bo_add:
    case bo_sub:
    case bo_mul:
        if (v.type == TYPE_PTR) return emit_pair(e, v, "(u64)", c_operator(op), c_precedence(op), nd_value, context);
        return emit_normal(e, v.type, need, context, is_u64_operand(e, v.a) || is_u64_operand(e, v.b), [&](Prec raw) {
            emit_pair(e, v, "(u64)", c_operator(op), c_precedence(op), nd_low_bits, raw);
        });
    case bo_div:
    case bo_mod: return emit_division(e, v, context);
    case bo_and:
    case bo_or:
    case bo_xor: return emit_bitwise(e, v, need, context);
    case bo_shl:
    case bo_shr: return emit_shift(e, v, need, context);
    case bo_eq:
    case bo_ne:
    case bo_lt:
    case bo_le:
    case bo_gt:
    case bo_ge: return emit_comparison(e, v, context);
    case bo_land:
    case bo_lor:
        // Of plain operands without a branch: truth values are 0 or 1.
        if (is_plain(e.p, v.b))
            return emit_pair(e, v, "", op == bo_land ? " & " : " | ", op == bo_land ? pr_and : pr_or, nd_value,
                             context);
        return emit_pair(e, v, "", c_operator(op), c_precedence(op), nd_value, context);
    case bo_concat:
        put(e, "sl_concat(g, ");
        emit_value(e, v.a, pr_full);
        put(e, ", ");
        emit_value(e, v.b, pr_full);
        return put(e, ")");
    }
    compiler_fault("unknown operator");
}

// `c ? a : b` of plain scalar arms without a branch: b, with the bits where a differs where c holds.
void emit_conditional(Emitter& e, const Value& v, Prec context) {
    if (is_scalar(e, v.type) && is_plain(e.p, v.a) && is_plain(e.p, v.b) && is_plain(e.p, v.c)) {
        const bool is_signed = c_signed(e, v.type);
        const bool open = open_paren(e, is_signed ? pr_unary : pr_xor, context);
        if (is_signed) put(e, "(i64)(");
        emit_u64(e, v.c, nd_value, pr_xor);
        put(e, " ^ (");
        emit_u64(e, v.b, nd_value, pr_xor);
        put(e, " ^ ");
        emit_u64(e, v.c, nd_value, pr_and);
        put(e, ") & 0 - (u64)");
        emit_value(e, v.a, pr_unary);
        if (is_signed) put(e, ")");
        return close_paren(e, open);
    }
    const bool open = open_paren(e, pr_cond, context);
    emit_value(e, v.a, pr_lor);
    put(e, " ? ");
    emit_value(e, v.b, pr_full);
    put(e, " : ");
    emit_value(e, v.c, pr_cond);
    close_paren(e, open);
}

void emit_list(Emitter& e, int first, int count, bool leading_comma) {
    for (int i = 0; i < count; ++i) {
        if (i > 0 || leading_comma) put(e, ", ");
        emit_value(e, e.p.value_lists[size_t(first + i)], pr_full);
    }
}

// A segment is called through the table, which may hold code compiled again (outline.hpp).
void emit_segment_call(Emitter& e, const Function& segment) {
    put(e, "((void (*)(G*, struct F");
    put_number(e, uint64_t(segment.parent));
    put(e, "*))g->seg[");
    put_number(e, uint64_t(segment.segment));
    put(e, "])(g, ");
    put_static_link(e, segment.parent);
    put(e, ")");
}

void emit_call(Emitter& e, const Value& v) {
    if (e.p.functions[size_t(v.id)].segment >= 0) return emit_segment_call(e, e.p.functions[size_t(v.id)]);
    put(e, "f");
    put_number(e, uint64_t(v.id));
    put(e, "(g");
    int parent = e.p.functions[size_t(v.id)].parent;
    if (parent >= 0) {
        put(e, ", ");
        put_static_link(e, parent);
    }
    emit_list(e, v.first, v.count, true);
    put(e, ")");
}

int arg(const Emitter& e, const Value& v, int i) { return e.p.value_lists[size_t(v.first + i)]; }

const char* sized_pointer(int bytes) {
    switch (bytes) {
    case 1: return "*(P8)";
    case 2: return "*(P16)";
    case 4: return "*(P32)";
    case 8: return "*(P64)";
    default: return nullptr;
    }
}

bool is_constant_address(const Emitter& e, int address) {
    return address >= 0 && e.p.values[size_t(address)].kind == vk_constant;
}

// libtcc writes a constant address below 2 GiB as a 32-bit displacement, loads and stores alike, and
// writes it correctly; from 2 GiB up it sign-extends the displacement of a store.
constexpr uint64_t LOW_ADDRESS_END = uint64_t(1) << 31;

bool is_low_constant_address(const Emitter& e, int address) {
    return is_constant_address(e, address) && e.p.values[size_t(address)].number < LOW_ADDRESS_END;
}

// A constant address that a signed 64-bit number holds needs no suffix: it is converted to a pointer or to
// `sl_a` as it stands. The shorter number is quicker to read for libtcc.
void put_address_constant(Emitter& e, int address) {
    const Value& v = e.p.values[size_t(address)];
    if (v.number > uint64_t(INT64_MAX) || c_signed(e, v.type)) return put_constant(e, v.type, v.number);
    put_number(e, v.number);
}

// libtcc miscompiles dereferences of some addresses with a 64-bit constant in them: a store to a constant
// address from 2 GiB up is cut to 32 bits, a load from `constant - x` loads from the constant. A constant
// address is read as it is and, from 2 GiB up, stored through the function's scratch variable `sl_a`; any
// other address is taken once into a temporary of its own. The text is a primary expression.
void emit_address(Emitter& e, int address, const std::string& address_text, bool is_store) {
    if (is_constant_address(e, address)) {
        is_store = is_store && !is_low_constant_address(e, address);
        if (is_store) put(e, "(sl_a = ");
        put_address_constant(e, address);
        if (is_store) put(e, ")");
        return;
    }
    int n = next_temp(e);
    put(e, "({ u64 ");
    put_temp(e, "_p", n);
    put(e, " = ");
    if (address >= 0)
        emit_operand(e, address, "(u64)", nd_value, pr_full);
    else
        put(e, address_text);
    put(e, "; ");
    put_temp(e, "_p", n);
    put(e, "; })");
}

// Reads a value of `type` at an address given by a value or, with address < 0, by the text already in
// `address_text`. Where only the low bits are needed, the bytes are taken as they are.
void emit_load(Emitter& e, int type, int address, const std::string& address_text, Need need, Prec context) {
    const int bytes = storage_bytes(e.p.types, type);
    const char* pointer = sized_pointer(bytes);
    const Repr r = repr(e, type);
    // The text of the load itself: a u64 when it reads 8 bytes or through the helper.
    const bool loads_u64 = pointer == nullptr || bytes == 8;
    auto raw = [&](Prec raw_context) {
        if (pointer == nullptr) {
            put(e, "sl_load_bytes(");
            emit_address(e, address, address_text, false);
            put(e, ", ");
            put_number(e, uint64_t(bytes));
            return put(e, ")");
        }
        const bool open = open_paren(e, pr_unary, raw_context);
        put(e, pointer);
        emit_address(e, address, address_text, false);
        close_paren(e, open);
    };
    if (type == TYPE_BOOL) {
        const bool open = open_paren(e, pr_eq, context);
        raw(pr_eq);
        put(e, " != 0");
        return close_paren(e, open);
    }
    if (need == nd_low_bits || (!r.is_signed && r.bits == bytes * 8)) {
        if (loads_u64) return raw(context);
        const bool open = open_paren(e, pr_unary, context);
        put(e, "(u64)");
        raw(pr_unary);
        return close_paren(e, open);
    }
    emit_normal(e, type, nd_value, context, loads_u64, raw);
}

// A byte store to a constant address from 2 GiB up, as `sl_p[offset]` from the function's first such
// address: shorter for libtcc than a cast of the address, and not a constant address either. False where
// it does not fit, and below 2 GiB, where the store's own displacement is shorter still.
bool put_byte_store_target(Emitter& e, int bytes, int address) {
    if (bytes != 1 || !is_constant_address(e, address) || is_low_constant_address(e, address)) return false;
    const Value& v = e.p.values[size_t(address)];
    if (c_signed(e, v.type)) return false;
    e.used_store_base = true;
    if (!e.has_store_base) {
        e.has_store_base = true;
        e.store_base = v.number;
    }
    const int64_t offset = int64_t(v.number - e.store_base);
    if (offset <= INT32_MIN || offset >= INT32_MAX) return false;
    put(e, "sl_p[");
    if (offset < 0) put(e, "-");
    put_number(e, offset < 0 ? uint64_t(0) - uint64_t(offset) : uint64_t(offset));
    put(e, "]");
    return true;
}

// A store of whole bytes needs only the value's low bits.
void emit_store(Emitter& e, int address, const std::string& address_text, int value, Prec context) {
    const int type = e.p.values[size_t(value)].type;
    const int bytes = storage_bytes(e.p.types, type);
    const char* pointer = sized_pointer(bytes);
    const Need need =
        info(e, type).kind == ty_integer && type_bits(e.p.types, type) == bytes * 8 ? nd_low_bits : nd_value;
    if (!pointer) {
        put(e, "sl_store_bytes(");
        emit_address(e, address, address_text, true);
        put(e, ", ");
        emit_operand(e, value, "(u64)", need, pr_full);
        put(e, ", ");
        put_number(e, uint64_t(bytes));
        return put(e, ")");
    }
    const bool open = open_paren(e, pr_full, context);
    if (!put_byte_store_target(e, bytes, address)) {
        put(e, pointer);
        emit_address(e, address, address_text, true);
    }
    put(e, " = ");
    emit_operand(e, value, "(u64)", need, pr_full);
    close_paren(e, open);
}

// The address of element v.b of the view v.a, as text for emit_load or emit_store.
std::string view_element_address(Emitter& e, const Value& v) {
    std::string saved;
    saved.swap(e.out);
    put(e, "(u64)");
    emit_value(e, v.a, pr_unary);
    put(e, " + (u64)");
    emit_value(e, v.b, pr_unary);
    put(e, " * ");
    put_number(e, uint64_t(storage_bytes(e.p.types, info(e, e.p.values[size_t(v.a)].type).element)));
    put(e, "ULL");
    saved.swap(e.out);
    return saved;
}

void emit_min_max(Emitter& e, const Value& v) {
    int n = next_temp(e);
    put(e, "({ ");
    put_c_type(e, v.type);
    put(e, " ");
    put_temp(e, "_x", n);
    put(e, " = ");
    emit_value(e, arg(e, v, 0), pr_full);
    put(e, ", ");
    put_temp(e, "_y", n);
    put(e, " = ");
    emit_value(e, arg(e, v, 1), pr_full);
    put(e, "; ");
    put_temp(e, "_x", n);
    put(e, v.op == bi_min ? " < " : " > ");
    put_temp(e, "_y", n);
    put(e, " ? ");
    put_temp(e, "_x", n);
    put(e, " : ");
    put_temp(e, "_y", n);
    put(e, "; })");
}

// The helpers take u64 arguments, which their prototypes convert to.
void emit_helper_call(Emitter& e, const Value& v, const char* name, int width, const char* tail) {
    put(e, name);
    for (int i = 0; i < v.count; ++i) {
        if (i > 0) put(e, ", ");
        emit_value(e, arg(e, v, i), pr_full);
    }
    put(e, ", ");
    put_number(e, uint64_t(width));
    put(e, tail);
}

// A rotation within 8, 16, 32 or 64 bits, written out: the call of sl_rotate, with its modulo by a
// width it is not told is constant, cost more than the rotation. The count is taken modulo the width,
// the value at its low bits; a count of 0 shifts the far side by 0 too, which the OR leaves whole.
// The caller cuts the result to the width.
bool emit_inline_rotation(Emitter& e, const Value& v, int width) {
    if (width != 8 && width != 16 && width != 32 && width != 64) return false;
    const int n = next_temp(e);
    const uint64_t top = uint64_t(width - 1);
    put(e, "({ u64 ");
    put_temp(e, "_v", n);
    put(e, " = (u64)(");
    emit_value(e, arg(e, v, 0), pr_full);
    put(e, ")");
    if (width < 64) {
        put(e, " & ");
        put_mask(e, width);
    }
    put(e, "; u64 ");
    put_temp(e, "_s", n);
    put(e, " = (u64)(");
    emit_value(e, arg(e, v, 1), pr_full);
    put(e, ") & ");
    put_number(e, top);
    put(e, "; (");
    put_temp(e, "_v", n);
    put(e, v.op == bi_rol ? " << " : " >> ");
    put_temp(e, "_s", n);
    put(e, ") | (");
    put_temp(e, "_v", n);
    put(e, v.op == bi_rol ? " >> (-" : " << (-");
    put_temp(e, "_s", n);
    put(e, " & ");
    put_number(e, top);
    put(e, ")); })");
    return true;
}

void emit_to_string(Emitter& e, const Value& v) {
    const TypeInfo& t = info(e, v.operand_type);
    if (t.kind == ty_enum) {
        put(e, "sl_en");
        put_number(e, uint64_t(v.operand_type));
        put(e, "(");
    } else if (t.kind == ty_bool) {
        put(e, "sl_str_bool(");
    } else {
        put(e, c_signed(e, v.operand_type) ? "sl_str_i64(g, " : "sl_str_u64(g, ");
    }
    emit_value(e, arg(e, v, 0), pr_full);
    put(e, ")");
}

void emit_builtin(Emitter& e, const Value& v, Need need, Prec context) {
    switch (Builtin(v.op)) {
    case bi_load: return emit_load(e, v.type, arg(e, v, 0), "", need, context);
    case bi_store: return emit_store(e, arg(e, v, 0), "", arg(e, v, 1), context);
    case bi_memory_clear: put(e, "sl_memory_clear("); break;
    case bi_memory_copy: put(e, "sl_memory_copy("); break;
    case bi_min:
    case bi_max: return emit_min_max(e, v);
    case bi_asr:
    case bi_rol:
    case bi_ror: {
        int width = repr(e, v.type).bits;
        return emit_normal(e, v.type, nd_value, context, true, [&](Prec) {
            if (v.op == bi_asr)
                emit_helper_call(e, v, "sl_asr(", width, ")");
            else if (!emit_inline_rotation(e, v, width))
                emit_helper_call(e, v, "sl_rotate(", width, v.op == bi_rol ? ", 1)" : ", 0)");
        });
    }
    case bi_clz:
    case bi_ctz:
        put(e, v.op == bi_clz ? "sl_clz(" : "sl_ctz(");
        emit_value(e, arg(e, v, 0), pr_full);
        return put(e, ")");
    case bi_popcount: return emit_helper_call(e, v, "sl_popcount(", repr(e, v.operand_type).bits, ")");
    case bi_get_time: return put(e, "RT->clock_ns(RT->context)");
    case bi_sleep: put(e, "sl_sleep(g, "); break;
    case bi_len: emit_value(e, arg(e, v, 0), pr_primary); return put(e, ".n");
    case bi_random: return put(e, "sl_random(g)");
    case bi_random_below: put(e, "sl_random_below(g, "); break;
    case bi_to_string: return emit_to_string(e, v);
    }
    emit_list(e, v.first, v.count, false);
    put(e, ")");
}

void emit_index(Emitter& e, const Value& v, Prec context) {
    const Value& base = e.p.values[size_t(v.a)];
    const TypeInfo& t = info(e, base.type);
    if (t.kind == ty_string) {
        put(e, "sl_str_at(");
        emit_value(e, v.a, pr_full);
        put(e, ", ");
        emit_value(e, v.b, pr_full);
        return put(e, ")");
    }
    if (t.kind == ty_view) return emit_load(e, t.element, -1, view_element_address(e, v), nd_value, context);
    int n = next_temp(e);
    put(e, "({ i64 ");
    put_temp(e, "_i", n);
    put(e, " = ");
    emit_value(e, v.b, pr_full);
    put(e, "; (u64)");
    put_temp(e, "_i", n);
    put(e, " < ");
    put_number(e, t.count);
    put(e, "ULL ? ");
    emit_value(e, v.a, pr_primary);
    put(e, ".e[");
    put_temp(e, "_i", n);
    put(e, "] : ");
    put_zero(e, t.element);
    put(e, "; })");
}

void emit_aggregate(Emitter& e, const Value& v) {
    put(e, "((");
    put_c_type(e, v.type);
    put(e, v.kind == vk_array ? "){{" : "){");
    emit_list(e, v.first, v.count, false);
    put(e, v.kind == vk_array ? "}})" : "})");
}

// `context`: the strength the value's place in the text needs.
void emit_value(Emitter& e, int value, Need need, Prec context) {
    const Value& v = e.p.values[size_t(value)];
    switch (v.kind) {
    case vk_constant: return put_constant(e, v.type, v.number, context);
    case vk_string: return put_string_literal(e, e.p.strings[size_t(v.id)]);
    case vk_const_array: put(e, "sl_ca"); return put_number(e, uint64_t(v.id));
    case vk_variable:
        if (e.plan.fused_values[size_t(v.id)] >= 0)
            return emit_value(e, e.plan.fused_values[size_t(v.id)], need, context);
        return emit_variable(e, v.id);
    case vk_convert: return emit_convert(e, e.p.values[size_t(v.a)].type, v.type, v.a, need, context);
    case vk_unary: return emit_unary(e, v, need, context);
    case vk_binary: return emit_binary(e, v, need, context);
    case vk_conditional: return emit_conditional(e, v, context);
    case vk_call: return emit_call(e, v);
    case vk_builtin: return emit_builtin(e, v, need, context);
    case vk_field:
        emit_value(e, v.a, pr_primary);
        put(e, ".f");
        return put_number(e, uint64_t(v.id));
    case vk_index: return emit_index(e, v, context);
    case vk_record:
    case vk_array: return emit_aggregate(e, v);
    case vk_zero:  // a typed zero: an int would be a value of another type (~0 >> 1)
        if (is_scalar(e, v.type)) return put_constant(e, v.type, 0);
        return put_zero(e, v.type);
    }
    compiler_fault("unknown value kind");
}

// ---- places ----

// Writes the lvalue of a place; array indexes are bound to temporaries declared in `setup`
// and checked in `guard`, so that a write out of range is dropped.
void emit_place(Emitter& e, int place, std::string& setup, std::string& guard) {
    const Value& v = e.p.values[size_t(place)];
    if (v.kind == vk_variable) return emit_variable(e, v.id);
    if (v.kind == vk_field) {
        emit_place(e, v.a, setup, guard);
        put(e, ".f");
        return put_number(e, uint64_t(v.id));
    }
    if (v.kind != vk_index) compiler_fault("not a place");
    int n = next_temp(e);
    std::string lvalue;
    lvalue.swap(e.out);
    put(e, "i64 ");
    put_temp(e, "_i", n);
    put(e, " = ");
    emit_value(e, v.b, pr_full);
    put(e, "; ");
    setup += e.out;
    e.out.clear();
    put(e, guard.empty() ? "" : " && ");
    put(e, "(u64)");
    put_temp(e, "_i", n);
    put(e, " < ");
    put_number(e, info(e, e.p.values[size_t(v.a)].type).count);
    put(e, "ULL");
    guard += e.out;
    e.out.clear();
    lvalue.swap(e.out);
    emit_place(e, v.a, setup, guard);
    put(e, ".e[");
    put_temp(e, "_i", n);
    put(e, "]");
}

void emit_assign(Emitter& e, int place, int value) {
    const Value& target = e.p.values[size_t(place)];
    if (target.kind == vk_index && info(e, e.p.values[size_t(target.a)].type).kind == ty_view) {
        emit_store(e, -1, view_element_address(e, target), value, pr_full);
        return put(e, ";");
    }
    std::string setup, guard;
    std::string saved;
    saved.swap(e.out);
    emit_place(e, place, setup, guard);
    std::string lvalue;
    lvalue.swap(e.out);
    saved.swap(e.out);
    if (guard.empty()) {
        put(e, lvalue);
        put(e, " = ");
        emit_value(e, value, pr_full);
        return put(e, ";");
    }
    int n = next_temp(e);
    put(e, "{ ");
    put_c_type(e, target.type);
    put(e, " ");
    put_temp(e, "_w", n);
    put(e, " = ");
    emit_value(e, value, pr_full);
    put(e, "; ");
    put(e, setup);
    put(e, "if (");
    put(e, guard);
    put(e, ") ");
    put(e, lvalue);
    put(e, " = ");
    put_temp(e, "_w", n);
    put(e, "; }");
}

// ---- statements ----

void emit_block(Emitter& e, int block);

void put_loop_label(Emitter& e, const char* kind, int loop) {
    put(e, kind);
    put_number(e, uint64_t(loop));
}

bool is_plain_local(const Emitter& e, int var) {
    const Variable& v = e.p.variables[size_t(var)];
    return v.function >= 0 && v.function == e.function && !v.captured;
}

// A declaration that names its own C variable: a plain local that shares none of the values' (c_value_slots.hpp).
bool declares_own_variable(const Emitter& e, int var) {
    return is_plain_local(e, var) && e.plan.value_slots.slot[size_t(var)] < 0;
}

void emit_declare(Emitter& e, const Action& a) {
    const Variable& var = e.p.variables[size_t(a.var)];
    if (declares_own_variable(e, a.var)) {
        put_c_type(e, var.type);
        put(e, " ");
    }
    emit_variable(e, a.var);
    put(e, " = ");
    if (a.a >= 0)
        emit_value(e, a.a, pr_full);
    else
        put_zero(e, var.type);
    put(e, ";");
}

void emit_loop_tail(Emitter& e, int loop) {
    put_loop_label(e, "cont_", loop);
    put(e, ": ;");
    end_line(e);
    put(e, "SL_POLL();");
    end_line(e);
}

void emit_while(Emitter& e, const Action& a) {
    put(e, "for (;;) { if (!");
    emit_value(e, a.a, pr_unary);
    put(e, ") break;");
    end_line(e);
    emit_block(e, a.body);
    emit_loop_tail(e, a.loop);
    put(e, "}");
    end_line(e);
    put_loop_label(e, "brk_", a.loop);
    put(e, ": ;");
}

void emit_for(Emitter& e, const Action& a) {
    const Variable& var = e.p.variables[size_t(a.var)];
    int n = next_temp(e);
    put(e, "{ ");
    put_c_type(e, var.type);
    put(e, " ");
    put_temp(e, "_e", n);
    put(e, " = ");
    emit_value(e, a.b, pr_full);
    put(e, "; ");
    if (declares_own_variable(e, a.var)) {
        put_c_type(e, var.type);
        put(e, " ");
    }
    emit_variable(e, a.var);
    put(e, " = ");
    emit_value(e, a.a, pr_full);
    put(e, ";");
    end_line(e);
    put(e, "for (;;) { if (!(");
    emit_variable(e, a.var);
    put(e, " < ");
    put_temp(e, "_e", n);
    put(e, ")) break;");
    end_line(e);
    emit_block(e, a.body);
    emit_loop_tail(e, a.loop);
    emit_variable(e, a.var);
    put(e, " += 1; }");
    end_line(e);
    put_loop_label(e, "brk_", a.loop);
    put(e, ": ; }");
}

void emit_string_switch(Emitter& e, const Action& a) {
    int n = next_temp(e);
    put(e, "{ SlStr ");
    put_temp(e, "_s", n);
    put(e, " = ");
    emit_value(e, a.a, pr_full);
    put(e, ";");
    end_line(e);
    bool any = false;
    for (int k = 0; k < a.count; ++k) {
        const SwitchCase& c = e.p.switch_cases[size_t(a.first + k)];
        if (c.count == 0) continue;
        put(e, any ? "else if (" : "if (");
        for (int i = 0; i < c.count; ++i) {
            put(e, i ? " || sl_str_eq(" : "sl_str_eq(");
            put_temp(e, "_s", n);
            put(e, ", ");
            emit_value(e, e.p.value_lists[size_t(c.first + i)], pr_full);
            put(e, ")");
        }
        put(e, ")");
        end_line(e);
        emit_block(e, c.body);
        any = true;
    }
    if (a.else_body >= 0) {
        if (any) put(e, "else");
        end_line(e);
        emit_block(e, a.else_body);
    }
    put(e, "}");
}

void emit_switch(Emitter& e, const Action& a) {
    int subject = e.p.values[size_t(a.a)].type;
    if (subject == TYPE_STRING) return emit_string_switch(e, a);
    put(e, c_signed(e, subject) ? "switch ((i64)" : "switch ((u64)");
    emit_value(e, a.a, pr_unary);
    put(e, ") {");
    end_line(e);
    for (int k = 0; k < a.count; ++k) {
        const SwitchCase& c = e.p.switch_cases[size_t(a.first + k)];
        if (c.count == 0) continue;
        for (int i = 0; i < c.count; ++i) {
            put(e, "case ");
            emit_value(e, e.p.value_lists[size_t(c.first + i)], pr_cond);
            put(e, ": ");
        }
        end_line(e);
        emit_block(e, c.body);
        put(e, "break;");
        end_line(e);
    }
    if (a.else_body >= 0) {
        put(e, "default:");
        end_line(e);
        emit_block(e, a.else_body);
        put(e, "break;");
        end_line(e);
    }
    put(e, "}");
}

void emit_return(Emitter& e, const Action& a) {
    if (a.a < 0) return put(e, "return;");
    put(e, "return ");
    emit_value(e, a.a, pr_full);
    put(e, ";");
}

void emit_action_code(Emitter& e, int action);

// Temporaries live in the statement's own C blocks, so the next statement numbers its own afresh: fewer
// distinct names for libtcc to keep.
void emit_action(Emitter& e, int action) {
    const Action& a = e.p.actions[size_t(action)];
    if (a.kind == ak_declare && e.plan.fused_values[size_t(a.var)] >= 0) return;  // written where it is read
    const int first_temp = e.temp;
    emit_action_code(e, action);
    e.temp = first_temp;
}

void emit_action_code(Emitter& e, int action) {
    const Action& a = e.p.actions[size_t(action)];
    e.line = a.line;
    switch (a.kind) {
    case ak_eval:
        emit_value(e, a.a, pr_full);
        put(e, ";");
        break;
    case ak_declare: emit_declare(e, a); break;
    case ak_assign: emit_assign(e, a.a, a.b); break;
    case ak_if:
        put(e, "if (");
        emit_value(e, a.a, pr_full);
        put(e, ")");
        end_line(e);
        emit_block(e, a.body);
        if (a.else_body >= 0) {
            put(e, "else");
            end_line(e);
            emit_block(e, a.else_body);
        }
        return;
    case ak_while: emit_while(e, a); break;
    case ak_for: emit_for(e, a); break;
    case ak_break:
    case ak_continue:
        put(e, "goto ");
        put_loop_label(e, a.kind == ak_break ? "brk_" : "cont_", a.loop);
        put(e, ";");
        break;
    case ak_return: emit_return(e, a); break;
    case ak_switch: emit_switch(e, a); break;
    }
    end_line(e);
}

bool is_segment_call(const Emitter& e, int action) {
    const Action& a = e.p.actions[size_t(action)];
    if (a.kind != ak_eval) return false;
    const Value& v = e.p.values[size_t(a.a)];
    return v.kind == vk_call && e.p.functions[size_t(v.id)].segment >= 0;
}

// The statement at `index` of its block, where the one pass and the runs alike put the code's prefetches.
void emit_statement_at(Emitter& e, int action, int index) {
    emit_action(e, action);
    if (e.plan.prefetches_code && (index + 1) % CODE_PREFETCH_EVERY == 0) {
        e.line = e.p.actions[size_t(action)].line;  // a statement written into its reader set none
        put(e, CODE_PREFETCH);
        end_line(e);
    }
}

void emit_statements(Emitter& e, int block, int first, int count) {
    const ActionBlock& b = e.p.blocks[size_t(block)];
    for (int i = first; i < first + count; ++i) emit_statement_at(e, e.p.action_lists[size_t(b.first + i)], i);
}

bool calls_segments(const Emitter& e, int block, int first, int count) {
    const ActionBlock& b = e.p.blocks[size_t(block)];
    for (int i = first; i < first + count; ++i)
        if (is_segment_call(e, e.p.action_lists[size_t(b.first + i)])) return true;
    return false;
}

// A block that calls segments takes the table the host may have given first, so that all its calls run
// code of one compile. `statements()` writes the block's statements.
template <typename Statements>
void emit_block_around(Emitter& e, bool takes_segments, const Statements& statements) {
    put(e, "{");
    end_line(e);
    if (takes_segments) {
        put(e, "SL_TAKE_SEGMENTS();");
        end_line(e);
    }
    statements();
    put(e, "}");
    end_line(e);
}

void emit_block(Emitter& e, int block) {
    const int count = e.p.blocks[size_t(block)].count;
    emit_block_around(e, calls_segments(e, block, 0, count), [&] { emit_statements(e, block, 0, count); });
}

// ---- declarations ----

void emit_type_definition(Emitter& e, int type, std::vector<bool>& done) {
    if (done[size_t(type)]) return;
    done[size_t(type)] = true;
    const TypeInfo& t = info(e, type);
    if (t.kind == ty_array) {
        emit_type_definition(e, t.element, done);
        put(e, "typedef struct A");
        put_number(e, uint64_t(type));
        put(e, " { ");
        put_c_type(e, t.element);
        put(e, " e[");
        put_number(e, t.count);
        put(e, "]; } A");
        put_number(e, uint64_t(type));
        put(e, ";");
        return end_line(e);
    }
    if (t.kind != ty_record) return;
    for (const Field& f : t.fields) emit_type_definition(e, f.type, done);
    put(e, "typedef struct R");
    put_number(e, uint64_t(type));
    put(e, " {");
    for (size_t i = 0; i < t.fields.size(); ++i) {
        put(e, " ");
        put_c_type(e, t.fields[i].type);
        put(e, " f");
        put_number(e, i);
        put(e, ";");
    }
    if (t.fields.empty()) put(e, " u64 unused;");
    put(e, " } R");
    put_number(e, uint64_t(type));
    put(e, ";");
    end_line(e);
}

void emit_type_definitions(Emitter& e) {
    std::vector<bool> done(e.p.types.types.size(), false);
    for (size_t t = 0; t < e.p.types.types.size(); ++t) emit_type_definition(e, int(t), done);
}

void emit_enum_names(Emitter& e) {
    for (size_t type = 0; type < e.p.types.types.size(); ++type) {
        const TypeInfo& t = info(e, int(type));
        if (t.kind != ty_enum) continue;
        put(e, "static SlStr sl_en");
        put_number(e, type);
        put(e, "(u64 v) { switch (v) {");
        for (size_t i = 0; i < t.members.size(); ++i) {
            put(e, " case ");
            put_number(e, i);
            put(e, ": return ");
            put_string_literal(e, e.p.names[size_t(t.members[i])]);
            put(e, ";");
        }
        put(e, " } return SL_LIT(\"?\", 1); }");
        end_line(e);
    }
}

void emit_const_arrays(Emitter& e) {
    for (size_t i = 0; i < e.p.const_arrays.size(); ++i) {
        const ConstArray& a = e.p.const_arrays[i];
        int element = info(e, a.type).element;
        put(e, "static const A");
        put_number(e, uint64_t(a.type));
        put(e, " sl_ca");
        put_number(e, i);
        put(e, " = {{");
        for (size_t k = 0; k < a.elements.size(); ++k) {
            if (k) put(e, ", ");
            put_constant(e, element, a.elements[k]);
        }
        put(e, "}};");
        end_line(e);
    }
}

void emit_globals(Emitter& e) {
    put(e, "#define SL_RING ");
    put_number(e, uint64_t(STRING_RING_BYTES));
    end_line(e);
    put(e, "typedef struct G { u64 jb[8]; u64 stack_floor; i64 ring_pos;");
    for (size_t i = 0; i < e.p.variables.size(); ++i) {
        if (e.p.variables[i].function >= 0) continue;
        put(e, " ");
        put_c_type(e, e.p.variables[i].type);
        put(e, " v");
        put_number(e, i);
        put(e, ";");
    }
    put(e, " void** seg; void* seg_own[");
    put_number(e, std::max<uint64_t>(1, e.p.segments.size()));
    put(e, "]; u8 ring[SL_RING]; } G;");
    end_line(e);
}

void emit_frames(Emitter& e) {
    for (size_t f = 0; f < e.p.functions.size(); ++f) {
        if (!e.p.functions[f].has_nested) continue;
        put(e, "struct F");
        put_number(e, f);
        put(e, ";");
        end_line(e);
    }
    for (size_t f = 0; f < e.p.functions.size(); ++f) {
        const Function& fn = e.p.functions[f];
        if (!fn.has_nested) continue;
        put(e, "struct F");
        put_number(e, f);
        put(e, " {");
        if (fn.parent >= 0) {
            put(e, " struct F");
            put_number(e, uint64_t(fn.parent));
            put(e, "* up;");
        } else {
            put(e, " void* up;");
        }
        int group = -1;
        for (size_t v = 0; v < e.p.variables.size(); ++v) {
            const Variable& var = e.p.variables[v];
            if (var.function != int(f) || !var.captured) continue;
            if (e.plan.frame_groups[v] != group) {
                if (group >= 0) {
                    put(e, " } k");
                    put_number(e, uint64_t(group));
                    put(e, ";");
                }
                group = e.plan.frame_groups[v];
                put(e, " struct {");
            }
            put(e, " ");
            put_c_type(e, var.type);
            put(e, " v");
            put_number(e, v);
            put(e, ";");
        }
        if (group >= 0) {
            put(e, " } k");
            put_number(e, uint64_t(group));
            put(e, ";");
        }
        put(e, " };");
        end_line(e);
    }
}

void emit_signature(Emitter& e, int f) {
    const Function& fn = e.p.functions[size_t(f)];
    put(e, "static ");
    put_c_type(e, fn.result);
    put(e, " f");
    put_number(e, uint64_t(f));
    put(e, "(G* g");
    if (fn.parent >= 0) {
        put(e, ", struct F");
        put_number(e, uint64_t(fn.parent));
        put(e, "* up");
    }
    for (int param : fn.params) {
        put(e, ", ");
        put_c_type(e, e.p.variables[size_t(param)].type);
        const bool captured = e.p.variables[size_t(param)].captured;
        put(e, captured ? " p" : " v");
        put_number(e, uint64_t(captured ? param : e.plan.local_names[size_t(param)]));
    }
    put(e, ")");
}

void emit_prototypes(Emitter& e) {
    for (size_t f = 0; f < e.p.functions.size(); ++f) {
        emit_signature(e, int(f));
        put(e, ";");
        end_line(e);
    }
}

// A text as the two arguments "text", n of a runtime call: the literal without its SL_LIT wrapper.
void put_string_arguments(Emitter& e, const std::string& text) {
    std::string saved;
    saved.swap(e.out);
    put_string_literal(e, text);
    std::string literal;
    literal.swap(e.out);
    saved.swap(e.out);
    put(e, literal.substr(7, literal.size() - 8));  // SL_LIT("text", n) -> "text", n
}

// A function that can reach itself first checks that the stack has room for its frame and all it
// calls (the need is measured once compiled), and that no stop was asked for.
void emit_stack_check(Emitter& e, int f) {
    const Function& fn = e.p.functions[size_t(f)];
    std::string message = line_message(fn.line, "stack exhausted in " + e.p.names[size_t(fn.name)]);
    put(e, "SL_CHECK_STACK(");
    put_number(e, uint64_t(e.plan.stack_slot[size_t(f)]));
    put(e, ", ");
    put_string_arguments(e, message);
    put(e, ");");
    end_line(e);
}

// `sl_p` is set where the body begins, on the line of its brace, after the stack is checked.
void begin_store_base(Emitter& e) {
    e.has_store_base = false;
    e.store_base_at = e.out.size();
}

// The shared variables of the values (c_value_slots.hpp) follow `sl_p`, which every byte store reads.
void end_store_base(Emitter& e) {
    std::string declaration{};
    if (e.has_store_base) {
        declaration = "P8 sl_p = (P8)";
        declaration += std::to_string(e.store_base);
        declaration += "ULL; ";
    }
    const int shared = e.function < 0 ? 0 : e.plan.value_slots.counts[size_t(e.function)];
    for (int k = 0; k < shared; ++k) {
        declaration += k == 0 ? "u64 s" : ", s";
        declaration += std::to_string(k);
    }
    if (shared > 0) declaration += "; ";
    if (!declaration.empty()) e.out.insert(e.store_base_at, declaration);
    e.has_store_base = false;
}

// `body.write(e, f)` writes the statements of the function's body, as it does `-1`'s for the main program;
// `body.calls_segments(e, f)` says whether any of them calls a segment.
template <typename Body>
void emit_function(Emitter& e, int f, Body& body) {
    const Function& fn = e.p.functions[size_t(f)];
    e.function = f;
    e.line = fn.line;
    emit_signature(e, f);
    put(e, " {");
    end_line(e);
    put(e, "u64 sl_a;");
    end_line(e);
    if (e.plan.stack_slot[size_t(f)] >= 0) emit_stack_check(e, f);
    if (fn.has_nested) {
        put(e, "struct F");
        put_number(e, uint64_t(f));
        put(e, " fr;");
        if (fn.parent >= 0) put(e, " fr.up = up;");
        end_line(e);
        for (int var : e.plan.frame_zeroes[size_t(f)]) {
            emit_variable(e, var);
            put(e, " = ");
            put_zero(e, e.p.variables[size_t(var)].type);
            put(e, ";");
            end_line(e);
        }
    }
    for (int param : fn.params) {
        if (!e.p.variables[size_t(param)].captured) continue;
        put(e, "fr.");
        put_frame_group(e, param);
        put_number(e, uint64_t(param));
        put(e, " = p");
        put_number(e, uint64_t(param));
        put(e, ";");
        end_line(e);
    }
    begin_store_base(e);
    emit_block_around(e, body.calls_segments(e, f), [&] { body.write(e, f); });
    end_store_base(e);
    if (fn.result != TYPE_VOID) {
        put(e, "return ");
        put_zero(e, fn.result);
        put(e, ";");
        end_line(e);
    }
    put(e, "}");
    end_line(e);
}

// The entry refuses to start when the host gives less stack than the program needs; below the
// stack floor stays the margin for the runtime's calls.
template <typename Body>
void emit_entry(Emitter& e, Body& body) {
    e.function = -1;
    put(e, "static void sl_main(G* g) {");
    end_line(e);
    put(e, "u64 sl_a;");
    end_line(e);
    begin_store_base(e);
    emit_block_around(e, body.calls_segments(e, -1), [&] { body.write(e, -1); });
    end_store_base(e);
    put(e, "}");
    end_line(e);
    std::string too_big = line_message(0, "the program needs more stack than the host gives");
    put_lines(e,
              "static void sl_start(u64 floor) {\n"
              "    G g;\n"
              "    memset(&g, 0, sizeof g);\n"
              "    g.stack_floor = floor;\n"
              "    g.seg = g.seg_own;\n");
    for (size_t k = 0; k < e.p.segments.size(); ++k) {
        put(e, "    g.seg_own[");
        put_number(e, k);
        put(e, "] = (void*)f");
        put_number(e, uint64_t(e.p.segments[k]));
        put(e, ";");
        end_line(e);
    }
    put_lines(e,
              "    if (sl_setjmp(g.jb) == 0) sl_main(&g);\n"
              "}\n"
              "void sl_entry(void) {\n"
              "    u64 budget = RT->stack_bytes ? RT->stack_bytes : 1048576ULL;\n"
              "    u64 top = (u64)__builtin_frame_address(0) + 16;\n"
              "    u64 floor = top > budget ? top - budget + SL_MARGIN : SL_MARGIN;\n");
    put(e, "    if (SL_STACK_SHORT(");
    put_number(e, e.plan.stack_table.needs.size() - 1);
    put(e, ", floor)) { if (RT->report_fault) RT->report_fault(RT->context, ");
    put_string_arguments(e, too_big);
    put(e, "); return; }");
    end_line(e);
    put_lines(e, "    sl_start(floor);\n}\n");
}

// All ones until the compiler has measured the code: a check against it always fails.
void emit_stack_table(Emitter& e) {
    put(e, "#define SL_MARGIN ");
    put_number(e, STACK_MARGIN_BYTES);
    put(e, "ULL");
    end_line(e);
    put(e, "static const volatile u64 ");
    put(e, STACK_TABLE_NAME);
    put(e, "[");
    put_number(e, e.plan.stack_table.needs.size());
    put(e, "] = {");
    for (size_t k = 0; k < e.plan.stack_table.needs.size(); ++k) put(e, k ? ", ~0ULL" : "~0ULL");
    put(e, "};");
    end_line(e);
}

std::vector<int> local_names(const Program& program) {
    std::vector<int> names(program.variables.size(), -1);
    std::vector<int> next(program.functions.size(), 0);
    for (size_t v = 0; v < program.variables.size(); ++v) {
        const int function = program.variables[v].function;
        if (function >= 0) names[v] = next[size_t(function)]++;
    }
    return names;
}

int body_block(const Program& p, int function) {
    return function < 0 ? p.main_body : p.functions[size_t(function)].body;
}

int body_statements(const Program& p, int function) { return p.blocks[size_t(body_block(p, function))].count; }

size_t all_body_statements(const Program& p) {
    size_t statements = 0;
    for (int f = -1; f < int(p.functions.size()); ++f) statements += size_t(body_statements(p, f));
    return statements;
}

// SIMLANG_CODE_PREFETCH_STATEMENTS, where it holds a number, in place of CODE_PREFETCH_MIN_STATEMENTS: tests
// have small programs prefetch their code.
size_t code_prefetch_min_statements() {
    const char* setting = std::getenv("SIMLANG_CODE_PREFETCH_STATEMENTS");
    if (setting == nullptr || *setting == '\0') return CODE_PREFETCH_MIN_STATEMENTS;
    char* end = nullptr;
    const unsigned long long statements = std::strtoull(setting, &end, 10);
    return *end == '\0' ? size_t(statements) : CODE_PREFETCH_MIN_STATEMENTS;
}

// Recursive functions check the stack, and so does the entry, last in the table.
EmitPlan plan_emission(const Program& p) {
    EmitPlan plan;
    std::vector<bool> recursive = find_recursive(p);
    plan.stack_slot.assign(p.functions.size(), -1);
    for (size_t f = 0; f < p.functions.size(); ++f) {
        std::string name = "f" + std::to_string(f);
        plan.stack_table.argument_bytes[name] = argument_bytes(p, int(f));
        if (!recursive[f]) continue;
        plan.stack_slot[f] = int(plan.stack_table.needs.size());
        plan.stack_table.needs.push_back({name, sn_below_frame});
    }
    plan.stack_table.needs.push_back({C_ENTRY_NAME, sn_below_frame});
    // Segments are called through the table, which no relocation shows.
    for (int segment : p.segments)
        plan.stack_table.calls.push_back(
            {"f" + std::to_string(p.functions[size_t(segment)].parent), "f" + std::to_string(segment)});
    plan.frame_groups = frame_groups(p);
    plan.frame_zeroes = frame_zeroes(p);
    plan.local_names = local_names(p);
    plan.fused_values = fused_values(p);
    plan.value_slots = value_slots(p, plan.fused_values);
    plan.prefetches_code = prefetches_code(p);
    return plan;
}

// Where the prototypes, the functions' definitions and the entry's begin in the text (CProgram).
struct TextMarks {
    size_t prototypes_at = 0;
    size_t definitions_at = 0;
    size_t entry_at = 0;
};

// The whole text, the statements of the functions' bodies written by `body` (see emit_function).
template <typename Body>
TextMarks emit_program(Emitter& e, const SimlangRuntime* runtime, Body& body) {
    put_lines(e, c_prelude_base());
    put_lines(e, runtime_table_declaration());
    put_lines(e, runtime_table_address(runtime));
    emit_type_definitions(e);
    emit_globals(e);
    put_lines(e, c_prelude_runtime());
    emit_stack_table(e);
    emit_enum_names(e);
    emit_const_arrays(e);
    emit_frames(e);
    TextMarks marks{e.out.size()};
    emit_prototypes(e);
    marks.definitions_at = e.out.size();
    for (size_t f = 0; f < e.p.functions.size(); ++f) emit_function(e, int(f), body);
    marks.entry_at = e.out.size();
    emit_entry(e, body);
    return marks;
}

// Every body written where it goes, in one pass.
struct OnePassBody {
    bool calls_segments(const Emitter& e, int f) const {
        return simlang::calls_segments(e, body_block(e.p, f), 0, body_statements(e.p, f));
    }
    void write(Emitter& e, int f) const { emit_statements(e, body_block(e.p, f), 0, body_statements(e.p, f)); }
};

// ---- the bodies on several threads ----

// A run of statements of a function's body, written on its own from the state the emitter has between two
// top-level statements: no temporaries, and only the store base carried from the statements before it
// (the line is set by every statement before it writes). Where the base a run began with proves not to
// be the one the statements before it leave, and the run wrote against it, it is written again.
struct StatementRun {
    int function = -1;
    int first = 0;
    int count = 0;
    bool start_has_base = false;
    uint64_t start_base = 0;
    bool written = false;
    std::string out{};
    std::vector<int> source_lines{};
    int end_line = 0;
    bool used_base = false;
    uint64_t end_base = 0;  // the base once it is set, which a run that began without one may set
    bool calls_segments = false;
    std::exception_ptr error{};
};

// Written statement by statement; with `until_base`, it stops after the statement that sets the base.
void write_run(const Program& p, const EmitPlan& plan, StatementRun& run, bool until_base = false) {
    Emitter e{p, plan};
    e.out.reserve(size_t(run.count) * RUN_BYTES_PER_STATEMENT);
    e.source_lines.reserve(size_t(run.count) * RUN_LINES_PER_STATEMENT);
    e.function = run.function;
    e.has_store_base = run.start_has_base;
    e.store_base = run.start_base;
    const ActionBlock& b = p.blocks[size_t(body_block(p, run.function))];
    int written = 0;
    run.calls_segments = false;
    try {
        for (; written < run.count && !(until_base && e.has_store_base); ++written) {
            const int action = p.action_lists[size_t(b.first + run.first + written)];
            run.calls_segments = run.calls_segments || is_segment_call(e, action);
            emit_statement_at(e, action, run.first + written);
        }
    } catch (...) {
        run.error = std::current_exception();
    }
    if (until_base && !run.error) run.count = written;
    run.written = true;
    run.out = std::move(e.out);
    run.source_lines = std::move(e.source_lines);
    run.end_line = e.line;
    run.used_base = e.used_store_base;
    run.end_base = e.store_base;
}

// Each body in runs of about `run_size` statements, in the order the text holds them. A long body's first
// run, written here, goes on until the base is set, so that the runs after it start from the base they
// will have.
std::vector<StatementRun> plan_runs(const Program& p, const EmitPlan& plan, int run_size) {
    std::vector<StatementRun> runs;
    for (int function = 0; function <= int(p.functions.size()); ++function) {
        const int f = function < int(p.functions.size()) ? function : -1;
        const int n = body_statements(p, f);
        if (n == 0) continue;
        if (n < 2 * run_size) {
            runs.push_back({f, 0, n});
            continue;
        }
        StatementRun head{f, 0, run_size};
        write_run(p, plan, head, true);
        const int from = head.count;
        const bool has_base = head.used_base;
        const uint64_t base = head.end_base;
        const bool failed = head.error != nullptr;
        runs.push_back(std::move(head));
        if (failed) continue;  // the text ends there
        const int pieces = std::max(1, (n - from) / run_size);
        for (int k = 0; k < pieces; ++k) {
            const int first = from + int(int64_t(n - from) * k / pieces);
            const int last = from + int(int64_t(n - from) * (k + 1) / pieces);
            runs.push_back({f, first, last - first, has_base, base});
        }
    }
    return runs;
}

// The runs not yet written, taken in turn by up to `threads` threads.
void write_runs(const Program& p, const EmitPlan& plan, std::vector<StatementRun>& runs, unsigned threads) {
    std::vector<StatementRun*> todo;
    for (StatementRun& run : runs)
        if (!run.written) todo.push_back(&run);
    if (todo.empty()) return;
    korvella::rethrow_first(korvella::on_tasks(todo.size(), threads, [&](size_t k) { write_run(p, plan, *todo[k]); }));
}

// Finds the runs that wrote against a base other than the one their statements have, and marks them to be
// written again from the right one.
bool recheck_store_bases(const Program& p, const EmitPlan& plan, std::vector<StatementRun>& runs) {
    bool again = false;
    bool has_base = false;
    uint64_t base = 0;
    int function = -2;
    for (StatementRun& run : runs) {
        if (run.function != function) {
            function = run.function;
            has_base = false;
        }
        const bool same_start = run.start_has_base == has_base && (!has_base || run.start_base == base);
        if (run.used_base && !same_start) {
            run.start_has_base = has_base;
            run.start_base = base;
            if (has_base) {
                run.written = false;
                again = true;
                continue;  // it leaves the base as it found it
            }
            write_run(p, plan, run);
        }
        if (!has_base && run.used_base) {
            has_base = true;
            base = run.end_base;
        }
    }
    return again;
}

// The bodies from their runs, with the state their statements leave, in the order the text holds them.
struct BodyFromRuns {
    std::vector<StatementRun>& runs;
    size_t next = 0;

    bool calls_segments(const Emitter&, int function) const {
        for (size_t k = next; k < runs.size() && runs[k].function == function; ++k)
            if (runs[k].calls_segments) return true;
        return false;
    }

    void write(Emitter& e, int function) {
        for (; next < runs.size() && runs[next].function == function; ++next) {
            StatementRun& run = runs[next];
            if (run.error) std::rethrow_exception(run.error);
            e.out.append(run.out);
            e.source_lines.insert(e.source_lines.end(), run.source_lines.begin(), run.source_lines.end());
            e.line = run.end_line;
            if (!e.has_store_base && run.used_base) {
                e.has_store_base = true;
                e.store_base = run.end_base;
            }
            run.out = std::string{};
            run.source_lines = std::vector<int>{};
        }
    }
};

CProgram finish(Emitter& e, EmitPlan& plan, const TextMarks& marks) {
    std::vector<std::string> segments{};
    for (int segment : e.p.segments) segments.push_back("f" + std::to_string(segment));
    return {std::move(e.out),    std::move(e.source_lines), std::move(plan.stack_table),
            std::move(segments), marks.prototypes_at,       marks.definitions_at,
            marks.entry_at};
}

}  // namespace

bool prefetches_code(const Program& program) { return all_body_statements(program) >= code_prefetch_min_statements(); }

CProgram emit_c(const Program& program, const SimlangRuntime* runtime) {
    const unsigned threads =
        all_body_statements(program) < SLICED_EMIT_MIN_STATEMENTS ? 1 : std::min(korvella::usable_cores(), 8u);
    return emit_c_in_runs(program, runtime, threads, EMIT_RUN_MIN_STATEMENTS);
}

CProgram emit_c_in_runs(const Program& program, const SimlangRuntime* runtime, unsigned threads, int min_run) {
    EmitPlan plan = plan_emission(program);
    Emitter e{program, plan};
    const size_t reserve = program.values.size() * 24 + 65536;
    if (threads <= 1) {
        e.out.reserve(reserve);
        korvella::advise_huge_pages(e.out.data(), e.out.capacity());
        OnePassBody body;
        const TextMarks marks = emit_program(e, runtime, body);
        return finish(e, plan, marks);
    }
    const int run_size = std::max({1, min_run, int(all_body_statements(program) / (threads * RUNS_PER_THREAD))});
    std::vector<StatementRun> runs = plan_runs(program, plan, run_size);
    write_runs(program, plan, runs, threads);
    if (recheck_store_bases(program, plan, runs)) write_runs(program, plan, runs, threads);
    size_t bytes = 0, lines = 0;
    for (const StatementRun& run : runs) {
        bytes += run.out.size();
        lines += run.source_lines.size();
    }
    // Room for the runs and what surrounds them.
    e.out.reserve(std::max(reserve, bytes + bytes / 8 + 65536));
    e.source_lines.reserve(lines + lines / 8 + 4096);
    korvella::advise_huge_pages(e.out.data(), e.out.capacity());
    BodyFromRuns body{runs};
    const TextMarks marks = emit_program(e, runtime, body);
    return finish(e, plan, marks);
}

}  // namespace simlang
