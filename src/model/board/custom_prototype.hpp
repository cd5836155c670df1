// custom_prototype: turns one of the player's schematics into the prototype of
// a custom component (pins from its Input and Output parts, shape and face from
// its design, gate total, delay, the parts it holds) and stores it in the
// custom prototype map; loads a custom component from its folder, setting a
// damaged file aside. Main thread only; the build worker reads what is stored.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "model/core/prototype_list.hpp"
#include "model/core/schematic.hpp"
#include "model/core/translations.hpp"
#include "model/files/save_monger/schematic_state.hpp"

namespace korvella {

inline constexpr const char* CUSTOM_SCHEMATIC_FILE = "circuit.data";

// Default pin labels.
inline const TranslatableText TEXT_INPUT{3133714951951489108, "Input"};
inline const TranslatableText TEXT_OUTPUT{3133714864122622568, "Output"};

using DesignCells = std::array<uint8_t, DESIGN_CELLS * DESIGN_CELLS>;

struct CustomLoadResult {
    bool ok = false;
    int64_t custom_id = 0;
    bool operator==(const CustomLoadResult&) const = default;
};

// The design of a schematic file as the prototype keeps it: cell (x, y) at x * 32 + y, and back.
DesignCells to_design_cells(const Design& design);
Design to_file_design(const DesignCells& cells);

// Building and storing. False (nothing stored) when two Input or Output parts share a custom cell, or when
// the schematic contains the custom component itself, directly or through others.
bool reload_custom_prototype(int64_t custom_id, const Schematic& schematic, const DesignCells& design,
                             const std::string& folder_path, const std::string& name, const std::string& description,
                             bool menu_flag, int64_t delay);
bool contains_custom(const Schematic& schematic, int64_t custom_id);

// Counting the built-in parts inside, nested custom components counted through.
void update_uses(int64_t custom_id, std::set<int64_t>& visited);
void update_custom_used_components();

// Loading. A damaged "circuit.data" is set aside as "circuit.data_broken"; a locked or unreadable one, one
// written by a newer version or one that cannot be built is left in place. Each failure is logged.
CustomLoadResult add_custom_prototype(const std::string& name, const ByteString& bytes, const std::string& folder_path);
CustomLoadResult update_custom_prototype(const std::string& folder_path, const std::string& name);

}  // namespace korvella
