// operand_values: turns the operand values of a matched line into numbers
// against the labels known so far: the file's own labels with final
// addresses, the look-ahead's estimates (full names, plus a correction), and
// the trie of finished include prefixes for names that can no longer come.
// Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/label_trie.hpp"

namespace korvella {

// The look-ahead's predicted addresses by full name; shift is added to each.
struct EstimatedLabels {
    const LabelTable* labels = nullptr;  // absent: no estimation under way
    int64_t shift = 0;
};

// Every label operand names a label of the file's own table.
bool can_be_actualized(const std::vector<OperandValue>& values, const LabelTable& labels);
OperandActualization actualize_operand_values(const std::vector<OperandValue>& values, uint64_t address,
                                              const LabelTable& labels, const EstimatedLabels& estimated,
                                              const std::string& prefix, const LabelPrefixTrie& trie);
// For lines without label or relative operands: their numbers, in order.
std::vector<uint64_t> actualize_fixed_operand_values(const std::vector<OperandValue>& values);
// Whether any operand depends on addresses.
bool is_any_pc_rel(const std::vector<OperandValue>& values);

}  // namespace korvella
