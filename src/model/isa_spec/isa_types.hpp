// isa_types: the records of a parsed instruction set, shared by the readers of
// one instruction, the instruction-set parser, the decoder generator, the assembler and
// the disassembler: field kinds, operands, syntax chunks, assertions, branches,
// patterns, generated decoders and the instruction set itself.
// Records are plain values; the only shared parts are expression nodes, which
// never change once built and count their holders atomically, so a parsed instruction set
// may be copied to another thread as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/isa_spec/expressions.hpp"
#include "model/isa_spec/tokens.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

// What an operand accepts, in one byte. Every value is valid: 0 to 125 are the
// instruction set's own field types, then the label, then immediates by width and sign.
enum FieldKind : uint8_t {
    fk_var_0 = 0,
    fk_var_125 = 125,
    fk_label = 126,
    fk_imm_0 = 127,  // the generic immediate, and an immediate of width 0
    fk_uimm_1 = 128,
    fk_uimm_64 = 191,
    fk_simm_1 = 192,
    fk_simm_64 = 255,
};

// What one bit of a bit pattern is: a bit of the operand with that index, or fixed.
enum BitFieldKind : uint8_t {
    bfk_var_0 = 0,
    bfk_var_251 = 251,
    bfk_zero = 252,
    bfk_one = 253,
    bfk_wildcard = 254,
    bfk_invalid = 255,  // no run yet
};

enum OperandTypeKind : uint8_t {
    otk_normal,   // a field list in parentheses
    otk_virtual,  // "%name = expression" after the syntax line
    otk_pattern,  // a pattern list in square brackets
};

// Scoped: the catalogue's size kinds also have an sk_fixed, and both meet in the build worker.
enum class SyntaxKind : uint8_t {
    sk_fixed,
    sk_field,
    sk_pattern,
    sk_any_number_of_spaces,
    sk_at_least_one_space,
};

enum Endianness : uint8_t {
    end_big,
    end_little,
};

// The number of user field types, the widest immediate and value.
// Instruction bits are kept in 64-bit words, the first word holding the top bits.
inline constexpr uint32_t WORD_BITS = 64;
// The highest bit index a slice of a bit pattern may name.
inline constexpr int64_t MAX_SLICE_BOUND = 32767;

inline constexpr int MAX_FIELD_TYPES = 126;
inline constexpr int MAX_FIELD_WIDTH = 64;
// A syntax line names at most this many operands: the pattern-operand set has one bit each.
inline constexpr size_t MAX_SYNTAX_OPERANDS = 256;
// Only these operands have a BitFieldKind of their own.
inline constexpr size_t MAX_BIT_PATTERN_OPERANDS = 252;
// Pattern indexes stay below NO_PATTERN, which marks the empty alternative.
inline constexpr int MAX_PATTERNS = 255;
inline constexpr uint8_t NO_PATTERN = 255;

// Constructing kinds from widths; widths out of range are our own mistake.
FieldKind fk_var(int number);
FieldKind fk_uimm(int width);
FieldKind fk_simm(int width);

struct Syntax {
    SyntaxKind kind = SyntaxKind::sk_fixed;
    std::string text{};  // sk_fixed: the literal; sk_field, sk_pattern: the operand's name
    bool operator==(const Syntax&) const = default;
};

// One alternative of a pattern operand.
struct OperandTypePattern {
    uint8_t index = NO_PATTERN;       // position in IsaSpec::patterns
    std::vector<std::string> args{};  // escapes resolved
    bool operator==(const OperandTypePattern&) const = default;
};

// Read the kind-specific fields through the operand_ accessors below.
struct OperandType {
    std::string variable_name{};
    OperandTypeKind kind = otk_normal;
    std::vector<FieldKind> options{};            // otk_normal
    ExpRef expr{};                               // otk_virtual
    std::vector<OperandTypePattern> patterns{};  // otk_pattern
    bool operator==(const OperandType&) const = default;
};

struct Assertion {
    ExpRef exp{};
    std::string msg{};  // empty: the assembler prints the condition itself
    bool operator==(const Assertion&) const = default;
};

struct InstructionBranch {
    ExpRef cond{};
    std::string bit_pattern{};  // the line's text as written
    bool operator==(const InstructionBranch&) const = default;
};

// An instruction as the instruction set keeps it: one syntax, several encodings.
struct InstructionUnbranched {
    std::vector<Syntax> syntax{};
    std::vector<OperandType> operands{};  // syntax operands, then virtual ones
    std::vector<Assertion> asserts{};
    std::vector<InstructionBranch> chunks{};
    std::string description{};
    bool operator==(const InstructionUnbranched&) const = default;
};

// The same instruction fixed to one bit pattern.
struct InstructionDebranched {
    std::vector<Syntax> syntax{};
    std::vector<OperandType> operands{};
    std::vector<Assertion> asserts{};
    std::string bit_pattern{};
    std::string description{};
    bool operator==(const InstructionDebranched&) const = default;
};

// A pattern body cut at its parameter references: texts[0], argument of
// parameters[0], texts[1], ..., texts.back().
struct ParametrizedPattern {
    std::vector<std::string> texts{};
    std::vector<int64_t> parameters{};
    bool operator==(const ParametrizedPattern&) const = default;
};

struct PatternDefinition {
    std::string name{};
    int64_t parameter_count = 0;
    ParametrizedPattern pattern{};
    bool operator==(const PatternDefinition&) const = default;
};

struct FieldValue {
    std::string name{};
    uint64_t value = 0;  // the bit pattern as a number
    bool operator==(const FieldValue&) const = default;
};

struct FieldType {
    std::string name{};  // empty for the sized immediates
    std::vector<FieldValue> values{};
    uint8_t bit_length = 0;  // 0 for a type without values
    bool operator==(const FieldType&) const = default;
};

using FieldTypes = std::unordered_map<FieldKind, FieldType>;

// One run of bits of an encoding, also used by the assembler's templates.
struct BitField {
    BitFieldKind id = bfk_invalid;
    uint32_t top = 0;        // operand runs: highest value bit carried
    uint32_t bottom = 0;     // operand runs: lowest value bit carried
    bool is_direct = false;  // written as operand letters
    bool operator==(const BitField&) const = default;
};

struct OperandTypeVirtual {
    std::string variable_name{};
    ExpRef expr{};
    bool operator==(const OperandTypeVirtual&) const = default;
};

// Where a decoding path leaves one syntax operand's value.
struct DecodingOperand {
    std::vector<FieldKind> options{};
    uint32_t exp = 0;  // the value slot
    bool operator==(const DecodingOperand&) const = default;
};

// Value slots: the instruction's 64-bit words, most significant first, then
// one slot per entry of exprs.
struct InstructionDecodingPath {
    std::vector<OperandTypeVirtual> exprs{};
    std::vector<Assertion> asserts{};  // match checks only
    std::vector<DecodingOperand> operands{};
    bool operator==(const InstructionDecodingPath&) const = default;
};

struct InstructionDecoder {
    std::vector<BitField> bits{};  // most significant run first
    uint32_t bit_length = 0;       // 0: not usable
    std::vector<Syntax> syntax{};
    std::string description{};
    std::vector<InstructionDecodingPath> paths{};  // tried in order, at most 32
    bool operator==(const InstructionDecoder&) const = default;
};

using InstructionDecoders = std::optional<std::vector<InstructionDecoder>>;

struct IsaSpec {
    std::string name{};
    std::string variant{};
    std::vector<std::string> line_comments{};  // of the assembly programs, not of the instruction-set text
    std::vector<BlockComment> block_comments{};
    Endianness endianness = end_big;
    int64_t code_alignment = 0;
    FieldTypes field_types{};
    std::vector<InstructionUnbranched> instructions{};
    std::vector<PatternDefinition> patterns{};
    InstructionDecoders instruction_decoders{};  // absent: the instruction set has no decoders
    bool operator==(const IsaSpec&) const = default;
};

// A failure of a whole text: the line counts from 1; 0 and "" on success.
struct LineMessage {
    int64_t line = 0;
    std::string message{};
    bool operator==(const LineMessage&) const = default;
};

struct SpecParseResult {
    LineMessage error{};
    IsaSpec spec{};  // empty when error is set
    std::vector<TokenString> tokens{};
    bool operator==(const SpecParseResult&) const = default;
};

// The kind-specific fields of an operand; another kind's field is our mistake.
const std::vector<FieldKind>& operand_options(const OperandType& operand);
const ExpRef& operand_expr(const OperandType& operand);
const std::vector<OperandTypePattern>& operand_patterns(const OperandType& operand);

// The value's name; the empty text for any other byte.
std::string to_text(OperandTypeKind kind);

}  // namespace korvella
