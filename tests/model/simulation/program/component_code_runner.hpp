// component_code_runner: runs small circuits end to end for the per-component
// code's tests: the circuit is ordered, its program written and compiled with
// libsimlang.so, and run on the simulation host one command at a time; after
// each command the test reads the values the refresh pass left in the state.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/simulation/host/areas_fixture.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"

namespace korvella::test {

inline constexpr const char* RUNNER_LEVEL_ID = "component_code_test";

// A setting word past the ones the game uses: how many refreshes the command loop has finished.
inline constexpr int64_t REFRESH_COUNT_OFFSET = 4000;

// Counts the refreshes of the command loop only (not those after each burst of a run), so that a test
// reads the state while the simulation waits for its next command: every command the simulation takes is
// followed by exactly one.
inline constexpr const char* REFRESH_COUNTER_HOOK = R"(
def on_ui_update(input: Input, output: Output) {
    if get_setting(sim_running) == 0 {
        store(.settings + 4000, load(<U64>, .settings + 4000) + 1)
    }
}
)";

inline std::atomic_ref<uint64_t> refresh_counter() {
    return std::atomic_ref<uint64_t>(
        *reinterpret_cast<uint64_t*>(shared_areas().simulation_settings + REFRESH_COUNT_OFFSET));
}

// A level in which every cycle is simulated as the circuit says, with no script of its own.
Level runner_level();

class SimulationTest : public AreasTest {
protected:
    SimHost host{};
    PreorderResult order{};
    std::string program{};
    bool optimized_start = false;  // start the optimizing tier's compile of the program instead

    void SetUp() override;
    void TearDown() override;

    // Orders, writes, compiles and starts the circuit; "" or why it did not start.
    // `script` is level-script text pasted into the program before the runner's own hook.
    std::string start(const ordering_test::Circuit& circuit, const Level& level = runner_level(),
                      const std::string& script = "");
    // Compiles and starts `program` as it stands, with `order` its ordering; "" or why it did not start.
    std::string start_program();
    // Runs up to `cycle` (the first cycle is 0) and waits until the refresh after the run is written.
    void run_to(int64_t cycle);
    // The value on output `output` of component `index` of the ordered list, and whether it is driven.
    PinValue output_value(int64_t index, size_t output) const;
    const Component& ordered(int64_t index) const { return order.components.at(size_t(index)); }
    // The bytes of a memory component's buffer, in address order.
    std::vector<uint8_t> memory_bytes(int64_t index) const;
    void write_memory_byte(int64_t index, int64_t address, uint8_t byte) const;

    static void set_replay_word(int64_t word, uint64_t value);

private:
    std::vector<Buffer> buffers_{};
    int64_t refreshes_seen_ = 0;
    void wait_for_refreshes(int64_t count);
};

}  // namespace korvella::test
