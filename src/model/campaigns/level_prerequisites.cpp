#include "model/campaigns/level_prerequisites.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/simulation/ordering/preorder.hpp"

namespace korvella {

namespace {

// Folders that are levels of their own but never stand on the map.
constexpr std::array<std::string_view, 4> OFF_MAP_FOLDERS = {"sandbox", "preview_architecture", "preview_foundry",
                                                            "main"};

// The whole value slot (index, size and Z flag) names a value.
using SlotKey = std::tuple<int64_t, int64_t, bool>;
using Writers = std::map<SlotKey, std::vector<int64_t>>;

SlotKey slot_key(const Allocation& slot) { return {slot.index, slot.size.amount, slot.can_be_z}; }

// Which map components write each value slot, in ascending position.
Writers collect_writers(const PreorderResult& map) {
    Writers writers{};
    for (size_t j = 0; j < map.components.size(); ++j) {
        for (const ValueStructure& pin : map.components[j].outputs) {
            if (pin != ValueStructure{}) writers[slot_key(pin.index)].push_back(static_cast<int64_t>(j));
        }
    }
    return writers;
}

// The level each map component stands for: the label of a valid gate that names a level, "" for the
// rest. A valid gate naming no level counts as ordinary logic, as a gate without "meta.txt" does.
std::vector<std::string> find_gate_levels(const PreorderResult& map, const std::string& campaign_folder,
                                          const std::map<std::string, Level>& levels) {
    std::vector<std::string> gate_levels(map.components.size());
    for (size_t j = 0; j < map.components.size(); ++j) {
        if (!is_valid_gate(map, campaign_folder, static_cast<int64_t>(j))) continue;
        const std::string& label = map.components[j].user_label;
        if (levels.contains(label))
            gate_levels[j] = label;
        else
            log("Campaign map gate '" + label + "' names no level of the campaign");
    }
    return gate_levels;
}

// The levels whose gates feed the gate at start, through any ordinary logic; one entry per path, so no
// visited set. The queue is capped, so a loop of ordinary components ends the walk with what it found.
std::vector<std::string> walk_prerequisites(const PreorderResult& map, const Writers& writers,
                                            const std::vector<std::string>& gate_levels, int64_t start) {
    std::vector<std::string> found{};
    std::vector<int64_t> queue{start};
    const size_t limit = static_cast<size_t>(WALK_LIMIT_PER_COMPONENT) * map.components.size();
    for (size_t next = 0; next < queue.size(); ++next) {
        for (const ValueStructure& pin : map.components[static_cast<size_t>(queue[next])].inputs) {
            auto feeding = writers.find(slot_key(pin.index));
            if (feeding == writers.end()) continue;
            for (int64_t w : feeding->second) {
                const std::string& level = gate_levels[static_cast<size_t>(w)];
                if (!level.empty()) {
                    found.push_back(level);
                    continue;
                }
                if (queue.size() >= limit) {
                    log("Campaign map walk stopped at a loop from level '" + gate_levels[static_cast<size_t>(start)] +
                        "'");
                    return found;
                }
                queue.push_back(w);
            }
        }
    }
    return found;
}

// Fills prerequisites; answers the level folders that the map and the level records account for.
std::set<std::string> derive_prerequisites(std::map<std::string, Level>& levels, const PreorderResult& map,
                                           const std::string& campaign_folder) {
    std::set<std::string> used(OFF_MAP_FOLDERS.begin(), OFF_MAP_FOLDERS.end());
    for (const auto& [id, level] : levels) {
        if (!level.shared_data_folder.empty()) {
            used.insert(level.shared_data_folder.substr(level.shared_data_folder.rfind('/') + 1));
        }
    }
    const Writers writers = collect_writers(map);
    const std::vector<std::string> gate_levels = find_gate_levels(map, campaign_folder, levels);
    for (size_t l = 0; l < gate_levels.size(); ++l) {
        const std::string& id = gate_levels[l];
        if (id.empty()) continue;
        used.insert(id);
        std::vector<std::string> found = walk_prerequisites(map, writers, gate_levels, static_cast<int64_t>(l));
        std::vector<std::string>& prerequisites = levels.at(id).prerequisites;
        prerequisites.insert(prerequisites.end(), found.begin(), found.end());
    }
    return used;
}

void report_unused_folders(const std::map<std::string, Level>& levels, const std::set<std::string>& used) {
    for (const auto& [id, level] : levels) {
        if (!used.contains(id)) log("Campaign folder level '" + id + "' not used in main campaign");
    }
}

void apply_unlocks(Campaign& campaign) {
    for (const auto& [id, level] : campaign.levels) {
        std::set<ComponentKind> unlocked{};
        for (ComponentKind kind : level.unlocks_components) {
            auto first = campaign.component_unlock_level.find(kind);
            if (first != campaign.component_unlock_level.end()) {
                internal_fault("ERROR: component type " + to_text(kind) +
                               " is unlocked twice, in both of these levels: '" + id + "' '" + first->second + "'");
            }
            campaign.component_unlock_level[kind] = id;
            unlocked.insert(kind);
        }
        update_sets(campaign.levels, id, unlocked);
    }
}

// A level that lists its components allows those alone, whatever the levels around it unlock.
void apply_listed_components(Level& level) {
    if (level.components_available.empty()) return;
    level.unavailable_components.clear();
    for (int k = 0; k < COMPONENT_KIND_COUNT; ++k) {
        const auto kind = static_cast<ComponentKind>(k);
        auto listed = std::find_if(level.components_available.begin(), level.components_available.end(),
                                   [kind](const auto& entry) { return entry.first == kind; });
        if (listed == level.components_available.end()) level.unavailable_components.insert(kind);
    }
}

void apply_zero_budgets(Level& level) {
    for (const auto& [kind, amount] : level.modify_component_budget) {
        if (amount == 0) level.unavailable_components.insert(kind);
    }
}

}  // namespace

bool is_valid_gate(const PreorderResult& map, const std::string& campaign_folder, int64_t position) {
    KV_CHECK(position >= 0 && position < static_cast<int64_t>(map.components.size()),
             "a gate position within the ordered map");
    const Component& component = map.components[static_cast<size_t>(position)];
    if (component.kind != com_level_gate && component.kind != com_level_delay_gate) return false;
    if (component.user_label.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(campaign_folder + "/" + component.user_label + "/meta.txt", error);
}

void update_sets(std::map<std::string, Level>& levels, const std::string& level_id,
                 const std::set<ComponentKind>& kinds) {
    Level& level = levels.at(level_id);
    std::set<ComponentKind>& unavailable = level.unavailable_components;
    // Ends the recursion at every level that already holds them all, so a level reached twice costs one lookup.
    if (std::includes(unavailable.begin(), unavailable.end(), kinds.begin(), kinds.end())) return;
    unavailable.insert(kinds.begin(), kinds.end());
    for (const std::string& prerequisite : level.prerequisites) update_sets(levels, prerequisite, kinds);
}

PreorderResult order_campaign_map(const Schematic& map) {
    PreorderResult ordered{};
    preorder(map.components, wires(map), ordered);
    return ordered;
}

void derive_level_relations(Campaign& campaign, const PreorderResult& ordered_map, const std::string& campaign_folder) {
    const std::set<std::string> used = derive_prerequisites(campaign.levels, ordered_map, campaign_folder);
    report_unused_folders(campaign.levels, used);
    apply_unlocks(campaign);
    for (auto& [id, level] : campaign.levels) {
        apply_listed_components(level);
        apply_zero_budgets(level);
    }
}

}  // namespace korvella
