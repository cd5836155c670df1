#include "bit_gates.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "program_walk.hpp"

namespace simlang {
namespace {

// The low `valid` bits of a value are bits `shift` on of the variable `word`.
struct WordView {
    int word = -1;
    int shift = 0;
    int valid = 0;
};

// Bit 0 of a value is ((word & mask) == want), or its negation when `negated`; `zero_one` when its other bits
// are 0, so that the value is that bit.
struct BitForm {
    int word = -1;
    uint64_t mask = 0;
    uint64_t want = 0;
    bool negated = false;
    bool zero_one = false;
};

struct BitFacts {
    WordView view{};
    BitForm form{};
};

struct GateWalk {
    Program& p;
    int function = -1;
    std::vector<uint8_t> assigned{};  // by variable: written after its declaration
    std::vector<int> facts_of{};      // by variable: its entry in `facts`, -1 for none
    std::vector<BitFacts> facts{};
};

bool is_unsigned(const Program& p, int type) { return is_integer(p.types, type) && !is_signed_integer(p.types, type); }

// A variable whose value, once declared, holds wherever its function reads it.
bool is_steady(const GateWalk& w, int var) {
    const Variable& v = w.p.variables[size_t(var)];
    return v.function == w.function && !v.captured && w.assigned[size_t(var)] == 0 && is_integer(w.p.types, v.type);
}

bool is_constant(const Program& p, int value, uint64_t number) {
    const Value& v = p.values[size_t(value)];
    return v.kind == vk_constant && v.number == number;
}

void mark_assigned(GateWalk& w) {
    for (size_t k = 0; k < w.p.actions.size(); ++k) {
        const int var = written_variable(w.p, w.p.actions[k]);
        if (var >= 0) w.assigned[size_t(var)] = 1;
    }
}

// A form with one bit can be written either way round.
BitForm with_polarity(BitForm form, bool negated) {
    if (form.negated != negated && std::popcount(form.mask) == 1) {
        form.want ^= form.mask;
        form.negated = negated;
    }
    return form;
}

// The and (or the or) of two forms over one word; none where the two do not make one compare.
BitForm joined(BitForm a, BitForm b, bool is_or) {
    if (a.word < 0 || a.word != b.word) return {};
    a = with_polarity(a, is_or);
    b = with_polarity(b, is_or);
    // An or of literals is the negated and of their complements.
    if (a.negated != is_or || b.negated != is_or) return {};
    if (((a.want ^ b.want) & a.mask & b.mask) != 0) return {};  // a literal and its complement: a constant
    return {a.word, a.mask | b.mask, a.want | b.want, is_or,
            is_or ? a.zero_one && b.zero_one : a.zero_one || b.zero_one};
}

BitFacts value_facts(const GateWalk& w, int value) {
    const Value& v = w.p.values[size_t(value)];
    if (!is_integer(w.p.types, v.type)) return {};
    const int bits = type_bits(w.p.types, v.type);
    // A type of one bit holds 0 or 1 when unsigned; a signed one reads that bit as -1.
    const bool one_bit = bits == 1 && is_unsigned(w.p, v.type);
    BitFacts f{};
    switch (v.kind) {
    case vk_variable:
        if (!is_steady(w, v.id)) return {};
        if (w.facts_of[size_t(v.id)] >= 0) {
            f = w.facts[size_t(w.facts_of[size_t(v.id)])];
            if (f.view.word < 0 && is_unsigned(w.p, v.type)) f.view = {v.id, 0, bits};
            return f;
        }
        // The word a compare reads: unsigned, so that a mask is the same number in its type.
        if (!is_unsigned(w.p, v.type)) return {};
        f.view = {v.id, 0, bits};
        break;
    case vk_convert:
        if (!is_integer(w.p.types, w.p.values[size_t(v.a)].type)) return {};
        f = value_facts(w, v.a);
        f.view.valid = std::min(f.view.valid, bits);
        if (f.view.valid == 0) f.view = {};
        if (f.form.word >= 0) f.form.zero_one = one_bit || (f.form.zero_one && bits > 1);
        break;
    case vk_unary:
        if (v.op != uo_complement) return {};
        f.form = value_facts(w, v.a).form;
        if (f.form.word < 0) return {};
        f.form.negated = !f.form.negated;
        f.form.zero_one = one_bit;
        return f;
    case vk_binary: {
        if (v.op == bo_shr) {
            const Value& count = w.p.values[size_t(v.b)];
            const WordView inner = value_facts(w, v.a).view;
            if (count.kind != vk_constant || inner.word < 0 || count.number >= uint64_t(inner.valid)) return {};
            f.view = {inner.word, inner.shift + int(count.number), inner.valid - int(count.number)};
            break;
        }
        if (v.op == bo_and && (is_constant(w.p, v.a, 1) || is_constant(w.p, v.b, 1))) {
            f = value_facts(w, is_constant(w.p, v.b, 1) ? v.a : v.b);
            if (f.form.word < 0) return {};
            f.view.valid = std::min(f.view.valid, 1);
            if (f.view.valid == 0) f.view = {};
            f.form.zero_one = true;
            return f;
        }
        if (v.op != bo_and && v.op != bo_or) return {};
        f.form = joined(value_facts(w, v.a).form, value_facts(w, v.b).form, v.op == bo_or);
        return f;
    }
    default: return {};
    }
    // A view of a bit or more gives bit 0 of the value.
    if (f.form.word < 0 && f.view.word >= 0) {
        const uint64_t bit = uint64_t(1) << f.view.shift;
        f.form = {f.view.word, bit, bit, false, one_bit};
    }
    return f;
}

// Whether the value is a gate (under any conversions): an and, or or complement that is not a bit's mask.
bool is_gate(const Program& p, int value) {
    const Value* v = &p.values[size_t(value)];
    while (v->kind == vk_convert) v = &p.values[size_t(v->a)];
    if (v->kind == vk_unary) return v->op == uo_complement;
    if (v->kind != vk_binary || (v->op != bo_and && v->op != bo_or)) return false;
    return !is_constant(p, v->a, 1) && !is_constant(p, v->b, 1);
}

int add_value(Program& p, const Value& v) {
    p.values.push_back(v);
    return int(p.values.size()) - 1;
}

// The value becomes the form's compare, converted to its type.
void write_compare(Program& p, int value, const BitForm& form) {
    const int word_type = p.variables[size_t(form.word)].type;
    const int width = type_bits(p.types, word_type);
    const uint64_t all = width == 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
    const int line = p.values[size_t(value)].line;
    Value word{vk_variable, 0, line, word_type};
    word.id = form.word;
    int masked = add_value(p, word);
    if (form.mask != all) {
        Value mask{vk_constant, 0, line, word_type};
        mask.number = form.mask;
        Value both{vk_binary, bo_and, line, word_type, word_type, masked, add_value(p, mask)};
        masked = add_value(p, both);
    }
    Value want{vk_constant, 0, line, word_type};
    want.number = form.want;
    const Value compare{vk_binary,         uint8_t(form.negated ? bo_ne : bo_eq), line, TYPE_BOOL, word_type, masked,
                        add_value(p, want)};
    const int compared = add_value(p, compare);
    Value& rewritten = p.values[size_t(value)];
    rewritten = Value{vk_convert, 0, line, rewritten.type, -1, compared};
}

void walk_block(GateWalk& w, int block) {
    const ActionBlock b = w.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) {
        const Action a = w.p.actions[size_t(w.p.action_lists[size_t(b.first + i)])];
        if (a.kind == ak_declare && a.a >= 0 && is_steady(w, a.var) &&
            w.p.values[size_t(a.a)].type == w.p.variables[size_t(a.var)].type) {
            const BitFacts f = value_facts(w, a.a);
            // A copy of a whole word of more than a bit serves as its own word: no entry for it.
            const int bits = type_bits(w.p.types, w.p.variables[size_t(a.var)].type);
            const bool whole_copy = f.view.word >= 0 && f.view.shift == 0 && f.view.valid == bits && bits > 1;
            if (f.form.word >= 0 && !whole_copy) {
                w.facts_of[size_t(a.var)] = int(w.facts.size());
                w.facts.push_back(f);
            }
            if (f.form.word >= 0 && f.form.zero_one && is_gate(w.p, a.a)) write_compare(w.p, a.a, f.form);
        }
        for (int inner : inner_blocks(w.p, a)) walk_block(w, inner);
    }
}

}  // namespace

void combine_bit_gates(Program& program) {
    GateWalk w{program};
    w.assigned.assign(program.variables.size(), 0);
    w.facts_of.assign(program.variables.size(), -1);
    mark_assigned(w);
    if (program.main_body >= 0) walk_block(w, program.main_body);
    for (size_t f = 0; f < program.functions.size(); ++f) {
        if (program.functions[f].body < 0) continue;
        w.function = int(f);
        walk_block(w, program.functions[f].body);
    }
}

}  // namespace simlang
