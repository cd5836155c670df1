// Random texts through the expression parser, evaluator and printer: nothing
// may crash, and a printed tree reads back to the same value.
#include <gtest/gtest.h>

#include <random>

#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/expression_print.hpp"

namespace korvella {
namespace {

// Used both for parsing and for printing, so that an operand index maps to the same name on the
// way out and back in.
const std::vector<std::string> NAMES{"a", "b", "x"};

// Whole tokens are mixed with broken ones: a number prefix without digits, a lone % or $, comment
// openers without an end and bytes outside ASCII. 18446744073709551615 is the largest value that
// fits in 64 bits, while 99999999999999999999 does not fit.
const char* const PIECES[] = {
    "0",
    "1",
    "7",
    "255",
    "0x",
    "0xFF",
    "0b1",
    "0o7",
    "#x1",
    "_",
    "1_0",
    "99999999999999999999",
    "18446744073709551615",
    "%a",
    "%b",
    "%x",
    "%",
    "%zz",
    "$start",
    "$end",
    "$output",
    "$",
    "$q",
    "asr(",
    "log2(",
    "log2_u(",
    "highest_bit(",
    "highest_bit_u(",
    "popcount(",
    "trailing_zeros(",
    "(",
    ")",
    "[",
    "]",
    ":",
    "?",
    ",",
    "+",
    "-",
    "*",
    "/",
    "/u",
    "%u",
    "&",
    "&&",
    "|",
    "||",
    "^",
    "~",
    "!",
    "!!",
    "<<",
    ">>",
    "<",
    "<u",
    "<=",
    "<=u",
    ">",
    ">u",
    ">=",
    ">=u",
    "==",
    "!=",
    " ",
    "  ",
    "\t",
    "\n",
    "; c",
    "/*",
    "*/",
    "//",
    "\r",
    "a",
    "\xC3\xA9",
    "\xFF",
    "0x8000000000000000",
    "63",
};

// Draws everything from one seeded engine, so a run can be repeated with the same standard
// library. The draws form one sequence: adding, removing or reordering one changes the texts that
// follow.
class Fuzzer {
public:
    explicit Fuzzer(uint32_t seed) : random_(seed) {}

    std::string next_text() {
        // About one text in a thousand is deep, some hundred in the whole run. The others are
        // split evenly between grammar texts and loose pieces.
        if (pick(0, 999) == 0) return deep_text();
        if (pick(0, 1) == 0) return mutated(grammar_text(3));
        std::string text;
        size_t pieces = pick(0, 24);
        for (size_t i = 0; i < pieces; ++i) {
            if (pick(0, 19) == 0) {
                // Can be a zero byte, which push_back keeps and appending a C string would drop.
                text.push_back(static_cast<char>(pick(0, 255)));
            } else {
                text += piece();
            }
        }
        return text;
    }

    std::vector<uint64_t> operands() {
        // There are three names but zero to three values, so some operands that parse are missing
        // when evaluated.
        std::vector<uint64_t> values(pick(0, 3));
        for (uint64_t& value : values) value = word();
        return values;
    }

    // Favours values near the edges: small ones around the shift limit of 64, -1 to -4, single
    // bits, and otherwise the full range.
    uint64_t word() {
        switch (pick(0, 3)) {
        case 0: return pick(0, 70);
        case 1: return ~uint64_t{0} - pick(0, 3);
        case 2: return uint64_t{1} << pick(0, 63);
        default: return std::uniform_int_distribution<uint64_t>()(random_);
        }
    }

    // One start in five is NO_ADDRESS, which makes $start and $end fail.
    uint64_t start() { return pick(0, 4) == 0 ? NO_ADDRESS : word(); }

    // Both bounds are included and low must not exceed high, so callers indexing an array pass its
    // size minus one.
    size_t pick(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random_); }

private:
    std::string piece() { return PIECES[pick(0, std::size(PIECES) - 1)]; }

    // Mostly well-formed, so that many texts reach the evaluator.
    std::string grammar_text(int depth) {
        static const char* const LEAVES[] = {"0",  "5",  "0xF0", "0b11",   "63",   "64",      "-1",
                                             "%a", "%b", "%x",   "$start", "$end", "$output", "0xFFFFFFFFFFFFFFFF"};
        static const char* const INFIX[] = {"+",  "-",  "*",  "/",  "/u", "%", "%u", "&",  "|",   "^",  "<<",
                                            ">>", "&&", "||", "==", "!=", "<", "<u", ">=", ">=u", "<=", ">u"};
        static const char* const CALLS[] = {"log2",          "log2_u",   "highest_bit",
                                            "highest_bit_u", "popcount", "trailing_zeros"};
        static const char* const PREFIX[] = {"-", "~", "!", "!!", "+"};
        // Ends the recursion. Each nested call passes a smaller depth, so a text started at 3
        // stays small.
        if (depth == 0) return LEAVES[pick(0, std::size(LEAVES) - 1)];
        switch (pick(0, 7)) {
        case 0: return PREFIX[pick(0, std::size(PREFIX) - 1)] + grammar_text(depth - 1);
        case 1: return "(" + grammar_text(depth - 1) + ")";
        case 2: return std::string(CALLS[pick(0, std::size(CALLS) - 1)]) + "(" + grammar_text(depth - 1) + ")";
        case 3: return "asr(" + grammar_text(depth - 1) + ", " + grammar_text(depth - 1) + ")";
        case 4: return grammar_text(depth - 1) + " ? " + grammar_text(depth - 1) + " : " + grammar_text(depth - 1);
        case 5: return "%a[" + grammar_text(0) + (pick(0, 1) ? "]" : ":" + grammar_text(0) + "]");
        // Takes both 6 and 7, which makes infix operators twice as likely as each other form.
        default:
            return grammar_text(depth - 1) + " " + INFIX[pick(0, std::size(INFIX) - 1)] + " " + grammar_text(depth - 1);
        }
    }

    std::string mutated(std::string text) {
        // Two texts in three stay as they are. The empty check must come first, since size() - 1
        // would wrap around below.
        if (text.empty() || pick(0, 2) != 0) return text;
        size_t at = pick(0, text.size() - 1);
        if (pick(0, 1) == 0) return text.erase(at, 1);
        return text.insert(at, piece());
    }

    std::string deep_text() {
        static const char* const OPENERS[] = {"(", "-", "!", "asr(", "1 ? 1 : ", "1 & 1 + "};
        std::string text;
        const char* opener = OPENERS[pick(0, std::size(OPENERS) - 1)];
        // The range lies on both sides of the 256 levels allowed. Nothing is closed, so "(" and
        // "asr(" cannot parse, but a run of "-" or "!" before %a can while it stays within the
        // limit.
        size_t depth = pick(200, 400);
        for (size_t i = 0; i < depth; ++i) text += opener;
        return text + "%a";
    }

    std::mt19937 random_;
};

// Printed conditionals and slices may group differently when read back, and
// the printed parentheses nest deeper than the tree.
bool reads_back(const ExpRef& tree, const std::string& printed) {
    // A conditional prints without parentheses of its own: (%c ? %a : %b) + 1 becomes (%c ? %a :
    // %b + 1), which reads back with the sum inside the last branch.
    return printed.find('?') == std::string::npos && printed.find('[') == std::string::npos &&
           tree->height <= static_cast<uint32_t>(MAX_EXPRESSION_DEPTH) / 2;
}

// Counts the texts that parse, so that the test can tell it reached the evaluator.
void check_text(Fuzzer& fuzzer, const std::string& text, bool record, int& parsed) {
    StreamSlice s = new_stream_slice(text, record);
    ReadResult<ExpRef> tree = get_expression(s, NAMES);
    if (record) {
        // Tokens must cover the text from offset 0 without gaps or overlaps. This comes before the
        // error return so that failed parses are checked too.
        int64_t finish = 0;
        for (const Token& token : collect_tokens(s)) {
            ASSERT_EQ(token.start, finish);
            finish = token.finish;
        }
    }
    if (!tree.error.empty()) {
        ASSERT_EQ(tree.value, nullptr);
        return;
    }
    ASSERT_NE(tree.value, nullptr);
    ++parsed;
    ASSERT_LE(tree.value->height, static_cast<uint32_t>(MAX_EXPRESSION_DEPTH));
    // Drawn after a successful parse, so a parser change that accepts or refuses other texts also
    // shifts the texts generated later. Both evaluations must use the same values.
    std::vector<uint64_t> operands = fuzzer.operands();
    uint64_t start = fuzzer.start();
    uint64_t size = fuzzer.pick(0, 16);
    ReadResult<uint64_t> value = eval(tree.value, operands, start, size);
    // The result is ignored; the call just has to return.
    is_pc_rel(tree.value, OperandSet{});
    std::string printed = to_str(tree.value, NAMES);
    if (!reads_back(tree.value, printed)) return;
    StreamSlice again = new_stream_slice(printed, false);
    ReadResult<ExpRef> reread = get_expression(again, NAMES);
    ASSERT_EQ(reread.error, "") << printed;
    ASSERT_TRUE(finished(again)) << printed;
    ReadResult<uint64_t> revalue = eval(reread.value, operands, start, size);
    // A tree that fails to evaluate must fail with the same message after being printed and read
    // again.
    ASSERT_EQ(revalue.error, value.error) << printed;
    ASSERT_EQ(revalue.value, value.value) << printed;
}

TEST(ExpressionFuzz, RandomTextsNeverCrashAndPrintedTreesReadBack) {
    Fuzzer fuzzer(20240611);
    int parsed = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string text = fuzzer.next_text();
        // Records tokens for one text in four, so both modes of the stream get used.
        check_text(fuzzer, text, i % 4 == 0, parsed);
        // A failed ASSERT leaves check_text alone, not this test, so the loop has to stop itself.
        // The text is printed escaped because it may hold unprintable bytes.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "text #" << i << ": " << testing::PrintToString(text);
            return;
        }
    }
    EXPECT_GT(parsed, 30000) << parsed;  // the generator must reach the evaluator often
}

}  // namespace
}  // namespace korvella
