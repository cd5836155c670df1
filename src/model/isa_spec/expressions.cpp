/*
 * Builds, normalises and reads expression trees. exp_op checks the arguments, looks up the kind in
 * MERGE_RULES and lets a splicing helper or join_or_or arrange the children of the new node, whose
 * height follows from theirs. Finished nodes are const and shared, so a merge copies pointers into
 * a new node and leaves the old ones as they were. The accessors check a node's kind before they
 * return a field, and is_pc_rel walks a tree until it finds a dependence on the address.
 */
#include "model/isa_spec/expressions.hpp"

#include <algorithm>
#include <optional>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// How exp_op normalises each kind.
enum MergeRule : uint8_t {
    mr_plain,    // the arguments as given
    mr_full,     // arguments of the same kind are spliced in
    mr_leading,  // only a first argument of the same kind is spliced in
    mr_sub,      // like mr_leading, but a negation is never spliced
    mr_join,     // becomes a bit join when the terms allow it
    mr_leaf,     // not an operator
};

// Indexed by ExpKind in the enumeration's order; a missing entry at the end would become mr_plain
// without an error. mr_full suits only operators whose grouping does not matter. Division and
// remainder get mr_leading, because (a / b) / c may become one node but a / (b / c) may not.
constexpr std::array<MergeRule, EXP_KIND_COUNT> MERGE_RULES{
    mr_plain, mr_plain, mr_full,  mr_full,    mr_plain,   mr_plain,   mr_plain,   mr_plain, mr_plain,
    mr_plain, mr_plain, mr_plain, mr_plain,   mr_plain,   mr_plain,   mr_full,    mr_join,  mr_full,
    mr_full,  mr_sub,   mr_full,  mr_leading, mr_leading, mr_leading, mr_leading, mr_plain, mr_plain,
    mr_plain, mr_plain, mr_plain, mr_plain,   mr_plain,   mr_plain,   mr_plain,   mr_plain, mr_plain,
    mr_plain, mr_plain, mr_join,  mr_leaf,    mr_leaf,
};

constexpr std::array<const char*, EXP_KIND_COUNT> EXP_KIND_NAMES{
    "exp_op_boolean",
    "exp_op_not_boolean",
    "exp_op_and_boolean",
    "exp_op_or_boolean",
    "exp_op_eq",
    "exp_op_ne",
    "exp_op_lt_u",
    "exp_op_lt",
    "exp_op_ge_u",
    "exp_op_ge",
    "exp_op_le_u",
    "exp_op_le",
    "exp_op_gt_u",
    "exp_op_gt",
    "exp_op_not_bitwise",
    "exp_op_and_bitwise",
    "exp_op_or_bitwise",
    "exp_op_xor_bitwise",
    "exp_op_add",
    "exp_op_sub",
    "exp_op_mul",
    "exp_op_div_u",
    "exp_op_div",
    "exp_op_mod_u",
    "exp_op_mod",
    "exp_op_lsl",
    "exp_op_lsr",
    "exp_op_asr",
    "exp_op_log2_u",
    "exp_op_log2",
    "exp_op_highest_bit_u",
    "exp_op_highest_bit",
    "exp_op_popcount",
    "exp_op_trailing_zeros",
    "exp_op_bit_extract",
    "exp_op_conditional",
    "exp_op_12_bit_set_member",
    "exp_op_unbounded_set_member",
    "exp_op_bit_join",
    "exp_number",
    "exp_operand",
};

// A parent stands one above its highest child: children of heights 1 and 3 give 4. Without
// children the starting height of 1 remains.
uint32_t height_above(const ExpRef& child, uint32_t height) { return std::max(height, child->height + 1); }

ExpRef make_operator(ExpKind kind, std::vector<ExpRef> args) {
    ExpNode node;
    node.exp_kind = kind;
    node.args = std::move(args);
    for (const ExpRef& arg : node.args) node.height = height_above(arg, node.height);
    return std::make_shared<const ExpNode>(std::move(node));
}

// One level of splicing is enough, as nodes built through exp_op are flat already. The order is
// kept: a + (b + c) gives add(a, b, c).
std::vector<ExpRef> splice_same_kind(ExpKind kind, const std::vector<ExpRef>& args) {
    std::vector<ExpRef> merged;
    for (const ExpRef& arg : args) {
        if (arg->exp_kind == kind) {
            merged.insert(merged.end(), arg->args.begin(), arg->args.end());
        } else {
            merged.push_back(arg);
        }
    }
    return merged;
}

// Reads args.front(), so the list must not be empty; both callers test that first.
std::vector<ExpRef> splice_first(const std::vector<ExpRef>& args) {
    std::vector<ExpRef> merged = args.front()->args;
    merged.insert(merged.end(), args.begin() + 1, args.end());
    return merged;
}

std::vector<ExpRef> splice_leading(ExpKind kind, const std::vector<ExpRef>& args) {
    if (args.empty() || args.front()->exp_kind != kind) return args;
    return splice_first(args);
}

// a - b - c becomes one node; a negation, sub(x), stays a node of its own.
std::vector<ExpRef> splice_subtraction(const std::vector<ExpRef>& args) {
    // Both size tests protect the meaning. For (-x) - y, splicing would give sub(x, y), which is x
    // - y; for -(a - b), it would give a - b and lose the negation.
    if (args.size() < 2 || args.front()->exp_kind != exp_op_sub || args.front()->args.size() < 2) return args;
    return splice_first(args);
}

// The numbers of an & claim their bits; the rest stays the joinee's node.
// An & of numbers alone is refused: its joinee would be an & without arguments.
bool add_masked_term(std::vector<Joinee>& joinees, uint64_t& used, const ExpNode& term) {
    uint64_t mask = ~uint64_t{0};
    std::vector<ExpRef> others;
    for (const ExpRef& arg : term.args) {
        if (arg->exp_kind != exp_number) {
            others.push_back(arg);
            continue;
        }
        // A bit can be claimed only once, even within one term: x & 7 & 3 is refused at the 3,
        // while x & 12 & 3 claims 15 and ends with mask 0. A refusal may leave used changed, but
        // try_bit_join then drops the whole attempt.
        if ((arg->value & used) != 0) return false;
        used |= arg->value;
        mask &= arg->value;
    }
    if (others.empty()) return false;
    // For x & 15 the joinee is an & node holding only x, with shift 0 and mask 15.
    joinees.push_back({make_operator(exp_op_and_bitwise, std::move(others)), 0, mask});
    return true;
}

bool add_joinees(std::vector<Joinee>& joinees, uint64_t& used, const ExpNode& join) {
    for (const Joinee& joinee : join.joinees) {
        if ((joinee.mask & used) != 0) return false;
        used |= joinee.mask;
    }
    joinees.insert(joinees.end(), join.joinees.begin(), join.joinees.end());
    return true;
}

// All or nothing: one argument that is neither a join nor an & ends the attempt. For ((x & 15) |
// (y & 240)) | (z & 3840) the inner join claims 255, 3840 is still free, and the result is one
// list of three joinees. No arguments give an empty list, not nullopt.
std::optional<std::vector<Joinee>> try_bit_join(const std::vector<ExpRef>& args) {
    std::vector<Joinee> joinees;
    uint64_t used = 0;
    for (const ExpRef& arg : args) {
        bool joined = arg->exp_kind == exp_op_bit_join      ? add_joinees(joinees, used, *arg)
                      : arg->exp_kind == exp_op_and_bitwise ? add_masked_term(joinees, used, *arg)
                                                            : false;
        if (!joined) return std::nullopt;
    }
    return joinees;
}

ExpRef join_or_or(const std::vector<ExpRef>& args) {
    std::optional<std::vector<Joinee>> joinees = try_bit_join(args);
    // The arguments stay as they came, so (a | b) | c keeps its inner OR node.
    if (!joinees) return make_operator(exp_op_or_bitwise, args);
    ExpNode node;
    node.exp_kind = exp_op_bit_join;
    node.joinees = std::move(*joinees);
    for (const Joinee& joinee : node.joinees) node.height = height_above(joinee.node, node.height);
    return std::make_shared<const ExpNode>(std::move(node));
}

}  // namespace

ExpRef exp_num(uint64_t value) {
    ExpNode node;
    node.exp_kind = exp_number;
    node.value = value;
    return std::make_shared<const ExpNode>(std::move(node));
}

ExpRef exp_var(uint32_t index) {
    ExpNode node;
    node.exp_kind = exp_operand;
    node.index = index;
    return std::make_shared<const ExpNode>(std::move(node));
}

// The index stays 0, but exp_index refuses address nodes, so it cannot pass for operand 0.
ExpRef exp_address(ExpAddress location) {
    ExpNode node;
    node.exp_kind = exp_operand;
    node.is_address = true;
    node.location = location;
    return std::make_shared<const ExpNode>(std::move(node));
}

ExpRef exp_output() { return exp_var(OUTPUT_OPERAND); }

ExpRef exp_op(ExpKind kind, const std::vector<ExpRef>& args) {
    KV_CHECK(kind < EXP_KIND_COUNT, "Invalid expression operator");
    // Has to come before the merge, because the helpers and the height read through these
    // pointers.
    for (const ExpRef& arg : args) KV_CHECK(arg != nullptr, "an expression argument is missing");
    switch (MERGE_RULES[kind]) {
    case mr_plain: return make_operator(kind, args);
    case mr_full: return make_operator(kind, splice_same_kind(kind, args));
    case mr_leading: return make_operator(kind, splice_leading(kind, args));
    case mr_sub: return make_operator(kind, splice_subtraction(args));
    // exp_op_or_bitwise and exp_op_bit_join both land here, so whether a join or a plain OR comes
    // back depends on the arguments, not on the kind asked for.
    case mr_join: return join_or_or(args);
    case mr_leaf: internal_fault("Invalid expression operator");
    }
    internal_fault("unknown merge rule");
}

const std::vector<ExpRef>& exp_args(const ExpNode& node) {
    // Relies on the enumeration's order: exp_op_bit_join, exp_number and exp_operand come last and
    // keep their content in other fields.
    KV_CHECK(node.exp_kind < exp_op_bit_join, "only operator nodes have arguments");
    return node.args;
}

const std::vector<Joinee>& exp_joinees(const ExpNode& node) {
    KV_CHECK(node.exp_kind == exp_op_bit_join, "only bit joins have joinees");
    return node.joinees;
}

uint64_t exp_value(const ExpNode& node) {
    KV_CHECK(node.exp_kind == exp_number, "only numbers have a value");
    return node.value;
}

bool exp_is_address(const ExpNode& node) {
    KV_CHECK(node.exp_kind == exp_operand, "only operand nodes name an address");
    return node.is_address;
}

ExpAddress exp_location(const ExpNode& node) {
    KV_CHECK(exp_is_address(node), "only address nodes have a location");
    return node.location;
}

uint32_t exp_index(const ExpNode& node) {
    KV_CHECK(!exp_is_address(node), "only operand nodes have an index");
    return node.index;
}

bool is_pc_rel(const ExpRef& tree, const OperandSet& pc_rel_operands) {
    const ExpNode& node = *tree;
    if (node.exp_kind == exp_number) return false;
    if (node.exp_kind == exp_operand) {
        if (exp_is_address(node)) return true;
        uint32_t index = exp_index(node);
        // test() throws for an index outside the set, hence the size check; such an operand counts
        // as not relative. OUTPUT_OPERAND, at 255, is still inside.
        return index < pc_rel_operands.size() && pc_rel_operands.test(index);
    }
    // Joins keep their children in joinees and exp_args refuses them, so they need a branch of
    // their own. Shift and mask play no part: one relative joinee is enough.
    if (node.exp_kind == exp_op_bit_join) {
        for (const Joinee& joinee : node.joinees) {
            if (is_pc_rel(joinee.node, pc_rel_operands)) return true;
        }
        return false;
    }
    for (const ExpRef& arg : exp_args(node)) {
        if (is_pc_rel(arg, pc_rel_operands)) return true;
    }
    return false;
}

std::string to_text(ExpKind kind) { return enum_text(EXP_KIND_NAMES, kind); }

}  // namespace korvella
