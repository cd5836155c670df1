/*
 * Finds the schematics saved for a level and creates one from the level's template when none can
 * be listed. Listing walks the level's folder recursively and returns names relative to it, which
 * creation accepts in the same form. While binary programming is incomplete, architecture circuits
 * are also read and checked, and damaged ones without a backup are set aside on the way. Creation
 * compares names without regard to letter case and returns the name really used, which can differ
 * from the one asked for.
 */
#include "model/game/utilities/schematic_folders.hpp"

#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

#include "model/board/board_files.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/random.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/save.hpp"
#include "model/store/text_files.hpp"
#include "model/store/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

// A name is listed only as its own confined form: what is listed can be opened again by that name.
bool is_confined_name(const std::string& folder, const std::string& name) {
    if (as_sanitized_folder_name(name, false).value == name) return true;
    log("Schematic folder skipped, its name is not allowed: " + folder + "/" + name);
    return false;
}

// The first entry of the folder whose name equals name in any letter case, in byte order.
std::optional<std::string> find_entry_ignoring_case(const std::string& folder, const std::string& name) {
    // Directory order is unspecified, so the names are sorted first; with both "CPU" and "cpu"
    // present, "CPU" is found on every run.
    std::set<std::string> entries{};
    std::error_code error;
    // A folder that is missing or cannot be read ends the loop without an exception, and the name
    // then counts as free unless an entry read before the error matches.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.insert(it->path().filename().string());
    }
    for (const std::string& entry : entries) {
        if (equal_ignoring_case(entry, name)) return entry;
    }
    return std::nullopt;
}

// name_2, name_3 ...: the first that no entry of the folder takes in any letter case.
std::optional<std::string> free_name(const std::string& folder, const std::string& name) {
    // With "Adder" taken and "adder_2" present, the result is "Adder_3". The limit itself is not
    // tried, and running out of attempts gives nothing.
    for (int n = 2; n < FREE_NAME_ATTEMPTS; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!find_entry_ignoring_case(folder, candidate)) return candidate;
    }
    log("Failed to find a free name for the schematic " + folder + "/" + name);
    return std::nullopt;
}

void write_template(const Level& level, const std::string& folder, int64_t id) {
    ByteString bytes = file_get_bytes(campaign_name + "/" + level.level_id + "/" + CIRCUIT_FILE, "");
    SchematicState parsed = parse_state(bytes, false);
    make_folders(folder);
    // Only the circuit and the clock speed are carried over from the template. The id is the
    // caller's new one and the sync state starts as never uploaded, so the new schematic does not
    // pass for the template.
    save_state(folder + "/" + CIRCUIT_FILE, parsed.schematic, id, 0, "", parsed.clock_speed, ss_never_uploaded);
}

// An architecture is listed when its header reads. A damaged one with a readable backup stays listed too: the
// level load sets it aside and offers the backup, which setting it aside here would lose. Without a backup it
// is set aside and left out, as a newer version's file is left out.
bool is_listed_architecture(const std::string& circuit, std::optional<std::string>& kept) {
    remove_stale_temporary_files(fs::path(circuit).parent_path().string());
    ByteString bytes{};
    try {
        bytes = read_whole_file(circuit);
    } catch (const FileError& error) {
        log(std::string("Failed to read schematic: ") + error.what());
        return false;
    }
    SchematicReadStatus status = srs_whole;
    parse_state(bytes, true, status);
    if (status != srs_damaged) return is_usable_read(status, circuit);
    // This must come before setting the file aside, because a damaged file with a backup has to
    // stay in place for the level load. Only the last path fills kept, which is how the caller
    // tells a set-aside file from one merely left out.
    if (find_readable_backup(circuit)) return true;
    kept = set_aside_damaged(circuit);
    return false;
}

std::string builtin_schematic(const Level& level, bool is_sandbox, bool binary_programming_complete) {
    if (binary_programming_complete || is_sandbox || level.kind != LevelKind::architecture) return DEFAULT_SCHEMATIC;
    return OVERTURE_SCHEMATIC;
}

}  // namespace

SanitizedFolder architecture_get_dir(const std::string& root, const Level& level) {
    const SanitizedFolder base = as_sanitized_folder_name_unsafe(root);
    // All architecture levels share one folder and so list the same schematics. Any other level
    // has its own: root "r" and level id "adder" give "r/schematics/adder".
    if (level.kind == LevelKind::architecture) return base / as_sanitized_folder_name_unsafe("schematics/architecture");
    return base / as_sanitized_folder_name("schematics/" + level.level_id, false);
}

std::vector<std::string> architecture_get_all(const std::string& root, const Level& level, bool is_sandbox,
                                              bool binary_programming_complete,
                                              std::vector<SetAsideSchematic>* set_aside) {
    const std::string folder = to_absolute_path(architecture_get_dir(root, level));
    make_folders(folder);
    // In all other cases a circuit is listed because its file exists, without being read.
    const bool check_architecture = level.kind == LevelKind::architecture && !binary_programming_complete;
    std::vector<std::string> names = recurse(folder, folder, check_architecture, set_aside);
    if (!names.empty()) return names;
    const std::string builtin = builtin_schematic(level, is_sandbox, binary_programming_complete);
    // Replace is true so that a folder left without its circuit, for instance after a damaged file
    // was set aside, is filled again instead of refused. If creation still fails, the built-in
    // name is returned, so the list is never empty.
    NewSchematic created = create_schematic(root, level, builtin, true);
    return {created.name.empty() ? builtin : created.name};
}

std::vector<std::string> recurse(const std::string& level_folder, const std::string& folder, bool check_architecture,
                                 std::vector<SetAsideSchematic>* set_aside) {
    std::vector<std::string> found{};
    for (const std::string& name : list_plain_folders(folder)) {
        if (!is_confined_name(folder, name)) continue;
        const std::string path = folder + "/" + name;
        const std::string circuit = path + "/" + CIRCUIT_FILE;
        // A folder holding a circuit is a schematic and is not searched further; one without is a
        // grouping folder whose contents are listed instead.
        if (!is_file_at(circuit)) {
            std::vector<std::string> nested = recurse(level_folder, path, check_architecture, set_aside);
            found.insert(found.end(), nested.begin(), nested.end());
            continue;
        }
        std::optional<std::string> kept{};
        if (check_architecture && !is_listed_architecture(circuit, kept)) {
            if (kept && set_aside) set_aside->push_back({path.substr(level_folder.size() + 1), *kept});
            continue;
        }
        // The extra 1 drops the slash: below "/s/arch", the path "/s/arch/cpu/v2" is cut at 8 and
        // listed as "cpu/v2".
        found.push_back(path.substr(level_folder.size() + 1));
    }
    return found;
}

std::optional<std::pair<std::string, ByteString>> find_readable_backup(const std::string& circuit_path) {
    const fs::path folder = fs::path(circuit_path).parent_path();
    for (int i = 0; i < BACKUP_COUNT; ++i) {
        ByteString bytes = read_whole_file((folder / backup_name(i)).string());
        SchematicReadStatus status = srs_whole;
        parse_state(bytes, false, status);
        // The body must read too, not just the header, since this backup may replace the circuit.
        // The lowest index that reads whole wins, and its bytes are returned to spare a second
        // read.
        if (status == srs_whole) return std::pair{backup_name(i), std::move(bytes)};
    }
    return std::nullopt;
}

std::vector<std::string> get_completed_levels() {
    std::vector<std::string> completed{};
    for (const auto& [id, progress] : level_progress) {
        if (progress.completed) completed.push_back(id);
    }
    return completed;
}

NewSchematic create_schematic(const std::string& root, const Level& level, const std::string& name, bool replace) {
    // Drawn before any check and returned on failure too, so only an empty name tells that nothing
    // was created.
    const int64_t id = random_int(0, std::numeric_limits<int64_t>::max());
    const SanitizedFolder level_folder = architecture_get_dir(root, level);
    const SanitizedFolder confined = as_sanitized_folder_name(name, false);
    if (confined.value.empty()) {
        log("Failed to create the schematic \"" + name + "\": the name is not allowed");
        return {id, ""};
    }
    SanitizedFolder target = level_folder / confined;
    // For "cpu/v2" the clash is looked for inside "cpu" and concerns "v2" alone; the folders above
    // it are taken as written.
    const std::string parent_folder = to_absolute_path(parent(target));
    const std::string leaf = file_name(target);
    if (std::optional<std::string> taken = find_entry_ignoring_case(parent_folder, leaf)) {
        if (!replace) return {id, ""};
        const std::string taken_path = parent_folder + "/" + *taken;
        if (is_folder_at(taken_path)) {
            // A circuit already there is never overwritten, even with replace, and the id returned
            // is then not the one in its file.
            if (!is_file_at(taken_path + "/" + CIRCUIT_FILE)) write_template(level, taken_path, id);
            // The spelling on disk is returned: asking for "Default" where "default" exists gives
            // "default".
            return {id, (parent(target) / as_sanitized_folder_name_unsafe(*taken) - level_folder).value};
        }
        // The name belongs to a plain file, which cannot hold a circuit, so a numbered folder is
        // made beside it.
        std::optional<std::string> other = free_name(parent_folder, leaf);
        if (!other) return {id, ""};
        target = parent(target) / as_sanitized_folder_name_unsafe(*other);
    }
    write_template(level, to_absolute_path(target), id);
    return {id, (target - level_folder).value};
}

int64_t schematic_new(const std::string& root, const Level& level, const std::string& name, bool replace) {
    return create_schematic(root, level, name, replace).id;
}

}  // namespace korvella
