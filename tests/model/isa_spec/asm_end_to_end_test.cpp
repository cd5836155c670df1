/*
 * Assembles one sample program with two instruction sets that share their encodings, one using
 * nested patterns and one without, and holds both results against the same hand-computed bytes.
 * Those bytes then go through the disassembler, whose listing must give the instructions back.
 * That direction uses the pattern-free twin, which is also the one required to have decoders. A
 * last case switches the twin to little-endian and takes a short program both ways.
 */
#include <gtest/gtest.h>

#include "model/isa_spec/asm_sample_specs.hpp"
#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/disassembler.hpp"

namespace korvella {
namespace {

// The order of the pieces matters: the patterns text ends by opening [instructions], and the
// common instructions have no section header of their own, so they must follow it.
IsaSpec nest_spec() { return read_spec((std::string(NEST_FIELDS) + NEST_PATTERNS + NEST_COMMON_INSTRUCTIONS).c_str()); }

IsaSpec twin_spec() {
    return read_spec((std::string(NEST_FIELDS) + TWIN_INSTRUCTIONS + NEST_COMMON_INSTRUCTIONS).c_str());
}

// Worked out by hand from the bit patterns, big-endian.
const std::vector<uint8_t> NEST_BYTES = bytes_of({
    0x21, 0x0A,        // li r1, N
    0x22, 0x00,        // li r2, 0
    0x10, 0x11,        // add r2, r1
    0x43, 0x02,        // ld r3, [r2]
    0x40, 0x87, 0x04,  // ld r0, [sp+4]
    0x50, 0x83, 0x10,  // st [r3+16], r0
    0x91, 0x00, 0x04,  // jz r1, loop
    0x80, 0x00, 0x19,  // jmp done
    0x61,              // push r1
    0xBE, 0xEF,        // U16 0xBEEF
    'o',  'k',         // "ok"
    0x20, 0xFF,        // li r0, -1
    0x41, 0x80, 0xFF,  // ld r1, [r0+255]
    0x52, 0x01,        // st [r1], r2
    0x90, 0x00, 0x00,  // jz r0, start
    0x67,              // push sp
    0x00,              // nop
    0xC3,              // ret
    0xFF,              // halt
    0x00, 0x00, 0x00,  // @42
    0x07,              // U8 7
});

TEST(AssembleEndToEnd, NestedPatternsToHandComputedBytes) {
    AssemblyResult result = assemble_text(nest_spec(), NEST_PROGRAM);
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    EXPECT_EQ(result.machine_code, NEST_BYTES);
    // The program has 17 instruction lines; labels, the constant, data and @42 add no description.
    // ASSERT ends the test on a mismatch, so the index below stays in range.
    ASSERT_EQ(result.top_file_descriptions.size(), 17u);
    EXPECT_EQ(result.top_file_descriptions[0], (LineMessage{4,
                                                            "Loads [color_weak=#{tk_const}]10[/color_weak] into "
                                                            "[color_weak=#{tk_field_name}]r1[/color_weak]."}));
    EXPECT_EQ(get_line_from_byte(result.top_file_line_info, 9), 9);
    EXPECT_EQ(get_line_from_byte(result.top_file_line_info, 26), 18);
}

TEST(AssembleEndToEnd, TheTwinWithoutPatternsAssemblesAlike) {
    IsaSpec twin = twin_spec();
    ASSERT_TRUE(twin.instruction_decoders.has_value());
    AssemblyResult result = assemble_text(twin, NEST_PROGRAM);
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    EXPECT_EQ(result.machine_code, NEST_BYTES);
}

TEST(AssembleEndToEnd, DisassemblesBackToTheInstructions) {
    std::vector<DisassemblyLine> lines = disassemble(NEST_BYTES, twin_spec(), 0);
    std::vector<std::string> texts;
    for (const DisassemblyLine& line : lines) texts.push_back(std::to_string(line.start) + ": " + line.text);
    // Jump targets read as distances from the start of the jump: jz at 14 to 4 gives .-10, jmp at
    // 17 to 25 gives .8. Data bytes that match no encoding become U8 lines, while the zero padding
    // before 42 reads as nop.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "0: li r1, 10",       "2: li r2, 0",     "4: add r2, r1", "6: ld r3, [r2]", "8: ld r0, [sp+4]",
                  "11: st [r3+16], r0", "14: jz r1, .-10", "17: jmp .8",    "20: push r1",    "21: U8 190",
                  "22: U8 239",         "23: U8 111",      "24: U8 107",    "25: li r0, -1",  "27: ld r1, [r0+255]",
                  "30: st [r1], r2",    "32: jz r0, .-32", "35: push sp",   "36: nop",        "37: ret",
                  "38: halt",           "39: nop",         "40: nop",       "41: nop",        "42: U8 7",
              }));
    EXPECT_EQ(lines[0].description, "Loads 10 into r1.");
    std::vector<DisassemblyLine> coloured = disassemble_colored(NEST_BYTES, twin_spec(), 0);
    EXPECT_EQ(coloured[0].text, "li [color_weak=#5B8E9E]r1[/color_weak], [color_weak=#657AC3]10[/color_weak]");
}

TEST(AssembleEndToEnd, LittleEndianRoundTrip) {
    IsaSpec twin = twin_spec();
    twin.endianness = end_little;
    AssemblyResult result = assemble_text(twin, "ld r0, [sp+4]\njmp .+3\nli r3, -2");
    // Bytes are reversed within each instruction, not across the program: 40 87 04 becomes 04 87
    // 40. The jump starts at byte 3, so .+3 stores target 6.
    EXPECT_EQ(result.machine_code, bytes_of({0x04, 0x87, 0x40, 0x06, 0x00, 0x80, 0xFE, 0x23}));
    std::vector<std::string> texts;
    for (const DisassemblyLine& line : disassemble(result.machine_code, twin, 0, default_byte_formatter, true)) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"ld r0, [sp+4]", "jmp .3", "li r3, -2"}));
}

}  // namespace
}  // namespace korvella
