// component_queries: how the board's panels, popups, hover hints and input
// handlers read and change single components of the loaded circuit: reading
// one by id, selecting, counting, the global inputs of level inputs, memory
// words and input pins as the running simulation holds them, stepping one
// cycle, placing a component with an undo step, settings, the edit-button
// rule of memories, memory sizes, costs and the size editor's text. A
// component id is an index into the board's component list. Queries answer a
// neutral value for an id past the end where they say so; otherwise a bad id
// is an IndexError. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "presenter/state/popups.hpp"

namespace korvella {

// The setting of a placed file or punch-card memory that decides, on a fixed one, whether its editor opens.
inline constexpr int64_t EDITABLE_FIXED_MEMORY_SETTING = 2;

// Reading and selecting. A stale permanent id (not NO_ID and not the component's) selects nothing.
std::optional<Component> get_component(const ModelContext& model_ctx, int64_t component_id);
bool select_component(ModelContext& model_ctx, int64_t component_id, PermanentId permanent_id);
void deselect_everything();                            // the stashes of a drag selection stay
int get_num_component(const ModelContext& model_ctx);  // slots that are not com_none
int get_num_wire(const ModelContext& model_ctx);       // wires that are not tombstones

// Global inputs of level inputs: the simulation's current word, and the word it restarts from, which a
// change sets and then resets the simulation.
uint64_t get_component_global_input(const ModelContext& model_ctx, int64_t component_id);
void set_component_global_input(ModelContext& model_ctx, int64_t component_id, uint64_t value);
void flip_component_global_input(ModelContext& model_ctx, int64_t component_id, int64_t bit);  // bit mod 64

// Simulation readings. The memory of id -1 (no component) is 0. The input pins are packed word_size / pins
// bits each, pin 0 lowest; a switched level output counts one pin; 0 when the word does not split evenly.
uint64_t get_component_memory(const ModelContext& model_ctx, int64_t component_id);
uint64_t get_component_input(const ModelContext& model_ctx, int64_t component_id, Bits word_size);
// One cycle on; false, with nothing sent, while the board shows a static error.
bool next_cycle(ModelContext& model_ctx);

// Editing. add_component places a component of the given one's kind, place, rotation, custom id, label,
// custom string and fixed flag under a fresh permanent id and the word size chosen for new components, as
// one undo step; false when it does not fit.
bool add_component(ModelContext& model_ctx, const Component& component);
// Past the last component nothing happens; settings the component lacks are added as 0 up to the one
// written; a negative setting index is an IndexError.
void set_setting(ModelContext& model_ctx, int64_t setting_index, int64_t component_id, uint64_t value);
uint64_t get_setting(int64_t setting_index, const Component& component);  // 0 past the last setting
// In the foundry: the prototype of the custom component being designed, rebuilt from the board.
void reload_this_custom_prototype(ModelContext& model_ctx);

// Queries for panels.
bool is_edit_button_visible(const Component& component);
// The recorded size from 8 bytes on; below, the kind's default size (the recorded size for a kind that has
// none).
Bytes get_byte_buffer_size(const ModelContext& model_ctx, int64_t component_id);
Cost get_component_cost(const Component& component);
Cost get_component_cost(const ModelContext& model_ctx, int64_t component_id);  // (0, 0) past the end
// The size editor's starting text: the word size in bits, "" for an automatic one.
std::string get_static_value_string(const ModelContext& model_ctx, const StaticValueRef& target);

}  // namespace korvella
