// component_code_rules: the kind rules behind add_circuit_code, one group per
// module, and the small helpers they share. Only the component_code modules
// include it; everyone else goes through component_code.hpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/program/component_code.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

// Shared helpers.
// Stores the value in output pin `output` of the entry's component.
void store_value(const ComponentCodeEntry& entry, int64_t output, std::string_view value, CodeGenContext& ctx);
uint64_t get_component_setting(const Component& component, size_t position);  // IndexError when missing
std::string binary_ones(Bits count);  // the digits of a mask; RangeError below 0
// The entry's input at a width, read without the bus guard.
std::string plain_input(const ComponentCodeEntry& entry, int64_t pin, Bits width, const CodeGenContext& ctx);
std::string plain_input(const ComponentCodeEntry& entry, int64_t pin, int64_t width, const CodeGenContext& ctx);
// The same appended to `text`.
void append_plain_input(std::string& text, const ComponentCodeEntry& entry, int64_t pin, Bits width,
                        const CodeGenContext& ctx);
// Raises the indent by 4 around the statements `write` adds.
template <class Write>
void add_indented(CodeGenContext& ctx, Write write) {
    ctx.indent += 4;
    write();
    ctx.indent -= 4;
}

// One-bit gates, word gates, switches and the full adder.
void add_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_switch_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_full_adder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Components that keep a value from one cycle to the next.
void add_delay_line_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_register_bit_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_counter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_register_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_delay_line_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Comparison and arithmetic.
void add_arithmetic_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_adder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_divider_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Shifts, rotations and bit counts.
void add_logical_shift_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_rotate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_arithmetic_shift_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_count_zeros_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Makers, splitters, concatenators, the multiplexer and the decoders.
void add_bit_maker_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_bit_splitter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_word_maker_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_word_splitter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_concatenator_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_mux_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_decoder_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Values settled before the simulation runs.
void add_constant_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_static_value_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_static_eval_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_static_indexer_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Memory ports.
void add_load_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_pipelined_load_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_store_port_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Level pins and level gates; the level-input step runs before any kind rule.
void add_level_input_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_output_pins_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_output_word_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_output_counter_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_output_switched_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_input_switched_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_level_delay_gate_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_input_buffer_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

// Devices: push buttons, halts, screens, time and keyboards.
void add_push_button_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_halt_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_screen_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_time_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);
void add_keyboard_code(const ComponentCodeEntry& entry, CodeGenContext& ctx);

}  // namespace korvella
