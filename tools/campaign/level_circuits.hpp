// level_circuits: the template circuit of every level that has one: the level's fixed, labelled inputs and
// outputs, which the player wires up, and on the guided levels the parts they show. Inputs stand in a column
// on the left (a bit input's pin one cell right of it), outputs on the right (a bit output's pin one cell left
// of it), centred on y = 0 at 4 cells a bit pin and 5 a word pin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"

namespace campaign_builder {

struct LevelPin {
    korvella::ComponentKind kind = korvella::com_none;
    std::string label{};
    int64_t bits = 1;  // word pins only
};

// A part the level shows and the player cannot move.
struct FixedPart {
    korvella::ComponentKind kind = korvella::com_none;
    korvella::Point at{};
};

struct LevelCircuit {
    std::string level_id{};
    int16_t size = 16;
    std::vector<LevelPin> inputs{};
    std::vector<LevelPin> outputs{};
    std::vector<FixedPart> parts{};
    std::vector<std::vector<korvella::Point>> wires{};  // corners of one-bit wires
    // The small machine of the programming levels stands on the board: a program memory labelled "Program"
    // that the assembler fills, read one byte a cycle through a load port at a counter's address, its byte
    // the level's output "Output".
    bool program_machine = false;
    // The start of the computer: the same program memory, port and counter; the player takes the byte read
    // into a machine of their own, with the switched Input and Output parts they place.
    bool computer_start = false;
    // From the fourth computer level on, the port's address is the player's: no counter stands there.
    bool own_counter = false;
    // The player writes the program (the level ships none of its own): the memory's data is theirs, kept in
    // their save folder and edited in the program editor.
    bool player_program = false;
    // A keyboard labelled "Keyboard" that the level script types on.
    bool keyboard = false;
    // A screen showing a memory labelled "Screen memory", which a store port beside it writes.
    bool screen = false;
};

const std::vector<LevelCircuit>& level_circuits();

// The fixed pins on an empty board of the level's size; permanent ids count from 1 in the order listed.
korvella::Schematic build_level_circuit(const LevelCircuit& level);

}  // namespace campaign_builder
