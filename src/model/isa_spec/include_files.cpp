/*
 * Turns program paths into one normal spelling and reads included files from below a base folder.
 * read_include tests the path twice: first as text, then, with links resolved, by comparing
 * canonical paths. File-system errors come back as lookup kinds, not as exceptions.
 */
#include "model/isa_spec/include_files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace korvella {

namespace fs = std::filesystem;

namespace {

bool escapes(const std::string& path) { return path.starts_with('/') || path == ".." || path.starts_with("../"); }

// Whether path lies below folder, both canonical.
bool is_below(const fs::path& folder, const fs::path& path) {
    // Compares whole components, so /a/bc is not below /a/b; the second test keeps the folder from
    // counting as below itself.
    auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end() && path_at != path.end();
}

}  // namespace

std::string normalize_program_path(std::string_view path) {
    std::vector<std::string> kept;
    std::string part;
    auto close_part = [&] {
        if (part == "..") {
            // A ".." already kept cannot be undone by another: "../../a" stays whole, while
            // "a/../b" becomes "b".
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else {
                kept.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            kept.push_back(part);
        }
        part.clear();
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            close_part();
        } else {
            part.push_back(c);
        }
    }
    // The last component has no separator after it to close it.
    close_part();
    std::string normalized = !path.empty() && (path.front() == '/' || path.front() == '\\') ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) normalized += (i > 0 ? "/" : "") + kept[i];
    return normalized;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

IncludeLookup read_include(const std::string& base_path, const std::string& path) {
    if (escapes(path)) return {il_outside, ""};
    std::error_code error;
    fs::path folder = fs::weakly_canonical(base_path.empty() ? fs::path(".") : fs::path(base_path), error);
    if (error) return {il_missing, ""};
    // weakly_canonical also accepts paths that do not exist, so a missing file normally gets as
    // far as the is_regular_file test.
    fs::path target = fs::weakly_canonical(folder / path, error);
    if (error) return {il_missing, ""};
    if (!is_below(folder, target)) return {il_outside, ""};
    if (!fs::is_regular_file(target, error)) return {il_missing, ""};
    std::ifstream file(target, std::ios::binary);
    if (!file) return {il_unreadable, ""};
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return {il_unreadable, ""};
    return {il_found, std::move(text)};
}

}  // namespace korvella
