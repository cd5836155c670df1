// asm_types: the records that the assembler's matching, layout, label
// resolution and passes hand to one another: operand values as a line wrote
// them, their resolution against labels, constants and labels, the encoding
// template of a matched instruction, matcher results and the assembly result.
// Plain values; everything here belongs to one assembly run on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/line_info.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

enum OperandValueKind : uint8_t {
    ok_fixed,
    ok_label_ref,
    ok_relative,
};

enum OperandActualizationKind : uint8_t {
    oak_resolved,
    oak_estimated,
    oak_unsized,
    oak_private_label,
    oak_undefined_label,
};

// The largest error priority; the matchers' ranks saturate here.
inline constexpr int64_t TOP_PRIORITY = INT64_MAX;

// Tables keyed by names, looked up with string views as well.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class T>
using NameTable = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// One operand as the line wrote it.
struct OperandValue {
    OperandValueKind kind = ok_fixed;
    uint64_t value = 0;  // ok_fixed; negative numbers in two's complement
    std::string name{};  // ok_label_ref: the label as written
    int64_t offset = 0;  // ok_relative: from the instruction's own address
    bool operator==(const OperandValue&) const = default;
};

struct OperandActualization {
    OperandActualizationKind kind = oak_resolved;
    std::vector<uint64_t> resolved_values{};      // oak_resolved: one per operand
    std::vector<uint64_t> estimated_values{};     // oak_estimated: one per operand
    std::vector<std::string> estimated_labels{};  // oak_estimated: full names, in operand order
    std::vector<std::string> unknown_labels{};    // oak_unsized: full names
    std::string private_label{};                  // oak_private_label: as written
    std::string undefined_label{};                // oak_undefined_label: as written
    bool operator==(const OperandActualization&) const = default;
};

struct ConstantValue {
    FieldKind kind = fk_label;  // a user field type, or the tightest immediate of the number
    bool is_pub = false;
    uint64_t value = 0;
    bool operator==(const ConstantValue&) const = default;
};

struct Label {
    bool is_pub = false;
    int64_t address = -1;  // -1: no address (the look-ahead's own tables)
    bool operator==(const Label&) const = default;
};

using ConstantTable = NameTable<ConstantValue>;
using LabelTable = NameTable<Label>;

// How an operand is shown in the line's description, and its colour there.
struct OperandName {
    TokenKind kind = tk_none;
    std::string text{};
    bool operator==(const OperandName&) const = default;
};

// The recorded tokens of a match, kept as the part after a base count, so
// that a match does not copy the tokens of every line before it.
struct TokenSnapshot {
    int64_t base = 0;         // tokens kept from before the match
    int64_t base_finish = 0;  // the end of the last kept token at that moment
    TokenList tail{};
    bool operator==(const TokenSnapshot&) const = default;
};

// The encoding template of one matched instruction.
struct InstructionBits {
    std::vector<BitField> bits{};  // most significant first; none crosses a 64-bit boundary
    uint32_t bit_length = 0;
    std::vector<uint64_t> words{};        // the fixed one bits, most significant word first
    std::vector<OperandType> operands{};  // pattern operands replaced by virtual ones
    std::vector<Assertion> asserts{};
    bool operator==(const InstructionBits&) const = default;
};

// What one pattern operand of a reading matched.
struct PatternSubstitution {
    uint8_t operand_index = 0;
    InstructionBits bits{};
    std::vector<OperandValue> values{};
    bool operator==(const PatternSubstitution&) const = default;
};

// One reading of a line against an instruction's syntax, or one error.
struct InstIncompleteParseResult {
    int64_t end_index = 0;
    bool is_err = false;
    std::vector<PatternSubstitution> pattern_substitutions{};  // reading
    std::vector<OperandValue> values{};                        // reading: one per field operand
    std::vector<OperandName> names{};                          // reading: parallel to values
    TokenSnapshot tokens{};                                    // reading
    std::string error{};                                       // error
    int64_t error_priority = 0;                                // error
    bool operator==(const InstIncompleteParseResult&) const = default;
};

// One way a pattern instruction matched, with its composed encoding, or one error.
struct InstParseResult {
    int64_t end_index = 0;
    bool is_err = false;
    InstructionBits bits{};                // match
    std::vector<OperandValue> operands{};  // match: nested patterns' values first
    TokenSnapshot tokens{};                // match
    std::string error{};                   // error
    int64_t error_priority = 0;            // error
    bool operator==(const InstParseResult&) const = default;
};

// Pattern bodies read as instructions, by invocation key; the empty key is the
// empty alternative.
using PatternCache = std::unordered_map<std::string, InstructionDebranched>;

struct Error {
    FileLocation loc{};
    std::string message{};
    bool operator==(const Error&) const = default;
};

struct AssemblyResult {
    std::vector<uint8_t> machine_code{};  // its length is the current address
    CompleteLineInformation line_info{};
    FileLineInformation top_file_line_info{};
    std::vector<LineMessage> top_file_descriptions{};
    std::vector<LineMessage> top_file_errors{};
    std::vector<Error> errors{};
    std::vector<TokenString> tokens{};  // the top program's only
    bool operator==(const AssemblyResult&) const = default;
};

// Operand values.
OperandValue fixed(uint64_t value);
OperandValue label_ref(std::string name);
OperandValue relative(int64_t offset);
std::string to_text(OperandValueKind kind);
std::string to_text(OperandActualizationKind kind);
// The numbers of an oak_resolved or oak_estimated answer.
const std::vector<uint64_t>& actualized_values(const OperandActualization& actualization);

// Token snapshots: the tokens after `base`, and putting them back.
TokenSnapshot snapshot_tokens(const StreamSlice& s, int64_t base);
void restore_snapshot(StreamSlice& s, const TokenSnapshot& snapshot);

// Saturating sum of two priorities.
int64_t add_priority(int64_t a, int64_t b);

}  // namespace korvella
