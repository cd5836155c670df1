// circuit_parts: places parts on a board and joins their pins with teleport wires, which cross nothing on their
// way, as the campaign's reference solutions and the generated circuits of the tests and benchmarks are built.
// Works on a Schematic alone; keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/core/schematic.hpp"

namespace korvella::sim_circuits {

// A component and one of its outputs.
using PinRef = std::pair<int64_t, size_t>;

// The new component's index; a word size of 0 keeps the kind's own.
int64_t place_part(Schematic& board, ComponentKind kind, Point at, int64_t word_bits = 0,
                   const std::string& label = "");

// Input pins are counted early ones first, then the late ones, as a component's pin order does.
Point input_pin_at(const Schematic& board, int64_t index, size_t pin);
Point output_pin_at(const Schematic& board, int64_t index, size_t pin);

void wire_pins(Schematic& board, PinRef from, int64_t to, size_t input, int64_t word_bits = 1);
void wire_points(Schematic& board, Point from, Point to, int64_t word_bits = 1);

// A word part of the width fed from the given outputs in input order.
int64_t place_word_part(Schematic& board, ComponentKind kind, Point at, const std::vector<PinRef>& inputs,
                        int64_t word_bits);
// A gate of the kind fed from two outputs, and an inverter fed from one.
int64_t place_gate(Schematic& board, ComponentKind kind, Point at, PinRef a, PinRef b);
int64_t place_inverter(Schematic& board, Point at, PinRef a);

}  // namespace korvella::sim_circuits
