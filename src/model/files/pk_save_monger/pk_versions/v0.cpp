/*
 * Unpacks a package in memory first, then either installs the files or hands them back.
 * deserialize decompresses everything after the first byte, and read_body takes the main category,
 * the component folders and last the main folder from it. One PackageReadState runs through all
 * these reads: pos moves on with them, so none can be skipped or swapped, and id_map keeps the
 * fresh ids consistent across files. Damage that the catch clauses name becomes a result kind,
 * while failures during the install reach the caller as exceptions.
 */
#include "model/files/pk_save_monger/pk_versions/v0.hpp"

#include <filesystem>
#include <limits>
#include <optional>
#include <span>

#include "model/core/random.hpp"
#include "model/files/pk_save_monger/pk_versions/staged_install.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/files/save_monger/snappy_block.hpp"

namespace korvella {

namespace {

constexpr const char* SCHEMATICS_FOLDER = "schematics";

std::string confined(std::string name, const char* what) {
    if (!is_confined_name(name)) throw PackageCorruptError(std::string(what) + " leaves its folder: " + name);
    return name;
}

// Fresh ids are never 0, which means "no id".
int64_t image_of(PackageReadState& state, int64_t custom_id) {
    // The 0 is a placeholder, replaced at once for a new id. If id 7 occurs in a component's
    // schematic and again in the main one, both get the same fresh id.
    auto [entry, is_new] = state.id_map.try_emplace(custom_id, 0);
    if (is_new) entry->second = random_int(1, std::numeric_limits<int64_t>::max());
    return entry->second;
}

// A schematic that cannot be written again cannot get fresh ids, and keeping
// its old ones could take over a local component's: the package is refused.
ByteString reidentified(PackageReadState& state, const ByteString& bytes) {
    SchematicState parsed = parse_state(bytes, false);
    // The schematic's own id goes through the same map as the references to it, so they match
    // whichever is read first.
    parsed.custom_id = image_of(state, parsed.custom_id);
    for (Component& component : parsed.schematic.components) {
        if (component.kind == com_custom) component.custom_id = image_of(state, component.custom_id);
    }
    try {
        // The hub id and description are carried over, but the state passed is ss_never_uploaded
        // whatever the package held.
        return state_to_binary(parsed.custom_id, parsed.schematic, parsed.design, parsed.gate, parsed.delay,
                               parsed.menu_visible, parsed.clock_speed, parsed.description, parsed.hub_id,
                               parsed.hub_description, ss_never_uploaded, {});
    } catch (const RangeError& error) {
        throw PackageCorruptError(std::string("schematic cannot be written again: ") + error.what());
    }
}

// The caller's category wins; the package's is read either way.
std::string read_main_category(PackageReadState& state, const std::string& main_category) {
    // Read before the argument is looked at: an unread string would make every later read start at
    // the wrong place.
    std::string stored = get_string(state.body, state.pos);
    if (!main_category.empty()) return main_category;
    // An empty category skips the check, which would refuse it, and join_path then leaves that
    // level out.
    return stored.empty() ? stored : confined(stored, "main category");
}

void read_component_folders(PackageReadState& state, const std::string& components_root) {
    uint16_t count = get_u16(state.body, state.pos);
    for (uint16_t i = 0; i < count; ++i) {
        std::string path = confined(get_string(state.body, state.pos), "component folder");
        get_file_and_store(state, join_path(components_root, path));
    }
}

std::string main_folder_path(const std::string& save_root, const std::string& category,
                             const std::string& main_folder) {
    return join_path(join_path(join_path(save_root, SCHEMATICS_FOLDER), category), main_folder);
}

PkDeserData read_body(PackageReadState& state, const std::string& main_folder, const std::string& save_root,
                      const std::string& main_category, const std::string& components_folder) {
    PkDeserData data{};
    data.main_category = read_main_category(state, main_category);
    read_component_folders(state, join_path(join_path(save_root, SCHEMATICS_FOLDER), components_folder));
    std::string main_path = main_folder_path(save_root, data.main_category, main_folder);
    get_file_and_store(state, main_path);
    // A package whose paths cannot all exist side by side is refused before anything is stored.
    std::optional<std::string> collision = find_path_collision(state.files, {main_path});
    if (collision) throw PackageCorruptError(*collision);
    return data;
}

}  // namespace

PkDeserResult deserialize(const ByteString& package, const std::string& main_folder, const std::string& save_root,
                          const std::string& main_category, const std::string& components_folder, bool store) {
    // Skipping the first byte below needs a package that has one.
    if (package.empty()) return {PkDeser_Error_TooShort, {}};
    PackageReadState state{};
    PkDeserData data{};
    try {
        state.body = uncompress(std::span<const uint8_t>(package).subspan(1), MAX_PACKAGE_BODY);
        data = read_body(state, main_folder, save_root, main_category, components_folder);
    } catch (const IndexError&) {
        return {PkDeser_Error_IndexDefect, {}};
    } catch (const CompressionError&) {
        return {PkDeser_Error_Corrupt, {}};
    } catch (const PackageCorruptError&) {
        return {PkDeser_Error_Corrupt, {}};
    }
    if (store) {
        // Stands outside the try, so input-output errors are not reported as a corrupt package.
        data.stored_paths = install_files(state.files, save_root);
    } else {
        data.files = std::move(state.files);
    }
    // Takes the category from data, because the argument is empty when the package's own was used.
    std::filesystem::create_directories(main_folder_path(save_root, data.main_category, main_folder));
    return {PkDeser_Success, std::move(data)};
}

void get_file_and_store(PackageReadState& state, const std::string& folder) {
    // The count leaves out the schematic file, so 0 still reads one entry. At 65535 the loop runs
    // 65536 times, more than a uint16_t index could count, hence the uint32_t.
    uint16_t extra_files = get_u16(state.body, state.pos);
    // The extra files, then the folder's schematic file.
    for (uint32_t i = 0; i <= extra_files; ++i) {
        std::string name = confined(get_string(state.body, state.pos), "file name");
        ByteString bytes = get_file(state);
        // The name alone decides; other files keep their bytes unchanged.
        if (is_schematic_file_name(name)) bytes = reidentified(state, bytes);
        state.files.push_back({join_path(folder, name), std::move(bytes)});
    }
}

ByteString get_file(PackageReadState& state) { return get_long_seq_u8(state.body, state.pos); }

}  // namespace korvella
