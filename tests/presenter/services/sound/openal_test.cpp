/*
 * Loads the OpenAL library by name and checks both outcomes: a fully resolved table, or a failure
 * text with alcOpenDevice left null.
 */
#include "presenter/services/sound/openal/openal.hpp"

#include <gtest/gtest.h>

#include "support/load_failure_cases.hpp"

namespace korvella {
namespace {

TEST(OpenAlLibrary, ResolvesAllTwentyEntryPoints) {
    OpenAlLoad load = open_openal_library(OPENAL_LIBRARY_NAME);
    ASSERT_EQ(load.failure, "");
    // Reads the table as an array of pointers, which holds only while every member is a pointer of
    // that size.
    const void* const* entries = reinterpret_cast<const void* const*>(&load.table);
    for (size_t k = 0; k < sizeof(OpenAl) / sizeof(void*); ++k) EXPECT_NE(entries[k], nullptr) << "entry " << k;
}

TEST(OpenAlLibrary, FailuresSayWhatWentWrong) {
    for (const LoadFailureCase& c : load_failure_cases("alcOpenDevice")) {
        SCOPED_TRACE(c.path);
        OpenAlLoad load = open_openal_library(c.path);
        EXPECT_EQ(load.failure, c.failure);
        EXPECT_EQ(load.table.alcOpenDevice, nullptr);
    }
}

}  // namespace
}  // namespace korvella
