// Helpers for the instruction-set tests: building operands and instructions
// by hand, reading texts, showing branches, and pinning a message's text, id
// and line.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {

// Readable failure messages for token lists and line messages.
inline void PrintTo(const TokenString& token, std::ostream* os) {
    *os << "{" << testing::PrintToString(token.s) << ", " << to_text(token.tk) << "}";
}

inline void PrintTo(const LineMessage& message, std::ostream* os) {
    *os << "{" << message.line << ", " << testing::PrintToString(message.message) << "}";
}

inline OperandType field_operand(const std::string& name, std::vector<FieldKind> options) {
    return {name, otk_normal, std::move(options), {}, {}};
}

inline OperandType virtual_operand(const std::string& name, ExpRef expr) {
    return {name, otk_virtual, {}, std::move(expr), {}};
}

inline InstructionDebranched pattern_instruction(const std::string& bit_pattern, std::vector<OperandType> operands) {
    return {{{SyntaxKind::sk_fixed, "op"}}, std::move(operands), {}, bit_pattern, ""};
}

// Each branch as "condition: bit pattern".
inline std::vector<std::string> branch_texts(const InstructionUnbranched& instruction) {
    std::vector<std::string> texts;
    for (const InstructionBranch& branch : instruction.chunks) {
        texts.push_back(shape(branch.cond) + ": " + branch.bit_pattern);
    }
    return texts;
}

// A message as the player sees it: English, and with its text id marked.
struct MessageCase {
    const char* name;
    std::string text;
    int64_t line;
    int64_t id;
    std::string message;
};

inline void expect_spec_message(const MessageCase& c) {
    SCOPED_TRACE(c.name);
    SpecParseResult english = parse_isa_spec(c.text, true, true);
    EXPECT_EQ(english.error.line, c.line);
    EXPECT_EQ(english.error.message, c.message);
    EXPECT_TRUE(english.tokens.empty());
    EXPECT_EQ(english.spec, IsaSpec{});
    mark_text(c.id);
    EXPECT_EQ(parse_isa_spec(c.text, true, false).error.message, marker_text(c.id));
    replace_translation_entries({});
}

// What the disassembler does with a decoder, reduced to the operand values:
// the fixed bits, then the first path whose checks all hold. Words are the
// instruction's 64-bit words, most significant first.
inline bool instruction_bit(const std::vector<uint64_t>& words, uint64_t position) {
    return (words[words.size() - 1 - position / 64] >> (position % 64)) & 1;
}

inline bool fixed_bits_match(const InstructionDecoder& decoder, const std::vector<uint64_t>& words) {
    uint64_t position = decoder.bit_length;
    for (const BitField& run : decoder.bits) {
        for (uint64_t i = 0; i <= run.top - run.bottom; ++i) {
            --position;
            if (run.id == bfk_zero && instruction_bit(words, position)) return false;
            if (run.id == bfk_one && !instruction_bit(words, position)) return false;
        }
    }
    return true;
}

inline std::optional<std::vector<uint64_t>> decode_words(const InstructionDecoder& decoder,
                                                         const std::vector<uint64_t>& words) {
    if (decoder.bit_length == 0 || !fixed_bits_match(decoder, words)) return std::nullopt;
    for (const InstructionDecodingPath& path : decoder.paths) {
        std::vector<uint64_t> values = words;
        bool ok = true;
        for (const OperandTypeVirtual& entry : path.exprs) {
            ReadResult<uint64_t> value = eval(entry.expr, values, 0, decoder.bit_length / 8);
            ok = ok && value.error.empty();
            values.push_back(value.value);
        }
        for (const Assertion& check : path.asserts) {
            ReadResult<uint64_t> holds = eval(check.exp, values, 0, decoder.bit_length / 8);
            ok = ok && holds.error.empty() && holds.value != 0;
        }
        if (!ok) continue;
        std::vector<uint64_t> operands;
        for (const DecodingOperand& operand : path.operands) operands.push_back(values.at(operand.exp));
        return operands;
    }
    return std::nullopt;
}

}  // namespace korvella
