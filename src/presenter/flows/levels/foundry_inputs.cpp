/*
 * Carries a custom component's live values from the circuit it sits in to its own schematic, and
 * serves small panel operations. Storing fills two model-wide maps, one from input pins and one
 * from memories; restoring matches them against the opened circuit's parts, writes what matches
 * into the simulation, then refreshes and waits. The store must run while the outer circuit is
 * still loaded, the restore once the component's circuit is built. A size change only raises a
 * request for a new build.
 */
#include "presenter/flows/levels/foundry_inputs.hpp"

#include <optional>

#include "model/board/component_cells.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/allocation.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"

namespace korvella {

namespace {

// The state offset of a value's first slot; nothing for a value without slots of its own, whose index is a
// reserved place of the state area.
std::optional<int64_t> first_slot(const Allocation& allocation) {
    if (allocation == NO_ALLOC || allocation.size.amount <= 0) return std::nullopt;
    return get_state_index(allocation, 0);
}

// A value without a slot reads as 0, and write_first_slot passes over it, so callers need no check
// of their own.
uint64_t read_first_slot(const Allocation& allocation) {
    std::optional<int64_t> slot = first_slot(allocation);
    return slot ? sim_state_read_u64(*slot) : 0;
}

void write_first_slot(const Allocation& allocation, uint64_t value, int64_t byte_count) {
    if (std::optional<int64_t> slot = first_slot(allocation)) sim_state_write(*slot, value, byte_count);
}

// The store width of a memory value: one, two, four or eight bytes.
int64_t store_bytes(Bits word_size) {
    // Rounds up to the next width: 8 bits take 1 byte, 12 take 2 and 33 take 8.
    if (word_size.amount <= 8) return 1;
    if (word_size.amount <= 16) return 2;
    if (word_size.amount <= 32) return 4;
    return 8;
}

// The first circuit input inside the component whose place is the pin's.
const Component* find_circuit_input(const Prototype& prototype, Point pin_position) {
    for (const Component& part : prototype.schematic.components) {
        if (part.kind == com_cc_input && get_custom_position(part.position) == pin_position) return &part;
    }
    return nullptr;
}

void store_input_values(const Component& component, const Prototype& prototype) {
    // Emptied first, so values of a component opened earlier can't be restored into this one.
    foundry_restore_inputs.clear();
    int64_t pin_index = 0;
    for (const std::vector<Pin>* pins : {&prototype.early_input_pins, &prototype.late_input_pins}) {
        for (const Pin& pin : *pins) {
            // Numbering runs on from the early pins to the late ones, as in component.inputs: with
            // two early pins the first late pin is input 2. It advances even when no circuit input
            // matches the pin.
            const int64_t index = pin_index++;
            // A component with fewer inputs than its prototype has pins ends the walk; the values
            // found so far are kept.
            if (index >= static_cast<int64_t>(component.inputs.size())) return;
            const Component* input = find_circuit_input(prototype, pin.position);
            // Keyed by the inner input's permanent_id, by which restore_input_values finds it
            // again on the opened board.
            if (input != nullptr) foundry_restore_inputs[input->permanent_id] = get_input(component, index).value;
        }
    }
}

// Every memory of the circuit: once the component is open only the keys its own circuit has are used.
void store_memory_values(const Component& component) {
    foundry_restore_memory.clear();
    for (const auto& [key, memory] : top_and_inlined_component_memory) {
        // The key is mixed with the component's permanent_id here because restore_memory_values
        // looks it up as it stands among the opened circuit's memories; the two must keep to one
        // scheme.
        foundry_restore_memory[mix(key, component.permanent_id)] = {read_first_slot(memory.index),
                                                                    read_first_slot(memory.replay_index)};
    }
}

void restore_input_values(const ModelContext& model_ctx) {
    for (const Component& component : model_ctx.schematic.components) {
        if (component.kind != com_cc_input) continue;
        auto stored = foundry_restore_inputs.find(component.permanent_id);
        if (stored != foundry_restore_inputs.end()) set_input_replay(component.global_input_start, stored->second);
    }
}

void restore_memory_values() {
    for (const auto& [key, words] : foundry_restore_memory) {
        auto memory = top_and_inlined_component_memory.find(key);
        // Stored memories that the opened circuit doesn't have are passed over.
        if (memory == top_and_inlined_component_memory.end()) continue;
        // The words were read as full 64-bit values; the write is cut to the memory's own width so
        // that it doesn't reach past the value.
        const int64_t byte_count = store_bytes(memory->second.word_size);
        write_first_slot(memory->second.index, words.index_word, byte_count);
        write_first_slot(memory->second.replay_index, words.replay_index_word, byte_count);
    }
}

}  // namespace

void store_custom_foundry_inputs(const ModelContext& model_ctx, int64_t component_index) {
    const Component& component = get_component(model_ctx.schematic, component_index);
    store_input_values(component, *share_prototype(component));
    store_memory_values(component);
}

void restore_custom_foundry_inputs(ModelContext& model_ctx, PresenterContext&) {
    restore_input_values(model_ctx);
    restore_memory_values();
    // The refresh comes after the writes so that it works from the restored values, and the wait
    // holds the caller until the simulation is in step.
    sim_stop_and_refresh(model_ctx);
    wait_for_sim_sync(model_ctx);
}

uint8_t get_selected_custom_component_color() { return selected_custom_component_color; }

void set_selected_custom_component_color(uint8_t color) { selected_custom_component_color = color; }

void set_byte_buffer_size(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_index,
                          Bytes size) {
    // Both ends are allowed: 8 passes and 7 is refused. The check precedes the slot lookup, so a
    // refused size leaves the board untouched.
    if (size.amount < MIN_BYTE_BUFFER_SIZE || size.amount > MAX_BYTE_BUFFER_SIZE) {
        log("Failed to set the memory size to " + std::to_string(size.amount) + " bytes: sizes run from " +
            std::to_string(MIN_BYTE_BUFFER_SIZE) + " to " + std::to_string(MAX_BYTE_BUFFER_SIZE) + " bytes");
        return;
    }
    Component& component = component_slot(model_ctx.schematic, component_index);
    if (component.buffer.size == size) return;
    component.buffer_info.size = size;
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
}

int64_t get_num_linked_component(const ModelContext& model_ctx, int64_t component_index) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    // A negative index gives 0 too, so the index need not name a component.
    if (component_index < 0 || component_index >= static_cast<int64_t>(components.size())) return 0;
    return static_cast<int64_t>(components[static_cast<size_t>(component_index)].linked_components.size());
}

void open_program_editor(const ModelContext& model_ctx, PresenterContext& presenter_ctx, const Component& memory,
                         int64_t component_index) {
    Popup<IdeState>& editor = presenter_ctx.board.popups.ide;
    if (editor.is_open && editor.data.component_id == component_index) return;
    // Starts from the editor's current state and replaces only the fields that depend on the
    // memory; the rest carries over.
    IdeState data = editor.data;
    data.component_id = component_index;
    data.immutable_component = memory.is_immutable;
    // A memory without watchers opens its list for editing, where "Add register" is.
    data.watcher_edit_state =
        get_num_linked_component(model_ctx, component_index) <= 0 ? WATCHERS_EDITING : WATCHERS_LOCKED;
    open(editor, data);
}

std::string get_gate_delay_string(const Cost& cost) {
    return get_gate_string(cost.gate) + " " + get_delay_string(cost.delay);
}

void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    // save_circuit is a hook that may be unset; the save is then skipped without a log line.
    if (is_using_level_solution_schematic(presenter_ctx) || !build_result_services.save_circuit) return;
    build_result_services.save_circuit(model_ctx);
}

}  // namespace korvella
