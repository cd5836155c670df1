// program_variants: the differential harness for the simulation program. A scenario (a board, its memories'
// contents, the table its switched inputs are fed from, and the cycles at which a frame takes its snapshot) is
// run from a reset on the simulation host, once with the reference program, which computes every value of the
// circuit in every cycle, and once with the program under test, on either tier; every value read along the
// way is compared: what the level observes (level_recorder), what each component shows (its probe, register,
// counter or level pin, as the frame's stream pass reads it), every pin's value, and every memory's bytes.
// The program under test is the game's, whose cycle loop computes only what a cycle needs; the reference
// writes its cycle loop computing every value (RunPassForm::every_value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/schematic.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/program/program_text.hpp"
#include "presenter/frame/stream_values.hpp"
#include "support/sim_circuits/bare_simulation.hpp"
#include "support/sim_circuits/level_recorder.hpp"

namespace korvella::program_test {

struct ProgramVariant {
    const char* name = "";
    GeneratedSource (*write)(const sim_circuits::OrderedCircuit& circuit, const std::string& script) = nullptr;
};

extern const ProgramVariant REFERENCE_PROGRAM;
extern const ProgramVariant PROGRAM_UNDER_TEST;

struct Scenario {
    std::string name{};
    Schematic board{};
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> memories{};  // a board index and its contents
    std::vector<uint64_t> inputs{};
    std::vector<int64_t> snapshot_cycles{};  // rising; the first cycle after the reset is 0
};

// Everything a frame and the level read at one stop of a run, while the simulation waits for its next command.
struct Snapshot {
    int64_t cycle = 0;
    sim_circuits::LevelObservations level{};
    std::vector<std::vector<WatcheeWrite>> shown{};  // per component of the ordered list
    std::vector<PinValue> pins{};                    // every connected output, then input, of every component
    std::vector<std::vector<uint8_t>> memories{};
    bool operator==(const Snapshot&) const = default;
};

struct ScenarioRun {
    std::vector<Snapshot> snapshots{};
    std::string error{};
};

// One host for the process's tests, whose kept programs the tests share.
sim_circuits::BareRun& shared_run();

ScenarioRun run_scenario(const Scenario& scenario, const ProgramVariant& variant, sim_circuits::SimTier tier);
Snapshot take_snapshot(const sim_circuits::OrderedCircuit& circuit);

// "" when the runs agree, else the first difference: its cycle and what differs.
std::string first_difference(const ScenarioRun& reference, const ScenarioRun& run);

// Random cycles for a run of `cycles`: single steps at the start, then stops far apart.
std::vector<int64_t> random_snapshot_cycles(uint64_t seed, int64_t cycles, int64_t count);

}  // namespace korvella::program_test
