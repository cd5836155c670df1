#include "model/store/text_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFileNames, OnlyTheWritersOwnPattern) {
    struct NameCase {
        const char* name;
        bool temporary;
    };
    const NameCase cases[] = {
        {"._circuit.data.tmp-a1B2c3", true},
        {".settings.txt.tmp-000000", true},
        {".x.tmp-zzzzzz", true},
        {"._circuit.data.tmp-a1B2c", false},    // five characters
        {"._circuit.data.tmp-a1B2c3d", false},  // seven
        {"._circuit.data.tmp-a1B2c!", false},
        {"_circuit.data.tmp-a1B2c3", false},    // no leading dot
        {"..tmp-a1B2c3", false},                // no target name
        {".tmp-a1B2c3", false},
        {"_circuit.data", false},
        {"circuit.data", false},
        {"", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_temporary_file_name(c.name), c.temporary);
    }
}

void age(const std::string& path, fs::file_time_type::duration by) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

// A killed save leaves its temporary file; the next write into the folder removes it once it is stale, and
// never a file another writer may still be filling, nor anything not of our naming.
TEST(TemporaryFiles, StaleOnesGoWhenTheFolderIsNextWritten) {
    ScratchFolder scratch{};
    std::string stale = scratch.write("f/._circuit.data.tmp-Ab12Cd", "half");
    std::string fresh = scratch.write("f/.settings.txt.tmp-Zz99Yy", "in progress");
    std::string foreign = scratch.write("f/.notes.tmp-ABCDEFG", "not ours");
    std::string below = scratch.write("f/sub/._circuit.data.tmp-Ab12Cd", "another folder");
    age(stale, STALE_TEMPORARY_AGE + std::chrono::minutes(1));
    age(foreign, std::chrono::hours(24));
    age(below, std::chrono::hours(24));
    fs::create_directory(scratch.path("f/.dir.tmp-abcdef"));
    age(scratch.path("f/.dir.tmp-abcdef"), std::chrono::hours(24));

    write_file_atomically(scratch.path("f/circuit.data"), "new");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(below));
    EXPECT_TRUE(fs::is_directory(scratch.path("f/.dir.tmp-abcdef")));
    EXPECT_EQ(scratch.read("f/circuit.data"), "new");
}

}  // namespace
}  // namespace korvella
