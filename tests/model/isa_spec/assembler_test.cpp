/*
 * Runs small programs through the assembler and compares the machine code, the reported errors,
 * the table from lines to bytes and the tokens. Each test reads ASM_SPEC afresh, assembles a
 * source and looks at the part of the AssemblyResult it is about; the table of programs runs under
 * both byte orders. Good statements are expected to give their bytes even when others in the same
 * source fail, so the tests also fix how the assembler carries on after an error.
 */
#include "model/isa_spec/assembler.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"

namespace korvella {
namespace {

IsaSpec little_spec() {
    IsaSpec spec = read_spec(ASM_SPEC);
    spec.endianness = end_little;
    return spec;
}

// One source and the bytes it must give in each byte order. The errors are "line: message" strings
// compared with the big-endian run only, and an empty list means that run must report none.
struct ProgramCase {
    const char* name;
    std::string source;
    std::vector<uint8_t> big;
    std::vector<uint8_t> little;
    std::vector<std::string> errors;
};

// Values are cut to their size: 300 is 0x12C, so U8 keeps 0x2C. Padding goes up to an absolute
// address, so @4 after one byte adds three zeros, and @5 at address 5 adds none. A repeated label
// costs its whole line, so the U8 2 behind it emits nothing. The source with a NUL byte passes its
// length, 13, because a plain literal would end at the NUL.
const ProgramCase DATA_CASES[] = {
    {"16 bits", "U16 0x1234", bytes_of({0x12, 0x34}), bytes_of({0x34, 0x12}), {}},
    {"only the lowest byte", "U8 300", bytes_of({0x2C}), bytes_of({0x2C}), {}},
    {"64 bits", "U64 0x0102030405060708", bytes_of({1, 2, 3, 4, 5, 6, 7, 8}), bytes_of({8, 7, 6, 5, 4, 3, 2, 1}), {}},
    {"past 64 bits",
     "U72 0x0102030405060708",
     bytes_of({0, 1, 2, 3, 4, 5, 6, 7, 8}),
     bytes_of({8, 7, 6, 5, 4, 3, 2, 1, 0}),
     {}},
    {"a label and two data lines on one line", "a: U8 1 U8 2 ; two bytes", bytes_of({1, 2}), bytes_of({1, 2}), {}},
    {"no size", "5", {}, {}, {"1: Expected a size before the number, like: U64 5"}},
    {"a second number", "U8 5 6", bytes_of({5}), bytes_of({5}), {"1: Expected a size before the number, like: U64 6"}},
    {"signed", "S8 5", {}, {}, {"1: Signed numbers are not supported"}},
    {"not whole bytes", "U12 5", {}, {}, {"1: Only positive multiples of 8 bits are supported for now"}},
    {"zero bits", "U0 1", {}, {}, {"1: Only positive multiples of 8 bits are supported for now"}},
    {"a data line, not a label", "U1: nop", {}, {}, {"1: Only positive multiples of 8 bits are supported for now"}},
    {"no blank",
     "U8\nU8 1",
     bytes_of({1}),
     bytes_of({1}),
     {"1: Expected some whitespace between the size and the number, like U8 "}},
    {"no number", "U8 ; c", {}, {}, {"1: Expected a number after a size declaration"}},
    {"too big", "U8 0x1FFFFFFFFFFFFFFFF", {}, {}, {"1: Int literal too big"}},
    {"string", "\"ab\\x43\" ''", bytes_of({'a', 'b', 'C'}), bytes_of({'a', 'b', 'C'}), {}},
    {"bad escape", "\"a\\q\"", {}, {}, {"1: Invalid escape character 'q'"}},
    {"unterminated string", "U8 1\n\"abc", bytes_of({1}), bytes_of({1}), {"2: Unexpected EOF while parsing a string"}},
    {"padding", "U8 1\n@4\nU8 2\n@5", bytes_of({1, 0, 0, 0, 2}), bytes_of({1, 0, 0, 0, 2}), {}},
    {"padding backwards",
     "U16 1\n@1",
     bytes_of({0, 1}),
     bytes_of({1, 0}),
     {"2: Can only pad forward, current address is at: 2"}},
    {"padding needs its number at once",
     "@ 4\n@x",
     {},
     {},
     {"1: Expect a number literal after '@'", "2: Expect a number literal after '@'"}},
    {"padding past the cap",
     "@67108865",
     {},
     {},
     {"1: The program would grow past 67108864 bytes, the most an assembled program may have"}},
    {"data past the cap",
     "U1073741824 0",
     {},
     {},
     {"1: The program would grow past 67108864 bytes, the most an assembled program may have"}},
    {"label declared twice", "a: U8 1\na: U8 2", bytes_of({1}), bytes_of({1}), {"2: Label a is already declared"}},
    {"pub and a colon", "pub: nop", {}, {}, {"1: Invalid instruction"}},
    {"an unknown statement is reported once", "frob 1\nnop", bytes_of({0}), bytes_of({0}), {"1: Invalid instruction"}},
    {"a NUL byte", std::string("U8 1\n\0 x\nU8 2", 13), bytes_of({1, 2}), bytes_of({1, 2}), {"2: Invalid instruction"}},
};

TEST(Assemble, DataPaddingAndLabelLines) {
    IsaSpec big = read_spec(ASM_SPEC);
    IsaSpec little = little_spec();
    for (const ProgramCase& c : DATA_CASES) {
        SCOPED_TRACE(c.name);
        AssemblyResult big_result = assemble_text(big, c.source);
        EXPECT_EQ(big_result.machine_code, c.big);
        EXPECT_EQ(top_errors(big_result), c.errors);
        EXPECT_EQ(assemble_text(little, c.source).machine_code, c.little);
    }
}

// Ties each message to its translation id. The id is marked before assembling, and the one error
// reported must then read as that id's marker, so a message looked up under another id fails here.
TEST(Assemble, MessagesCarryTheirIds) {
    IsaSpec spec = read_spec(ASM_SPEC);
    struct Case {
        const char* source;
        int64_t id;
    } cases[] = {
        {"5", 3133745433710484419},         {"S8 1", 3133783649060120708},   {"U4 1", 3133767922577781529},
        {"U8", 3133780097289956044},        {"U8 ", 3133760515742509356},    {"@x", 3133748895355188042},
        {"U8 1\n@0", 3133751466436379956},  {"a:\na:", 3133739195841380612}, {"frob", 3133737770431994640},
        {"@99999999", 3133799900000000500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        mark_text(c.id);
        AssemblyResult result = assemble_text(spec, c.source);
        ASSERT_EQ(result.top_file_errors.size(), 1u);
        EXPECT_EQ(result.top_file_errors[0].message, marker_text(c.id));
    }
    // The marked entries are held outside the spec and the result, so they are cleared for the
    // tests that run later.
    replace_translation_entries({});
}

TEST(Assemble, EmptyAndBlankPrograms) {
    IsaSpec spec = read_spec(ASM_SPEC);
    AssemblyResult empty = assemble_text(spec, "");
    EXPECT_TRUE(empty.machine_code.empty());
    EXPECT_TRUE(empty.errors.empty());
    EXPECT_TRUE(empty.top_file_descriptions.empty());
    EXPECT_TRUE(empty.tokens.empty());

    AssemblyResult blank = assemble_text(spec, "\n; note\n\n/* a\nb */\n");
    EXPECT_TRUE(blank.machine_code.empty());
    EXPECT_TRUE(blank.errors.empty());
    // The source has five newlines, one of them inside the block comment, which makes six lines,
    // all starting at byte 0.
    EXPECT_EQ(blank.top_file_line_info.l2b, (std::vector<int64_t>{0, 0, 0, 0, 0, 0}));
}

TEST(Assemble, LineInformation) {
    IsaSpec spec = read_spec(ASM_SPEC);
    AssemblyResult result = assemble_text(spec, "U8 1\n\nnop\n/* x\ny */ U16 2\nnop");
    EXPECT_EQ(result.top_file_line_info.file_name, "main.asm");
    EXPECT_EQ(result.top_file_line_info.l2b, (std::vector<int64_t>{0, 1, 1, 2, 2, 4}));
    EXPECT_EQ(result.top_file_line_info.end_byte, 5);
}

// A block comment inside a statement still moves the later lines on.
TEST(Assemble, LinesInsideAStatementAreCounted) {
    IsaSpec spec = read_spec(ASM_SPEC);
    AssemblyResult result = assemble_text(spec, "mov /* a\nb */ r1, r2\nfrob\n\"x\ny\"\nfrob");
    EXPECT_EQ(result.machine_code, bytes_of({0x16, 'x', '\n', 'y'}));
    EXPECT_EQ(top_errors(result), (std::vector<std::string>{"3: Invalid instruction", "6: Invalid instruction"}));
    EXPECT_EQ(result.top_file_line_info.l2b, (std::vector<int64_t>{0, 1, 1, 1, 4, 4}));
}

TEST(Assemble, TokensOfTheTopProgram) {
    IsaSpec spec = read_spec(ASM_SPEC);
    AssemblyResult result = assemble_text(spec, "pub a: U8 1 ; c\nldi r1, 5\n@4\nfrob x\n");
    // Joined together, the token texts give back the source exactly, blanks and newlines included.
    // The comma of an instruction has the kind of its mnemonic, the address after '@' has the kind
    // of a label, and a refused statement stays one piece of plain text.
    std::vector<TokenString> expected{
        {"pub", tk_keyword},  {" ", tk_whitespace},  {"a:", tk_label},      {" ", tk_whitespace}, {"U8", tk_type_name},
        {" ", tk_whitespace}, {"1", tk_number},      {" ", tk_whitespace},  {"; c", tk_comment},  {"\n", tk_whitespace},
        {"ldi", tk_mnenomic}, {" ", tk_whitespace},  {"r1", tk_field_name}, {",", tk_mnenomic},   {" ", tk_whitespace},
        {"5", tk_number},     {"\n", tk_whitespace}, {"@", tk_operator},    {"4", tk_label},      {"\n", tk_whitespace},
        {"frob x", tk_text},  {"\n", tk_whitespace},
    };
    EXPECT_EQ(result.tokens, expected);
}

TEST(Assemble, ErrorsOfTheTopProgramAreListedTwice) {
    IsaSpec spec = read_spec(ASM_SPEC);
    AssemblyResult result = assemble_text(spec, "nop\nfrob");
    EXPECT_EQ(all_errors(result), std::vector<std::string>{"main.asm:2: Invalid instruction"});
    EXPECT_EQ(top_errors(result), std::vector<std::string>{"2: Invalid instruction"});
    // The reported path is normalized: "dir/.." cancels out and the backslash becomes a slash.
    EXPECT_EQ(assemble("", "dir/../x\\main.asm", spec, "frob").errors[0].loc.file, "x/main.asm");
}

}  // namespace
}  // namespace korvella
