#include "model/simulation/host/compiled_programs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvella {
namespace {

CompilerOutput code_of(size_t bytes, uint8_t fill = 0x90) {
    CompilerOutput output{};
    output.machine_code.assign(bytes, fill);
    return output;
}

std::vector<std::string> texts_of(const CompiledPrograms& kept) {
    std::vector<std::string> texts{};
    for (const CompiledProgram& program : kept.programs) texts.push_back(program.text);
    return texts;
}

TEST(CompiledPrograms, AKeptTextGivesItsCodeAndBecomesTheMostRecentlyUsed) {
    CompiledPrograms kept{};
    EXPECT_FALSE(find_compiled(kept, "a"));
    keep_compiled(kept, "a", code_of(4, 1));
    keep_compiled(kept, "b", code_of(4, 2));
    EXPECT_FALSE(find_compiled(kept, "ab"));
    EXPECT_FALSE(find_compiled(kept, ""));
    const std::optional<CompiledCode> found = find_compiled(kept, "a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fast.machine_code, std::vector<uint8_t>(4, 1));
    EXPECT_TRUE(found->optimized.empty());
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"a", "b"}));

    // Kept again: one entry, the new code.
    keep_compiled(kept, "b", code_of(2, 3));
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(find_compiled(kept, "b")->fast.machine_code, std::vector<uint8_t>(2, 3));
}

TEST(CompiledPrograms, AFailedCompileIsNotKept) {
    CompiledPrograms kept{};
    CompilerOutput failed{};
    failed.error = "Line 3: unknown name x";
    keep_compiled(kept, "a", failed);
    EXPECT_TRUE(kept.programs.empty());
}

TEST(CompiledPrograms, TheLeastRecentlyUsedGoBeyondTheCountAndTheBytes) {
    CompiledPrograms kept{};
    kept.count_limit = 3;
    kept.byte_limit = 100;
    for (const char* text : {"a", "b", "c"}) keep_compiled(kept, text, code_of(10));
    ASSERT_TRUE(find_compiled(kept, "a"));
    keep_compiled(kept, "d", code_of(10));
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"d", "a", "c"}));
    EXPECT_EQ(compiled_bytes(kept), 33u);

    keep_compiled(kept, "e", code_of(60));  // 61 + 11 + 11 + 11 is over 100
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"e", "d", "a"}));
    keep_compiled(kept, "f", code_of(200));  // the newest stays, alone
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"f"}));
}

// A program pushed out lends its text's storage to the new copy: each kept text must still equal its own,
// longer or shorter than the one whose storage it took.
TEST(CompiledPrograms, APushedOutTextsStorageHoldsTheNewTextExactly) {
    CompiledPrograms kept{};
    kept.count_limit = 2;
    const std::string longer(4000, 'x');
    const std::string shorter = std::string(100, 'y') + "end";
    const std::string longest = std::string(9000, 'z');
    keep_compiled(kept, longer, code_of(4, 1));
    keep_compiled(kept, shorter, code_of(4, 2));
    const char* storage = kept.programs.back().text.data();
    keep_compiled(kept, "short", code_of(4, 3));  // pushes out the longer text and takes its storage
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"short", shorter}));
    EXPECT_EQ(kept.programs.front().text.data(), storage);
    keep_compiled(kept, longest, code_of(4, 4));  // more than the storage it takes holds
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{longest, "short"}));
    EXPECT_EQ(find_compiled(kept, longest)->fast.machine_code, std::vector<uint8_t>(4, 4));
    EXPECT_EQ(find_compiled(kept, "short")->fast.machine_code, std::vector<uint8_t>(4, 3));
    EXPECT_FALSE(find_compiled(kept, shorter));
}

TEST(CompiledPrograms, OptimizedPartsJoinTheirProgramOnlyWhileItIsKept) {
    CompiledPrograms kept{};
    kept.count_limit = 1;
    keep_compiled(kept, "a", code_of(4));
    keep_optimized(kept, "a", {code_of(8, 1), code_of(8, 2)});
    EXPECT_EQ(compiled_bytes(kept), 21u);
    const std::optional<CompiledCode> found = find_compiled(kept, "a");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->optimized.size(), 2u);
    EXPECT_EQ(found->optimized[1].machine_code, std::vector<uint8_t>(8, 2));

    keep_compiled(kept, "b", code_of(4));
    keep_optimized(kept, "a", {code_of(8)});  // its program is gone: nothing is kept for it
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(find_compiled(kept, "b")->optimized.empty());
}

}  // namespace
}  // namespace korvella
