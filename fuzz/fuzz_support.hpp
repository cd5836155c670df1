// fuzz_support: what every fuzz target shares. The readers log to standard output; a fuzzer would drown
// in it, so the targets send it to /dev/null (libFuzzer reports on standard error).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace korvella_fuzz {

inline void silence_standard_output() {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    if (null > STDOUT_FILENO) ::close(null);
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A fresh folder of this process below the system's temporary folder, removed when the process exits.
// Aborts when it cannot be made, rather than let a reader write into the working folder.
inline const std::string& scratch_folder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvella-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    static const bool removed_at_exit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }) == 0;
    (void)removed_at_exit;
    return folder;
}

}  // namespace korvella_fuzz
