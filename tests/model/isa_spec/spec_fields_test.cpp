/*
 * Checks how the [fields] section becomes field types: each type takes the next user kind in order
 * and keeps its value names, their numbers and the width in bits. It also covers where one type
 * ends and the next begins, and the limit on the number of types.
 */
#include "model/isa_spec/spec_fields.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

// Wraps the text in a minimal spec and returns only the user's types. A parse error is reported
// with its line but does not stop the helper, so the comparison in the caller still runs.
FieldTypes fields_of(const std::string& fields) {
    SpecParseResult parsed = parse_isa_spec("[fields]\n" + fields + "[instructions]\n", false, false);
    EXPECT_EQ(parsed.error.message, "") << "line " << parsed.error.line;
    FieldTypes own;
    for (const auto& [kind, type] : parsed.spec.field_types) {
        // The parsed map also holds kinds that the text did not define; those come after
        // fk_var_125 and are left out.
        if (kind <= fk_var_125) own[kind] = type;
    }
    return own;
}

struct FieldsCase {
    const char* name;
    const char* text;
    FieldTypes types;
};

TEST(SpecFields, TypesTakeTheUserKindsInOrder) {
    // The last number of a type is its bit width, taken from the patterns: 00 gives 2, and a type
    // without values has 0.
    const FieldsCase cases[] = {
        {"two types",
         "reg\n  r0 00\n\tr1 01 ; c\n\nflag\n \"+\" 1\n `(z)` 0\n\n",
         {{fk_var_0, {"reg", {{"r0", 0}, {"r1", 1}}, 2}}, {fk_var(1), {"flag", {{"+", 1}, {"(z)", 0}}, 1}}}},
        {"64 ones",
         "wide\n w 1111111111111111111111111111111111111111111111111111111111111111\n\n",
         {{fk_var_0, {"wide", {{"w", ~uint64_t{0}}}, 64}}}},
        {"a type without values",
         "empty\n\nnext\n n 1\n\n",
         {{fk_var_0, {"empty", {}, 0}}, {fk_var(1), {"next", {{"n", 1}}, 1}}}},
        {"two names on a type line", "a b\n v 10\n\n", {{fk_var_0, {"a", {}, 0}}, {fk_var(1), {"b", {{"v", 2}}, 2}}}},
        {"text after a pattern starts the next type",
         "t\n v 01_0\n\n",
         {{fk_var_0, {"t", {{"v", 1}}, 2}}, {fk_var(1), {"_0", {}, 0}}}},
        {"comment in the first column", "t\n a 0\n; c\n b 1\n\n", {{fk_var_0, {"t", {{"a", 0}, {"b", 1}}, 1}}}},
        {"indented comment ends the type",
         "t\n a 0\n ; c\nu\n b 1\n\n",
         {{fk_var_0, {"t", {{"a", 0}}, 1}}, {fk_var(1), {"u", {{"b", 1}}, 1}}}},
        {"names repeat, values repeat", "t\n a 0\n a 0\n\n", {{fk_var_0, {"t", {{"a", 0}, {"a", 0}}, 1}}}},
        {"empty quoted name", "t\n '' 1\n\n", {{fk_var_0, {"t", {{"", 1}}, 1}}}},
        {"no types", "\n\n", {}},
        {"letter case makes names differ", "Label\n\n", {{fk_var_0, {"Label", {}, 0}}}},
    };
    for (const FieldsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields_of(c.text), c.types);
    }
}

TEST(SpecFields, At126TypesTheKindsRunOut) {
    std::string text = "[fields]\n";
    for (int i = 0; i < 126; ++i) text += "t" + std::to_string(i) + "\n v 0\n\n";
    SpecParseResult full = parse_isa_spec(text + "[instructions]\n", false, false);
    ASSERT_EQ(full.error.message, "");
    EXPECT_EQ(full.spec.field_types.at(fk_var_125).name, "t125");
    EXPECT_EQ(full.spec.field_types.size(), 256u);
    SpecParseResult over = parse_isa_spec(text + "t126\n v 0\n\n[instructions]\n", false, false);
    EXPECT_EQ(over.error, (LineMessage{383, "Too many field types, at most 126 are allowed"}));
}

}  // namespace
}  // namespace korvella
