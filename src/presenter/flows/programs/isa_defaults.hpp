// isa_defaults: what the program editor loads: the instruction-set text shown
// for a level (the level's fixed one, the architecture's saved "spec.isa",
// the level's own, or the built-in one of four registers and three
// instructions, DEFAULT_ISA_SPEC, first that applies), whether the player may
// edit it, and where a component's program lives. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/schematic.hpp"

namespace korvella {

// FileError when the saved file is there but cannot be read; KeyError for a level the campaign lacks.
std::string get_isa_spec_default_source(const std::string& level_id);
bool is_immutable_isa_spec(const std::string& level_id);
// The program file of the component at a valid index.
std::string get_asm_program_path(const Schematic& schematic, int64_t component_index);

}  // namespace korvella
