#include "model/isa_spec/instruction_queries.hpp"

#include <algorithm>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

template <class Instruction>
std::vector<std::string> names_of(const Instruction& instruction) {
    std::vector<std::string> names;
    names.reserve(instruction.operands.size());
    for (const OperandType& operand : instruction.operands) names.push_back(operand.variable_name);
    return names;
}

Assertion negated(const InstructionBranch& branch) { return {exp_op(exp_op_not_boolean, {branch.cond}), ""}; }

InstructionDebranched form_of(const InstructionUnbranched& instruction, const InstructionBranch& branch,
                              std::vector<Assertion> asserts) {
    return {instruction.syntax, instruction.operands, std::move(asserts), branch.bit_pattern, instruction.description};
}

}  // namespace

std::string name(const InstructionDebranched& instruction) {
    for (const Syntax& chunk : instruction.syntax) {
        if (chunk.kind == SyntaxKind::sk_fixed) return chunk.text;
    }
    return "";
}

std::vector<std::string> operand_names(const InstructionUnbranched& instruction) { return names_of(instruction); }

std::vector<std::string> operand_names(const InstructionDebranched& instruction) { return names_of(instruction); }

std::optional<size_t> find_last_operand(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = names.size(); i-- > 0;) {
        if (names[i] == name) return i;
    }
    return std::nullopt;
}

std::optional<size_t> find_last_operand_by_letter(const std::vector<std::string>& names, char letter) {
    for (size_t i = names.size(); i-- > 0;) {
        if (!names[i].empty() && names[i].front() == letter) return i;
    }
    return std::nullopt;
}

std::string quote_operand_names(const std::vector<std::string>& names) {
    std::string text = "@[";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += "\"" + names[i] + "\"";
    }
    return text + "]";
}

uint32_t letter_width(const OperandType& operand, const FieldTypes& field_types) {
    if (operand.kind == otk_virtual) return WORD_BITS;
    uint32_t widest = 0;
    for (FieldKind option : operand_options(operand)) {
        auto found = field_types.find(option);
        if (found != field_types.end()) widest = std::max<uint32_t>(widest, found->second.bit_length);
    }
    return widest == 0 ? WORD_BITS : widest;
}

bool has_pc_rel_virtual(const InstructionUnbranched& instruction) {
    for (const OperandType& operand : instruction.operands) {
        if (operand.kind == otk_virtual && is_pc_rel(operand_expr(operand), OperandSet{})) return true;
    }
    return false;
}

InstructionDebranched debranch_to_last_branch(const InstructionUnbranched& instruction) {
    KV_CHECK(!instruction.chunks.empty(), "an instruction has at least one branch");
    std::vector<Assertion> asserts = instruction.asserts;
    for (size_t i = 0; i + 1 < instruction.chunks.size(); ++i) asserts.push_back(negated(instruction.chunks[i]));
    const InstructionBranch& last = instruction.chunks.back();
    asserts.push_back({last.cond, ""});
    return form_of(instruction, last, std::move(asserts));
}

InstructionDebranched debranch_to_widest_branch(const InstructionUnbranched& instruction) {
    return debranch_to_last_branch(instruction);
}

BranchForms debranch_to_each_branch(const InstructionUnbranched& instruction) {
    return {&instruction, has_pc_rel_virtual(instruction), 0, instruction.asserts};
}

std::optional<InstructionDebranched> next_branch_form(BranchForms& forms) {
    const std::vector<InstructionBranch>& branches = forms.instruction->chunks;
    if (forms.next >= branches.size()) return std::nullopt;
    // The previous form's selection is settled only now, so that a caller
    // who stops early never builds a negation.
    if (forms.next > 0) {
        forms.asserts.pop_back();
        if (!forms.pc_rel) forms.asserts.push_back(negated(branches[forms.next - 1]));
    }
    const InstructionBranch& branch = branches[forms.next++];
    forms.asserts.push_back({branch.cond, ""});
    return form_of(*forms.instruction, branch, forms.asserts);
}

}  // namespace korvella
