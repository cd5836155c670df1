// program_loads: the program-text expressions that read a value: a
// component's input pin (from the state area in the refresh pass, from local
// variables in the run pass), a component's stored word, and the address of an
// entry in a pipelined load port's ring.
// Reads the context only; writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

// The value on input `input_position` at `width` bits; with z_aware a bus that
// nothing drives reads as 0. IndexError for a position outside the inputs.
std::string input(const Component& component, int64_t input_position, Bits width, bool z_aware,
                  const CodeGenContext& context);
// The same appended to `text`.
void append_input(std::string& text, const Component& component, int64_t input_position, Bits width, bool z_aware,
                  const CodeGenContext& context);
std::string input(const Component& component, int64_t input_position, int64_t width, bool z_aware,
                  const CodeGenContext& context);

// The word the component keeps in its own slot, masked to `width` bits.
// InternalError when it has no slot.
std::string load_memory_word(const Component& component, Bits width);

// The ring in a pipelined load port's state: depth + 1 entries, each an enable byte and a word.
struct PipelineRing {
    int64_t depth = 0;
    Bits word_size{};
};

// Address of byte `byte_offset` of ring entry `entry` (an expression, taken modulo
// depth + 1) of a pipelined load port's state.
std::string get_address(const ValueStructure& memory, const std::string& entry, int64_t byte_offset,
                        const PipelineRing& ring);

}  // namespace korvella
