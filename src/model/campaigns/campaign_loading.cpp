/*
 * Turns a campaign folder into a Campaign, one level folder at a time. load_campaign puts the map
 * circuit on the board first, then for each folder joins the Level from read_level_folder with the
 * pages from read_hint_pages, and ends with the relations between levels, which need both the
 * finished levels and the map. The readers work through list_entries, whose order by name decides
 * between duplicates, and read_content, which turns an unreadable file into a missing one. Hint
 * files are gathered by number and spread over a run of pages without gaps.
 */
#include "model/campaigns/campaign_loading.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "model/board/schematics.hpp"
#include "model/campaigns/level_labels.hpp"
#include "model/campaigns/level_prerequisites.hpp"
#include "model/campaigns/level_text.hpp"
#include "model/campaigns/level_ui.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/localized_files.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr std::string_view HINT_PREFIX = "hint_";
// Both names start with HINT_PREFIX as well, so read_hint_pages compares them before it looks for
// a number.
constexpr const char* SOLUTION_TEXT = "hint_solution.txt";
constexpr const char* SOLUTION_DATA = "hint_solution.data";

struct FolderEntry {
    std::string name{};
    fs::file_type type = fs::file_type::none;  // of what a link points to; dangling links are left out
};

// Sorted by name, so that levels, hint pages and log lines come out the same on every file system.
std::vector<FolderEntry> list_entries(const std::string& folder) {
    std::vector<FolderEntry> entries{};
    std::error_code error;
    // The error_code forms keep a failing folder from raising: the loop ends, and the entries
    // gathered up to then are still sorted and returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code type_error;
        fs::file_type type = it->status(type_error).type();
        if (type == fs::file_type::not_found || type == fs::file_type::none) continue;
        entries.push_back({it->path().filename().string(), type});
    }
    // A folder that does not exist gives an empty list without a log line.
    if (error && error != std::errc::no_such_file_or_directory) {
        log("Failed to list " + folder + ":", error.message());
    }
    // Names compare byte by byte, so "hint_10.txt" comes before "hint_2.txt"; fill_hint_pages
    // therefore sorts again by number.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

// A content file that is there but cannot be read counts as missing, with a log line: loading goes on.
std::optional<std::string> read_content(const std::string& folder, const std::string& name, bool wrap) {
    try {
        return read_localized_file(folder, name, wrap);
    } catch (const FileError& error) {
        log(error.what());
        return std::nullopt;
    }
}

std::string last_part(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void load_campaign_map(ModelContext& model_ctx, const std::string& campaign_folder) {
    ByteString bytes = file_get_bytes(campaign_folder + "/main/circuit.data", "");
    load_schematic(model_ctx, CAMPAIGN_MAP_SIZE, bytes, LevelKind::sequential, std::nullopt);
}

void read_default_isa(Level& level, const std::string& level_folder) {
    if (std::optional<std::string> text = read_content(level_folder, "default.isa", false)) {
        level.default_isa_spec = *text;
    }
    // The shared folder is known only after meta.txt has been parsed, so this must run later than
    // that. A level's own file that is empty counts like an absent one and also falls back to the
    // shared text.
    if (!level.default_isa_spec.empty() || level.shared_data_folder.empty()) return;
    if (std::optional<std::string> text = read_content(level.shared_data_folder, "default.isa", false)) {
        level.default_isa_spec = *text;
    }
}

// The number n of "hint_n": an optional sign and digits. Negative numbers are left out: sorted first, such
// a page would never be taken and would hold back every later one.
std::optional<int64_t> hint_number(std::string_view digits) {
    std::string_view unsigned_part = digits;
    if (!unsigned_part.empty() && (unsigned_part.front() == '+' || unsigned_part.front() == '-')) {
        unsigned_part.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without this test "+-5" would pass as -5.
    if (unsigned_part.empty() || unsigned_part.front() == '+' || unsigned_part.front() == '-') return std::nullopt;
    int64_t value = 0;
    const char* end = unsigned_part.data() + unsigned_part.size();
    auto [stop, error] = std::from_chars(unsigned_part.data(), end, value);
    // Both tests are needed: a number too large for int64_t sets the error, while "1a" parses as 1
    // and stops short of the end.
    if (error != std::errc{} || stop != end) return std::nullopt;
    // "-0" is let through and means page 0.
    if (digits.front() == '-' && value != 0) return std::nullopt;
    return value;
}

struct NumberedHint {
    int64_t number = 0;
    LevelUi ui{};
};

// Pages 0 .. count - 1: each takes the first text hint of its number, or repeats the page before it.
std::vector<LevelUi> fill_hint_pages(std::vector<NumberedHint> hints, int64_t highest_data_hint) {
    // Stable, so files of equal number keep their name order: "hint_01.txt" sorts before
    // "hint_1.txt" and its text is the one taken.
    std::stable_sort(hints.begin(), hints.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    const int64_t highest_text_hint = hints.empty() ? -1 : hints.back().number;
    // With neither text nor data hints both values are -1 and the count is 0. A data hint can
    // lengthen the run on its own: text hints up to 1 and a data hint 3 give four pages.
    const int64_t count = std::max(highest_data_hint, highest_text_hint) + 1;
    std::vector<LevelUi> pages{};
    // Stays empty until the first text hint is reached: text hints 1 and 3 with a highest data
    // hint of 4 give the pages empty, 1, 1, 3, 3.
    LevelUi running{};
    size_t next = 0;
    for (int64_t i = 0; i < count; ++i) {
        bool taken = false;
        // A second file of the same number ("hint_01.txt" beside "hint_1.txt") is passed over.
        for (; next < hints.size() && hints[next].number <= i; ++next) {
            if (hints[next].number != i || taken) continue;
            running = hints[next].ui;
            taken = true;
        }
        pages.push_back(running);
    }
    return pages;
}

}  // namespace

std::vector<std::string> list_level_folders(const std::string& campaign_folder) {
    std::vector<std::string> names{};
    for (const FolderEntry& entry : list_entries(campaign_folder)) {
        if (entry.type == fs::file_type::directory) names.push_back(entry.name);
    }
    return names;
}

Level read_level_folder(const std::string& level_folder) {
    Level level{};
    level.level_id = last_part(level_folder);
    // Comes first because it sets shared_data_folder for read_default_isa. parse_level_text also
    // lifts the gate and delay limits, so a folder without this file keeps the values a new Level
    // starts with.
    if (std::optional<std::string> text = read_content(level_folder, "meta.txt", true)) {
        parse_level_text(level, level_folder, *text);
    }
    if (std::optional<std::string> text = read_content(level_folder, "label.txt", true)) {
        parse_level_localized_labels(level, level_folder, *text);
    }
    read_default_isa(level, level_folder);
    if (std::optional<std::string> text = read_content(level_folder, "ui.txt", true)) {
        // The UI is stored along with its error text, whereas read_level_ui_file swaps a faulty
        // one for an empty UI.
        level.level_ui = parse_level_ui(*text);
        if (!level.level_ui.error.empty()) log("UI error in " + level_folder + ": " + level.level_ui.error);
    }
    return level;
}

std::optional<HintFileName> read_hint_file_name(std::string_view name) {
    if (!name.starts_with(HINT_PREFIX)) return std::nullopt;
    size_t dot = name.find('.');
    // Exactly one dot is allowed: "hint_07.txt" splits into "hint_07" and "txt" and gives number
    // 7, while "hint_7.a.txt" is turned down.
    if (dot == std::string::npos || name.find('.', dot + 1) != std::string::npos) return std::nullopt;
    std::string_view stem = name.substr(0, dot);
    std::string_view extension = name.substr(dot + 1);
    if (stem.size() <= HINT_PREFIX.size() || (extension != "txt" && extension != "data")) return std::nullopt;
    std::optional<int64_t> number = hint_number(stem.substr(HINT_PREFIX.size()));
    if (!number) return std::nullopt;
    return HintFileName{*number, extension == "txt"};
}

LevelUi read_level_ui_file(const std::string& level_folder, const std::string& name) {
    std::optional<std::string> text = read_content(level_folder, name, true);
    LevelUi ui = parse_level_ui(text.value_or(""));
    if (ui.error.empty()) return ui;
    log("UI error in " + level_folder + "/" + name + ": " + ui.error);
    // A faulty hint still counts as the text of its page, so that page is empty and does not
    // repeat the one before it.
    return {};
}

HintPages read_hint_pages(const std::string& level_folder) {
    HintPages pages{};
    std::vector<NumberedHint> hints{};
    int64_t highest_data_hint = -1;
    for (const FolderEntry& entry : list_entries(level_folder)) {
        const std::string& name = entry.name;
        // The type is that of a link's target, so a link to a file passes and a folder named like
        // a hint file does not.
        if (entry.type != fs::file_type::regular) continue;
        if (name == SOLUTION_TEXT) {
            pages.solution_ui = read_level_ui_file(level_folder, name);
            continue;
        }
        if (name == SOLUTION_DATA) {
            // The data file only marks that a solution page exists. The test keeps a text page
            // already read, so the result does not depend on which of the two comes first.
            if (!pages.solution_ui) pages.solution_ui = LevelUi{};
            continue;
        }
        std::optional<HintFileName> hint = read_hint_file_name(name);
        if (!hint) continue;
        // 999 is the last number accepted, which bounds the result at 1000 pages.
        if (hint->number > MAX_HINT_NUMBER) {
            log("Hint file skipped, its number is too large: " + level_folder + "/" + name);
            continue;
        }
        // A data hint adds its number alone; its content is not read here.
        if (hint->is_text)
            hints.push_back({hint->number, read_level_ui_file(level_folder, name)});
        else
            highest_data_hint = std::max(highest_data_hint, hint->number);
    }
    pages.hint_uis = fill_hint_pages(std::move(hints), highest_data_hint);
    return pages;
}

Campaign load_campaign(ModelContext& model_ctx, const std::string& campaign_folder) {
    load_campaign_map(model_ctx, campaign_folder);
    Campaign result{};
    // The folder "main" is read like a level too, although it holds the map circuit; the
    // derivation knows its name and does not report it as unused.
    for (const std::string& name : list_level_folders(campaign_folder)) {
        const std::string level_folder = campaign_folder + "/" + name;
        Level level = read_level_folder(level_folder);
        HintPages pages = read_hint_pages(level_folder);
        level.solution_ui = std::move(pages.solution_ui);
        level.hint_uis = std::move(pages.hint_uis);
        // The key equals level_id, which read_level_folder takes from the last part of the same
        // path.
        result.levels[name] = std::move(level);
    }
    derive_level_relations(result, order_campaign_map(model_ctx.schematic), campaign_folder);
    return result;
}

}  // namespace korvella
