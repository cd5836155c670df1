// bare_simulation: a circuit run on a simulation host of its own, without the build worker, as the benchmarks
// and the differential tests run it: the board is ordered (each memory given a buffer), the program text is
// written, compiled and started on the fast tier, or with the optimizing tier's code swapped in, and then run
// one command at a time. After each command the simulation refreshes the state area, where the values are
// read. One host per process runs at a time: the shared areas are the process's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/schematic.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/program/program_text.hpp"

namespace korvella::sim_circuits {

// The level the circuits run on: it has no files and no script of its own.
Level bare_level();

// An ordered circuit and the buffers of its memories, which it owns until released.
struct OrderedCircuit {
    PreorderResult order{};
    std::vector<Buffer> buffers{};
};

// "" or the build's error. Memories without a size get 256 bytes.
std::string order_circuit(const Schematic& board, OrderedCircuit& circuit);
void release_circuit(OrderedCircuit& circuit);
// The memory's contents after every reset, from address 0 (component: an index of the ordered list).
void set_memory_contents(const OrderedCircuit& circuit, int64_t component, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> memory_contents(const OrderedCircuit& circuit, int64_t component);

// The program text as the build worker writes it, with `script` as the level's script.
GeneratedSource circuit_program(const OrderedCircuit& circuit, const std::string& script,
                                RunPassForm run_pass = RunPassForm::as_needed);

// tier_fast_whole: the fast tier's compile of the text in one piece (simlang.h: SIMLANG_COMPILE_WHOLE), the
// reference a large program's split compile is checked against.
enum SimTier : uint8_t { tier_fast, tier_optimizing, tier_fast_whole };

// A host and the count of refreshes it has seen.
struct BareRun {
    SimHost host{};
    int64_t refreshes_seen = 0;
};

// Starts the text on the tier and resets it. The fast tier's code is compiled once per text and kept; the
// optimizing tier's compile is waited for on the first start of a text, after which its code is taken at once.
// "" or why the program did not start or did not take the optimized code.
std::string start_program(BareRun& run, const std::string& text, SimTier tier);
// Commands, each waited for until the simulation has refreshed after it; "" or what went wrong.
std::string reset_program(BareRun& run);
std::string run_to_cycle(BareRun& run, int64_t cycle);  // the first cycle after a reset is 0
// The simulation's cycle; -1 after a reset.
int64_t current_cycle();
void end_program(BareRun& run);

// What a state component (register, counter, delay line) holds, read from the ordered list's early version.
bool is_state_kind(ComponentKind kind);
uint64_t stored_word(const Component& component);
// The started program run through the sampled cycles of a run of `cycles` (observation_hash.hpp), the state
// components (indexes of the ordered list) adding to `digest` after each; "" or what went wrong.
std::string run_sampling_state(BareRun& run, const OrderedCircuit& circuit, const std::vector<int64_t>& state,
                               int64_t cycles, uint64_t& digest);
// The value of an output pin, cut to its width, with its high-impedance flag.
PinValue output_value(const Component& component, size_t output);

}  // namespace korvella::sim_circuits
