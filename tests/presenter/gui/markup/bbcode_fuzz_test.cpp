// Mutated rich texts through the tokenizer: it ends, stays inside the text,
// hands out no empty text or link, reports every open tag once at the end and
// never names an image outside its folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "presenter/gui/markup/bbcode_fuzz_check.hpp"

namespace korvella {
namespace {

using namespace std::literals;

// 200,000 inputs in four shards of fixed seeds, so that ctest runs them side by side.
constexpr int INPUTS_PER_SEED = 50'000;
constexpr uint32_t SEEDS[] = {20240613, 1, 2, 3};
constexpr size_t MAX_INPUT_SIZE = 96;

const std::string CORPUS[] = {
    "[b]Bold[/b] and [large]large[/large] text.\nNext line.",
    "[color=#68d277]green[/color] [color_weak=#aabbcc]weak[/color_weak]",
    "[color#f00]x[/color] [color=#fff] [color=#aabbccdd]",
    "[size=14]small[/size] [size=0x1E]normal[/size] [size=300]",
    "[size=0b101][/size] [size 14] [size=0] [size=0x]",
    "[link='/manual/page/']a [b]link[/b] \\[/link] in[/link] after",
    "[link=''] [link=\"x\\\"y\"]q[/link] [link=`z`][/link='q'] [/link]",
    "[image='sprites/x.png'] [/image='a/b.png'] [image='../up.png']",
    "[T][F][Z][E] [_0][/_0][_1][_z] [/T]",
    "[highlight=Warning]careful[/highlight] [box=danger]boxed[/box]",
    "[box]x[/box] [highlight=in_fo] [highlight=][/highlight=foo][box=Bad]",
    "[center]c[/center][left]l[/left][right]r[/right][tip]hover[/tip]",
    "Escapes: \\[b] \\\\ \\q trailing\\",
    "[foo=1] [B]x[/B] [] [ [b ] [/x] [link='abc",
    "[color=#0123456789abcdef0123456789abcdef] [size=999999999999999999999999]",
    std::string("\xC3\x9Cn\xC3\xAF [b]\xFF\xFE\xC3[/b] \x00 nul [image='a\x00.png']"sv),
};

const std::string_view PIECES[] = {
    "[",
    "]",
    "/",
    "\\",
    "=",
    "'",
    "\"",
    "`",
    "#",
    "_",
    "\n",
    "[b]",
    "[/b]",
    "[large]",
    "[size=",
    "[color=#",
    "[color_weak=",
    "[link='",
    "[/link]",
    "[image='",
    "../",
    "/etc/",
    "..",
    "[T]",
    "[/F]",
    "[_0]",
    "[/_z]",
    "[tip]",
    "[highlight=",
    "[box=",
    "info",
    "DANGER",
    "0x",
    "0b",
    "0o",
    "#",
    "99999999999999999999999",
    "ffffffffffffffffffff",
    "\xFF",
    "\xC3",
    "\xE2\x82",
    "\0"sv,
    "[/",
    "[]",
};

class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    // Mutations pile up on the last input, and a fresh piece of the corpus comes in now and then.
    std::string next_input() {
        if (current_.empty() || current_.size() > MAX_INPUT_SIZE || pick(0, 1) == 0) current_ = corpus_window();
        size_t mutations = pick(1, 4);
        for (size_t i = 0; i < mutations; ++i) mutate(current_);
        return current_;
    }

private:
    size_t pick(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random_); }

    const std::string& corpus_text() { return CORPUS[pick(0, std::size(CORPUS) - 1)]; }

    // Short inputs: a window of a corpus text, so that 200,000 of them run in seconds under the sanitizers.
    std::string corpus_window() {
        const std::string& text = corpus_text();
        size_t start = pick(0, text.size() - 1);
        return text.substr(start, pick(8, 40));
    }

    std::string piece() { return std::string(PIECES[pick(0, std::size(PIECES) - 1)]); }

    void mutate(std::string& text) {
        size_t at = pick(0, text.size());
        size_t length = pick(0, std::min<size_t>(text.size() - at, 16));
        switch (pick(0, 6)) {
        case 0: text.insert(at, piece()); break;
        case 1: text.erase(at, length); break;
        case 2:
            if (at < text.size()) text[at] = static_cast<char>(pick(0, 255));
            break;
        case 3: text.insert(at, text.substr(at, length)); break;
        case 4: text.insert(at, corpus_window()); break;
        case 5: text.resize(at); break;
        default: text.insert(at, std::string(pick(1, 64), "[0f\\"[pick(0, 3)])); break;
        }
    }

    std::mt19937 random_;
    std::string current_{};
};

TEST(TokenizeBBCodeFuzz, CorpusTextsKeepEveryProperty) {
    for (const std::string& text : CORPUS) EXPECT_EQ(check_bbcode_input(text), "") << testing::PrintToString(text);
}

class TokenizeBBCodeFuzzSeed : public testing::TestWithParam<uint32_t> {};

TEST_P(TokenizeBBCodeFuzzSeed, MutatedTextsKeepEveryProperty) {
    Mutator mutator(GetParam());
    for (int i = 0; i < INPUTS_PER_SEED; ++i) {
        std::string text = mutator.next_input();
        std::string fault = check_bbcode_input(text);
        ASSERT_EQ(fault, "") << "input " << i << ": " << testing::PrintToString(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TokenizeBBCodeFuzzSeed, testing::ValuesIn(SEEDS));

}  // namespace
}  // namespace korvella
