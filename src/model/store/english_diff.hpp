// english_diff: a report for translators of the English texts that changed,
// written in the game's data folder as "translations/_english_diff.txt": whole
// lines that changed, and for lines changed in place the words that changed.
// The difference is a longest-common-subsequence walk with a bounded table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/core/globals.hpp"

namespace korvella {

inline constexpr const char* ENGLISH_DIFF_PATH = "translations/_english_diff.txt";
// Most items a list may have, and most table cells, before the diff falls back
// to one hunk between the common start and end (2 bytes a cell).
inline constexpr size_t MAX_DIFF_ITEMS = 65535;
inline constexpr size_t MAX_DIFF_CELLS = 4'000'000;

// One changed entry of a translation check.
struct EnglishChange {
    std::string number{};    // entry number in decimal
    std::string previous{};  // empty for a new entry
    std::string current{};
    bool operator==(const EnglishChange&) const = default;
};

// One run of differences between a and b.
struct DiffHunk {
    int64_t start = 0;  // first removed item of a, or where the additions stand
    std::vector<std::string> removed{};
    std::vector<std::string> added{};
    std::optional<std::string> before{};  // common item right before the run
    std::optional<std::string> after{};   // common item right after the run
    bool operator==(const DiffHunk&) const = default;
};

// Hunks in the order of a.
std::vector<DiffHunk> lcs_diff(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The report's text (empty for no entries), and the report written to disk:
// returns ENGLISH_DIFF_PATH, or "" when there was nothing to write. FileError on failure.
std::string english_diff_text(const std::vector<EnglishChange>& changes);
std::string generate_english_diff_file(const std::vector<EnglishChange>& changes,
                                       const std::string& data_dir = get_game_folders().data);

}  // namespace korvella
