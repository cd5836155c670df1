// The objects of C parts kept by their text: found for the same whole text only, freed least lately used
// first, and a build that joins kept objects gives the code a build from scratch gives.
#include "kept_parts.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler.hpp"
#include "elf_object.hpp"
#include "tcc_driver.hpp"

namespace {

using namespace simlang;

size_t open_files() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

std::vector<uint8_t> object_bytes(int fd) { return read_elf_object(fd).bytes; }

std::string c_function(int k) { return "int f" + std::to_string(k) + "(void) { return " + std::to_string(k) + "; }\n"; }

// Keeps the object of `text`, compiled here; the caller's descriptor is closed, as a build closes its own.
void keep_compiled(KeptParts& kept, const std::string& text) {
    TccObject object = compile_c_to_object(text);
    ASSERT_GE(object.fd, 0) << object.error;
    keep_part(kept, text, object.fd);
    close_object(object);
}

TEST(KeptParts, FindsTheObjectOfTheSameWholeTextOnly) {
    KeptParts kept;
    const std::string text = c_function(1) + c_function(2);
    keep_compiled(kept, text);
    const int found = find_kept_part(kept, text);
    ASSERT_GE(found, 0);
    TccObject fresh = compile_c_to_object(text);
    EXPECT_EQ(object_bytes(found), object_bytes(fresh.fd));
    close_object(fresh);
    close(found);
    std::string last_byte_changed = text;
    last_byte_changed.back() = ' ';
    for (const std::string& other : {last_byte_changed, text.substr(0, text.size() - 1), text + "\n",
                                     c_function(2) + c_function(1), std::string{}}) {
        EXPECT_EQ(find_kept_part(kept, other), -1) << other;
    }
    EXPECT_EQ(kept.found, 1u);
    forget_kept_parts(kept);
}

TEST(KeptParts, FreesTheLeastLatelyUsedBeyondTheBoundAndLeavesNoFileOpen) {
    const size_t files_before = open_files();
    KeptParts kept;
    for (int k = 0; k < int(KEPT_PARTS_MAX); ++k) keep_compiled(kept, c_function(k));
    // The first is used again, so the second is the least lately used when one more comes.
    const int first = find_kept_part(kept, c_function(0));
    ASSERT_GE(first, 0);
    close(first);
    keep_compiled(kept, c_function(int(KEPT_PARTS_MAX)));
    EXPECT_EQ(kept.parts.size(), KEPT_PARTS_MAX);
    for (int k : {0, 2, int(KEPT_PARTS_MAX)}) {
        const int found = find_kept_part(kept, c_function(k));
        EXPECT_GE(found, 0) << k;
        if (found >= 0) close(found);
    }
    EXPECT_EQ(find_kept_part(kept, c_function(1)), -1);
    // Keeping a text already kept keeps it once.
    keep_compiled(kept, c_function(0));
    EXPECT_EQ(kept.parts.size(), KEPT_PARTS_MAX);
    forget_kept_parts(kept);
    EXPECT_EQ(open_files(), files_before);
}

// Functions that call each other and a main program that calls them all; `edit` changes one of them.
struct ProgramEdit {
    const char* name = "";
    int function = -1;      // whose constant changes, or -1
    bool main_too = false;  // the main program stores one more value
};

std::string program_of_functions(const ProgramEdit& edit) {
    constexpr int FUNCTIONS = 10;
    std::string text{};
    for (int f = 0; f < FUNCTIONS; ++f) {
        const int key = f == edit.function ? 9999 : f * 7;
        text += "def f" + std::to_string(f) + "(x: U64) U64 {\n    var y = x ^ U64 " + std::to_string(key) + "\n";
        for (int s = 0; s < 40; ++s) text += "    y = y * 3 + U64 " + std::to_string(s) + "\n";
        if (f > 0) text += "    y = y ^ f" + std::to_string(f - 1) + "(y >> 3)\n";
        text += "    return y\n}\n";
    }
    text += "var a = U64 1\n";
    for (int f = 0; f < FUNCTIONS; ++f) text += "a = f" + std::to_string(f) + "(a)\n";
    text += "store(Ptr 4096, a)\n";
    if (edit.main_too) text += "store(Ptr 4104, a + U64 1)\n";
    return text;
}

struct PartCounts {
    uint64_t found = 0;
    uint64_t kept = 0;
};

PartCounts part_counts() {
    KeptParts& kept = process_kept_parts();
    std::lock_guard<std::mutex> guard(kept.lock);
    return {kept.found, kept.kept};
}

void expect_same_code(const CompileOutcome& a, const CompileOutcome& b) {
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.entry, b.entry);
    EXPECT_EQ(a.stack_bytes, b.stack_bytes);
    EXPECT_EQ(a.segments, b.segments);
    EXPECT_EQ(a.layout, b.layout);
}

TEST(KeptParts, AnEditedProgramJoinsItsUnchangedPartsAndBuildsAsFromScratch) {
    ASSERT_TRUE(c_compiler_process_exists());
    setenv("SIMLANG_C_PART_BYTES", "1", 1);
    const ProgramEdit edits[] = {
        {"one function", 4, false},
        {"the first function, which the others call", 0, false},
        {"the main program", -1, true},
        {"a function and the main program", 7, true},
    };
    const std::string original = program_of_functions({});
    for (const ProgramEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        forget_kept_parts(process_kept_parts());
        const CompileOutcome before = compile_program(original, nullptr);
        ASSERT_EQ(before.error, "");
        const PartCounts after_original = part_counts();
        const std::string edited = program_of_functions(edit);
        const CompileOutcome reusing = compile_program(edited, nullptr);
        ASSERT_EQ(reusing.error, "");
        const PartCounts after_edit = part_counts();
        EXPECT_GT(after_edit.found, after_original.found);  // unchanged parts joined as kept
        EXPECT_GT(after_edit.kept, after_original.kept);    // the changed ones compiled again
        EXPECT_NE(reusing.code, before.code);
        setenv("SIMLANG_KEEP_PARTS", "0", 1);
        const CompileOutcome from_scratch = compile_program(edited, nullptr);
        unsetenv("SIMLANG_KEEP_PARTS");
        ASSERT_EQ(from_scratch.error, "");
        EXPECT_EQ(part_counts().found, after_edit.found);
        expect_same_code(reusing, from_scratch);
        // Back to the original: every part is kept, and the code is the first build's.
        expect_same_code(compile_program(original, nullptr), before);
        EXPECT_EQ(part_counts().kept, after_edit.kept);
    }
    forget_kept_parts(process_kept_parts());
    unsetenv("SIMLANG_C_PART_BYTES");
}

}  // namespace
