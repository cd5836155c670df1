// solution_copies: what copying a completed level's solution to the places the level names reports, kept
// by the level-complete page until the player settles a clash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvella {

// The place of a copy that became a custom component.
inline constexpr const char* FOUNDRY_PLACE = "foundry";

// One copy a solution save made.
struct SaveRecord {
    std::string name{};
    std::string place{};    // "foundry", "architecture" or the name again for a level's copy
    int64_t custom_id = 0;  // the foundry copy's, 0 otherwise
    bool operator==(const SaveRecord&) const = default;
};

struct PotentialSave {
    bool conflict = false;  // a schematic of a name was already there and was left alone
    std::vector<SaveRecord> saved{};
    std::vector<std::string> conflicted_targets{};  // "foundry", "architecture" or a level id, as refused
    std::vector<std::string> errors{};              // why a copy could not be written, one per place that failed
    bool operator==(const PotentialSave&) const = default;
};

}  // namespace korvella
