/*
 * Rebuilds the encoding of a pattern as operands for the instruction around it.
 * into_virtual_operands renames the pattern's operands, then walks the bit runs from the most
 * significant down, and or_bit_field adds each run to the expression of the current 64-bit word.
 * Until the end all references count from the pattern's own first operand; offset_all_refs then
 * moves them in one pass, so no step may shift them earlier.
 */
#include "model/isa_spec/pattern_operands.hpp"

#include <algorithm>
#include <utility>

#include "model/core/errors.hpp"
#include "model/isa_spec/field_kinds.hpp"

namespace korvella {

namespace {

// Shifting a 64-bit value by 64 is undefined, so the full width is a case of its own. ones(3) is
// 7.
uint64_t ones(uint32_t width) { return width >= WORD_BITS ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

// A join keeps its parts in joinees and not in args, so the general path of offset_all_refs would
// miss them. Nodes are shared and constant, so a new one is built, with its height one above its
// tallest part.
ExpRef rebuilt_join(const ExpNode& join, uint32_t offset) {
    ExpNode node;
    node.exp_kind = exp_op_bit_join;
    for (const Joinee& joinee : exp_joinees(join)) {
        ExpRef moved = offset_all_refs(joinee.node, offset);
        node.height = std::max(node.height, moved->height + 1);
        node.joinees.push_back({moved, joinee.shift, joinee.mask});
    }
    return std::make_shared<const ExpNode>(std::move(node));
}

OperandType word_operand(const std::string& name) { return {name, otk_virtual, {}, exp_num(0), {}}; }

}  // namespace

ExpRef or_bit_field(const ExpRef& word, BitFieldKind id, uint32_t p, uint32_t top, uint32_t bottom) {
    // The positions of such a run stay 0 in the word.
    if (id == bfk_zero || id == bfk_wildcard) return word;
    uint32_t width = top - bottom + 1;
    // The run fills the bits from p down to shift. With p = 7, top = 3 and bottom = 0, width is 4
    // and shift is 4, so it lands in bits 7 to 4.
    uint32_t shift = p + 1 - width;
    ExpRef term;
    if (id == bfk_one) {
        term = exp_num(ones(width) << shift);
    } else {
        // An operand value has 64 bits; what a run names above them is 0.
        if (bottom >= WORD_BITS) return word;
        // The shift still counts the full run, so a shortened slice keeps its place. With p = 63,
        // top = 70 and bottom = 60, shift is 53; value bits 63 to 60 land in 56 to 53, and the
        // bits above stay 0.
        uint32_t high = std::min(top, WORD_BITS - 1);
        ExpRef slice = exp_op(exp_op_bit_extract, {exp_var(to_variable_index(id)), exp_num(high), exp_num(bottom)});
        term = exp_op(exp_op_lsl, {slice, exp_num(shift)});
    }
    if (word->exp_kind == exp_number && exp_value(*word) == 0) return term;
    return exp_op(exp_op_or_bitwise, {word, term});
}

ExpRef offset_all_refs(const ExpRef& expression, uint32_t offset) {
    if (expression == nullptr || offset == 0) return expression;
    const ExpNode& node = *expression;
    if (node.exp_kind == exp_number) return expression;
    // Address nodes do not count from the pattern's first operand in this sense and stay as they
    // are; an operand reference 1 with offset 3 becomes 4.
    if (node.exp_kind == exp_operand) return exp_is_address(node) ? expression : exp_var(exp_index(node) + offset);
    if (node.exp_kind == exp_op_bit_join) return rebuilt_join(node, offset);
    std::vector<ExpRef> args;
    args.reserve(node.args.size());
    for (const ExpRef& arg : exp_args(node)) args.push_back(offset_all_refs(arg, offset));
    return exp_op(node.exp_kind, args);
}

void offset_all_refs(InstructionBits& bits, uint32_t offset) {
    for (OperandType& operand : bits.operands) {
        if (operand.kind == otk_virtual) operand.expr = offset_all_refs(operand.expr, offset);
    }
    for (Assertion& assertion : bits.asserts) assertion.exp = offset_all_refs(assertion.exp, offset);
}

void into_virtual_operands(InstructionBits& bits, const std::string& name, uint32_t offset) {
    // Runs before the words are appended, so those keep the bare name.
    for (OperandType& operand : bits.operands) operand.variable_name = name + "/" + operand.variable_name;
    if (bits.bit_length == 0 || bits.bits.empty()) {
        // Without bits there is no word, yet the pattern operand's own place
        // still needs an operand of its own, so that the values keep their order.
        bits.operands.push_back(word_operand(name + "/_"));
        bits.bit_length = 0;
        offset_all_refs(bits, offset);
        return;
    }
    // The first word takes what does not fill 64 bits. A 72-bit encoding gives p = 7, so a word of
    // 8 bits comes first and one of 64 follows.
    uint32_t p = (bits.bit_length - 1) % WORD_BITS;
    bits.bit_length = p + 1;
    OperandType word = word_operand(name);
    for (const BitField& run : bits.bits) {
        uint32_t width = run.top - run.bottom + 1;
        KV_CHECK(width <= p + 1, "a run of an encoding stays within its 64-bit word");
        word.expr = or_bit_field(word.expr, run.id, p, run.top, run.bottom);
        if (width <= p) {
            p -= width;
            continue;
        }
        // The run has reached bit 0, so the word is complete and the next starts empty at bit 63.
        // The last word is also added here, which needs run widths that sum to the original
        // bit_length.
        bits.operands.push_back(std::exchange(word, word_operand(name)));
        p = WORD_BITS - 1;
    }
    offset_all_refs(bits, offset);
}

}  // namespace korvella
