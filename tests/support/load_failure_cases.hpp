// load_failure_cases: the three ways a library the program needs at start fails to load, each with the lines
// it must give: no file there, a file that is no library, and a library without the entry point.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvella {

struct LoadFailureCase {
    std::string path;
    std::string failure;
};

// `first_entry` is the first entry point the loader looks for; libc has none of ours.
inline std::vector<LoadFailureCase> load_failure_cases(const std::string& first_entry) {
    std::filesystem::path folder = testing::TempDir();
    std::string own = std::to_string(::getpid());  // test programs may run side by side
    std::string missing = (folder / ("no_such_library_" + own + ".so")).string();
    std::string text_file = (folder / ("not_a_library_" + own + ".so")).string();
    std::ofstream(text_file) << "this is no shared object, only some text that is long enough to be read\n";
    return {
        {missing, "could not load: " + missing + "\n"},
        {text_file, "could not load: " + text_file + "\n(bad format; library may be wrong architecture)\n"},
        {"libc.so.6", "could not import: " + first_entry + "\n"},
    };
}

}  // namespace korvella
