// Helpers for the assembler and disassembler tests: small instruction sets
// of our own, assembling a text, and reading a result back as short texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/assembler.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/spec_parser.hpp"

namespace korvella {

// Registers, 8- and 16-bit instructions, a label jump with a short and a long
// branch, an assert, a virtual operand and a description.
inline const char* const ASM_SPEC = R"([settings]
name = "Tiny"
line_comments = [";"]
block_comments = {"/*": "*/"}

[fields]
reg
 r0 00
 r1 01
 r2 10
 r3 11
 r10 11

[instructions]
nop
00000000

mov %a(reg), %b(reg)
0001aabb
# Moves %b to %a.

ldi %a(reg), %v:U8(immediate)
001000aa vvvvvvvv
# Loads %v into %a.

addi %a(reg), %v:S4(immediate)
0011aavv vv000000

jmp %t(label)
%d = %t - $start
when %d >= -128 && %d < 128: 01000000 %d[7:0]
01000001 %t[15:0]

st %v:U8(immediate)
assert(%v != 7, "seven is unlucky")
01010000 vvvvvvvv
)";

// The instruction set parsed; a broken sample is a broken test.
inline IsaSpec read_spec(const char* text) {
    SpecParseResult parsed = parse_isa_spec(text, true, false);
    EXPECT_EQ(parsed.error.message, "") << "line " << parsed.error.line;
    return parsed.spec;
}

inline AssemblyResult assemble_text(const IsaSpec& spec, const std::string& source) {
    return assemble("", "main.asm", spec, source);
}

inline std::vector<uint8_t> bytes_of(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int value : values) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// "line: message" for every error of the top program.
inline std::vector<std::string> top_errors(const AssemblyResult& result) {
    std::vector<std::string> texts;
    for (const LineMessage& message : result.top_file_errors) {
        texts.push_back(std::to_string(message.line) + ": " + message.message);
    }
    return texts;
}

// "file:line: message" for every error of the run.
inline std::vector<std::string> all_errors(const AssemblyResult& result) {
    std::vector<std::string> texts;
    for (const Error& error : result.errors) {
        texts.push_back(error.loc.file + ":" + std::to_string(error.loc.line) + ": " + error.message);
    }
    return texts;
}

}  // namespace korvella
