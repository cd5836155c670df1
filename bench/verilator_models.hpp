// verilator_models: a circuit exported through the project's own hardware-description export and built with
// Verilator (-O3, the generated C++ by the system's g++ at -O3) into a test bench of our own, which runs it for
// a number of cycles as our simulation runs it: the reset, then each cycle the switched inputs fed from the same
// table, the inputs taken and outputs shown recorded as the level's script records them (level_recorder), and
// the state sampled as the benchmark samples ours (observation_hash). Two builds: state-only, where only the
// state components are kept readable (Verilator then computes each cycle only what some state needs), and
// --public, where every signal is. Models are kept in a folder between runs and built again when their text
// changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "support/sim_circuits/level_recorder.hpp"

namespace korvella {

enum VerilatorBuild : uint8_t { vb_state_only, vb_public };

// What the test bench drives and reads, named as the export names them.
struct ModelShape {
    std::string top{};
    int64_t reset_cycles = 0;
    std::vector<std::string> inputs{};    // switched inputs: the value's port; "_en" is their enable
    std::vector<std::string> outputs{};   // switched outputs: the value's port and "_en"
    std::vector<std::string> state{};     // the state components' instances, in the order compared
    std::vector<std::string> modules{};   // the modules whose `out` is state
    std::vector<std::string> memories{};  // memory instances, whose bytes are compared
    std::vector<std::string> memory_modules{};
    std::vector<int64_t> memory_sizes{};
};

// What a run observed; the same record as the benchmark's own runs fill.
struct ObservedRun {
    sim_circuits::LevelObservations level{};
    uint64_t sampled = 0;
    std::vector<uint64_t> state{};
    std::vector<std::vector<uint8_t>> memories{};
    bool operator==(const ObservedRun&) const = default;
};

struct ModelRun {
    double seconds = 0;
    ObservedRun observed{};
    std::string error{};
};

// Exports the ordered circuit into `folder` ("" or the export's error) and describes the test bench's view of
// it: `state` and `memories` are indices of the ordered list.
std::string export_model(const std::vector<Component>& components, const std::vector<int64_t>& state,
                         const std::vector<int64_t>& memories, const std::string& folder, const std::string& name,
                         ModelShape& shape);

// The test bench built from the export in `export_folder`, in `folder`; its path, or "" with the reason in
// `error`. Built again only when the export or the test bench changed.
std::string build_model(const std::string& export_folder, const ModelShape& shape, VerilatorBuild build,
                        const std::string& folder, std::string& error);

// Runs the test bench with the export folder as its working folder (the memory images are read from there).
ModelRun run_model(const std::string& test_bench, const std::string& export_folder, int64_t cycles,
                   const std::vector<uint64_t>& inputs);

// "" when Verilator and a C++ compiler can be run, else what is missing.
std::string missing_verilator();

}  // namespace korvella
