/*
 * Scans the map's components for level gates, pairing each index with the level id held in the
 * gate's label or with its shown title, and uses the id form to bring the camera to a gate.
 */
#include "presenter/flows/board/queries/level_search.hpp"

#include <algorithm>
#include <optional>

#include "model/board/game_state.hpp"
#include "model/game/utilities/component_names.hpp"
#include "model/store/unicode_text.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"

namespace korvella {

namespace {}  // namespace

std::vector<LevelGateHit> find_all_levels(const Schematic& map) {
    std::vector<LevelGateHit> gates{};
    for (size_t index = 0; index < map.components.size(); ++index) {
        const Component& component = map.components[index];
        if (is_level_gate(component.kind)) gates.emplace_back(component.user_label, int64_t(index));
    }
    return gates;
}

std::vector<LevelGateHit> find_levels(const Schematic& map, std::string_view query) {
    const std::string wanted = to_search_form(query);
    // The gate's name is the one the map shows, which the model gives for a board.
    const ModelContext map_ctx{.schematic = map};
    std::vector<LevelGateHit> hits{};
    for (size_t index = 0; index < map.components.size(); ++index) {
        if (!is_level_gate(map.components[index].kind)) continue;
        std::string name = get_component_name(map_ctx, int64_t(index));
        // Both sides are in search form here, and an empty `wanted` is found at position 0 of
        // every name. The hit keeps the name as shown, so the sort below puts "Zeta" before
        // "alpha".
        if (to_search_form(name).find(wanted) == std::string::npos) continue;
        hits.emplace_back(std::move(name), int64_t(index));
    }
    // std::string compares its bytes as unsigned values.
    std::ranges::sort(hits);
    return hits;
}

void center_on_level_gate(const ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                          const std::string& level_id) {
    for (const auto& [gate_level, index] : find_all_levels(model_ctx.schematic)) {
        // Gates come in component order, so the first match is the lowest index; the return after
        // it ends the search even when the component cannot be fetched.
        if (gate_level != level_id) continue;
        const std::optional<Component> gate = get_component(model_ctx, index);
        if (gate.has_value()) {
            clear(presenter_ctx.board.camera_target);
            center_focus(camera, {static_cast<float>(gate->position.x), static_cast<float>(gate->position.y)});
        }
        return;
    }
}

// Transliteration comes first so that lower-casing also reaches the letters it yields: "É" becomes
// "E" and then "e".
std::string to_search_form(std::string_view text) { return to_lower_case(transliterate_to_ascii(text)); }

}  // namespace korvella
