#include "model/simulation/host/compiled_programs.hpp"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace korvella {
namespace {

CompilerOutput code_of(size_t bytes, uint8_t fill = 0x90) {
    CompilerOutput output{};
    output.machine_code.assign(bytes, fill);
    return output;
}

SharedText shared(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

std::vector<std::string> texts_of(const CompiledPrograms& kept) {
    std::vector<std::string> texts{};
    for (const CompiledProgram& program : kept.programs) texts.push_back(*program.text);
    return texts;
}

TEST(CompiledPrograms, AKeptTextGivesItsCodeAndBecomesTheMostRecentlyUsed) {
    CompiledPrograms kept{};
    EXPECT_FALSE(find_compiled(kept, "a"));
    keep_compiled(kept, shared("a"), code_of(4, 1));
    keep_compiled(kept, shared("b"), code_of(4, 2));
    EXPECT_FALSE(find_compiled(kept, "ab"));
    EXPECT_FALSE(find_compiled(kept, ""));
    const std::optional<CompiledCode> found = find_compiled(kept, "a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fast.machine_code, std::vector<uint8_t>(4, 1));
    EXPECT_TRUE(found->optimized.empty());
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"a", "b"}));

    // Kept again: one entry, the new code.
    keep_compiled(kept, shared("b"), code_of(2, 3));
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(find_compiled(kept, "b")->fast.machine_code, std::vector<uint8_t>(2, 3));
}

TEST(CompiledPrograms, AFailedCompileIsNotKept) {
    CompiledPrograms kept{};
    CompilerOutput failed{};
    failed.error = "Line 3: unknown name x";
    keep_compiled(kept, shared("a"), failed);
    EXPECT_TRUE(kept.programs.empty());
}

TEST(CompiledPrograms, TheLeastRecentlyUsedGoBeyondTheCountAndTheBytes) {
    CompiledPrograms kept{};
    kept.count_limit = 3;
    kept.byte_limit = 100;
    for (const char* text : {"a", "b", "c"}) keep_compiled(kept, shared(text), code_of(10));
    ASSERT_TRUE(find_compiled(kept, "a"));
    keep_compiled(kept, shared("d"), code_of(10));
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"d", "a", "c"}));
    EXPECT_EQ(compiled_bytes(kept), 33u);

    keep_compiled(kept, shared("e"), code_of(60));  // 61 + 11 + 11 + 11 is over 100
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"e", "d", "a"}));
    keep_compiled(kept, shared("f"), code_of(200));  // the newest stays, alone
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"f"}));
}

// A text that alone passes the bytes would push every kept program out once its own is kept: they are taken out
// before its compile, and what is kept afterwards is what keeping it alone would leave. A text within the bytes
// takes nothing out.
TEST(CompiledPrograms, ATextPastTheBytesTakesTheKeptProgramsOutBeforeItsCompile) {
    struct Case {
        size_t text_bytes;
        std::vector<std::string> left_before_compile;
    };
    const Case cases[] = {{99, {"b", "a"}}, {100, {"b", "a"}}, {101, {}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text_bytes);
        CompiledPrograms kept{}, undropped{};
        for (CompiledPrograms* programs : {&kept, &undropped}) {
            programs->byte_limit = 100;
            for (const char* text : {"a", "b"}) keep_compiled(*programs, shared(text), code_of(10));
        }
        const std::list<CompiledProgram> outgrown = take_outgrown_programs(kept, test.text_bytes);
        EXPECT_EQ(texts_of(kept), test.left_before_compile);
        EXPECT_EQ(outgrown.size() + kept.programs.size(), 2u);
        const std::string text(test.text_bytes, 'x');
        keep_compiled(kept, shared(text), code_of(10));
        keep_compiled(undropped, shared(text), code_of(10));
        EXPECT_EQ(texts_of(kept), texts_of(undropped));
    }
}

// The kept program holds the very text it was given, which the optimizing compile reads too: nothing is copied.
TEST(CompiledPrograms, AKeptTextIsTheOneGivenNotACopy) {
    CompiledPrograms kept{};
    const SharedText text = shared(std::string(4000, 'x'));
    keep_compiled(kept, text, code_of(4, 1));
    EXPECT_EQ(kept.programs.front().text, text);
    keep_compiled(kept, shared(std::string(4000, 'x')), code_of(4, 2));  // the same text again: one entry
    EXPECT_EQ(kept.programs.size(), 1u);
    EXPECT_EQ(find_compiled(kept, std::string(4000, 'x'))->fast.machine_code, std::vector<uint8_t>(4, 2));
}

TEST(CompiledPrograms, OptimizedPartsJoinTheirProgramOnlyWhileItIsKept) {
    CompiledPrograms kept{};
    kept.count_limit = 1;
    keep_compiled(kept, shared("a"), code_of(4));
    keep_optimized(kept, "a", {code_of(8, 1), code_of(8, 2)});
    EXPECT_EQ(compiled_bytes(kept), 21u);
    const std::optional<CompiledCode> found = find_compiled(kept, "a");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->optimized.size(), 2u);
    EXPECT_EQ(found->optimized[1].machine_code, std::vector<uint8_t>(8, 2));

    keep_compiled(kept, shared("b"), code_of(4));
    keep_optimized(kept, "a", {code_of(8)});  // its program is gone: nothing is kept for it
    EXPECT_EQ(texts_of(kept), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(find_compiled(kept, "b")->optimized.empty());
}

}  // namespace
}  // namespace korvella
