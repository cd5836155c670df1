// schematics: moves a circuit between its file form and the board. Loading
// parses the bytes, rebuilds the wires and components through the board
// operations, marks components beyond a level's budget as ghosts and copies
// the header values into the game state. Saving hands the circuit and header
// values to the file writer. A safe read sets a damaged file aside.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/board/budget.hpp"
#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "model/core/schematic.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"

namespace korvella {

// The level size of circuits that are not played on a level's own map.
inline constexpr int16_t WIDE_LEVEL_SIZE = 255;

// Loading onto the board; returns the file's cycle speed. The status says how much of the file could be used:
// the caller must not save the loaded circuit over a file read as srs_damaged or srs_newer_version.
uint64_t load_schematic(ModelContext& ctx, int16_t level_size, const ByteString& bytes, LevelKind level_kind,
                        const std::optional<Budget>& budget, SchematicReadStatus& status);
uint64_t load_schematic(ModelContext& ctx, int16_t level_size, const ByteString& bytes, LevelKind level_kind,
                        const std::optional<Budget>& budget);
Schematic load_schematic_raw(int16_t level_size, const Schematic& parsed, LevelKind level_kind,
                             const std::optional<Budget>& budget);

// The kind that puts a component over the working budget (com_none when it fits), taking what it uses;
// nothing when a custom component must be left out altogether.
std::optional<ComponentKind> take_from_budget(Budget& budget, const Component& component);

// Reading for inspection: (broken, parsed). Broken, with an all-empty record, when the file is damaged (then
// set aside as path + "_broken"), written by a newer version, or cannot be read (both left in place).
std::pair<bool, SchematicState> get_schematic_safe(const std::string& path, bool header_only);
// Whether data read from the file can be used whole. Otherwise it is logged: a newer file is left in place, a
// damaged one set aside.
bool is_usable_read(SchematicReadStatus status, const std::string& path);
// A damaged file moved aside and logged: its new path, or nothing when it had to stay in place.
std::optional<std::string> set_aside_damaged(const std::string& path);

// Saving. Both write the design of the custom prototype under custom_id, or zeros.
ByteString schematic_state_to_binary(const ModelContext& ctx, int64_t custom_id, const Schematic& schematic,
                                     uint64_t cycle_speed);
// A copy of all that schematic_state_to_binary reads, whose state_to_binary is the same bytes: another thread
// can encode it while the board changes. Copied over an earlier snapshot, it reuses that one's room.
void schematic_state_snapshot(SchematicState& snapshot, const ModelContext& ctx, int64_t custom_id,
                              const Schematic& schematic, uint64_t cycle_speed);
void save_state(const std::string& path, const Schematic& schematic, int64_t custom_id, uint32_t hub_id,
                const std::string& hub_description, uint64_t cycle_speed, SyncState sync_state);

// What the hub package writer needs from the board layer.
PackageSources board_package_sources();

}  // namespace korvella
