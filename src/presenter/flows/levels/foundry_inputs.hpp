// foundry_inputs: a custom component opened from a running circuit shows the state it had there. Before the
// jump the values at its input pins and every memory value of the circuit are kept; once the component's own
// schematic is built they are written into the new simulation, which then re-evaluates. Also the small
// operations of the component description and foundry panels: the colour picked for custom components, the
// board's custom id, a memory's size, the number of links, the program editor opened on a memory, the
// gate-and-delay text and saving the circuit.
// Main thread; the writes go straight into the areas shared with the simulation.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Memory sizes a memory component may be given.
inline constexpr int64_t MIN_BYTE_BUFFER_SIZE = 8;
inline constexpr int64_t MAX_BYTE_BUFFER_SIZE = int64_t{1} << 34;

// The foundry's colour for custom components: a palette index, or 255 from the picker's own button.
inline uint8_t selected_custom_component_color = 0;

// The jump into a custom component and back, through the model's foundry_restore_inputs and
// foundry_restore_memory: a store keeps them until the next one; restoring reads without emptying, so it can
// be repeated. The index names a board component (IndexError otherwise).
void store_custom_foundry_inputs(const ModelContext& model_ctx, int64_t component_index);
void restore_custom_foundry_inputs(ModelContext& model_ctx, PresenterContext& presenter_ctx);

// Panels.
uint8_t get_selected_custom_component_color();
void set_selected_custom_component_color(uint8_t color);
// A new size (MIN_BYTE_BUFFER_SIZE to MAX_BYTE_BUFFER_SIZE bytes, others logged and refused) asks for a new
// build; the size the memory has already asks for nothing.
void set_byte_buffer_size(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_index,
                          Bytes size);
int64_t get_num_linked_component(const ModelContext& model_ctx, int64_t component_index);  // 0 past the end
// The program editor on the memory at component_index, as the memory's edit button and the description panel
// open it; already open on that memory, it stays as it is.
void open_program_editor(const ModelContext& model_ctx, PresenterContext& presenter_ctx, const Component& memory,
                         int64_t component_index);
std::string get_gate_delay_string(const Cost& cost);
// The loaded circuit to its file, unless a hint or solution circuit of the level is shown.
void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx);

}  // namespace korvella
