/*
 * Parses [patterns] sections and checks how bodies are split into literal pieces and parameter
 * indexes, where one body ends and the next definition begins, and how many patterns fit.
 */
#include "model/isa_spec/spec_patterns.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

// The added [instructions] header is required and also ends the last body, so the text must end
// with a newline. Reported lines are one higher than in the text passed in.
std::vector<PatternDefinition> patterns_of(const std::string& patterns) {
    SpecParseResult parsed = parse_isa_spec("[patterns]\n" + patterns + "[instructions]\n", false, false);
    EXPECT_EQ(parsed.error.message, "") << "line " << parsed.error.line;
    return parsed.spec.patterns;
}

struct PatternsCase {
    const char* name;
    const char* text;
    std::vector<PatternDefinition> patterns;
};

TEST(SpecPatterns, BodiesAreCutAtParameterReferences) {
    // The pieces outnumber the references by one: "  mov {a}, {b}\n" gives "  mov ", ", " and "\n"
    // around 0 and 1. Adjacent references leave an empty piece between them, and a doubled name
    // refers to the first parameter.
    const PatternsCase cases[] = {
        {"two parameters", "pattern p(a, b)\n  mov {a}, {b}\n", {{"p", 2, {{"  mov ", ", ", "\n"}, {0, 1}}}}},
        {"not references", "pattern p(a)\n{b} { a} {} {a\n", {{"p", 1, {{"{b} { a} {} {a\n"}, {}}}}},
        {"a parameter twice", "pattern p(a,b)\n{a}{a}\n", {{"p", 2, {{"", "", "\n"}, {0, 0}}}}},
        {"two parameters of one name", "pattern p(a , a)\n{a}\n", {{"p", 2, {{"", "\n"}, {0}}}}},
        {"same name twice", "pattern p()\nx\npattern p()\ny\n", {{"p", 0, {{"x\n"}, {}}}, {"p", 0, {{"y\n"}, {}}}}},
        {"the line after the definition is always body",
         "pattern p()\npattern q()\nx\npattern r()\ny\n",
         {{"p", 0, {{"pattern q()\nx\n"}, {}}}, {"r", 0, {{"y\n"}, {}}}}},
        {"a line comment leaves its line break, a block comment takes its own",
         "pattern p() ; c\na ; c\n/* c\n */b\r\n",
         {{"p", 0, {{"a \nb\r\n"}, {}}}}},
        {"blank lines belong to the body before",
         "  \n; c\npattern p()\nx\n\n\npattern q()\ny\n",
         {{"p", 0, {{"x\n\n\n"}, {}}}, {"q", 0, {{"y\n"}, {}}}}},
        {"indented definition line", "pattern p()\nx\n pattern q()\n", {{"p", 0, {{"x\n pattern q()\n"}, {}}}}},
    };
    for (const PatternsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(patterns_of(c.text), c.patterns);
    }
}

TEST(SpecPatterns, At255PatternsTheIndexesRunOut) {
    std::string text = "[patterns]\n";
    for (int i = 0; i < 255; ++i) text += "pattern p" + std::to_string(i) + "()\n x\n";
    SpecParseResult full = parse_isa_spec(text + "[instructions]\n", false, false);
    ASSERT_EQ(full.error.message, "");
    EXPECT_EQ(full.spec.patterns.size(), 255u);
    SpecParseResult over = parse_isa_spec(text + "pattern last()\n x\n[instructions]\n", false, false);
    EXPECT_EQ(over.error, (LineMessage{514, "Too many patterns, at most 255 are allowed"}));
}

}  // namespace
}  // namespace korvella
