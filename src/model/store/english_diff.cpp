/*
 * Reports how English texts changed, as a file of marked-up differences. english_diff_text writes
 * new entries whole and compares changed ones line by line through lcs_diff; hunks that replace as
 * many lines as they remove are compared again word by word with the same function. lcs_diff fills
 * a table and walks it back when the lists are small enough, and otherwise settles for one coarse
 * hunk. generate_english_diff_file writes the result only when there is something to report.
 */
#include "model/store/english_diff.hpp"

#include <algorithm>

#include "model/store/text_files.hpp"

namespace korvella {

namespace {

constexpr const char* REPORT_HEADER =
    "=== The text inside -- is deprecated, while the text inside ++ is the replacement ===\n\n";

// T[i][j]: length of the common subsequence of a[0..i) and b[0..j).
struct LcsTable {
    // One row of cells: b's length plus one. Row 0 and column 0 stand for empty prefixes and stay
    // 0, so the recurrence needs no edge cases.
    size_t width = 0;
    // A cell never exceeds the shorter list's length, so MAX_DIFF_ITEMS must not go above 65535
    // while cells are 16 bits wide.
    std::vector<uint16_t> cells{};
    uint16_t at(size_t i, size_t j) const { return cells[i * width + j]; }
};

LcsTable fill_table(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    LcsTable table{b.size() + 1, std::vector<uint16_t>((a.size() + 1) * (b.size() + 1), 0)};
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j) {
            uint16_t& cell = table.cells[(i + 1) * table.width + j + 1];
            // Equal items extend the diagonal; otherwise the better neighbour is carried on. Row
            // by row, the three cells read here are already final.
            cell = a[i] == b[j] ? static_cast<uint16_t>(table.at(i, j) + 1) : std::max(table.at(i + 1, j), table.at(i, j + 1));
        }
    }
    return table;
}

// Hunks come out last first with reversed lists; tidy them into a's order.
std::vector<DiffHunk> tidy_hunks(std::vector<DiffHunk> hunks) {
    std::vector<DiffHunk> result;
    for (auto hunk = hunks.rbegin(); hunk != hunks.rend(); ++hunk) {
        // Two matches in a row leave a hunk with nothing in it between them.
        if (hunk->removed.empty() && hunk->added.empty()) continue;
        std::reverse(hunk->removed.begin(), hunk->removed.end());
        std::reverse(hunk->added.begin(), hunk->added.end());
        result.push_back(std::move(*hunk));
    }
    return result;
}

// Follows the table from its far corner to the start, collecting differences between matches. For
// a = p q r and b = p s r, it matches r, removes q, adds s and matches p, which leaves one hunk:
// start 1, q removed, s added, before p, after r.
std::vector<DiffHunk> walk_back(const LcsTable& table, const std::vector<std::string>& a,
                                const std::vector<std::string>& b) {
    std::vector<DiffHunk> hunks{DiffHunk{static_cast<int64_t>(a.size())}};
    size_t i = a.size();
    size_t j = b.size();
    while (i > 0 && j > 0) {
        // A removal is tried before an addition, which settles ties. The last branch is reached
        // only when dropping either item would shorten the common subsequence, so the two items
        // are equal there.
        if (table.at(i, j) == table.at(i - 1, j)) {
            hunks.back().removed.push_back(a[--i]);
            hunks.back().start = static_cast<int64_t>(i);
        } else if (table.at(i, j) == table.at(i, j - 1)) {
            hunks.back().added.push_back(b[--j]);
        } else {
            --i;
            --j;
            hunks.back().before = a[i];
            // The matched item closes the later hunk as its before and opens the earlier one as
            // its after. Starting at i is already right for a hunk that gets additions only.
            hunks.push_back(DiffHunk{static_cast<int64_t>(i), {}, {}, std::nullopt, a[i]});
        }
    }
    while (j > 0) hunks.back().added.push_back(b[--j]);
    while (i > 0) {
        hunks.back().removed.push_back(a[--i]);
        hunks.back().start = static_cast<int64_t>(i);
    }
    return tidy_hunks(std::move(hunks));
}

// Past the table's bounds: one hunk for everything between the common start and end.
std::vector<DiffHunk> single_hunk_diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
    size_t suffix = 0;
    // The suffix may not reach into the prefix, or an item would be counted twice: for a = x and b
    // = x x the prefix takes a's only item, and one x is left as added.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    DiffHunk hunk{static_cast<int64_t>(prefix)};
    hunk.removed.assign(a.begin() + static_cast<int64_t>(prefix), a.end() - static_cast<int64_t>(suffix));
    hunk.added.assign(b.begin() + static_cast<int64_t>(prefix), b.end() - static_cast<int64_t>(suffix));
    if (hunk.removed.empty() && hunk.added.empty()) return {};
    if (prefix > 0) hunk.before = a[prefix - 1];
    if (suffix > 0) hunk.after = a[a.size() - suffix];
    return {hunk};
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Starts with one empty part, so an empty text gives one part and not none. Repeated
    // separators give empty parts, which lets join restore double spaces.
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == separator) parts.emplace_back();
        else parts.back().push_back(c);
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? "" : " ") + parts[k];
    return text;
}

void append_word_changes(std::string& out, int64_t line, const std::string& removed, const std::string& added) {
    for (const DiffHunk& words : lcs_diff(split(removed, ' '), split(added, ' '))) {
        out += "Line " + std::to_string(line) + ": ";
        if (words.before) out += *words.before + " ";
        if (!words.removed.empty()) out += "--" + join(words.removed) + "--";
        if (!words.added.empty()) out += "++" + join(words.added) + "++";
        if (words.after) out += " " + *words.after;
        out += "\n";
    }
}

void append_line_range(std::string& out, const DiffHunk& hunk) {
    // start counts from 0 and the report from 1, and the range takes in the context lines. With
    // start 4, two lines removed and both neighbours present, it reads 4-7.
    int64_t first = hunk.start + 1 - (hunk.before ? 1 : 0);
    int64_t last = hunk.start + static_cast<int64_t>(hunk.removed.size()) + (hunk.after ? 1 : 0);
    out += "Line " + std::to_string(first) + "-" + std::to_string(last) + ":\n";
    if (hunk.before) out += "  " + *hunk.before + "\n";
    for (const std::string& line : hunk.removed) out += "- " + line + "\n";
    for (const std::string& line : hunk.added) out += "+ " + line + "\n";
    if (hunk.after) out += "  " + *hunk.after + "\n";
}

void append_changed_entry(std::string& out, const EnglishChange& change) {
    out += "\n";
    for (const DiffHunk& hunk : lcs_diff(split(change.previous, '\n'), split(change.current, '\n'))) {
        // Unequal counts leave no way to pair old lines with new ones, so the hunk is shown as
        // whole lines.
        if (hunk.removed.size() != hunk.added.size()) {
            append_line_range(out, hunk);
            continue;
        }
        for (size_t k = 0; k < hunk.removed.size(); ++k) {
            append_word_changes(out, hunk.start + 1, hunk.removed[k], hunk.added[k]);
        }
    }
    out += "\n\n";
}

// Written like an entry of a language file.
void append_new_entry(std::string& out, const EnglishChange& change) {
    // A text of several lines starts on a line of its own below the number; a single line follows
    // the number after a space.
    out += (change.current.find('\n') != std::string::npos ? "\n" : " ") + change.current + "\n\n\n";
}

}  // namespace

std::vector<DiffHunk> lcs_diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // The lengths are tested before the product, so the multiplication only sees bounded sizes.
    bool fits = a.size() <= MAX_DIFF_ITEMS && b.size() <= MAX_DIFF_ITEMS &&
                (a.size() + 1) * (b.size() + 1) <= MAX_DIFF_CELLS;
    if (!fits) return single_hunk_diff(a, b);
    return walk_back(fill_table(a, b), a, b);
}

std::string english_diff_text(const std::vector<EnglishChange>& changes) {
    std::string out;
    for (const EnglishChange& change : changes) {
        out += "$" + change.number;
        // An empty previous text is what marks an entry as new.
        if (change.previous.empty()) append_new_entry(out, change);
        else append_changed_entry(out, change);
    }
    // With no changes the header is left out too; generate_english_diff_file relies on the empty
    // text to skip writing.
    return out.empty() ? out : REPORT_HEADER + out;
}

std::string generate_english_diff_file(const std::vector<EnglishChange>& changes, const std::string& data_dir) {
    std::string text = english_diff_text(changes);
    // A report from an earlier run is left in place in this case.
    if (text.empty()) return "";
    // The two parts are joined without adding a separator. The returned path leaves out data_dir,
    // so a caller must put it in front to open the file.
    write_file_atomically(data_dir + ENGLISH_DIFF_PATH, text);
    return ENGLISH_DIFF_PATH;
}

}  // namespace korvella
