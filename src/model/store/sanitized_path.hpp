// sanitized_path: every path the player can influence, held as a confined path
// below a root folder. Making one from any text never fails: characters and
// forms that file systems refuse or treat specially are dropped, "." and ".."
// components go, and file kinds always end in their extension. Joining with
// `/` keeps the right-hand path below the left-hand folder.
// Four kinds, each its own type, so that one kind cannot stand for another.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/model_types.hpp"  // AsmRelativePath, which schematics store

namespace korvella {

struct SanitizedFolder {
    std::string value{};
    auto operator<=>(const SanitizedFolder&) const = default;
};

struct CircuitPath {
    std::string value{};
    auto operator<=>(const CircuitPath&) const = default;
};

struct IsaSpecPath {
    std::string value{};
    auto operator<=>(const IsaSpecPath&) const = default;
};

template <class P>
concept SanitizedPath = std::same_as<P, SanitizedFolder> || std::same_as<P, AsmRelativePath> ||
    std::same_as<P, CircuitPath> || std::same_as<P, IsaSpecPath>;

// What differs between the kinds; folders have neither extension nor default name.
struct PathKindInfo {
    std::string_view extension{};
    std::string_view default_name{};
    bool is_folder = false;
};

template <SanitizedPath P>
constexpr PathKindInfo path_kind_info() {
    if constexpr (std::same_as<P, SanitizedFolder>)
        return {"", "", true};
    else if constexpr (std::same_as<P, AsmRelativePath>)
        return {".asm", "new_program.asm", false};
    else if constexpr (std::same_as<P, CircuitPath>)
        return {".data", "circuit.data", false};
    else
        return {".isa", "spec.isa", false};
}

// The cleaning rules on a text; allow_drive keeps a leading "X:" (a root's drive).
std::string sanitize_text(std::string_view text, const PathKindInfo& kind, bool allow_drive);
// The file system's form: an absolute text as it is, any other below the current folder.
std::string absolute_text(const std::string& value);
// `/` on texts: the right side loses leading "/" and any "." and ".." components.
std::string join_below(const std::string& folder, const std::string& path);
bool is_parent_or_above_text(const std::string& folder, const std::string& path);

// Making paths.
template <SanitizedPath P>
P sanitize(std::string_view text) {
    return P{sanitize_text(text, path_kind_info<P>(), false)};
}
SanitizedFolder as_sanitized_folder_name(std::string_view text, bool allow_drive);
CircuitPath as_circuit_path(std::string_view text);
// Only for folder texts the system builds itself, never for player text.
SanitizedFolder as_sanitized_folder_name_unsafe(std::string_view text);
// Whether text is already a clean program path (sanitize would keep it).
bool is_sanitized(std::string_view text);

template <SanitizedPath P>
P default_path() {
    return P{std::string(path_kind_info<P>().default_name)};
}
template <SanitizedPath P>
P default_sanitized_file_name() {
    return default_path<P>();
}

// Reading and combining paths.
template <SanitizedPath P>
std::string to_string(const P& path) {
    return path.value;
}
template <SanitizedPath P>
std::string to_absolute_path(const P& path) {
    return absolute_text(path.value);
}
template <SanitizedPath P>
P operator/(const SanitizedFolder& folder, const P& path) {
    return P{join_below(folder.value, path.value)};
}
template <SanitizedPath P>
SanitizedFolder parent(const P& path) {
    size_t slash = path.value.rfind('/');
    return SanitizedFolder{slash == std::string::npos ? "" : path.value.substr(0, slash)};
}
template <SanitizedPath P>
std::string file_name(const P& path) {
    size_t slash = path.value.rfind('/');
    return slash == std::string::npos ? path.value : path.value.substr(slash + 1);
}
std::vector<std::string> split_names(const std::string& value);
template <SanitizedPath P>
std::vector<std::string> names(const P& path) {
    return split_names(path.value);
}

// Ancestry ignores letter case; a path is not its own ancestor.
template <SanitizedPath P>
bool is_parent_or_above(const SanitizedFolder& folder, const P& path) {
    return is_parent_or_above_text(folder.value, path.value);
}
template <SanitizedPath P>
P operator-(const P& path, const SanitizedFolder& folder) {
    if (!is_parent_or_above(folder, path)) return path;
    return P{path.value.substr(folder.value.size() + 1)};
}
template <SanitizedPath P>
P try_replace_parent_or_above(const SanitizedFolder& old_folder, const SanitizedFolder& new_folder, const P& path) {
    if (!is_parent_or_above(old_folder, path)) return path;
    return P{new_folder.value + path.value.substr(old_folder.value.size())};
}

}  // namespace korvella

template <korvella::SanitizedPath P>
struct std::hash<P> {
    size_t operator()(const P& path) const { return std::hash<std::string>{}(path.value); }
};
