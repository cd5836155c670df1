// include_files: where an included program file lies and what it holds.
// Program paths are relative to the program folder, "/"-separated and
// normalised; an include may not leave that folder, neither by "..", nor by an
// absolute path, nor through a link. The only file-system access of the
// assembler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvella {

enum IncludeLookupKind : uint8_t {
    il_found,
    il_missing,     // no file of that name (a folder does not count)
    il_outside,     // the path or a link leads out of the program folder
    il_unreadable,  // there, but it could not be read
};

struct IncludeLookup {
    IncludeLookupKind kind = il_missing;
    std::string text{};  // il_found: the whole file
    bool operator==(const IncludeLookup&) const = default;
};

// "\" becomes "/", "." and empty components go and ".." removes the component
// before it; a ".." with nothing before it stays, and so does a leading "/".
std::string normalize_program_path(std::string_view path);
// The folder part with its final "/", or "" when there is none.
std::string folder_of(const std::string& path);
// path is normalised and relative to base_path.
IncludeLookup read_include(const std::string& base_path, const std::string& path);

}  // namespace korvella
