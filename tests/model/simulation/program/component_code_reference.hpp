// component_code_reference: a plain C++ model of what circuits of the
// combinational, register and memory kinds compute, cycle by cycle, written
// for the differential test from what each component is meant to do. It also
// makes random circuits of those kinds and places them on a board.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"

namespace korvella::reference {

// Where an input pin takes its value: an output of an earlier node, or nothing.
struct Source {
    int64_t node = -1;  // -1: unconnected
    uint16_t output = 0;
};

struct Node {
    ComponentKind kind = com_none;
    int64_t word_size = 1;
    std::vector<uint64_t> settings{};
    std::vector<Source> inputs{};       // early input pins
    std::vector<Source> late_inputs{};  // the late pins of components that keep state
    int64_t replay_word = -1;           // level inputs: their word of the input replay
    int64_t memory = -1;                // ports: the RAM node they stand on
    bool little_endian = true;          // RAMs
    int64_t depth = 0;                  // RAMs: pipeline depth
    int64_t stack_place = 0;            // ports: 0 next to the RAM, counting up
};

// Node n is component n + 1 of the board (component 0 is the reserved one).
struct Circuit {
    std::vector<Node> nodes{};
    int64_t replay_words = 0;
};

struct Value {
    uint64_t value = 0;
    bool driven = true;
    bool operator==(const Value&) const = default;
};

struct State {
    std::vector<std::vector<Value>> outputs{};
    std::vector<uint64_t> stored{};                  // registers, delay lines, counters
    std::vector<std::vector<uint8_t>> memories{};    // RAMs, in address order
    std::vector<std::vector<Value>> pipelines{};     // pipelined load ports: their ring of depth + 1 slots
};

inline constexpr int64_t MEMORY_BYTES = 256;

uint64_t mask(int64_t width);

// A random circuit of `min_parts` to `max_parts` parts (a component, or a memory with its ports); every
// node's word size is one the catalogue allows.
Circuit random_circuit(std::mt19937_64& random, int64_t min_parts = 8, int64_t max_parts = 30);

// The same circuit on a board, for the ordering.
ordering_test::Circuit place(const Circuit& circuit);

State initial_state(const Circuit& circuit);

// One cycle, with the level inputs' replay words, in the ordering's solve order.
void evaluate_cycle(const Circuit& circuit, const PreorderResult& order, int64_t cycle,
                    const std::vector<uint64_t>& replay, State& state);

}  // namespace korvella::reference
