// instruction_queries: small answers about an instruction (its name, its
// operand names, which operand a bit pattern's name or letter means, whether a
// virtual operand depends on its own address) and its flattening onto one
// branch, for the pattern readers, the decoder generator and the assembler.
// Nothing here changes the instruction; flattened forms share its expressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// The forms of an instruction's branches, handed out one at a time. The
// instruction must outlive the iterator.
struct BranchForms {
    const InstructionUnbranched* instruction = nullptr;
    bool pc_rel = false;
    size_t next = 0;                   // the branch handed out next
    std::vector<Assertion> asserts{};  // the instruction's, then the selection so far
};

// Queries.
std::string name(const InstructionDebranched& instruction);  // the first fixed text, or ""
std::vector<std::string> operand_names(const InstructionUnbranched& instruction);
std::vector<std::string> operand_names(const InstructionDebranched& instruction);
bool has_pc_rel_virtual(const InstructionUnbranched& instruction);

// Operands as a bit pattern names them; of equal names or letters the last
// wins, as expressions resolve names.
std::optional<size_t> find_last_operand(const std::vector<std::string>& names, std::string_view name);
std::optional<size_t> find_last_operand_by_letter(const std::vector<std::string>& names, char letter);
// The names as error messages list them: @["a", "b"].
std::string quote_operand_names(const std::vector<std::string>& names);
// Letters number an operand's bits from its rightmost letter up and wrap at
// this width: its widest field type, 64 for a virtual operand or without one.
uint32_t letter_width(const OperandType& operand, const FieldTypes& field_types);

// Flattening: the instruction's asserts, then not(cond) of every earlier branch
// and the chosen branch's cond.
InstructionDebranched debranch_to_last_branch(const InstructionUnbranched& instruction);
// The last branch too: no widths are compared.
InstructionDebranched debranch_to_widest_branch(const InstructionUnbranched& instruction);
BranchForms debranch_to_each_branch(const InstructionUnbranched& instruction);
// The next branch's form; empty after the last. With an address-dependent
// virtual operand a form selects by its own condition only, so that a later
// branch stays possible once the caller rejected an earlier one.
std::optional<InstructionDebranched> next_branch_form(BranchForms& forms);

}  // namespace korvella
