// save: keeps the player's circuits on disk. `save` writes the loaded circuit
// into its folder after every change (whole, through a temporary file renamed
// over "circuit.data") and rotates five backups every hundredth save of a run.
// Given a snapshot service it only copies the circuit and hands the encoding,
// the backups and the writing to the saver thread (saver.hpp), so the thread
// that draws frames never waits for the disk; without one it writes at once.
// `backend_save_as` copies the circuit into a new folder of the player's
// schematics as a foundry component or an architecture, detecting and on
// request resolving a clash with a folder of the same name.
// The board's encoder, the schematic reader and the build host's cycle-speed
// slot come in as services, so this module depends on none of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/schematic.hpp"
#include "model/files/save_monger/schematic_state.hpp"

namespace korvella {

inline constexpr int64_t BACKUP_EVERY_SAVES = 100;
inline constexpr int BACKUP_COUNT = 5;

// "circuit_backup_<i>.data" beside "circuit.data", for i from 0 (the newest) to BACKUP_COUNT - 1.
std::string backup_name(int i);

// What saving needs of the neighbours; start-up fills it.
struct CircuitSaveServices {
    std::function<bool()> immutable_loaded{};  // the loaded level's circuit is read-only
    // The bytes of a whole schematic file with the game state's other saved values.
    std::function<ByteString(int64_t custom_id, const Schematic& schematic, int64_t cycle_speed_ms)> encode_circuit{};
    std::function<int64_t()> cycle_speed_ms{};  // the build host's cycle-speed command slot
    // A schematic file read safely; nothing when it was broken (it is then set aside).
    std::function<std::optional<SchematicState>(const std::string& path)> read_schematic{};
    // Everything encode_circuit reads, copied into snapshot, so that the saver thread encodes the same bytes while
    // the board changes on; snapshot holds the one written before, whose room the copy reuses. When set, `save`
    // saves in the background.
    std::function<void(SchematicState& snapshot, int64_t custom_id, const Schematic& schematic, int64_t cycle_speed_ms)>
        snapshot_circuit{};
};

// The loaded circuit's values that saving reads or changes.
struct LoadedCircuitState {
    bool circular_dependency = false;  // the latest ordering found one
    SyncState sync_state = ss_never_uploaded;
    int64_t custom_id = 0;
};

enum SaveAsMode : int64_t { sam_check = 0, sam_keep_both = 1, sam_overwrite = 2 };

struct SaveAsResult {
    bool conflict = false;  // sam_check found the folder; nothing was written
    std::vector<std::pair<std::string, std::string>> saved{};  // (folder path, shown name), in the order written
    std::string error{};  // why a folder could not be written, logged; "" when nothing failed
    bool operator==(const SaveAsResult&) const = default;
};

// Saves of this run; the hundredth, two-hundredth ... rotate the backups.
int64_t& save_count();

// A failed save is logged and leaves "circuit.data" as it was; the next change saves again.
void save(const Schematic& schematic, LoadedCircuitState& state, const CircuitSaveServices& services);

// kind is "foundry" or "architecture"; any mode other than check and overwrite keeps both.
SaveAsResult backend_save_as(const Schematic& schematic, const LoadedCircuitState& state, std::string_view kind,
                             std::string_view name, int64_t mode, const CircuitSaveServices& services);

// The copy's level pins become a custom component's pins.
void convert_level_pins_to_custom_pins(Schematic& schematic);

}  // namespace korvella
