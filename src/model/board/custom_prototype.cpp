/*
 * Builds the prototype of a custom component from its schematic and stores it under its id. Bytes
 * or a file are parsed into a state, which passes through one build step that turns model errors
 * into a failed result; that step fills in probes, costs and pins, stores the prototype and has
 * its design computed from the stored copy. Counting the parts is a separate downward walk through
 * nested components, reading and writing the same prototype store. Nested components should
 * therefore be stored before the ones that use them.
 */
#include "model/board/custom_prototype.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "model/board/board_files.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/schematics.hpp"
#include "model/board/scores.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/save_monger.hpp"

namespace korvella {

namespace {

constexpr uint8_t DEFAULT_INPUT_STYLE = 2;
constexpr uint8_t DEFAULT_OUTPUT_STYLE = 0;

bool is_probe(ComponentKind kind) {
    return kind == com_probe_memory_bit || kind == com_probe_memory_word || kind == com_probe_wire_bit ||
           kind == com_probe_wire_word;
}

bool is_custom_pin(ComponentKind kind) { return kind == com_cc_input || kind == com_cc_output; }

Pin custom_pin(const Component& component, const std::string& default_label, uint8_t default_style) {
    Pin pin{};
    pin.kind = pin_input;  // outputs too: a custom prototype's pins do not carry pin_output
    // Pins are placed on the custom grid, where one cell stands for a block of 8 by 8 schematic
    // cells.
    pin.position = get_custom_position(component.position);
    pin.word_size = component.word_size;
    pin.label = {0, component.user_label.empty() ? default_label : component.user_label};
    // Only the low byte of the first setting is the style: 258 gives style 2.
    pin.style = component.settings.empty() ? default_style : static_cast<uint8_t>(component.settings[0] & 0xFF);
    return pin;
}

void add_probe_lookup(Prototype& prototype, const Schematic& schematic) {
    for (const Component& component : schematic.components) {
        if (!is_probe(component.kind)) continue;
        // Keyed by design cell, not by custom cell, hence the added offset. Of two probes in one
        // cell the later in the component list stays.
        prototype.custom_lookup[get_custom_position(component.position) + CUSTOM_OFFSET] = component.permanent_id.value;
    }
}

void add_used_ids_and_gates(Prototype& prototype, const Schematic& schematic) {
    // One snapshot serves the whole loop, so all parts are priced from the same store.
    std::shared_ptr<const CostStore> store = cost_store_snapshot();
    for (const Component& component : schematic.components) {
        std::vector<int64_t>& used = prototype.used_custom_ids;
        // An id is listed once however many parts carry it, while the gate total below adds each
        // part. Only direct use is listed; contains_custom follows the deeper levels.
        if (component.kind == com_custom && std::find(used.begin(), used.end(), component.custom_id) == used.end()) {
            used.push_back(component.custom_id);
        }
        prototype.custom_gate_total = checked_add(prototype.custom_gate_total, get_component_gate(*store, component));
    }
}

// False when two pins fall into the same custom cell.
bool add_pins(Prototype& prototype, const Schematic& schematic) {
    const std::string input_label = translate(TEXT_INPUT);
    const std::string output_label = translate(TEXT_OUTPUT);
    std::vector<Point> taken{};
    for (const Component& component : schematic.components) {
        if (!is_custom_pin(component.kind)) continue;
        Point cell = get_custom_position(component.position);
        // Different schematic positions can share a cell: x 1 and x 8 give 128 / 8 and 135 / 8,
        // both 16. The prototype may be partly filled by then, so the caller must drop it.
        if (std::find(taken.begin(), taken.end(), cell) != taken.end()) return false;
        taken.push_back(cell);
        if (component.kind == com_cc_input) {
            // Pins keep the order of the component list. All inputs go in as early inputs; late
            // inputs stay empty.
            prototype.early_input_pins.push_back(custom_pin(component, input_label, DEFAULT_INPUT_STYLE));
        } else {
            prototype.output_pins.push_back(custom_pin(component, output_label, DEFAULT_OUTPUT_STYLE));
        }
    }
    return true;
}

bool store_prototype(int64_t custom_id, const Prototype& prototype) {
    // The answer is the reason for a refusal, and an empty one means that the prototype was
    // stored.
    std::string refusal = custom_prototypes_set(custom_id, prototype);
    if (!refusal.empty()) log("Failed to store custom component " + std::to_string(custom_id) + ": " + refusal);
    return refusal.empty();
}

CustomLoadResult build_from_state(const std::string& name, const SchematicState& state, const std::string& folder) {
    bool ok = reload_custom_prototype(state.custom_id, state.schematic, to_design_cells(state.design), folder, name,
                                      state.description, state.menu_visible, state.delay);
    std::set<int64_t> visited{};
    update_uses(state.custom_id, visited);
    // A refused build still reports its id next to ok = false, unlike the blank result after a
    // caught error.
    return {ok, state.custom_id};
}

// Content that cannot be built (a part off the grid, a memory without settings) fails this component only.
CustomLoadResult build_or_log(const std::string& name, const SchematicState& state, const std::string& folder) {
    try {
        return build_from_state(name, state, folder);
    } catch (const InternalError&) {
        // An internal error must not pass for bad content, so it is caught first and goes on to
        // the caller.
        throw;
    } catch (const ModelError& error) {
        log("Failed to build custom component " + name + ": " + error.what());
        return {};
    }
}

}  // namespace

DesignCells to_design_cells(const Design& design) {
    DesignCells cells{};
    for (int x = 0; x < DESIGN_SIDE; ++x) {
        // Whole bytes are copied in the column order the design code uses. Marks that come along
        // in the low nibbles do no harm, as update_custom_design clears them first.
        for (int y = 0; y < DESIGN_SIDE; ++y) cells[static_cast<size_t>(x * DESIGN_CELLS + y)] = design[x][y];
    }
    return cells;
}

Design to_file_design(const DesignCells& cells) {
    Design design{};
    for (int x = 0; x < DESIGN_SIDE; ++x) {
        for (int y = 0; y < DESIGN_SIDE; ++y) design[x][y] = cells[static_cast<size_t>(x * DESIGN_CELLS + y)];
    }
    return design;
}

bool contains_custom(const Schematic& schematic, int64_t custom_id) {
    // Follows the stored dependency lists with a work list instead of recursion. If 9 is to hold
    // 5, 5 holds 7 and 7 holds 9, the list goes 5, 7, 9 and the answer is true.
    std::vector<int64_t> pending = custom_dependencies(schematic.components);
    std::set<int64_t> seen{};
    while (!pending.empty()) {
        int64_t used = pending.back();
        pending.pop_back();
        if (used == custom_id) return true;
        // Skips ids already expanded. Without this a cycle among other components would keep the
        // loop running.
        if (!seen.insert(used).second) continue;
        const std::vector<int64_t>& nested = share_prototype(com_custom, used)->used_custom_ids;
        pending.insert(pending.end(), nested.begin(), nested.end());
    }
    return false;
}

bool reload_custom_prototype(int64_t custom_id, const Schematic& schematic, const DesignCells& design,
                             const std::string& folder_path, const std::string& name, const std::string& description,
                             bool menu_flag, int64_t delay) {
    // Id 0 stands for no custom component, so nothing may be stored under it.
    KV_CHECK(custom_id != 0, "custom_id != 0");
    // Expanding a component that holds itself would never end.
    if (contains_custom(schematic, custom_id)) {
        log("Failed to build custom component " + name + ": it contains itself");
        return false;
    }
    Prototype prototype{};
    prototype.size_kind = static_cast<SizeKind>(0);  // every field not set here is zero
    prototype.schematic = schematic;
    prototype.name = {0, name};
    prototype.description = {0, description};
    prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = menu_flag;
    prototype.custom_text = folder_path;
    prototype.design = design;
    prototype.custom_delay = delay;
    add_probe_lookup(prototype, schematic);
    add_used_ids_and_gates(prototype, schematic);
    // Pins are checked before storing, so a clash leaves whatever was stored under this id in
    // place.
    if (!add_pins(prototype, schematic)) return false;
    if (!store_prototype(custom_id, prototype)) return false;
    // This overload reads the prototype back by id, so it can only run after the store above.
    update_custom_design(schematic.components, custom_id);
    std::set<int64_t> visited{};
    // Recounts this component and those nested in it. Components that use this one keep their old
    // counts until they are recounted themselves.
    update_uses(custom_id, visited);
    return true;
}

void update_uses(int64_t custom_id, std::set<int64_t>& visited) {
    // Id 0 names no custom component; a part that carries it counts nothing.
    if (custom_id == 0 || !visited.insert(custom_id).second) return;
    // On the heap: the walk recurses once per nesting level.
    auto prototype = std::make_unique<Prototype>(get_custom_prototype(custom_id));
    std::map<ComponentKind, int64_t> counts{};
    // Nested components are resolved into their own parts and never counted as a kind: two parts
    // of a custom component that holds 3 of some kind add 6.
    for (const Component& component : prototype->schematic.components) {
        if (component.kind == com_none) continue;
        if (component.kind != com_custom) {
            counts[component.kind] = checked_add(counts[component.kind], int64_t{1});
            continue;
        }
        // The nested counts have to be brought up to date before they are read below. For a second
        // part with the same id the call returns at once, and the counts are still added again.
        update_uses(component.custom_id, visited);
        for (const auto& [kind, count] : share_prototype(com_custom, component.custom_id)->uses) {
            counts[kind] = checked_add(counts[kind], count);
        }
    }
    // Replaces the old counts outright, so a recount does not add to an earlier one.
    prototype->uses = counts;
    store_prototype(custom_id, *prototype);
}

void update_custom_used_components() {
    // One visited set for all ids, so a component nested in several others is recounted once.
    std::set<int64_t> visited{};
    for (int64_t custom_id : live_custom_ids()) update_uses(custom_id, visited);
}

CustomLoadResult add_custom_prototype(const std::string& name, const ByteString& bytes,
                                      const std::string& folder_path) {
    SchematicReadStatus status = srs_whole;
    SchematicState state = parse_state(bytes, false, status);
    // For content held in memory only these two statuses refuse; with any other status the build
    // goes ahead with what was parsed.
    if (status == srs_damaged || status == srs_newer_version) {
        log("Failed to build custom component " + name + ": " + to_text(status));
        return {};
    }
    return build_or_log(name, state, folder_path);
}

CustomLoadResult update_custom_prototype(const std::string& folder_path, const std::string& name) {
    const std::string file = folder_path + CUSTOM_SCHEMATIC_FILE;
    // A missing file gives a failed result without a log entry here; read errors are logged.
    if (!is_file_at(file)) return {};
    ByteString bytes{};
    try {
        bytes = read_whole_file(file);
    } catch (const FileError& error) {
        log(std::string("Failed to read custom component: ") + error.what());
        return {};
    }
    SchematicReadStatus status = srs_whole;
    SchematicState state = parse_state(bytes, false, status);
    if (!is_usable_read(status, file)) return {};
    CustomLoadResult result = build_or_log(name, state, folder_path);
    // A success has to come with a real id, which reload_custom_prototype already demanded.
    KV_CHECK(!result.ok || result.custom_id != 0, "not success or (custom_id != 0)");
    return result;
}

}  // namespace korvella
