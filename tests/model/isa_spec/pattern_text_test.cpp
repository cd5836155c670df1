/*
 * Checks that resolve fills a pattern by joining its text pieces with the arguments its indexes
 * name, and that a malformed pattern throws InternalError.
 */
#include "model/isa_spec/pattern_text.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

struct ResolveCase {
    const char* name;
    ParametrizedPattern pattern;
    std::vector<std::string> args;
    std::string text;
};

// Pieces and arguments alternate, with one piece more than references: a, an empty piece and b
// with {1, 0} give ayxb.
TEST(Resolve, JoinsPiecesAndArgumentsAsTheyAre) {
    const ResolveCase cases[] = {
        {"no reference", {{"add %a(r)\n0000aaaa\n"}, {}}, {"x", "y"}, "add %a(r)\n0000aaaa\n"},
        {"reference first and last", {{"", " and ", ""}, {0, 1}}, {"x", "y"}, "x and y"},
        {"first twice, second never", {{"<", "|", ">"}, {0, 0}}, {"x", "y"}, "<x|x>"},
        {"references side by side", {{"a", "", "b"}, {1, 0}}, {"x", "y"}, "ayxb"},
        {"arguments are not searched again", {{"[", "]"}, {0}}, {"{p} %q {x}"}, "[{p} %q {x}]"},
        {"braces that are no reference", {{"{z} {", "}"}, {0}}, {"x"}, "{z} {x}"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve(c.pattern, c.args), c.text);
    }
}

// The faults are an index past the arguments, too few pieces and a negative index.
TEST(Resolve, BrokenPatternIsOurOwnMistake) {
    EXPECT_THROW(resolve({{"a", "b"}, {1}}, {"x"}), InternalError);
    EXPECT_THROW(resolve({{}, {0}}, {"x"}), InternalError);
    EXPECT_THROW(resolve({{"a", "b"}, {-1}}, {"x"}), InternalError);
}

}  // namespace
}  // namespace korvella
