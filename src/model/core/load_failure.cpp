/*
 * Builds the messages for a library that can't be loaded or lacks an entry point; the caller does
 * the writing.
 */
#include "model/core/load_failure.hpp"

namespace korvella {

namespace {

// The loader's words for a file that is no library of this machine.
bool is_bad_format(std::string_view reason) {
    return reason.find("invalid ELF header") != std::string_view::npos ||
           reason.find("wrong ELF class") != std::string_view::npos ||
           reason.find("ELF file") != std::string_view::npos || reason.find("file too short") != std::string_view::npos;
}

}  // namespace

std::string library_load_failure(std::string_view path, const char* reason) {
    std::string text = "could not load: " + std::string(path);
    // Null is tested first because a string_view can't be built from a null pointer. The hint's
    // newline comes before it, since the closing one is added below.
    if (reason != nullptr && is_bad_format(reason)) text += "\n(bad format; library may be wrong architecture)";
    return text + "\n";
}

std::string library_import_failure(std::string_view entry_name) {
    return "could not import: " + std::string(entry_name) + "\n";
}

}  // namespace korvella
