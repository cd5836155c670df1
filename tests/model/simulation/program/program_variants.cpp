/*
 * Runs one scenario through a chosen program and reduces it to snapshots that can be compared
 * field by field. run_scenario orders the board, loads its memories, has the variant write the
 * program text, starts it on the shared host and steps it to each listed cycle, where
 * take_snapshot reads the state. first_difference then walks two such runs in step and words the
 * first mismatch. Failures travel as strings: an empty error lets the next step go ahead, a filled
 * one skips to the cleanup.
 */
#include "model/simulation/program/program_variants.hpp"

#include <algorithm>
#include <random>

#include "model/core/prototype_list.hpp"

namespace korvella::program_test {

using namespace sim_circuits;

namespace {

GeneratedSource write_every_value(const OrderedCircuit& circuit, const std::string& script) {
    return circuit_program(circuit, script, RunPassForm::every_value);
}

GeneratedSource write_as_needed(const OrderedCircuit& circuit, const std::string& script) {
    return circuit_program(circuit, script, RunPassForm::as_needed);
}

// Unconnected pins are left out, so a pin number in a difference message counts connected pins
// only.
void add_pin(std::vector<PinValue>& pins, const ValueStructure& pin) {
    if (pin.index != NO_ALLOC) pins.push_back(get_sim_state(pin));
}

std::string pin_text(const PinValue& value) { return value.is_z ? "Z" : std::to_string(value.value); }

std::string shown_text(const std::vector<WatcheeWrite>& writes) {
    std::string text{};
    for (const WatcheeWrite& write : writes) {
        text += (text.empty() ? "" : ", ") + std::to_string(int(write.kind)) + ":" + std::to_string(write.value);
    }
    return "[" + text + "]";
}

// The first mismatch found is the one reported, in the order cycle, level, components, pins,
// memories. Sizes are compared before each loop because the loop indexes both vectors by the run's
// count.
std::string snapshot_difference(const Snapshot& reference, const Snapshot& run) {
    const std::string at = "cycle " + std::to_string(reference.cycle) + ": ";
    if (run.cycle != reference.cycle) return at + "the run stopped at cycle " + std::to_string(run.cycle);
    if (run.level != reference.level) {
        return at + "the level observed " + std::to_string(run.level.count) + " values (digest " +
               std::to_string(run.level.digest) + "), the reference " + std::to_string(reference.level.count) +
               " (digest " + std::to_string(reference.level.digest) + ")";
    }
    if (run.shown.size() != reference.shown.size()) return at + "another number of components";
    for (size_t k = 0; k < run.shown.size(); ++k) {
        if (run.shown[k] != reference.shown[k]) {
            return at + "component " + std::to_string(k) + " shows " + shown_text(run.shown[k]) + ", the reference " +
                   shown_text(reference.shown[k]);
        }
    }
    if (run.pins.size() != reference.pins.size()) return at + "another number of pins";
    for (size_t k = 0; k < run.pins.size(); ++k) {
        if (run.pins[k] != reference.pins[k]) {
            return at + "pin " + std::to_string(k) + " reads " + pin_text(run.pins[k]) + ", the reference " +
                   pin_text(reference.pins[k]);
        }
    }
    if (run.memories != reference.memories) return at + "a memory's bytes differ";
    return "";
}

}  // namespace

const ProgramVariant REFERENCE_PROGRAM{"the reference program", write_every_value};
const ProgramVariant PROGRAM_UNDER_TEST{"the program under test", write_as_needed};

BareRun& shared_run() {
    static BareRun run{};
    return run;
}

Snapshot take_snapshot(const OrderedCircuit& circuit) {
    Snapshot snapshot{};
    snapshot.cycle = current_cycle();
    snapshot.level = read_level_observations();
    const std::vector<Component>& components = circuit.order.components;
    for (size_t k = 0; k < components.size(); ++k) {
        const Component& component = components[k];
        // An empty entry holds the skipped component's place, so `shown[k]` belongs to component k
        // of the ordered list. Pins and memories get no such placeholder.
        if (component.kind == com_none || component.is_late_version) {
            snapshot.shown.emplace_back();
            continue;
        }
        snapshot.shown.push_back(watchee_writes(component));
        for (const ValueStructure& output : component.outputs) add_pin(snapshot.pins, output);
        for (const ValueStructure& input : component.inputs) add_pin(snapshot.pins, input);
        if (component.kind == com_ram) snapshot.memories.push_back(memory_contents(circuit, int64_t(k)));
    }
    return snapshot;
}

ScenarioRun run_scenario(const Scenario& scenario, const ProgramVariant& variant, SimTier tier) {
    ScenarioRun run{};
    OrderedCircuit circuit{};
    run.error = order_circuit(scenario.board, circuit);
    if (run.error.empty()) {
        for (const auto& [memory, contents] : scenario.memories) set_memory_contents(circuit, memory, contents);
        const GeneratedSource source = variant.write(circuit, recording_script(scenario.inputs));
        // A program whose text could not be written is not started; the writer's error becomes the
        // run's.
        run.error = source.error.empty() ? start_program(shared_run(), source.text, tier) : source.error;
    }
    for (int64_t cycle : scenario.snapshot_cycles) {
        // The first failed stop ends the run, and the snapshots taken before it stay beside the
        // error.
        if (!run.error.empty()) break;
        run.error = run_to_cycle(shared_run(), cycle);
        if (run.error.empty()) run.snapshots.push_back(take_snapshot(circuit));
    }
    // The program reads the memories' buffers: it ends before they go.
    end_program(shared_run());
    release_circuit(circuit);
    if (!run.error.empty()) run.error = std::string(variant.name) + ": " + run.error;
    return run;
}

// A failed run counts as a difference even when both fail alike, so "" also means that neither run
// had an error.
std::string first_difference(const ScenarioRun& reference, const ScenarioRun& run) {
    if (!reference.error.empty()) return reference.error;
    if (!run.error.empty()) return run.error;
    if (run.snapshots.size() != reference.snapshots.size()) return "another number of snapshots";
    for (size_t k = 0; k < run.snapshots.size(); ++k) {
        const std::string difference = snapshot_difference(reference.snapshots[k], run.snapshots[k]);
        if (!difference.empty()) return difference;
    }
    return "";
}

// The same seed gives the same stops, so a failing run can be repeated. `cycles` must be positive
// for the modulo, and from 3 upwards every stop lies in 0 to cycles - 1. With 100 cycles and draws
// of 40, 2 and 40, the sorted list 0, 1, 2, 2, 40, 40, 99 becomes 0, 1, 2, 40, 99.
std::vector<int64_t> random_snapshot_cycles(uint64_t seed, int64_t cycles, int64_t count) {
    std::mt19937_64 random(seed);
    std::vector<int64_t> stops{0, 1, 2};
    for (int64_t k = 0; k < count; ++k) stops.push_back(int64_t(random() % uint64_t(cycles)));
    stops.push_back(cycles - 1);
    std::sort(stops.begin(), stops.end());
    // std::unique drops only adjacent repeats, hence the sort before it.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

}  // namespace korvella::program_test
