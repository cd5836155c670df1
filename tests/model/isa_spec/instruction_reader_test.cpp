/*
 * Checks how an instruction definition or a pattern body is read from spec text: syntax line,
 * virtual operands and asserts, when lines, bit pattern and description. Each test builds a fresh
 * spec with reader_spec, runs get_instruction over a stream and looks at the result, the spec
 * afterwards and, for instructions, the index where reading stopped. That index matters because
 * whatever follows it is left unread for the caller.
 */
#include "model/isa_spec/instruction_reader.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/spec_settings.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

// A 3-bit field type "register" and the patterns q() and r().
IsaSpec reader_spec() {
    IsaSpec spec;
    add_builtin_field_types(spec.field_types);
    FieldType registers{"register", {}, 3};
    for (uint64_t i = 0; i < 8; ++i) registers.values.push_back({"r" + std::to_string(i), i});
    spec.field_types[fk_var_0] = registers;
    spec.patterns = {{"q", 0, {{"q\n"}, {}}}, {"r", 0, {{"r\n"}, {}}}};
    spec.instruction_decoders.emplace();
    return spec;
}

struct InstructionRead {
    IsaRead<InstructionUnbranched> result{};
    IsaSpec spec{};
    int64_t stop = 0;
};

// Reads a full instruction. The spec is kept because reading adds decoders to it.
InstructionRead read_instruction(const std::string& text) {
    InstructionRead read;
    read.spec = reader_spec();
    StreamSlice s = new_stream_slice(text, true);
    read.result = get_instruction(s, read.spec);
    read.stop = get_index(s);
    return read;
}

TEST(InstructionReader, TheDefaultSpecsInstruction) {
    std::string text = "mov %a(register), %b(register)\n00aaabbb\n# Moves a value to %a from %b.\n";
    InstructionRead read = read_instruction(text);
    ASSERT_TRUE(read.result.ok) << read.result.error;
    const InstructionUnbranched& mov = read.result.value;
    EXPECT_EQ(operand_names(mov), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(mov.asserts.empty());
    EXPECT_EQ(branch_texts(mov), std::vector<std::string>{"1: 00aaabbb"});
    EXPECT_EQ(mov.description, "Moves a value to %a from %b.");
    // Reading stops on the newline that ends the description, not after it.
    EXPECT_EQ(read.stop, static_cast<int64_t>(text.size()) - 1);
    ASSERT_EQ(read.spec.instruction_decoders->size(), 1u);
    EXPECT_EQ(read.spec.instruction_decoders->front().description, mov.description);
}

struct DefinitionCase {
    const char* name;
    std::string text;
    std::vector<std::string> branches;
    std::string description;
    int64_t stop;
};

// A when branch keeps the blank after its colon, hence the two spaces in the expected texts.
// Without a description the stop is the start of the next line, so #text and an indented # both
// stay unread at 12. With one, it is the newline ending that line: a second # line is left over,
// and a description that is only a comment is consumed yet empty.
TEST(InstructionReader, BranchesAndDescription) {
    const DefinitionCase cases[] = {
        {"when lines only",
         "op %a(register)\nwhen %a == 0: 00000aaa\nwhen %a == 1: 00001aaa\n# two",
         {"eq(%0, 0):  00000aaa", "eq(%0, 1):  00001aaa"},
         "two",
         67},
        {"when lines and a plain pattern",
         "op %a(register)\nwhen %a == 0: 00000aaa\nwhen %a == 1: 00001aaa\n11111aaa\n",
         {"eq(%0, 0):  00000aaa", "eq(%0, 1):  00001aaa", "1: 11111aaa"},
         "",
         71},
        {"lines between the parts",
         "op %a(register)\n\n%v = %a ; c\n\nassert(%a < 4)\n  \n11111vvv\n#\tdesc\r\n",
         {"1: 11111vvv"},
         "desc",
         64},
        {"no blank after #", "op\n00000000\n#text\n", {"1: 00000000"}, "", 12},
        {"blank before #", "op\n00000000\n # text\n", {"1: 00000000"}, "", 12},
        {"comment in the description", "op\n00000000\n# ; note\n", {"1: 00000000"}, "", 20},
        {"second # line", "op\n00000000\n# one\n# two\n", {"1: 00000000"}, "one", 17},
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstructionRead read = read_instruction(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(branch_texts(read.result.value), c.branches);
        EXPECT_EQ(read.result.value.description, c.description);
        EXPECT_EQ(read.stop, c.stop);
        // Each branch gives one decoder, and all of them carry the instruction's description.
        ASSERT_EQ(read.spec.instruction_decoders->size(), c.branches.size());
        for (const InstructionDecoder& decoder : *read.spec.instruction_decoders) {
            EXPECT_EQ(decoder.description, c.description);
        }
    }
}

TEST(InstructionReader, PlainPatternIsRequiredWithoutWhenLines) {
    InstructionRead read = read_instruction("op %a(register)\n00000aa\n");
    EXPECT_EQ(read.result.error, "The width of the instruction is 7 bits, but only multiples of 8 are supported");
    EXPECT_EQ(read.stop, 16);
    // After a when line the plain pattern is optional. The 7-bit line that failed above is
    // therefore no error here but is left unread: 16 + 17 = 33 is where it starts.
    InstructionRead when = read_instruction("op %a(register)\nwhen 1: 00000aaa\n00000aa\n");
    EXPECT_TRUE(when.result.ok);
    EXPECT_EQ(when.stop, 33);
}

TEST(InstructionReader, PatternOperandDropsTheSpecsDecoders) {
    InstructionRead read = read_instruction("op %p[q()]\n%p 00000000\n");
    ASSERT_TRUE(read.result.ok) << read.result.error;
    // One instruction with a pattern operand empties the optional itself, not just the list
    // inside, while the instruction still reads successfully.
    EXPECT_FALSE(read.spec.instruction_decoders.has_value());
    EXPECT_EQ(branch_texts(read.result.value), std::vector<std::string>{"1: %p 00000000"});
}

struct BodyRead {
    IsaRead<InstructionDebranched> result{};
    IsaSpec spec{};
};

// Reads a pattern's body. pattern_index is the body's own place among the spec's patterns, and
// only those with a lower index may be used in it.
BodyRead read_body(const std::string& text, uint8_t pattern_index) {
    BodyRead read;
    read.spec = reader_spec();
    StreamSlice s = new_stream_slice(text, false);
    read.result = get_instruction(s, read.spec, pattern_index);
    return read;
}

// Four bits are accepted here, where an instruction needs a multiple of 8. A missing final newline
// and trailing blank or comment lines are accepted too, and the spec must come out unchanged,
// without new decoders.
TEST(PatternBody, ReadsAsAnInstructionWithOneBitPattern) {
    for (const char* text :
         {"add %a(register)\n0aaa\n", "add %a(register)\n0aaa", "add %a(register)\n0aaa\n\n ; c\n"}) {
        SCOPED_TRACE(text);
        BodyRead read = read_body(text, 0);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(read.result.value.bit_pattern, "0aaa");
        EXPECT_EQ(read.result.value.description, "");
        EXPECT_EQ(read.spec, reader_spec());
    }
}

class PatternBodyTexts : public WithTexts {};

TEST_F(PatternBodyTexts, Errors) {
    struct Case {
        const char* text;
        int64_t id;
        std::string error;
    };
    // Bodies have no when branches. After the bit pattern such a line counts as an unwanted
    // description; in place of the pattern it is read as bits, so its w is looked up as an
    // operand. The last case uses q() from index 0, where no pattern comes before.
    const Case cases[] = {
        {"add\n0000\n# text\n", 3133758295598661589, "Description in patterns must be left empty"},
        {"add\n0000\nwhen 1: 0000\n", 3133758295598661589, "Description in patterns must be left empty"},
        {"add\nwhen 1: 0000\n", 3133777851254343918, "No operand starts with character 'w'."},
        {"add %a[q()]\n%a\n", 3133733105996916812, "Patterns can only invoke those defined before them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_body(c.text, 0).result.error, c.error);
        mark_text(c.id);
        EXPECT_EQ(read_body(c.text, 0).result.error, marker_text(c.id));
        // Has to run before the next case, whose English text is checked first: the first two
        // cases share an id, so a leftover mark would replace the second one's message.
        replace_translation_entries({});
    }
    // From index 1 the same text may use q(), which stands at index 0.
    BodyRead later = read_body("add %a[q()]\n%a\n", 1);
    EXPECT_TRUE(later.result.ok) << later.result.error;
    EXPECT_EQ(later.spec, reader_spec());
}

}  // namespace
}  // namespace korvella
