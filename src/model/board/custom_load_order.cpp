/*
 * Walks a folder tree for custom components, sorts them by their dependencies and loads them in
 * that order. The walk fills one scan with ids, names and dependencies, and settles duplicate ids
 * on disk as it meets them. The sort works on that scan alone, after which loading opens each file
 * a second time and takes the id from there. A folder that cannot be read or given a new id is
 * logged or skipped, and the rest goes on.
 */
#include "model/board/custom_load_order.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "model/board/board_files.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/schematics.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/random.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace {

std::string custom_name(const std::string& path, const CustomScan& scan) {
    // Cuts the root and its separator: with root "data/cc" the prefix is 8, and "data/cc/alu/add"
    // becomes "alu/add". The min turns a path shorter than the prefix into an empty name, where
    // substr would throw.
    std::string name = path.substr(std::min(path.size(), static_cast<size_t>(scan.prefix_length)));
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool is_known(const CustomScan& scan, int64_t custom_id) {
    return std::find(scan.ids.begin(), scan.ids.end(), custom_id) != scan.ids.end();
}

// Never 0 and never an id this walk has seen.
int64_t fresh_custom_id(const CustomScan& scan) {
    // Starting at 0 forces the first draw. A file found later may still carry the drawn id; it
    // then counts as the duplicate and gets a new one itself.
    int64_t custom_id = 0;
    while (custom_id == 0 || is_known(scan, custom_id)) {
        custom_id = random_int(0, std::numeric_limits<int64_t>::max());
    }
    return custom_id;
}

ByteString with_new_id(const SchematicState& state, int64_t custom_id) {
    return state_to_binary(custom_id, state.schematic, state.design, state.gate, state.delay, state.menu_visible,
                           state.clock_speed, state.description, state.hub_id, state.hub_description, state.sync_state,
                           state.reserved_bytes);
}

// Gives the file of a folder a new id, keeping a copy of the original first; nothing when that fails.
std::optional<int64_t> give_new_id(const std::string& folder, const std::string& file, const ByteString& bytes,
                                   const CustomScan& scan) {
    // The whole file is parsed, not just the header, because every part of it has to be written
    // out again under the new id.
    SchematicReadStatus status = srs_whole;
    SchematicState state = parse_state(bytes, false, status);
    // Data that cannot be used whole is never written back.
    if (!is_usable_read(status, file)) return std::nullopt;
    int64_t custom_id = fresh_custom_id(scan);
    try {
        // Order matters: the new content is built first, so a failure there leaves the disk
        // untouched, and the copy of the original must exist before the file is replaced.
        ByteString rewritten = with_new_id(state, custom_id);
        if (!create_free_copy(folder, DUPLICATE_ID_BACKUP_STEM, DUPLICATE_ID_BACKUP_EXTENSION, bytes)) {
            return std::nullopt;
        }
        replace_file_bytes_through(file, folder + "/" + CUSTOM_REWRITE_FILE, rewritten);
    } catch (const InternalError&) {
        // Caught ahead of ModelError so that an internal error travels on instead of being logged
        // as a bad file.
        throw;
    } catch (const ModelError& error) {
        log("Failed to give " + file + " a new custom id: " + error.what());
        return std::nullopt;
    }
    log_silent("Gave", file, "the new custom id", custom_id);
    return custom_id;
}

void add_custom_folder(const std::string& folder, const std::string& file, CustomScan& scan) {
    remove_stale_temporary_files(folder);
    ByteString bytes{};
    try {
        bytes = read_whole_file(file);
    } catch (const FileError& error) {
        log(std::string("Failed to read custom component: ") + error.what());
        return;
    }
    SchematicReadStatus status = srs_whole;
    SchematicState header = parse_state(bytes, true, status);
    if (!is_usable_read(status, file)) return;
    int64_t custom_id = header.custom_id;
    // The folder found first keeps the id, so parts elsewhere that refer to it mean that one. The
    // new id has to reach the file, since loading reads it from there.
    if (is_known(scan, custom_id)) {
        std::optional<int64_t> fresh = give_new_id(folder, file, bytes, scan);
        // Without a new id the folder stays out of the scan, so two components never share an
        // entry.
        if (!fresh) return;
        custom_id = *fresh;
    }
    scan.names[custom_id] = custom_name(folder, scan);
    scan.ids.push_back(custom_id);
    scan.dependencies[custom_id] = header.dependencies;
}

bool dependencies_placed(const CustomScan& scan, int64_t custom_id, const std::set<int64_t>& placed) {
    auto found = scan.dependencies.find(custom_id);
    // An id without an entry waits for nothing. A dependency that the walk did not find is never
    // placed and holds its user back.
    if (found == scan.dependencies.end()) return true;
    return std::all_of(found->second.begin(), found->second.end(), [&](int64_t used) { return placed.contains(used); });
}

}  // namespace

void recursive_customs(const std::string& folder, CustomScan& scan) {
    std::vector<std::string> entries{};
    try {
        entries = list_plain_folders(folder);
    } catch (const FileError& error) {
        log(std::string("Failed to look for custom components: ") + error.what());
        // Only this folder is given up; the callers carry on with its siblings.
        return;
    }
    for (const std::string& entry : entries) {
        std::string path = folder + "/" + entry;
        std::string file = path + "/" + CUSTOM_SCHEMATIC_FILE;
        // A custom component's own folder is not searched further.
        if (is_file_at(file))
            add_custom_folder(path, file, scan);
        else
            recursive_customs(path, scan);
    }
}

std::vector<CustomLoadEntry> get_customs_topo_sorted(const std::string& root) {
    CustomScan scan{};
    // Set before the walk, which already cuts the names with it.
    scan.prefix_length = static_cast<int64_t>(root.size()) + 1;
    recursive_customs(root, scan);
    std::vector<CustomLoadEntry> result{};
    std::set<int64_t> placed{};
    std::vector<int64_t> remaining = scan.ids;
    while (!remaining.empty()) {
        std::vector<int64_t> next{};
        // An id placed in this pass counts at once for those after it. If A and C use B and the
        // order is A, B, C, the first pass places B and C, the second A.
        for (int64_t custom_id : remaining) {
            if (!dependencies_placed(scan, custom_id, placed)) {
                next.push_back(custom_id);
                continue;
            }
            result.push_back({custom_id, scan.names.at(custom_id)});
            placed.insert(custom_id);
        }
        // Everything left waits for a missing component or a cycle: the first one goes anyway.
        if (next.size() == remaining.size()) {
            result.push_back({next.front(), scan.names.at(next.front())});
            placed.insert(next.front());
            next.erase(next.begin());
        }
        remaining = std::move(next);
    }
    return result;
}

void load_custom_prototypes(const std::string& root) {
    for (const CustomLoadEntry& entry : get_customs_topo_sorted(root)) {
        // The trailing slash is needed, because the file name is appended to the folder path
        // directly.
        CustomLoadResult loaded = update_custom_prototype(root + "/" + entry.name + "/", entry.name);
        if (!loaded.ok) log("Failed to load custom prototype " + entry.name);
    }
    // Counts made during loading lack parts that were not loaded yet, as in a cycle, so they are
    // redone once everything is in place.
    update_custom_used_components();
}

}  // namespace korvella
