// generated_circuits: circuits made by program for the benchmarks and the tests: a small counter and adder,
// grids of logic with a register every tenth component (plain or random bit logic, and 64-bit words), and
// random operations on 64-bit words around a few registers. Each is a board as a player's file would hold it,
// deterministic for its size and seed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/core/schematic.hpp"

namespace korvella::sim_circuits {

// A counter feeding an adder with a constant, wired straight across the gaps between them.
Schematic small_circuit();

// What a grid circuit is made of: the first column's source, the logic (taken in turn, or at random when
// a seed is given), and the register that every tenth component is.
struct GridKinds {
    ComponentKind source = com_on;
    std::vector<ComponentKind> logic{};
    ComponentKind state = com_register_bit;
    int64_t word_size = 1;
    std::optional<uint64_t> seed{};
};

// Rows of logic, every tenth component a register. Each component reads the component to its left and the
// one above it, over wires that run through the free cells between them, so the board keeps them as they
// are when it loads the file. Only the first two early inputs are wired (an adder's carry in stays open).
Schematic grid_circuit(int64_t size, const GridKinds& kinds);

// AND, XOR, NOT, OR and NAND in turn.
Schematic generated_circuit(int64_t size);
// The seven bit gates at random (seeded by the size), every tenth component a bit register.
Schematic random_bit_circuit(int64_t size);
// A counter feeding adds, multiplies and logic on 64-bit words, every tenth a delay line.
Schematic word_grid_circuit(int64_t size);

// Random operations on 64-bit words: each reads the one before it or a recent value and any earlier value (a
// register, the counter, a constant or an operation); the last `registers` operations are saved into the
// registers every cycle. Operations nothing reads are left in, as a player's board has them.
Schematic random_word_circuit(int64_t operations, int64_t registers, uint64_t seed);

}  // namespace korvella::sim_circuits
