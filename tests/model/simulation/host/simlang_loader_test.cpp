#include "model/simulation/host/simlang_loader.hpp"

#include <gtest/gtest.h>

#include "model/simulation/host/sim_host.hpp"
#include "support/load_failure_cases.hpp"

namespace korvella {
namespace {

TEST(CompilerLibrary, OpensTheLibraryAndResolvesItsEntry) {
    CompilerLoad load = open_compiler_library(SIMLANG_LIBRARY_PATH);
    EXPECT_EQ(load.failure, "");
    EXPECT_NE(load.library.handle, nullptr);
    EXPECT_NE(load.library.compile, nullptr);
    EXPECT_NE(load.library.warm_up, nullptr);
}

TEST(CompilerLibrary, FailuresSayWhatWentWrong) {
    for (const LoadFailureCase& c : load_failure_cases(COMPILER_ENTRY_NAME)) {
        SCOPED_TRACE(c.path);
        CompilerLoad load = open_compiler_library(c.path);
        EXPECT_EQ(load.failure, c.failure);
        EXPECT_EQ(load.library.compile, nullptr);
    }
}

TEST(CompilerLibraryDeathTest, StartUpEndsWhenTheLibraryIsMissing) {
    EXPECT_EXIT(load_compiler("/nonexistent/libsimlang.so"), testing::ExitedWithCode(1),
                "could not load: /nonexistent/libsimlang.so");
}

TEST(CompilerLibrary, CompilesThroughTheLoadedLibrary) {
    load_compiler(SIMLANG_LIBRARY_PATH);
    ASSERT_TRUE(is_compiler_loaded());
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    CompilerOutput good = compile_simulation("var x = 1\nx += 2\n", runtime->table);
    EXPECT_EQ(good.error, "");
    EXPECT_FALSE(good.machine_code.empty());
    EXPECT_LT(good.entry, good.machine_code.size());
    CompilerOutput bad = compile_simulation("var x = 1\nx += \n", runtime->table);
    EXPECT_EQ(bad.error.rfind("Line 2: ", 0), 0u) << bad.error;
    EXPECT_TRUE(bad.machine_code.empty());
}

// The warm-up ahead of a first build starts the library's threads and fills their heaps; what the library
// compiles afterwards is what it compiled before.
TEST(CompilerLibrary, AWarmUpLeavesTheCompiledCodeAsItWas) {
    load_compiler(SIMLANG_LIBRARY_PATH);
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    const std::string text = "var x = 1\nvar y = 2\nx += y\n";
    const CompilerOutput before = compile_simulation(text, runtime->table);
    ASSERT_EQ(before.error, "");
    warm_up_compiler(size_t(3) << 20);
    const CompilerOutput after = compile_simulation(text, runtime->table);
    EXPECT_EQ(after.error, "");
    EXPECT_EQ(after.machine_code, before.machine_code);
    EXPECT_EQ(after.entry, before.entry);
}

}  // namespace
}  // namespace korvella
