// placing: putting a component into a schematic's slots, taking one out,
// turning one a quarter turn, and the test whether a component fits at a place.
// Changes only the schematic it is given and the selection tables; never the
// occupancy caches, and no undo records except `try_rotate_component`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/board/cache_opps.hpp"
#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

// What `board_add_component` builds a component from; the fields it leaves out get their defaults.
struct NewComponent {
    ComponentKind kind = com_none;
    BufferInitializeInfo buffer_info{};
    Point position{};
    uint8_t rotation = 0;        // taken modulo 4
    PermanentId permanent_id{};  // a fresh one when not valid
    std::string user_label{};
    std::string custom_string{};
    int64_t custom_id = 0;
    Bits word_size{};
    bool is_immutable = false;
    CostVariant cost_variant{};
    std::map<PermanentId, Bits> custom_explicit_word_sizes{};
    int64_t component_id = 0;  // the slot to fill; below 1 lets the operation choose
    std::map<std::string, AsmRelativePath> selected_programs{};
    std::vector<uint64_t> settings{};
    int16_t ui_order = 0;
    std::vector<LinkedComponent> linked_components{};
    ComponentKind out_of_budget_ghost_kind = com_none;
};

// A request for a copy of the component in the first free slot.
NewComponent new_component_like(const Component& component);

// True for the kinds that can be placed at all: not com_none and not a retired kind.
bool is_placeable_kind(ComponentKind kind);
// True for the retired kinds, which keep their numbers so stored files keep their meaning.
bool is_retired_kind(ComponentKind kind);

// Adding and removing components. `board_add_component` answers the new id, or -1 when nothing was added: a
// kind that cannot be placed, a custom id without a prototype, or a body that would leave the 16-bit grid.
int64_t board_add_component(Schematic& schematic, const NewComponent& component);
void board_delete_component(Schematic& schematic, int64_t component_id);

// Whether a component fits: no body cell or visible pin off the map, on an unselected component's cells or
// visible pins, or (with check_wires) on an unselected wire. An empty `occupied` set is worked out here.
bool board_can_place_component(const Schematic& schematic, ComponentKind kind, int64_t custom_id, bool is_ghost,
                               Point position, uint8_t rotation, bool check_wires, const PointSet& occupied);
// Cells and visible pins of every unselected component: the `occupied` set of the schematic as it stands.
PointSet gather_occupied_points(const Schematic& schematic);

// Turning a quarter turn when the turned component still fits.
bool board_try_rotate_component(Schematic& schematic, int64_t component_id);
bool try_rotate_component(ModelContext& state);  // the one selected component, recorded as one undo step

}  // namespace korvella
