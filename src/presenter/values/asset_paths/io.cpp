/*
 * Builds a path by trimming the relative part, testing that it stays inside the asset folder, and
 * joining it to the current directory's asset root. The empty string is the one sign of failure,
 * and each step hands it on instead of adding to it. Preview names take the same route, so they
 * share the root and the failure value.
 */
#include "io.hpp"

#include <filesystem>
#include <system_error>

namespace korvella {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string_view trim_leading_separators(std::string_view text) {
    while (!text.empty() && is_separator(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trim_trailing_separators(std::string_view text) {
    while (!text.empty() && is_separator(text.back())) text.remove_suffix(1);
    return text;
}

// Both separators count: a backslash separates folders on the other desktop system.
bool leaves_its_folder(std::string_view relative) {
    // C file calls stop at a NUL, so the path opened could be shorter than the one tested.
    if (relative.find('\0') != std::string_view::npos) return true;
    size_t start = 0;
    // Runs one step past the end so that the last component is tested too: in "a/.." the ".." from
    // 2 is found at k = 4.
    for (size_t k = 0; k <= relative.size(); ++k) {
        if (k < relative.size() && !is_separator(relative[k])) continue;
        // Compares whole components, so a name such as "a..b" passes.
        if (relative.substr(start, k - start) == "..") return true;
        start = k + 1;
    }
    return false;
}

// An unreadable current directory (removed under us) names no asset at all.
std::string asset_folder(std::string_view below) {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return "";
    return current.string() + "/asset/" + std::string(below);
}

std::string asset_file(std::string_view below, std::string_view relative, std::string_view suffix) {
    if (leaves_its_folder(relative)) return "";
    std::string folder = asset_folder(below);
    // Without this return, a failed folder lookup would leave a path relative to the current
    // directory.
    if (folder.empty()) return "";
    return folder + std::string(relative) + std::string(suffix);
}

}  // namespace

std::string get_asset_path(std::string_view relative) { return asset_file("", trim_leading_separators(relative), ""); }

std::string get_music_path() { return asset_folder("audio/music/"); }

std::string get_sound_path(std::string_view name) {
    // Trailing separators go before the suffix is added: "click/" becomes "click.wav", not
    // "click/.wav".
    return asset_file("audio/sound/", trim_trailing_separators(trim_leading_separators(name)), ".wav");
}

std::string get_captured_path(ComponentKind kind, bool immutable) {
    return get_asset_path((immutable ? "?snapshot_imm/" : "?snapshot/") + to_text(kind) + ".png");
}

std::string get_captured_path(int64_t custom_id) {
    return get_asset_path("?snapshot_cc/com_custom_" + std::to_string(custom_id) + ".png");
}

std::string get_captured_path(ComponentKind kind, int64_t custom_id, bool immutable) {
    // Custom components share one kind, so the id tells them apart; immutable is ignored for them.
    if (kind == com_custom) return get_captured_path(custom_id);
    return get_captured_path(kind, immutable);
}

}  // namespace korvella
