/*
 * Checks how tokens become coloured regions and how parse errors become marks in the two text
 * editors. Regions are one flat list of triples, row, end column and colour, where each region
 * starts at the end of the one before; a wrong length therefore shifts what follows on its row.
 * The first tests compare such lists for push_highlight, the instruction set and the assembly
 * program. The EditorMarks tests run the highlight functions against a fake GUI that logs its
 * calls as text, and look at the error state kept in IdeState.
 */
#include "presenter/screens/board/popups/ide/editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/isa_spec/spec_parser.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

using Regions = std::vector<int32_t>;

// Kind first and text optional, since marker tokens such as tk_new_instruction carry no text.
TokenString tok(TokenKind kind, std::string text = "") { return TokenString{std::move(text), kind}; }

TEST(PushHighlight, ColumnsCountBytesCarriageReturnsIncludedAndALineFeedStartsARow) {
    HighlightState state{};
    push_highlight("a\xC3\xA9\r", ImEditorPaletteIndex::Comment, state);
    push_highlight("\nxy", ImEditorPaletteIndex::Keyword, state);
    push_highlight("", ImEditorPaletteIndex::Default, state);
    // The first string has four bytes, a, two for the accented letter and the carriage return, so
    // it ends at row 0, column 4. The line feed then moves to row 1, where xy ends at column 2.
    // The empty string still adds a triple, ending where the last one did.
    EXPECT_EQ(state, (HighlightState{1, 2, {0, 4, 18, 1, 2, 19, 1, 2, 0}}));
}

TEST(FieldColor, SixOperandColoursRoundAndRound) {
    EXPECT_EQ(field_color(0), ImEditorPaletteIndex::Isainstructionoperand0);
    EXPECT_EQ(field_color(5), ImEditorPaletteIndex::Isainstructionoperand5);
    EXPECT_EQ(field_color(6), ImEditorPaletteIndex::Isainstructionoperand0);
    // Wraps downwards too: a plain C++ -1 % 6 would be -1 and not 5.
    EXPECT_EQ(field_color(-1), ImEditorPaletteIndex::Isainstructionoperand5);
}

// The default instruction set's first instruction, through the parser.
TEST(IsaSpecHighlightRegions, AnInstructionsOperandsColourTheirBitPatternAndDescription) {
    const SpecParseResult parsed = parse_isa_spec(
        "[fields]\nregister\nr0 000\n\n[instructions]\nmov %a(register), %b(register)\n00aaabbb\n# Moves %b to %a.\n",
        false, true);
    ASSERT_EQ(parsed.error.message, "");
    // The operands %a and %b get 48 and 49 where they are declared, and the same numbers return
    // for aaa and bbb in the bit pattern and for the two names in the description. The blank line
    // has no triple of its own, because the region ending at 4, 0 runs across it.
    const Regions expected = {
        0, 8,  28, 1, 0,  0,  1, 8,  33, 2, 0,  0,  2, 2,  34, 2, 3,  0,  2, 6,  35, 4, 0,  0,  // [fields]
        4, 14, 28, 5, 0,  0,                                                                    // [instructions]
        5, 3,  40, 5, 4,  0,  5, 6,  48, 5, 7,  44, 5, 15, 33, 5, 16, 44, 5, 17, 40,            // mov %a(register),
        5, 18, 0,  5, 20, 49, 5, 21, 44, 5, 29, 33, 5, 30, 44, 6, 0,  0,                        //  %b(register)
        6, 2,  45, 6, 5,  48, 6, 8,  49, 7, 2,  0,                                              // 00aaabbb
        7, 7,  0,  7, 8,  0,  7, 10, 49, 7, 11, 0,  7, 13, 0,  7, 14, 0,  7, 16, 48, 7, 17, 0,  // Moves %b to %a.
        8, 0,  0,
    };
    EXPECT_EQ(isa_spec_highlight_regions(parsed.tokens), expected);
}

struct SpecCase {
    const char* name;
    std::vector<TokenString> tokens;
    Regions regions;
};

TEST(IsaSpecHighlightRegions, SectionsOperandsAndTheGeneralRule) {
    const TokenString instructions = tok(tk_header, "[instructions]");
    // Texts follow each other without gaps, so an end column is the number of bytes so far:
    // "[instructions]" ends at 14 and "%a" after it at 16. The seventh operand has index 6 and is
    // back at 48. In "xaa" the x matches no operand and gets 0, while aa takes the colour of %a.
    // With %a declared as 48 and again as 50, a reference gives 50 and a description word 48.
    const SpecCase cases[] = {
        {"before any header: general colours, a marker closes an empty run",
         {tok(tk_comment, "#c\r"), tok(tk_whitespace, "\n"), tok(tk_new_instruction), tok(tk_identifier, "x")},
         {0, 3, 27, 1, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"settings, and a header in another letter case is no section",
         {tok(tk_header, "[settings]"), tok(tk_identifier, "a"), tok(tk_string, "b"), tok(tk_literal, "c"),
          tok(tk_number, "d"), tok(tk_header, "[Settings]"), tok(tk_identifier, "e"), tok(tk_number, "f")},
         {0, 10, 28, 0, 11, 29, 0, 12, 30, 0, 13, 31, 0, 14, 32, 0, 24, 28, 0, 25, 0, 0, 26, 42}},
        {"the seventh operand wraps, a new instruction forgets the operands",
         {instructions, tok(tk_new_instruction), tok(tk_identifier, "%a"), tok(tk_identifier, "%b"),
          tok(tk_identifier, "%c"), tok(tk_identifier, "%d"), tok(tk_identifier, "%e"), tok(tk_identifier, "%f"),
          tok(tk_identifier, "%g"), tok(tk_new_instruction), tok(tk_field_ref, "%a")},
         {0, 14, 28, 0, 16, 48, 0, 18, 49, 0, 20, 50, 0, 22, 51, 0, 24, 52, 0, 26, 53, 0, 28, 48, 0, 30, 0}},
        {"unknown letters and names are Default and the rest of the line stays in place",
         {instructions, tok(tk_identifier, "%a"), tok(tk_field_name, "xaa"), tok(tk_text, "%x, %a")},
         {0, 14, 28, 0, 16, 48, 0, 17, 0, 0, 19, 48, 0, 21, 0, 0, 23, 0, 0, 25, 48}},
        {"a repeated name: references take the last, description words the first",
         {instructions, tok(tk_identifier, "%a"), tok(tk_identifier, "%b"), tok(tk_identifier, "%a"),
          tok(tk_field_ref, "%a"), tok(tk_text, "%a")},
         {0, 14, 28, 0, 16, 48, 0, 18, 49, 0, 20, 50, 0, 22, 50, 0, 24, 48}},
        {"patterns: variables, references, names and the general rule for others",
         {tok(tk_header, "[patterns]"), tok(tk_pattern_name, "p"), tok(tk_pattern_variable, "%v"), tok(tk_bracket, "("),
          tok(tk_pattern_variable_ref, "%v"), tok(tk_pattern_variable_ref, "%w"), tok(tk_text, "t"),
          tok(tk_keyword, "k"), tok(tk_identifier, "%i"), tok(tk_number, "1")},
         {0, 10, 28, 0, 11, 37, 0, 13, 48, 0, 14, 39, 0, 16, 48, 0, 18, 0, 0, 19, 38, 0, 20, 36, 0, 22, 0, 0, 23, 42}},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isa_spec_highlight_regions(c.tokens), c.regions);
    }
}

TEST(AsmHighlightRegions, OneColourPerKind) {
    // One "x" of every kind, tk_none to tk_new_instruction.
    const int32_t colors[] = {0, 0, 0, 18, 0,  20, 21, 22, 22, 22, 19, 23, 25, 0,
                              0, 0, 0, 0,  24, 0,  0,  0,  0,  26, 20, 0,  0};
    std::vector<TokenString> tokens;
    Regions expected;
    // colors is indexed by the numeric value of the kind, so a kind added to the enum needs an
    // entry at its own position. Each x is one byte wide: kind 3 ends at column 4 and gives 0, 4,
    // 18.
    for (int32_t kind = 0; kind <= tk_new_instruction; ++kind) {
        tokens.push_back(tok(static_cast<TokenKind>(kind), "x"));
        expected.insert(expected.end(), {0, kind + 1, colors[kind]});
    }
    EXPECT_EQ(asm_highlight_regions(tokens), expected);
}

class EditorMarks : public testing::Test {
protected:
    FakeGuiScope gui{};
    ModelContext model_ctx{};
    IdeState state{};
};

TEST_F(EditorMarks, AnInstructionSetErrorIsMarkedAndShownUntilTheNextParseSucceeds) {
    model_ctx.isa_editor_undo_index = 4;
    model_ctx.isa_editor_undo_id = 9;
    model_ctx.last_spec_result.error = {7, "Line 7: a field needs at least one bit"};
    highlight_isa_spec_editor(model_ctx, state);
    EXPECT_TRUE(state.spec_tab_selected);
    EXPECT_EQ(state.spec_error, model_ctx.last_spec_result.error);
    // The errors call lists the marked lines and then their count. The highlighting call gives the
    // number of integers in the region list, here 0 for no tokens, and then the undo index and id
    // from the model.
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"igIsaEditorSetErrors(7, 1)", "igIsaEditorSetHighlighting(0, 4, 9)"}));

    fake_platform().calls.clear();
    // Replaces the whole result, so the error falls back to its default, which counts as success.
    // One token makes one triple, hence the 3 in the call below.
    model_ctx.last_spec_result = {.tokens = {tok(tk_header, "[fields]")}};
    highlight_isa_spec_editor(model_ctx, state);
    EXPECT_EQ(state.spec_error, std::nullopt);
    EXPECT_TRUE(state.spec_tab_selected) << "the tab the error brought forward stays";
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"igIsaEditorSetErrors(null, 0)", "igIsaEditorSetHighlighting(3, 4, 9)"}));
    EXPECT_EQ(fake_platform().isa_regions, (Regions{0, 8, 28}));
}

TEST_F(EditorMarks, ProgramErrorsAreMarkedUnlessTheInstructionSetHasOne) {
    model_ctx.code_editor_undo_index = 2;
    model_ctx.code_editor_undo_id = 5;
    model_ctx.last_assembly_result.top_file_errors = {{3, "first"}, {1, "second"}};
    model_ctx.last_assembly_result.tokens = {tok(tk_const, "N")};
    state.spec_error = LineMessage{2, "spec"};
    // Left from an earlier run, to show that it is dropped even though the new program errors are
    // held back.
    state.program_error = LineMessage{9, "old"};
    highlight_asm_editor(model_ctx, state);
    EXPECT_EQ(state.program_error, std::nullopt);
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"igCodeEditorSetErrors(null, 0)", "igCodeEditorSetHighlighting(3, 2, 5)"}));
    EXPECT_EQ(fake_platform().code_regions, (Regions{0, 1, 20})) << "coloured all the same";

    fake_platform().calls.clear();
    state.spec_error.reset();
    highlight_asm_editor(model_ctx, state);
    // The first error in the list is shown, not the one on the lowest line, and the marks keep the
    // order 3, 1.
    EXPECT_EQ(state.program_error, (LineMessage{3, "first"}));
    EXPECT_EQ(fake_platform().calls.front(), "igCodeEditorSetErrors(3 1, 2)");
}

}  // namespace
}  // namespace korvella
