/*
 * Loads the OpenAL shared library at run time and checks both outcomes: a table with its entry
 * points filled in, or a failure text that tells a file that can't be loaded from a library that
 * lacks a function.
 */
#include "presenter/audio/openal/openal.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace korvella {
namespace {

TEST(OpenAlLibrary, ResolvesAllTwentyEntryPoints) {
    OpenAlLoad load = open_openal_library(OPENAL_LIBRARY_NAME);
    ASSERT_EQ(load.failure, "");
    // The table is read as a plain array of pointers, which holds only while `OpenAl` has nothing
    // but pointer members.
    const void* const* entries = reinterpret_cast<const void* const*>(&load.table);
    for (size_t k = 0; k < sizeof(OpenAl) / sizeof(void*); ++k) EXPECT_NE(entries[k], nullptr) << "entry " << k;
}

TEST(OpenAlLibrary, FailuresSayWhatWentWrong) {
    std::filesystem::path folder = testing::TempDir();
    std::string missing = (folder / "no_such_openal.so").string();
    std::string text_file = (folder / "not_openal.so").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(text_file) << "this is no shared object, only some text that is long enough to be read\n";
    struct FailureCase {
        std::string path;
        std::string failure;
    };
    const FailureCase cases[] = {
        {missing, "could not load: " + missing + "\n"},
        {text_file, "could not load: " + text_file + "\n(bad format; library may be wrong architecture)\n"},
        {"libc.so.6", "could not import: alcOpenDevice\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.path);
        OpenAlLoad load = open_openal_library(c.path);
        EXPECT_EQ(load.failure, c.failure);
        EXPECT_EQ(load.table.alcOpenDevice, nullptr);
    }
    std::remove(text_file.c_str());
}

}  // namespace
}  // namespace korvella
