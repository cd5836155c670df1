// Whole instruction-set texts with random damage: reading them, generating decoders,
// decoding words with them, flattening their instructions and reading their
// pattern bodies must never crash, hang or break the result's invariants.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/instruction_reader.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"
#include "model/isa_spec/pattern_text.hpp"
#include "model/isa_spec/sample_specs.hpp"

namespace korvella {
namespace {

constexpr int ROUNDS = 10000;
// A round reads a few hundred bytes in milliseconds; this long without one is a loop, even on a loaded machine.
constexpr auto STUCK_AFTER = std::chrono::seconds(120);

const std::string PIECES[] = {
    "%",
    "%%",
    "[",
    "]",
    "(",
    ")",
    "{",
    "}",
    ":",
    ",",
    "|",
    "=",
    "#",
    "#x",
    "#xFFFFFFFFFFFFFFFFFF",
    "?",
    "0",
    "1",
    "a",
    "_",
    " ",
    "  ",
    "\t",
    "\r",
    "\n",
    "\n\n",
    ";",
    "//",
    "/*",
    "*/",
    "'",
    "\"",
    "`",
    "\\",
    "\\x4",
    "when ",
    "assert(",
    "pattern p(a, b)\n",
    "[instructions]\n",
    "[fields]\n",
    "[patterns]\n",
    "[settings]\n",
    "%a[",
    "%v = ",
    "$start",
    "$end",
    "$output",
    ":U8",
    ":S64",
    ":U65",
    "(immediate)",
    "(label)",
    "[32766:0]",
    "[32767:0]",
    "[63:0]",
    "[:]",
    "99999999999999999999",
    "-128",
    "# ",
    "{a}",
    "{w}",
    std::string("\0", 1),
};

struct Mutator {
    std::mt19937_64 random{12};

    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); }

    // Changes a digit after `at`; such damage often leaves a valid instruction set
    // with other widths, bounds and bits.
    void change_digit(std::string& text, size_t at) {
        size_t digit = text.find_first_of("0123456789", at);
        if (digit != std::string::npos) text[digit] = "0123456789"[below(10)];
    }

    void mutate(std::string& text) {
        size_t at = below(text.size() + 1);
        size_t length = std::min(below(12) + 1, text.size() - at);
        switch (below(8)) {
        case 0: text.erase(at, length); break;
        case 1: text.insert(at, text.substr(below(text.size()), below(40))); break;
        case 2: text.insert(at, PIECES[below(std::size(PIECES))]); break;
        case 3:
            if (at < text.size()) text[at] = static_cast<char>(below(256));
            break;
        case 4: text.insert(at, std::string(1, "\n\0 %[]01aw#"[below(11)])); break;
        default: change_digit(text, at); break;
        }
    }
};

// Tokens tile the source from its start without gaps or overlaps.
void expect_tiling(const std::string& text, const std::vector<TokenString>& tokens) {
    std::string joined;
    for (const TokenString& token : tokens) joined += token.s;
    EXPECT_EQ(joined, text.substr(0, joined.size()));
}

void exercise_decoders(const IsaSpec& spec, std::mt19937_64& random) {
    if (!spec.instruction_decoders) return;
    for (const InstructionDecoder& decoder : *spec.instruction_decoders) {
        std::vector<uint64_t> words((decoder.bit_length + 63) / 64);
        for (uint64_t& word : words) word = random();
        decode_words(decoder, words);
    }
}

void exercise_instructions(const IsaSpec& spec) {
    for (const InstructionUnbranched& instruction : spec.instructions) {
        BranchForms forms = debranch_to_each_branch(instruction);
        while (next_branch_form(forms)) {
        }
        debranch_to_widest_branch(instruction);
    }
    for (size_t i = 0; i < spec.patterns.size(); ++i) {
        const PatternDefinition& pattern = spec.patterns[i];
        std::vector<std::string> args(static_cast<size_t>(pattern.parameter_count), "U8");
        StreamSlice body = new_stream_slice(resolve(pattern.pattern, args), false);
        get_instruction(body, spec, static_cast<uint8_t>(i));
    }
}

// True when the text read as an instruction set.
bool check_text(const std::string& text, std::mt19937_64& random) {
    SpecParseResult parsed = parse_isa_spec(text, true, true);
    if (!parsed.error.message.empty()) {
        EXPECT_GE(parsed.error.line, 1);
        EXPECT_TRUE(parsed.tokens.empty());
        return false;
    }
    EXPECT_EQ(parsed.error.line, 0);
    expect_tiling(text, parsed.tokens);
    exercise_decoders(parsed.spec, random);
    exercise_instructions(parsed.spec);
    return true;
}

// Ends the process when one text takes far too long: a reader loops.
struct Watchdog {
    std::atomic<int64_t> beat{0};
    std::atomic<bool> done{false};
    std::string current{};
    std::thread thread{};

    void start() {
        thread = std::thread([this] {
            int64_t seen = -1;
            auto since = std::chrono::steady_clock::now();
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                int64_t now_beat = beat.load();
                if (now_beat != seen) {
                    seen = now_beat;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - since > STUCK_AFTER) {
                    std::fprintf(stderr, "stuck on round %lld\n", static_cast<long long>(seen));
                    std::abort();
                }
            }
        });
    }

    void stop() {
        done = true;
        thread.join();
    }
};

TEST(SpecMutation, DamagedSpecsAreReadSafely) {
    const std::string seeds[] = {DECODER_SAMPLE_SPEC, TOKEN_SAMPLE_SPEC, FULL_SAMPLE_SPEC};
    for (const std::string& seed : seeds) ASSERT_EQ(parse_isa_spec(seed, true, true).error.message, "");
    Mutator mutator;
    Watchdog watchdog;
    watchdog.start();
    int succeeded = 0;
    int read = 0;
    for (int round = 0; round < ROUNDS && !HasFailure(); ++round) {
        std::string text = seeds[round % std::size(seeds)];
        for (size_t k = 0, count = mutator.below(3) + 1; k < count; ++k) mutator.mutate(text);
        SCOPED_TRACE(testing::PrintToString(text));
        read += check_text(text, mutator.random) ? 1 : 0;
        succeeded += HasFailure() ? 0 : 1;
        watchdog.beat = round;
    }
    watchdog.stop();
    EXPECT_EQ(succeeded, ROUNDS);
    // Most damage is caught, but enough texts stay instruction sets to reach the decoders.
    EXPECT_GT(read, ROUNDS / 10);
    std::printf("%d of %d damaged texts read as specs\n", read, ROUNDS);
}

}  // namespace
}  // namespace korvella
