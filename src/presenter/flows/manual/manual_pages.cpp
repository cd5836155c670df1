/*
 * Builds the manual's tree by a recursive walk over its folders, keeping only branches that hold
 * an unlocked page. get_manual_entry_unlocked_pages gathers the unlocked page names first, since
 * every folder is tested against them. load_folder_body then fills a node and calls
 * load_sub_folder for each sub-folder, which calls back into load_folder_body. The previous tree
 * is followed alongside by folder name, so folders that were open stay open.
 */
#include "presenter/flows/manual/manual_pages.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "model/core/level_types.hpp"
#include "model/core/model_state.hpp"
#include "model/store/localized_files.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/unicode_text.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

constexpr const char* MANUAL_FOLDER = "manual";
constexpr const char* TITLE_FILE = "title.txt";
constexpr const char* PAGE_FILE = "doc.txt";
// Sub-folder names in byte order; files and links are not walked.
std::vector<std::string> sub_folder_names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overloads a missing or unreadable folder ends the loop instead of
    // throwing, and the names found so far are returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Links are tested first because is_directory follows them; a link to a parent folder
        // would make the walk endless.
        if (it->is_symlink(error) || !it->is_directory(error)) continue;
        names.push_back(it->path().filename().string());
    }
    // Directory iteration has no defined order, so sorting is what makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// An empty name would begin every path and unlock the whole manual.
bool is_unlocked_page(const std::string& relative_path, const std::vector<std::string>& page_names) {
    const std::string path = to_lower_case(relative_path);
    // The comparison is on plain text, not on whole folder names: "gates" unlocks "gates",
    // "gates/and" and "gates2" alike.
    return std::any_of(page_names.begin(), page_names.end(),
                       [&](const std::string& name) { return !name.empty() && path.starts_with(name); });
}

struct ManualLoad {
    std::vector<std::string> page_names{};  // lower-cased
};

// Declared ahead because this function and load_folder_body call each other.
std::optional<ManualNode> load_sub_folder(const ManualLoad& load, const std::string& folder,
                                          const std::string& relative_path, const ManualNode* previous);

// Fills in what both kinds of folder share: the page's lock, the kept children in order.
void load_folder_body(const ManualLoad& load, ManualNode& node, const std::string& folder,
                      const std::string& relative_path, const ManualNode* previous) {
    node.expanded = previous != nullptr && previous->expanded;
    // A folder without the page file is never unlocked itself, but can still appear as a topic for
    // the pages below it.
    node.unlocked = fs::exists(folder + "/" + PAGE_FILE) && is_unlocked_page(relative_path, load.page_names);
    // The pointers lead into the previous tree, which must stay alive and unchanged until the walk
    // returns.
    std::map<std::string, const ManualNode*> previous_children;
    if (previous != nullptr) {
        for (const ManualNode& child : previous->children) previous_children[child.name] = &child;
    }
    for (const std::string& name : sub_folder_names(folder)) {
        auto before = previous_children.find(name);
        std::optional<ManualNode> child =
            load_sub_folder(load, folder + "/" + name, relative_path.empty() ? name : relative_path + "/" + name,
                            before == previous_children.end() ? nullptr : before->second);
        // The child's own children have already been filtered this way, so a non-empty list means
        // there is an unlocked page somewhere below.
        if (child && (child->unlocked || !child->children.empty())) node.children.push_back(std::move(*child));
    }
    // false sorts before true, so topics that are not pages come first, then the pages, each group
    // by title. Equal titles keep the folder name order, as the sort is stable.
    std::stable_sort(node.children.begin(), node.children.end(), [](const ManualNode& a, const ManualNode& b) {
        return std::tie(a.unlocked, a.title) < std::tie(b.unlocked, b.title);
    });
}

std::optional<ManualNode> load_sub_folder(const ManualLoad& load, const std::string& folder,
                                          const std::string& relative_path, const ManualNode* previous) {
    std::optional<std::string> title = read_localized_file(folder, TITLE_FILE, false);
    // A folder without a title is dropped together with everything below it, pages included.
    if (!title) return std::nullopt;
    ManualNode node{.title = std::string(strip(*title)), .name = fs::path(folder).filename().string()};
    load_folder_body(load, node, folder, relative_path, previous);
    return node;
}

std::string manual_root() { return get_asset_path(MANUAL_FOLDER); }

bool is_sandbox_or_foundry(const std::string& level_id) {
    return level_id == to_text(bl_sandbox) || level_id == to_text(bl_foundry);
}

}  // namespace

void add_level_pages(const std::string& level_id, std::vector<std::string>& page_names) {
    auto level = campaign.levels.find(level_id);
    if (level == campaign.levels.end()) return;
    for (const std::string& page : level->second.unlocks_pages) page_names.push_back(to_lower_case(page));
}

ManualNode get_manual_entry_unlocked_pages(const ManualNode* previous) {
    ManualLoad load{};
    if (is_sandbox_or_foundry(loaded_level)) {
        for (const auto& [level_id, level] : campaign.levels) add_level_pages(level_id, load.page_names);
    } else {
        // An entry in level_progress is enough; whether the level was completed is not looked at.
        for (const auto& [level_id, progress] : level_progress) add_level_pages(level_id, load.page_names);
        // The loaded level may have no progress entry yet. If it has one its names are added
        // twice, which does not change the prefix test.
        add_level_pages(loaded_level, load.page_names);
    }
    const std::string root = manual_root();
    // The root is built here and not by load_sub_folder, so it needs no title file and is returned
    // even when it has no children.
    ManualNode node{.name = fs::path(root).filename().string()};
    load_folder_body(load, node, root, "", previous);
    return node;
}

std::string get_manual_entry_path(const std::string& page) {
    return to_absolute_path(as_sanitized_folder_name_unsafe(manual_root()) / as_sanitized_folder_name(page, false));
}

std::string get_manual_entry_content(const std::string& page) {
    // An empty text can mean a missing page file as well as an empty one; callers cannot tell them
    // apart.
    return read_localized_file(get_manual_entry_path(page), PAGE_FILE, false).value_or("");
}

}  // namespace korvella
