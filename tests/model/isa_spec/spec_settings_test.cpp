/*
 * Checks what the [settings] section leaves in the parsed spec: defaults when it is absent, values
 * in their accepted spellings, and comment marker lists. The built-in field types are tested here
 * too, by calling add_builtin_field_types directly.
 */
#include "model/isa_spec/spec_settings.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

// Wraps the lines in the section header and the required [instructions] header, so they must end
// with a newline. A failed parse is recorded but the spec is still returned.
IsaSpec settings_of(const std::string& settings) {
    SpecParseResult parsed = parse_isa_spec("[settings]\n" + settings + "[instructions]\n", false, false);
    EXPECT_EQ(parsed.error.message, "") << "line " << parsed.error.line;
    return parsed.spec;
}

TEST(SpecSettings, WithoutTheSectionEverySettingHasItsDefault) {
    SpecParseResult parsed = parse_isa_spec("[instructions]\n", true, false);
    ASSERT_EQ(parsed.error, LineMessage{});
    const IsaSpec& spec = parsed.spec;
    EXPECT_EQ(spec.name, "");
    EXPECT_EQ(spec.variant, "");
    EXPECT_EQ(spec.endianness, end_big);
    EXPECT_EQ(spec.code_alignment, 0);
    EXPECT_EQ(spec.line_comments, (std::vector<std::string>{";", "//"}));
    EXPECT_EQ(spec.block_comments, (std::vector<BlockComment>{{"/*", "*/"}}));
    // These are the built-in types alone, as the text declares none.
    EXPECT_EQ(spec.field_types.size(), 130u);
    EXPECT_TRUE(spec.instructions.empty());
    ASSERT_TRUE(spec.instruction_decoders.has_value());
    EXPECT_TRUE(spec.instruction_decoders->empty());
    EXPECT_FALSE(parse_isa_spec("[instructions]\n", false, false).spec.instruction_decoders.has_value());
}

TEST(SpecSettings, BuiltinFieldTypes) {
    FieldTypes types;
    // An entry already under a built-in key must be replaced, not kept or counted twice.
    types[fk_label] = {"old", {{"x", 1}}, 3};
    add_builtin_field_types(types);
    // The size is checked first because reading with [] can add a missing key and change it.
    ASSERT_EQ(types.size(), 130u);
    EXPECT_EQ(types[fk_label], (FieldType{"label", {}, 64}));
    EXPECT_EQ(types[fk_imm_0], (FieldType{"immediate", {}, 64}));
    EXPECT_EQ(types[fk_uimm(1)], (FieldType{"", {}, 1}));
    EXPECT_EQ(types[fk_uimm_64], (FieldType{"", {}, 64}));
    EXPECT_EQ(types[fk_simm(5)], (FieldType{"", {}, 5}));
    EXPECT_EQ(types.count(fk_var_0), 0u);
}

TEST(SpecSettings, Values) {
    // The parser receives \x41 as an escape and turns it into "A". Backquotes work as quotes, and
    // a comment may follow a value.
    IsaSpec spec = settings_of("name = 'My\\x41'\nvariant = `v2` ; note\nendianness = little\n\n");
    EXPECT_EQ(spec.name, "MyA");
    EXPECT_EQ(spec.variant, "v2");
    EXPECT_EQ(spec.endianness, end_little);
    EXPECT_EQ(settings_of("").name, "");
    EXPECT_EQ(settings_of("endianness = big\n").endianness, end_big);
}

TEST(SpecSettings, CommentMarkerLists) {
    // Brackets, parentheses and braces are accepted alike, and commas are optional. Duplicates
    // stay, and an empty list clears the default markers.
    const std::pair<const char*, std::vector<std::string>> lists[] = {
        {"line_comments = [\"#\", '--']\n", {"#", "--"}},
        {"line_comments = (\"#\" '--')\n", {"#", "--"}},
        {"line_comments = {\n  \"#\"\n  '--',\n}\n", {"#", "--"}},
        {"line_comments = []\n", {}},
        {"line_comments = ['#', '#']\n", {"#", "#"}},
    };
    for (const auto& [text, markers] : lists) {
        SCOPED_TRACE(text);
        EXPECT_EQ(settings_of(text).line_comments, markers);
    }
    // Entries spread over lines each end with a comma here; the one-line table needs none.
    const std::pair<const char*, std::vector<BlockComment>> tables[] = {
        {"block_comments = {'(*': '*)'}\n", {{"(*", "*)"}}},
        {"block_comments = {\n  '{' : '}',\n  \"<!--\": \"-->\",\n}\n", {{"{", "}"}, {"<!--", "-->"}}},
        {"block_comments = []\n", {}},
    };
    for (const auto& [text, pairs] : tables) {
        SCOPED_TRACE(text);
        EXPECT_EQ(settings_of(text).block_comments, pairs);
    }
}

// The instruction-set text keeps the fixed markers whatever its settings say.
TEST(SpecSettings, SpecTextKeepsItsOwnCommentMarkers) {
    SpecParseResult parsed = parse_isa_spec(
        "; c\n[settings]\nline_comments = ['#'] ; c\n\n[instructions]\nnop ; c\n00000000 ; c\n", true, false);
    ASSERT_EQ(parsed.error.message, "");
    EXPECT_EQ(parsed.spec.line_comments, std::vector<std::string>{"#"});
}

}  // namespace
}  // namespace korvella
