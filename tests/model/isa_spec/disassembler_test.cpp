/*
 * Decodes raw bytes into instruction text and walks whole images line by line. Most of the
 * decoders are built by hand: the fixed bits are matched first, then a path computes operand
 * values into slots, and each value is printed by the first of its kinds that accepts it. The
 * results fill the syntax and the description, either plain or with colour tags. Where no decoder
 * fits, a single decode gives nothing, while the image walk prints the byte and moves on by one.
 */
#include "model/isa_spec/disassembler.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"

namespace korvella {
namespace {

ExpRef low_byte(uint32_t slot) { return exp_op(exp_op_bit_extract, {exp_var(slot), exp_num(7), exp_num(0)}); }

// A 16-bit instruction: the high byte fixed, the low byte an operand with
// the given kinds; the words are slot 0, the operand slot 1.
InstructionDecoder byte_operand(uint8_t high, std::vector<FieldKind> kinds, std::vector<Syntax> syntax = {}) {
    InstructionDecoder decoder;
    // Writes the high byte as eight one-bit fields, top bit first, since fields are matched from
    // the most significant end.
    for (int bit = 7; bit >= 0; --bit) decoder.bits.push_back({(high >> bit) & 1 ? bfk_one : bfk_zero, 0, 0, false});
    decoder.bits.push_back({bfk_var_0, 7, 0, true});
    decoder.bit_length = 16;
    decoder.syntax = syntax.empty() ? std::vector<Syntax>{{SyntaxKind::sk_fixed, "op"},
                                                          {SyntaxKind::sk_at_least_one_space, ""},
                                                          {SyntaxKind::sk_field, "x"}}
                                    : syntax;
    decoder.description = "[x] is %x";
    // One path without checks: its only expression fills slot 1, just after the instruction word,
    // and the operand reads that slot.
    decoder.paths = {{{{"x", low_byte(0)}}, {}, {{std::move(kinds), 1}}}};
    return decoder;
}

std::optional<std::string> text_at(const InstructionDecoder& decoder, std::vector<uint8_t> memory, uint64_t offset,
                                   uint64_t address = 0, bool little_endian = false, const FieldTypes& types = {}) {
    std::optional<DecodedInstruction> decoded = decode(decoder, memory, offset, address, types, little_endian);
    if (!decoded) return std::nullopt;
    return decoded->text;
}

TEST(Decode, FixedBitsBytesAndByteOrder) {
    InstructionDecoder decoder = byte_operand(0x12, {fk_uimm(8)});
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 0x34, 0x12}), 0), "op 52");
    // Only one byte is left at offset 2, but the instruction needs two.
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 0x34, 0x12}), 2), std::nullopt);
    // In little-endian order the last byte is the high one, so 0x34, 0x12 reads as 0x1234. In
    // big-endian order the fixed byte would be 0x34 and does not match.
    EXPECT_EQ(text_at(decoder, bytes_of({0x34, 0x12}), 0, 0, true), "op 52");
    EXPECT_EQ(text_at(decoder, bytes_of({0x34, 0x12}), 0, 0, false), std::nullopt);

    InstructionDecoder top_ones = byte_operand(0, {fk_uimm(8)});
    // Four ones followed by four free bits: 0xE0 begins with 1110 and is refused, while 0xF7
    // begins with 1111 and the 7 does not matter.
    top_ones.bits = {{bfk_one, 3, 0, false}, {bfk_wildcard, 3, 0, false}, {bfk_var_0, 7, 0, true}};
    EXPECT_EQ(text_at(top_ones, bytes_of({0xE0, 1}), 0), std::nullopt);
    EXPECT_EQ(text_at(top_ones, bytes_of({0xF7, 1}), 0), "op 1");
}

TEST(Decode, OperandTexts) {
    FieldTypes types{{fk_var_0, {"reg", {{"p", 1}, {"q", 1}}, 2}}};
    struct Case {
        const char* name;
        std::vector<FieldKind> kinds;
        uint8_t value;
        uint64_t address;
        // A label value is a target address, printed as its distance from the instruction's start:
        // 0x10 at address 4 gives .12, and 0 at 0x104 gives .-260. A value no kind accepts moves
        // on to the next one: 20 is above the 4-bit limit of 15, so it becomes a label. 0xFD
        // arrives here as 253, not as -3, and so lies outside the signed 8-bit range.
        std::optional<std::string> text;
    } cases[] = {
        {"label behind", {fk_label}, 0x00, 0x104, "op .-260"},
        {"label here", {fk_label}, 0x04, 4, "op .0"},
        {"label ahead", {fk_label}, 0x10, 4, "op .12"},
        {"too wide for the first kind", {fk_uimm(4), fk_label}, 20, 0, "op .20"},
        {"a raw byte above 127 is no signed byte", {fk_simm(8)}, 0xFD, 0, std::nullopt},
        {"a value name, the first of equals", {fk_var_0}, 1, 0, "op p"},
        {"no value name, the next kind", {fk_var_0, fk_uimm(8)}, 2, 0, "op 2"},
        {"nothing fits", {fk_var_0}, 2, 0, std::nullopt},
        {"an unknown field type", {fk_var(5)}, 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_at(byte_operand(0x12, c.kinds), bytes_of({0x12, c.value}), 0, c.address, false, types), c.text);
    }
}

TEST(Decode, SignedOperandsAndTheStartAddress) {
    InstructionDecoder decoder = byte_operand(0x12, {fk_simm(8)});
    // The operand is the byte sign-extended by its path.
    ExpRef extended = exp_op(exp_op_sub, {exp_op(exp_op_xor_bitwise, {low_byte(0), exp_num(0x80)}), exp_num(0x80)});
    // Flipping bit 7 and then subtracting 0x80 extends the sign: 0xFD becomes 0x7D, and 0x7D -
    // 0x80 is -3.
    decoder.paths[0].exprs[0].expr = extended;
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 0xFD}), 0), "op -3");
    decoder.paths[0].operands[0].options = {fk_uimm(8), fk_simm(8)};
    // 0x80 is extended to -128, a huge number as an unsigned word, so the unsigned kind refuses it
    // and the signed one prints it.
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 0x80}), 0), "op -128");

    InstructionDecoder relative = byte_operand(0x12, {fk_uimm(8)});
    // The path now depends on the start address and holds anywhere but at 0.
    relative.paths[0].asserts = {{exp_op(exp_op_ne, {exp_address(addr_current), exp_num(0)}), ""}};
    EXPECT_EQ(text_at(relative, bytes_of({0x12, 1}), 0, 0), std::nullopt);
    EXPECT_EQ(text_at(relative, bytes_of({0x12, 1}), 0, 1), "op 1");
    // The largest 64-bit address is refused too, although it is not 0.
    EXPECT_EQ(text_at(relative, bytes_of({0x12, 1}), 0, ~uint64_t{0}), std::nullopt);
}

TEST(Decode, PathsInOrder) {
    InstructionDecoder decoder = byte_operand(0x12, {fk_uimm(8)});
    InstructionDecodingPath second = decoder.paths[0];
    second.operands[0].options = {fk_label};
    // A check may read operand slots as well as the instruction word. This one lets the first path
    // take only 0, so 5 falls through to the label path.
    decoder.paths[0].asserts = {{exp_op(exp_op_eq, {exp_var(1), exp_num(0)}), "zero only"}};
    decoder.paths.push_back(second);
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 0}), 0), "op 0");
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 5}), 0), "op .5");
    decoder.paths.clear();
    EXPECT_EQ(text_at(decoder, bytes_of({0x12, 5}), 0), std::nullopt);
}

TEST(Decode, PlainAndColouredText) {
    // Optional spaces print one space, except at the start of the text or straight after another
    // space. In the spaced syntax below, two required spaces print two and the optional one adds
    // none.
    std::vector<Syntax> syntax{{SyntaxKind::sk_any_number_of_spaces, ""},
                               {SyntaxKind::sk_fixed, "add"},
                               {SyntaxKind::sk_at_least_one_space, ""},
                               {SyntaxKind::sk_field, "x"},
                               {SyntaxKind::sk_fixed, ","},
                               {SyntaxKind::sk_any_number_of_spaces, ""},
                               {SyntaxKind::sk_fixed, "["},
                               {SyntaxKind::sk_field, "y"},
                               {SyntaxKind::sk_fixed, "]"}};
    InstructionDecoder decoder = byte_operand(0x12, {fk_uimm(8)}, syntax);
    decoder.paths[0].exprs.push_back({"y", exp_num(4)});
    // Operands belong to the syntax fields by position, so this second one is printed for y and
    // reads slot 2, where the second expression puts 4.
    decoder.paths[0].operands.push_back({{fk_uimm(8)}, 2});
    // %xy names no operand and stays as written; it is not read as %x followed by y. A literal [
    // is escaped in descriptions, and also in coloured text, where brackets mark tags.
    decoder.description = "[%x] %xy %y";
    std::vector<uint8_t> memory = bytes_of({0x12, 3});
    std::optional<DecodedInstruction> plain = decode(decoder, memory, 0, 0, {}, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text, "add 3, [4]");
    EXPECT_EQ(plain->size, 2u);
    EXPECT_EQ(plain->description, "\\[3] %xy 4");
    std::optional<DecodedInstruction> coloured = decode_colored(decoder, memory, 0, 0, {}, false);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->text, "add [color_weak=#5B8E9E]3[/color_weak], \\[[color_weak=#657AC3]4[/color_weak]]");
    EXPECT_EQ(coloured->description, "\\[[color_weak=#5B8E9E]3[/color_weak]] %xy [color_weak=#657AC3]4[/color_weak]");

    std::vector<Syntax> spaced{{SyntaxKind::sk_fixed, "s"},
                               {SyntaxKind::sk_at_least_one_space, ""},
                               {SyntaxKind::sk_at_least_one_space, ""},
                               {SyntaxKind::sk_any_number_of_spaces, ""},
                               {SyntaxKind::sk_field, "x"},
                               {SyntaxKind::sk_at_least_one_space, ""}};
    EXPECT_EQ(text_at(byte_operand(0x12, {fk_uimm(8)}, spaced), memory, 0), "s  3 ");
}

TEST(Decode, TheSeventhFieldTakesTheFirstColour) {
    InstructionDecoder decoder = byte_operand(0x12, {fk_uimm(8)});
    decoder.syntax.clear();
    decoder.paths[0].operands.clear();
    for (int i = 0; i < 7; ++i) {
        decoder.syntax.push_back({SyntaxKind::sk_field, "f" + std::to_string(i)});
        // All seven fields may share slot 1, because an operand only points at a slot. With six
        // colours, the seventh field is back at the first.
        decoder.paths[0].operands.push_back({{fk_uimm(8)}, 1});
    }
    std::optional<DecodedInstruction> coloured = decode_colored(decoder, bytes_of({0x12, 1}), 0, 0, {}, false);
    ASSERT_TRUE(coloured);
    EXPECT_TRUE(coloured->text.starts_with("[color_weak=#5B8E9E]1"));
    EXPECT_TRUE(coloured->text.ends_with("[color_weak=#5B8E9E]1[/color_weak]"));
}

TEST(Decode, ABrokenDecoderDecodesNothing) {
    InstructionDecoder pattern_chunk = byte_operand(0x12, {fk_uimm(8)}, {{SyntaxKind::sk_pattern, "p"}});
    InstructionDecoder missing_operand = byte_operand(0x12, {fk_uimm(8)});
    missing_operand.paths[0].operands.clear();
    InstructionDecoder bad_slot = byte_operand(0x12, {fk_uimm(8)});
    // Slot 9 is never filled: there is one word and one expression.
    bad_slot.paths[0].operands[0].exp = 9;
    InstructionDecoder past_the_end = byte_operand(0x12, {fk_uimm(8)});
    // The fields now cover 24 bits of a 16-bit instruction. The 0xFF in memory would match the
    // extra ones, so the refusal must come from the width.
    past_the_end.bits.push_back({bfk_one, 7, 0, false});
    InstructionDecoder no_width = byte_operand(0x12, {fk_uimm(8)});
    no_width.bit_length = 0;
    for (const InstructionDecoder* decoder : {&pattern_chunk, &missing_operand, &bad_slot, &past_the_end, &no_width}) {
        EXPECT_EQ(text_at(*decoder, bytes_of({0x12, 1, 0xFF}), 0), std::nullopt);
    }
}

struct Lines {
    std::vector<std::string> texts;
    // Start and past-the-end offsets within the image, without the base address.
    std::vector<std::pair<int64_t, int64_t>> spans;
};

Lines lines_of(const std::vector<DisassemblyLine>& lines) {
    Lines out;
    for (const DisassemblyLine& line : lines) {
        out.texts.push_back(line.text);
        out.spans.push_back({line.start, line.end});
    }
    return out;
}

TEST(Disassemble, WalksTheImage) {
    IsaSpec spec;
    EXPECT_TRUE(disassemble({}, spec, 0).empty());
    // A specification without decoders prints each byte as a line of its own.
    Lines plain = lines_of(disassemble(bytes_of({0, 7, 255}), spec, 0));
    EXPECT_EQ(plain.texts, (std::vector<std::string>{"U8 0", "U8 7", "U8 255"}));
    EXPECT_EQ(plain.spans, (std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {1, 2}, {2, 3}}));

    InstructionDecoder wide = byte_operand(0x12, {fk_uimm(8)});
    wide.bit_length = 32;
    wide.bits.push_back({bfk_wildcard, 15, 0, false});
    wide.paths[0].exprs[0].expr = exp_op(exp_op_bit_extract, {exp_var(0), exp_num(23), exp_num(16)});
    // Both decoders match the byte 0x12. At offset 0 the wide one is listed first and takes four
    // bytes. At offset 4 only two are left, so the label decoder takes over: 2 - (0x100 + 4) is
    // -258.
    spec.instruction_decoders = std::vector<InstructionDecoder>{wide, byte_operand(0x12, {fk_label})};
    EXPECT_TRUE(disassemble({}, spec, 0).empty());
    Lines decoded = lines_of(disassemble(bytes_of({0x12, 1, 0, 0, 0x12, 2}), spec, 0x100));
    EXPECT_EQ(decoded.texts, (std::vector<std::string>{"op 1", "op .-258"}));
    EXPECT_EQ(decoded.spans, (std::vector<std::pair<int64_t, int64_t>>{{0, 4}, {4, 6}}));

    // 0x13 matches no fixed byte, and the 0x12 after it has no operand byte left.
    Lines tail = lines_of(disassemble(bytes_of({0x13, 0x12}), spec, 0));
    EXPECT_EQ(tail.texts, (std::vector<std::string>{"U8 19", "U8 18"}));

    // The formatter supplies both the text and the description of a byte that does not decode.
    ByteFormatter unknown = [](uint8_t) { return std::pair<std::string, std::string>{"???", "???"}; };
    std::vector<DisassemblyLine> marked = disassemble_colored(bytes_of({0x13}), spec, 0, unknown, true);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], (DisassemblyLine{0, 1, "???", "???"}));
}

}  // namespace
}  // namespace korvella
