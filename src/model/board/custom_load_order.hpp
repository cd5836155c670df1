// custom_load_order: finds the custom components below a root folder (one
// folder with a "circuit.data" each), makes sure no two carry the same custom
// id, and orders them so that each comes after the custom components it uses.
// Reads only the headers of the files; rewrites a file only to give it a new
// id, after keeping a copy of the original. Main thread, at start-up and when
// a level's solution brings its own custom components.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvella {

// The copy of a file kept before its duplicate id is replaced.
inline constexpr const char* DUPLICATE_ID_BACKUP_STEM = "circuit_duplicate_id";
inline constexpr const char* DUPLICATE_ID_BACKUP_EXTENSION = ".data";
inline constexpr const char* CUSTOM_REWRITE_FILE = "_circuit.data";

// One walk over a root.
struct CustomScan {
    int64_t prefix_length = 0;   // cut from a folder path to get the custom component's name
    std::vector<int64_t> ids{};  // in the order found
    std::unordered_map<int64_t, std::string> names{};
    std::unordered_map<int64_t, std::vector<int64_t>> dependencies{};
};

// One custom component in load order: its id and its folder below the root, parts joined by "/".
struct CustomLoadEntry {
    int64_t custom_id = 0;
    std::string name{};
    bool operator==(const CustomLoadEntry&) const = default;
};

// Finding and ordering.
std::vector<CustomLoadEntry> get_customs_topo_sorted(const std::string& root);
void recursive_customs(const std::string& folder, CustomScan& scan);

// Loads every custom component below root in load order, skipping and logging each one that fails,
// then recounts the parts of every live custom component.
void load_custom_prototypes(const std::string& root);

}  // namespace korvella
