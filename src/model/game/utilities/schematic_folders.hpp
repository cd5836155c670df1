// schematic_folders: where each level keeps the player's schematics below the
// save folder (all architecture levels share one folder), the walk that lists
// them (a schematic is a folder holding "circuit.data"; group folders nest to
// any depth), and the creation of a new schematic from the level's template
// circuit, including the built-in first one every level gets. Listings are
// sorted byte-wise and list only names that confinement keeps as they are.
// Creating never deletes: a folder of the name (in any letter case) keeps what
// it holds. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/serialize.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

// The file that makes a folder a schematic.
inline constexpr const char* CIRCUIT_FILE = "circuit.data";
inline constexpr const char* DEFAULT_SCHEMATIC = "Default";
// The first architecture schematic while "binary_programming" is not complete, outside the sandbox.
inline constexpr const char* OVERTURE_SCHEMATIC = "Overture";

// A new schematic: its id, and its name relative to the level's folder ("" when nothing was made).
struct NewSchematic {
    int64_t id = 0;
    std::string name{};
    bool operator==(const NewSchematic&) const = default;
};

// The level's schematic folder below root: "schematics/architecture" for architecture levels, else
// "schematics/" and the level id. Touches no file.
SanitizedFolder architecture_get_dir(const std::string& root, const Level& level);

// A schematic the listing left out because its damaged circuit was set aside: its name relative to the
// level's folder and where the file was kept.
struct SetAsideSchematic {
    std::string name{};
    std::string kept{};
    bool operator==(const SetAsideSchematic&) const = default;
};

// The level's schematics, relative to its folder, never none: the built-in first schematic is made when the
// folder holds no schematic. Schematics set aside on the way are added to set_aside when given.
std::vector<std::string> architecture_get_all(const std::string& root, const Level& level, bool is_sandbox,
                                              bool binary_programming_complete,
                                              std::vector<SetAsideSchematic>* set_aside = nullptr);
// The schematics below folder, as paths relative to level_folder. With check_architecture set, a schematic
// whose header cannot be read is left out (a damaged file is set aside by the read, and added to set_aside
// when given), unless a backup beside it reads whole: loading the schematic then offers that backup.
std::vector<std::string> recurse(const std::string& level_folder, const std::string& folder, bool check_architecture,
                                 std::vector<SetAsideSchematic>* set_aside = nullptr);
// The newest backup beside a circuit's file that reads whole: its file name and bytes.
std::optional<std::pair<std::string, ByteString>> find_readable_backup(const std::string& circuit_path);

// The ids of the completed levels, in id order.
std::vector<std::string> get_completed_levels();

// Makes the schematic `name` (relative to the level's folder) from the level's template circuit under a
// fresh id. A folder already there by that name in any letter case: with replace, gets the template only
// when it holds no "circuit.data"; without, nothing is made. Any other entry of that name: with replace, the
// schematic is made under the next free name (name_2, name_3 ...); without, nothing is made.
NewSchematic create_schematic(const std::string& root, const Level& level, const std::string& name, bool replace);
int64_t schematic_new(const std::string& root, const Level& level, const std::string& name, bool replace);

}  // namespace korvella
