// isa_defaults: what the program editor loads: the instruction-set text shown
// for a level (the level's fixed one, the architecture's saved "spec.isa",
// the level's own, or the built-in 8-bit one, first that applies), whether
// the player may edit it, and where a component's program lives. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/schematic.hpp"

namespace korvella {

inline constexpr const char* SAVED_ISA_SPEC_FILE = "spec.isa";

// Four registers and three instructions: 24 lines, 248 characters.
inline constexpr std::string_view DEFAULT_ISA_SPEC =
    "[fields]\n"
    "\n"
    "register\n"
    "r0 000\n"
    "r1 001\n"
    "r2 010\n"
    "r3 011\n"
    "\n"
    "[instructions]\n"
    "\n"
    "mov %a(register), %b(register)\n"
    "00aaabbb\n"
    "# Moves a value to %a from %b.\n"
    "\n"
    "\n"
    "mov %a(register), %b:U3(immediate)\n"
    "01aaabbb\n"
    "# Moves %b to %a.\n"
    "\n"
    "\n"
    "jmp %a(label)\n"
    "10000000aaaaaaaa\n"
    "# Jumps to %a.\n"
    "\n";

// FileError when the saved file is there but cannot be read; KeyError for a level the campaign lacks.
std::string get_isa_spec_default_source(const std::string& level_id);
bool is_immutable_isa_spec(const std::string& level_id);
// The program file of the component at a valid index.
std::string get_asm_program_path(const Schematic& schematic, int64_t component_index);

}  // namespace korvella
