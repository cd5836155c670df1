// level_flow_play_fixture: the level flow on the model as the game starts it: the test campaign of the model's
// tests (a map, "inverter", "latch", "adder_isa") with what the level flow needs besides: hint pages 0 to 2 of
// "latch" with the circuits of pages 0 and 2 and a custom component of the hint folder, hint pages of
// "inverter" without any hint circuit, a sandbox, the logic-gate racer and an architecture level. The build
// worker, the compiler and the network thread run; the level flow's sounds and requests are recorded. The
// racer's script fails every answer.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "level_flow_recorder.hpp"
#include "model/game/game_fixture.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::test {

inline constexpr const char* SANDBOX = "sandbox";
inline constexpr const char* RACER = "logic_gate_racer";
inline constexpr const char* CPU = "cpu";
inline constexpr const char* HINT_CUSTOM = "half";
inline constexpr int64_t HINT_CUSTOM_ID = 5150;
inline constexpr auto FLOW_LIMIT = std::chrono::seconds(20);

// The script of the levels without tests: every cycle passes.
inline constexpr const char* NO_TEST =
    "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
    "    return pass\n"
    "}\n";

// The racer's script: every answer is wrong.
inline constexpr const char* WRONG_ANSWER =
    "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
    "    return fail\n"
    "}\n";

// A circuit of n NOT gates in a row, which tells the pages apart on the board.
inline Schematic not_gates(int64_t count) {
    Schematic schematic = board_test::empty_schematic(16);
    for (int64_t i = 0; i < count; ++i) {
        board_add_component(schematic, {.kind = com_not_bit, .position = {int16_t(-4 + 4 * i), 6}});
    }
    return schematic;
}

inline void write_level_flow_extras(const std::string& folder) {
    using game_test::write_circuit;
    using game_test::write_text;
    const std::string latch = folder + "/" + game_test::LATCH;
    write_text(latch + "/hint_2.txt", "[text]\n[text]\n");
    write_circuit(latch + "/hint_0.data", not_gates(1));
    write_circuit(latch + "/hint_2.data", not_gates(2));
    Schematic half = board_test::empty_schematic(16);
    board_add_component(half, {.kind = com_cc_input, .position = {-4, 0}});
    board_add_component(half, {.kind = com_cc_output, .position = {4, 0}});
    std::filesystem::create_directories(latch + "/hint_custom/" + HINT_CUSTOM);
    save_state(latch + "/hint_custom/" + HINT_CUSTOM + "/circuit.data", half, HINT_CUSTOM_ID, 0, "",
               game_test::FAST_CYCLE_SPEED, ss_never_uploaded);
    const std::string inverter = folder + "/" + game_test::INVERTER;
    write_text(inverter + "/hint_0.txt", "[text]\n");
    write_text(inverter + "/hint_1.txt", "[text]\n");
    write_text(folder + "/" + SANDBOX + "/meta.txt", "kind = sequential\nsize = 64\n");
    write_text(folder + "/" + RACER + "/meta.txt", "kind = sequential\nsize = 16\n");
    for (const char* level_id : {"main", SANDBOX}) write_text(folder + "/" + level_id + "/test.si", NO_TEST);
    write_text(folder + "/" + RACER + "/test.si", WRONG_ANSWER);
    write_text(folder + "/" + CPU + "/meta.txt", "kind = architecture\nsize = 16\ndefault_architecture = `MyCpu`\n");
}

class LevelFlowPlayTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
        write_level_flow_extras(campaign_name);
        outputs.install(save_path());
        level_return_stack.clear();
        foundry_restore_inputs.clear();
        foundry_restore_memory.clear();
        presenter_ctx.now = [] { return 1'700'000'000.0; };
    }

    void TearDown() override {
        LevelFlowRecorder::uninstall();
        level_return_stack.clear();
        GameTest::TearDown();
    }

    // Polls every millisecond up to FLOW_LIMIT; false when the condition never held.
    static bool eventually(const std::function<bool()>& condition) {
        const auto began = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() - began > FLOW_LIMIT) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int64_t count_on_board(ComponentKind kind) const {
        int64_t count = 0;
        for (const Component& component : model_ctx.schematic.components) count += component.kind == kind;
        return count;
    }
    int64_t index_of(PermanentId permanent_id) const {
        const std::vector<Component>& components = model_ctx.schematic.components;
        for (size_t i = 0; i < components.size(); ++i) {
            if (components[i].kind != com_none && components[i].permanent_id == permanent_id) return int64_t(i);
        }
        return -1;
    }

    PresenterContext presenter_ctx{};
    LevelFlowRecorder outputs{};
};

}  // namespace korvella::test
