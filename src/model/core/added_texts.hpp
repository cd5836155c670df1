// added_texts: player-visible texts that our own fixes need and that the game's
// language files do not have yet. New texts get their ids here, counting up
// from 3133799900000000000; an id once given is never reused for another text.
#pragma once

#include "model/core/translations.hpp"

namespace korvella {

// Text reader and expressions.
inline const TranslatableText TEXT_EXPRESSION_TOO_DEEP{
    3133799900000000000, "Expression nested too deeply, at most {max_depth} levels are allowed"};
inline const TranslatableText TEXT_TOO_MANY_OPERAND_NAMES{3133799900000000001,
                                                          "Too many operand names, at most {max_operands} are allowed"};
inline const TranslatableText TEXT_FOREIGN_RESTORE_POINT{3133799900000000002,
                                                         "RestorePoint does not apply to this stream"};
inline const TranslatableText TEXT_DELETED_TOKENS{3133799900000000003, "`restore` cannot recreate deleted tokens"};
inline const TranslatableText TEXT_POSITION_OUT_OF_RANGE{3133799900000000004, "Text position out of range"};

// Level UI files.
inline const TranslatableText TEXT_TOO_MANY_UI_VALUES{3133799900000000005, "Too many UI values"};
inline const TranslatableText TEXT_UI_TEXT_TOO_LONG{3133799900000000006, "UI text too long, at most {max} bytes fit"};

// Board editing.
inline const TranslatableText TEXT_TOO_MANY_CUSTOM_COMPONENTS{
    3133799900000000201, "Too many custom components are loaded (at most 10,000); this one was not loaded."};

// Board editing: a paste refused because it would leave parts of the copy out.
inline const TranslatableText TEXT_PASTE_NOT_AVAILABLE{
    3133799900000002400,
    "Not pasted: {count} of the copied components are not available in this level, or its budget has none left."};
inline const TranslatableText TEXT_PASTE_NO_ROOM{
    3133799900000002401,
    "Not pasted: {count} of the copied components would lie on other components or off the board."};
inline const TranslatableText TEXT_PASTE_WIRES_BLOCKED{
    3133799900000002402, "Not pasted: {count} of the copied wires would cross other components or leave the board."};
inline const TranslatableText TEXT_PASTE_STOP{3133799900000002403, "Right click to stop pasting."};

// Instruction-set reader.
inline const TranslatableText TEXT_TOO_MANY_SYNTAX_OPERANDS{
    3133799900000000400, "Too many operands on the syntax line, at most {max_operands} are allowed"};
inline const TranslatableText TEXT_OPERAND_NOT_IN_BIT_PATTERN{
    3133799900000000401, "Operand {operand_name} cannot be part of a bit pattern, only the first {max_operands} can"};
inline const TranslatableText TEXT_SPEC_UNREADABLE{3133799900000000402, "Could not read the instruction set"};

// Circuit ordering.
inline const TranslatableText TEXT_TOO_MANY_FLATTENED_PARTS{
    3133799900000000300, "The circuit is too large to simulate: its custom components expand to more than {max} parts"};
inline const TranslatableText TEXT_STATE_TOO_LARGE{
    3133799900000000301, "The circuit is too large to simulate: its values need {needed} bytes, but only {available} fit"};

// Assembler and disassembler.
inline const TranslatableText TEXT_OUTPUT_TOO_LARGE{
    3133799900000000500, "The program would grow past {max} bytes, the most an assembled program may have"};
inline const TranslatableText TEXT_TOO_MANY_COMBINED_OPERANDS{
    3133799900000000501,
    "The instruction has {count} operands once its patterns are expanded, but at most {max_operands} fit"};
inline const TranslatableText TEXT_TOO_MANY_READINGS{
    3133799900000000502, "This line can be read in too many ways (more than {max}); make its patterns less ambiguous"};
inline const TranslatableText TEXT_INCLUDE_OUTSIDE{3133799900000000503,
                                                   "Included files must lie inside the program's folder: "};
inline const TranslatableText TEXT_INCLUDE_UNREADABLE{3133799900000000504, "Could not read the file: "};
inline const TranslatableText TEXT_INSTRUCTION_TOO_WIDE{
    3133799900000000505, "The instruction would be {width} bits wide, but at most {max} bits are supported"};
inline const TranslatableText TEXT_LINE_NOT_ASSEMBLED{3133799900000000506, "This line could not be assembled"};

// Simulation program text.
inline const TranslatableText TEXT_LEVEL_WITHOUT_TEST{
    3133799900000000600, "The level {level} has no test script, so its circuit cannot be simulated."};
inline const TranslatableText TEXT_MEMORY_ID_TWICE{
    3133799900000000601,
    "Two memory components share the permanent id {id}, so the circuit cannot be simulated. Delete one and place it again."};
inline const TranslatableText TEXT_TOO_MANY_SIMULATED_PARTS{
    3133799900000000603,
    "The circuit is too large to simulate: with its custom components expanded it has {count} parts, but at most {max} "
    "can be simulated."};
inline const TranslatableText TEXT_TOO_MANY_LEVEL_INPUTS{
    3133799900000000602,
    "The circuit has too many level inputs to simulate: at most {max} fit, counting those inside custom components."};

// Build worker.
inline const TranslatableText TEXT_BUILD_FAILED{3133799900000000700, "The circuit could not be built: {reason}"};
inline const TranslatableText TEXT_REQUEST_FAILED{3133799900000000701, "This could not be finished: {reason}"};

// Simulation host.
inline const TranslatableText TEXT_SIMULATION_STOPPED{3133799900000000720, "The simulation stopped: {reason}"};
inline const TranslatableText TEXT_PROGRAM_STACK_TOO_LARGE{
    3133799900000000721,
    "The circuit is too large to simulate: its program needs {needed} bytes of stack, but at most {available} are "
    "allowed"};
inline const TranslatableText TEXT_SIMULATION_NOT_STARTED{3133799900000000722,
                                                          "The simulation could not be started: {reason}"};

// Build results.
inline const TranslatableText TEXT_RECURSIVE_CUSTOM{
    3133799900000000710,
    "A custom component on the board contains itself, so it was left out of the simulation and the circuit was not "
    "saved. Remove it from the board."};

// Program editor: a file shown read-only because it could not be read; the folder delete question's count of
// the files the program-file browser does not list.
inline const TranslatableText TEXT_FILE_UNREADABLE{
    3133799900000003350, "This file could not be read, so it cannot be edited here: {reason}"};
inline const TranslatableText TEXT_ALSO_OTHER_FILES{3133799900000003351, "It also contains {other} other file(s)."};
inline const TranslatableText TEXT_OTHER_FILES_ONLY{3133799900000003352, "It contains {other} other file(s)."};
// A file the editor could not write; its text stays in the editor.
inline const TranslatableText TEXT_COULD_NOT_SAVE{3133799900000003300, "Could not save {file}"};

// Level loading: a damaged circuit file.
inline const TranslatableText TEXT_CIRCUIT_DAMAGED_BACKUP_LOADED{
    3133799900000001500,
    "Your circuit's file could not be read, so its newest readable backup \"{backup}\" was loaded. The damaged file "
    "was kept as \"{kept}\"."};
inline const TranslatableText TEXT_CIRCUIT_DAMAGED{
    3133799900000001501,
    "Your circuit's file could not be read and no readable backup was found. The damaged file was kept as \"{kept}\"."};
inline const TranslatableText TEXT_SELECTED_CIRCUIT_DAMAGED{
    3133799900000001502,
    "The file of your schematic \"{name}\" could not be read and no readable backup was found, so \"{opened}\" "
    "was opened. The damaged file was kept as \"{kept}\"."};

// The level-complete page: a copy of the solution that could not be written.
inline const TranslatableText TEXT_SOLUTION_NOT_COPIED{3133799900000003410,
                                                       "The solution could not be copied: {reason}"};

// The status strip's row on the gate race: how many of the last five rounds passed.
inline const TranslatableText TEXT_ROUNDS_PASSED{3133799900000002600, "Rounds passed"};

// Save maintenance of the options page.
inline const TranslatableText TEXT_FACTORY_RESET_FAILED{3133799900000003700,
                                                        "Failed to prepare the factory reset: {reason}"};

}  // namespace korvella
