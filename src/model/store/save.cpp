#include "model/store/save.hpp"

#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/random.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/saver.hpp"
#include "model/store/text_files.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr const char* CIRCUIT_FILE = "circuit.data";

std::string_view as_text(const ByteString& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

LevelKind loaded_level_kind() {
    auto found = campaign.levels.find(loaded_level);
    return found == campaign.levels.end() ? LevelKind::misc : found->second.kind;
}

std::string file_in(const SanitizedFolder& folder, std::string_view name) {
    return to_absolute_path(folder / as_circuit_path(name));
}

// Backup 4 is dropped, 3 becomes 4 ... and 0 becomes a copy of the circuit, written whole so that a save
// killed half-way leaves no torn backup.
void rotate_backups(const SanitizedFolder& folder) {
    for (int i = BACKUP_COUNT - 2; i >= 0; --i) {
        std::string from = file_in(folder, backup_name(i));
        if (fs::exists(from)) fs::rename(from, file_in(folder, backup_name(i + 1)));
    }
    if (std::optional<std::string> circuit = read_text_file(file_in(folder, CIRCUIT_FILE))) {
        write_file_atomically(file_in(folder, backup_name(0)), *circuit);
    }
}

// What a save throws is logged; the file it was writing stays as it was.
template <typename Write>
void write_logged(const Write& write) {
    try {
        write();
    } catch (const fs::filesystem_error& error) {
        log("Failed to save the circuit:", error.what());
    } catch (const InternalError&) {
        throw;
    } catch (const ModelError& error) {
        log("Failed to save the circuit:", error.what());
    }
}

// One rename commits the save: a second step through another name would leave a killed save's newest
// circuit where nothing reads it.
void write_circuit_file(const SanitizedFolder& folder, const ByteString& bytes) {
    write_file_atomically(file_in(folder, CIRCUIT_FILE), as_text(bytes));
}

// A failed rotation still lets the circuit be saved: the save matters more than its backups.
void write_circuit(const SanitizedFolder& folder, bool rotate, const Schematic& schematic,
                   const LoadedCircuitState& state, const CircuitSaveServices& services) {
    if (rotate) write_logged([&] { rotate_backups(folder); });
    write_logged([&] {
        write_circuit_file(folder, services.encode_circuit(state.custom_id, schematic, services.cycle_speed_ms()));
    });
}

// The snapshot the saver wrote last, for the next one to copy into: board-long lists taken fresh from the system
// would cost the main thread a page fault per page (some 90 ms at 100,000 components).
struct SpareSnapshot {
    std::mutex mutex{};
    std::shared_ptr<SchematicState> state{};
};

SpareSnapshot& spare_snapshot() {
    static SpareSnapshot* spare = new SpareSnapshot();  // never destroyed: the saver may still hand one back at exit
    return *spare;
}

std::shared_ptr<SchematicState> take_spare_snapshot() {
    SpareSnapshot& spare = spare_snapshot();
    std::lock_guard lock(spare.mutex);
    return spare.state ? std::move(spare.state) : std::make_shared<SchematicState>();
}

void keep_spare_snapshot(std::shared_ptr<SchematicState> state) {
    SpareSnapshot& spare = spare_snapshot();
    std::lock_guard lock(spare.mutex);
    spare.state = std::move(state);
}

// The rotation and the write run on the saver thread in this order; the snapshot is encoded there too.
void queue_circuit_save(const SanitizedFolder& folder, bool rotate, std::shared_ptr<SchematicState> circuit) {
    const std::string absolute = to_absolute_path(folder);
    if (rotate) {
        queue_save(
            {absolute, file_in(folder, backup_name(0)), [folder] { write_logged([&] { rotate_backups(folder); }); }});
    }
    queue_save({absolute, file_in(folder, CIRCUIT_FILE), [folder, circuit] {
                    write_logged([&] { write_circuit_file(folder, state_to_binary(*circuit)); });
                    keep_spare_snapshot(circuit);
                }});
}

bool is_skipped(const LoadedCircuitState& state, const CircuitSaveServices& services) {
    if (services.immutable_loaded()) return true;
    if (loaded_level == to_text(bl_logic_gate_racer)) return true;
    return loaded_level_kind() == LevelKind::foundry && state.circular_dependency;
}

// Where save_as writes: below the save folder, kind and name cleaned.
struct SaveAsTarget {
    std::string plain{};  // the folder of the plain name, without a final "/"
    std::string folder{};
    std::string shown{};
};

SaveAsTarget first_free_target(const std::string& plain, const std::string& name) {
    std::string suffix;
    for (int64_t number = 2; check_exists(as_sanitized_folder_name(plain + suffix, true)); ++number) {
        suffix = " " + std::to_string(number);
    }
    return {plain, plain + suffix, name + suffix};
}

// The moved circuit takes the new id and gives the new circuit its own.
int64_t move_aside(const SaveAsTarget& target, int64_t new_id, SaveAsResult& result,
                   const CircuitSaveServices& services) {
    if (!rename_no_replace(target.plain, target.folder)) return new_id;
    std::optional<SchematicState> moved = services.read_schematic(target.folder + "/" + CIRCUIT_FILE);
    if (!moved) return new_id;
    try {
        ByteString bytes = state_to_binary(new_id, moved->schematic, moved->design, moved->gate, moved->delay,
                                           moved->menu_visible, moved->clock_speed, moved->description, moved->hub_id,
                                           moved->hub_description, ss_never_uploaded, moved->reserved_bytes);
        write_file_atomically(target.folder + "/" + CIRCUIT_FILE, as_text(bytes));
        result.saved.emplace_back(target.folder + "/", target.shown);
    } catch (const ModelError& error) {
        log("Failed to rewrite the moved circuit", target.folder, error.what());
    }
    return moved->custom_id;
}

// Programs never travel (".asm" alone included, the name an empty program name becomes); a component keeps no
// instruction set either; a temporary file left by a killed save is no part of the circuit.
bool is_dropped_from_copy(const std::string& name, std::string_view kind) {
    return name.ends_with(".asm") || (name.ends_with(".isa") && kind != "architecture") ||
           is_temporary_file_name(name);
}

void drop_copied_programs(const std::string& folder, std::string_view kind) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && is_dropped_from_copy(entry.path().filename().string(), kind)) {
            fs::remove(entry.path());
        }
    }
}

void copy_loaded_folder(const std::string& target) {
    if (global_save_arch_path.empty() || !fs::is_directory(global_save_arch_path)) return;
    SanitizedFolder source = as_sanitized_folder_name(global_save_arch_path, true);
    if (is_parent_or_above(source, as_sanitized_folder_name(target, true))) {
        log("Not copying a folder into itself:", global_save_arch_path);
        return;
    }
    fs::copy(global_save_arch_path, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

void write_new_folder(const Schematic& copy, int64_t custom_id, const SaveAsTarget& target, std::string_view kind,
                      SaveAsResult& result, const CircuitSaveServices& services) {
    fs::create_directories(target.folder);
    copy_loaded_folder(target.folder);
    drop_copied_programs(target.folder, kind);
    ByteString bytes = services.encode_circuit(custom_id, copy, services.cycle_speed_ms());
    write_file_atomically(target.folder + "/" + CIRCUIT_FILE, as_text(bytes));
    result.saved.emplace_back(target.folder + "/", target.shown);
}

void save_as_folder(const Schematic& copy, std::string_view kind, const std::string& plain, const std::string& name,
                    int64_t mode, SaveAsResult& result, const CircuitSaveServices& services) {
    int64_t custom_id = random_int(0, std::numeric_limits<int64_t>::max());
    SaveAsTarget target = first_free_target(plain, name);
    bool plain_taken = target.folder != plain;
    if (mode == sam_check && plain_taken) {
        result = {true, {{plain, name}}};
        return;
    }
    if (mode == sam_overwrite && plain_taken) {
        custom_id = move_aside(target, custom_id, result, services);
        target = {plain, plain, name};
    }
    write_new_folder(copy, custom_id, target, kind, result, services);
}

}  // namespace

std::string backup_name(int i) { return "circuit_backup_" + std::to_string(i) + ".data"; }

int64_t& save_count() {
    static int64_t count = 0;
    return count;
}

void save(const Schematic& schematic, LoadedCircuitState& state, const CircuitSaveServices& services) {
    if (is_skipped(state, services)) return;
    SanitizedFolder folder = as_sanitized_folder_name(global_save_arch_path, true);
    if (folder.value.empty()) return;  // no folder is loaded
    std::error_code error;
    fs::create_directories(to_absolute_path(folder), error);
    if (error) return;
    ++save_count();
    const bool rotate = save_count() % BACKUP_EVERY_SAVES == 0;
    if (state.sync_state == ss_uploaded) state.sync_state = ss_changed;
    if (services.snapshot_circuit) {
        std::shared_ptr<SchematicState> snapshot = take_spare_snapshot();
        services.snapshot_circuit(*snapshot, state.custom_id, schematic, services.cycle_speed_ms());
        queue_circuit_save(folder, rotate, std::move(snapshot));
        return;
    }
    write_circuit(folder, rotate, schematic, state, services);
}

void convert_level_pins_to_custom_pins(Schematic& schematic) {
    for (Component& component : schematic.components) {
        Point shift{};
        if (component.kind == com_cc_level_input) {
            component.kind = com_cc_input;
            shift = p(1, 0);
        } else if (component.kind == com_cc_level_output) {
            component.kind = com_cc_output;
            shift = p(-2, -1);
        } else {
            continue;
        }
        component.permanent_id = PermanentId{random_int(0, std::numeric_limits<int64_t>::max())};
        component.position = component.position + rotate(shift, component.rotation);
        component.word_size = max(component.word_size, Bits{1});
    }
}

SaveAsResult backend_save_as(const Schematic& schematic, const LoadedCircuitState&, std::string_view kind,
                             std::string_view name, int64_t mode, const CircuitSaveServices& services) {
    wait_for_saves();  // the loaded folder is copied whole: its circuit must be the newest
    Schematic copy = schematic;
    if (kind != "architecture") {
        if (!campaign.levels.contains(std::string(kind))) return {false, {{"Default", "Default"}}};
        KV_CHECK(loaded_level_kind() != LevelKind::architecture, "`current_level.kind != architecture` ");
        if (kind == "foundry") convert_level_pins_to_custom_pins(copy);
    }
    SanitizedFolder kind_folder = sanitize<SanitizedFolder>(kind);
    SanitizedFolder name_folder = sanitize<SanitizedFolder>(name);
    if (kind_folder.value.empty() || name_folder.value.empty()) {
        log("Cannot save as", std::string(name), "in", std::string(kind));
        return {};
    }
    SanitizedFolder base = as_sanitized_folder_name(global_save_base_path, true);
    std::string plain = to_absolute_path(base / SanitizedFolder{"schematics"} / kind_folder / name_folder);
    SaveAsResult result{};
    try {
        save_as_folder(copy, kind, plain, name_folder.value, mode, result, services);
    } catch (const fs::filesystem_error& error) {
        log("Failed to save as", plain, error.what());
        result.error = error.what();
    } catch (const InternalError&) {
        throw;
    } catch (const ModelError& error) {
        log("Failed to save as", plain, error.what());
        result.error = error.what();
    }
    return result;
}

}  // namespace korvella
