/*
 * Answers questions about single components of the loaded circuit and carries out small edits on
 * them. Readings go from a component id to its slot in the schematic and from there to the
 * simulation's shared values. Changing a global input writes the word the simulation restarts from
 * and then resets the cycle, while placing a component checks the spot, adds it, commits the
 * change and records the undo step, in that order.
 */
#include "presenter/flows/board/queries/component_queries.hpp"

#include <algorithm>

#include "model/board/board_state.hpp"
#include "model/board/change_commit.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/board/scores.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

// Ids are plain indices, so the lower bound matters too: a negative id cast to size_t would index
// far outside the list.
bool is_on_board(const ModelContext& model_ctx, int64_t component_id) {
    return component_id >= 0 && component_id < int64_t(model_ctx.schematic.components.size());
}

// Shifting a 64-bit value by 64 is undefined, so a full word gets its mask directly. A count of 3
// gives binary 111.
uint64_t low_bits(int64_t count) { return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1; }

// A switched level output reads its one value pin whatever its pin list holds.
int64_t input_pin_count(const Component& component) {
    if (component.kind == com_level_output_switched) return 1;
    return int64_t(component.inputs.size());
}

}  // namespace

// Hands back a copy, so changing the result leaves the board as it was. The overload taking a
// schematic, used further down, is the one that reaches the component in place.
std::optional<Component> get_component(const ModelContext& model_ctx, int64_t component_id) {
    if (!is_on_board(model_ctx, component_id)) return std::nullopt;
    return model_ctx.schematic.components[size_t(component_id)];
}

bool select_component(ModelContext& model_ctx, int64_t component_id, PermanentId permanent_id) {
    if (!is_on_board(model_ctx, component_id)) return false;
    const Component& component = model_ctx.schematic.components[size_t(component_id)];
    // An index alone can't show that the slot still holds the component the caller meant; the
    // permanent id can. Without a valid one, whatever sits in the slot is selected.
    if (is_valid(permanent_id) && component.permanent_id != permanent_id) return false;
    select_component(component_id, component);
    return true;
}

void deselect_everything() { clear_selections(); }

int get_num_component(const ModelContext& model_ctx) {
    // Slots of kind com_none stay in the list, so its size would count too many.
    return int(std::ranges::count_if(model_ctx.schematic.components,
                                     [](const Component& component) { return component.kind != com_none; }));
}

int get_num_wire(const ModelContext& model_ctx) {
    return int(std::ranges::count_if(model_ctx.schematic.wires, [](const Wire& wire) { return !is_tombstone(wire); }));
}

uint64_t get_component_global_input(const ModelContext& model_ctx, int64_t component_id) {
    return get_input_replay(get_component(model_ctx.schematic, component_id).global_input_start);
}

void set_component_global_input(ModelContext& model_ctx, int64_t component_id, uint64_t value) {
    // Only the restart word is written here; the reset that follows is what makes the simulation
    // begin again from it.
    set_input_replay_reset(get_component(model_ctx.schematic, component_id).global_input_start, value);
    reset_cycle(model_ctx);
}

void flip_component_global_input(ModelContext& model_ctx, int64_t component_id, int64_t bit) {
    const uint16_t index = get_component(model_ctx.schematic, component_id).global_input_start;
    // The remainder of a negative number is negative in C++, so 64 is added and the remainder
    // taken again: bit -1 becomes 63, bit 70 becomes 6.
    const int64_t bit_number = ((bit % 64) + 64) % 64;
    // The flip starts from the restart word, not from the current word that
    // get_component_global_input reads, so the two can differ during a run.
    set_input_replay_reset(index, get_input_replay_reset(index) ^ (uint64_t(1) << bit_number));
    reset_cycle(model_ctx);
}

uint64_t get_component_memory(const ModelContext& model_ctx, int64_t component_id) {
    // Callers use -1 for no component, and it has to be caught before the lookup by id.
    if (component_id == -1) return 0;
    return get_memory(get_component(model_ctx.schematic, component_id));
}

uint64_t get_component_input(const ModelContext& model_ctx, int64_t component_id, Bits word_size) {
    if (!is_on_board(model_ctx, component_id)) return 0;
    const Component& component = model_ctx.schematic.components[size_t(component_id)];
    const int64_t pins = input_pin_count(component);
    // Ruling out zero pins here also keeps the remainder and the division below from dividing by
    // zero.
    if (pins <= 0 || word_size.amount <= 0) return 0;
    // The word and the pins both come from the schematic file; a word that does not split is no reading.
    if (word_size.amount % pins != 0) return 0;
    const int64_t pin_bits = word_size.amount / pins;
    uint64_t packed = 0;
    // The result holds 64 bits, so pins that would start beyond them are left out, which also
    // keeps the shift below 64. A 32-bit word on 4 pins gives 8 bits each, with pin 2 shifted by
    // 16; a 128-bit word on 4 pins gives 32 each, and only pins 0 and 1 fit.
    for (int64_t pin = 0; pin < pins && pin * pin_bits < 64; ++pin) {
        packed |= (get_input(component, pin).value & low_bits(pin_bits)) << (pin * pin_bits);
    }
    return packed;
}

bool next_cycle(ModelContext& model_ctx) {
    // The last win state goes even when a static error then stops the step.
    clear_last_win_state(model_ctx);
    if (!model_ctx.messages.static_error.text.empty()) return false;
    // The run command takes a target cycle, not a count: at cycle 7 it is sent 8.
    sim_do(model_ctx, SimCommand::run, checked_add<int64_t>(sim_get_cycle(), 1));
    model_ctx.is_running = false;
    return true;
}

bool add_component(ModelContext& model_ctx, const Component& component) {
    Schematic& schematic = model_ctx.schematic;
    if (!board_can_place_component(schematic, component.kind, component.custom_id, false, component.position,
                                   component.rotation, false, {})) {
        return false;
    }
    NewComponent placed{};
    placed.kind = component.kind;
    placed.position = component.position;
    placed.rotation = component.rotation;
    placed.permanent_id = new_permanent_id();
    placed.user_label = component.user_label;
    placed.custom_string = component.custom_string;
    placed.custom_id = component.custom_id;
    placed.is_immutable = component.is_immutable;
    // The word size comes from the current choice for new components, fitted to the kind, and not
    // from the component passed in.
    placed.word_size = get_clamped_word_size(component.kind, current_word_size, false);
    const int64_t component_id = board_add_component(schematic, placed);
    // Leaving before the commit means a failed placement records no undo step.
    if (component_id < 0) return false;
    std::vector<Change> changes = board_commit_change(schematic, {component_id}, {});
    add_undo_changes(changes);
    return true;
}

void set_setting(ModelContext& model_ctx, int64_t setting_index, int64_t component_id, uint64_t value) {
    // This test comes before the one on the setting index, so an id past the end is ignored even
    // when the index is negative.
    if (component_id >= int64_t(model_ctx.schematic.components.size())) return;
    std::vector<uint64_t>& settings = component_slot(model_ctx.schematic, component_id).settings;
    if (setting_index < 0) throw IndexError("setting " + std::to_string(setting_index));
    // Old or damaged files can lack settings a kind has today: they are made, as 0, up to the one written.
    if (setting_index >= int64_t(settings.size())) settings.resize(size_t(setting_index) + 1, 0);
    // After the resize the index is sure to exist: writing setting 3 of a component with one
    // setting makes four, with settings 1 and 2 at 0.
    settings[size_t(setting_index)] = value;
}

uint64_t get_setting(int64_t setting_index, const Component& component) {
    if (setting_index < 0 || setting_index >= int64_t(component.settings.size())) return 0;
    return component.settings[size_t(setting_index)];
}

void reload_this_custom_prototype(ModelContext& model_ctx) {
    if (!is_level(bl_foundry, loaded_level)) return;
    rebuild_edited_custom_prototype(model_ctx);
}

bool is_edit_button_visible(const Component& component) {
    // Developer mode shows the button for every kind of initial data, even memories that start as
    // zeroes.
    if (dev_mode) return true;
    switch (component.buffer_info.init_data) {
    case ini_zeroes: return false;
    case ini_assembler:
    case ini_hex_editor:
    case ini_persistent: return true;
    case ini_punch_card:
    case ini_file:
        // A fixed memory of the level opens its editor only when the level says so; a missing setting is 0.
        return !component.is_immutable || get_setting(EDITABLE_FIXED_MEMORY_SETTING, component) != 0;
    }
    // Reached only by a value that matches none of the cases above; it gets no button.
    return false;
}

Bytes get_byte_buffer_size(const ModelContext& model_ctx, int64_t component_id) {
    const Component& component = get_component(model_ctx.schematic, component_id);
    const Bytes recorded = component.buffer_info.size;
    if (recorded.amount >= 8) return recorded;
    // A recorded size under 8 bytes gives way to the kind's table entry; a kind without an entry
    // keeps the recorded size, however small.
    auto default_size = MEMORY_COMPONENTS.find(component.kind);
    return default_size == MEMORY_COMPONENTS.end() ? recorded : Bytes{default_size->second};
}

Cost get_component_cost(const Component& component) { return get_cost(component); }

Cost get_component_cost(const ModelContext& model_ctx, int64_t component_id) {
    if (component_id >= int64_t(model_ctx.schematic.components.size())) return {};
    return get_cost(get_component(model_ctx.schematic, component_id));
}

std::string get_static_value_string(const ModelContext& model_ctx, const StaticValueRef& target) {
    const Component& component = get_component(model_ctx.schematic, target.component_index);
    Bits size = component.word_size;
    if (is_valid(target.part_id)) {
        auto explicit_size = component.custom_explicit_word_sizes.find(target.part_id);
        // A part without an explicit size of its own counts as 8 bits, not as the word size of the
        // component around it.
        size = explicit_size == component.custom_explicit_word_sizes.end() ? Bits{8} : explicit_size->second;
    }
    if (size == AUTO_SIZE) return "";
    size = get_clamped_word_size(component.kind, size, false);
    // Clamping can itself yield the automatic size, so the test is made again on the result.
    return size == AUTO_SIZE ? "" : std::to_string(size.amount);
}

}  // namespace korvella
