// program_ui_setters: the functions through which a level script changes the
// properties of the level's UI elements while the simulation runs: set_text
// and one ui_set_ function per property, each a switch over the element ids
// whose cases store at that element's UI-buffer offsets.
// Reads the level UI in the context; appends to its text directly.
#pragma once

#include <cstdint>

#include "model/simulation/program/program_context.hpp"

namespace korvella {

// set_text, which every text setter calls.
void add_set_text(CodeGenContext& context);

// ui_set_position to ui_set_instruction.
void add_ui_setters(CodeGenContext& context);

// One case of ui_set_instruction: instruction slot `slot` stores its word and address at these offsets.
void add_ui_set_instruction(int64_t slot, int64_t code_offset, int64_t pointer_offset, CodeGenContext& context);

}  // namespace korvella
