// campaign_computer: the computer a player builds through the campaign's five architecture levels, as the
// campaign's tests build it for each level's template (their reference solution), and the programs it runs:
// each architecture level's test programs and the tower's. The tests, the benchmarks and the differential tests
// build it from here. Works on a Schematic alone; the programs and the level template are read from the
// campaign folder the build writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/schematic.hpp"

namespace korvella::sim_circuits {

// The faults the campaign's tests build in, so that a broken machine loses.
enum class ComputerFault : uint8_t { none, wrong_register, adds_for_sub, immediate_to_r1, never_jumps };

// The stage of the finished computer, which runs every program.
inline constexpr int FINISHED_COMPUTER = 5;

// Where a computer goes: the load port of the program memory it reads (the level template's, or a copy's),
// the offset of its parts, and the labels of its Input and Output.
struct ComputerPlace {
    int64_t port = 0;
    Point origin{};
    std::string input_label{};
    std::string output_label{};
};

// What the benchmarks and tests observe of a computer: its state and its pins.
struct Computer {
    int64_t memory = 0;  // the program memory, 0 when the place's port reads none
    int64_t port = 0;
    int64_t counter = 0;  // 0 before stage 4: the template counts
    int64_t input = 0;
    int64_t output = 0;
    std::vector<int64_t> registers{};  // r0 to r5
};

// The computer as the architecture levels grow it. Stage 1: the instruction's low bits choose the source
// switched onto a shared wire, its next bits the register that saves it; source 6 is Input and destination 6
// Output. Stage 2: the top bits choose the kind, 10 moves, 01 switches the ALU's result (chosen by the low
// bits) onto the shared wire for register 3 to save. Stage 3: 00 switches the instruction byte itself onto
// it for register 0. Stage 4: a counter of its own gives the program memory's port its address. Stage 5: 11
// tests register 3 as the condition unit does, and when the test holds the counter takes register 0.
Computer build_computer(Schematic& board, int stage, ComputerFault fault, const ComputerPlace& place);
// On a level's board: the template's program reader is its last load port.
Computer build_computer(Schematic& board, int stage, ComputerFault fault);

// The architecture levels' template (the program memory, its port and the port's enable), as the campaign
// folder holds it; an empty board when the file cannot be read.
Schematic read_computer_template(const std::string& campaign_folder);
// The template's parts copied onto the board at an offset; the copy's load port.
int64_t copy_program_reader(Schematic& board, const Schematic& template_board, Point offset);
// Side by side on one board, each with its own program memory: a larger machine of the same parts.
std::vector<Computer> build_computers(Schematic& board, const Schematic& template_board, int64_t count);

// A program for the computer: its name, the level whose instruction set assembles it, its text, and the
// bytes Input hands out in turn, one a cycle.
struct ComputerProgram {
    std::string name{};
    std::string level_id{};
    std::string text{};
    std::vector<uint64_t> inputs{};
};

// The tower in 64 bytes: the number of disks gives 2 to its power, and move m goes from (m AND (m - 1)) modulo 3
// to ((m OR (m - 1)) + 1) modulo 3, each modulo taken by subtracting 3 until it would drop below 0. The broken
// program takes AND for the second peg as well, which puts a disk onto a smaller one.
std::string tower_program(bool broken);

// Each architecture level's two test programs and the tower's, read from the campaign folder.
std::vector<ComputerProgram> computer_programs(const std::string& campaign_folder);

// The program's bytes, assembled with its level's instruction set; the assembler's first message when it fails.
struct AssembledProgram {
    std::vector<uint8_t> bytes{};
    std::string error{};
};
AssembledProgram assemble_computer_program(const std::string& campaign_folder, const ComputerProgram& program);

}  // namespace korvella::sim_circuits
