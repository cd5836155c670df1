// end_to_end_fixture: the build worker thread running for a test, as the game
// runs it: circuits go out as numbered requests on the request channel, answers
// come back on the response channel, and values are read from the running
// simulation with the main thread's readers. Circuits are built with the
// ordering tests' builders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "model/board/memory_manager.hpp"
#include "model/simulation/host/areas_fixture.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"
#include "model/simulation/program/component_code_runner.hpp"
#include "model/simulation/worker/build_worker.hpp"

namespace korvella::test {

// A liveness bound, not a timing check: the largest circuits build slowly under the sanitizers on a busy machine.
inline constexpr auto E2E_WAIT_LIMIT = std::chrono::seconds(120);

class WorkerEndToEnd : public AreasTest {
protected:
    int64_t next_build = 1;
    int64_t refreshes_expected = 0;
    PreorderResult order{};  // of the last build applied
    std::filesystem::path save_folder{};

    void SetUp() override {
        AreasTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
        while (try_receive(request_channel())) {
        }
        while (try_receive(response_channel())) {
        }
        set_command_setting(ctl_cycle_speed_ms, -1);
        save_folder =
            std::filesystem::temp_directory_path() / ("korvella_e2e_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(save_folder);
        compile_thread_start();
    }

    void TearDown() override {
        compile_thread_stop();
        std::filesystem::remove_all(save_folder);
    }

    CompileThreadInput build_request(const ordering_test::Circuit& circuit) {
        CompileThreadInput input{};
        input.kind = tm_compile_and_run;
        input.build_id = next_build++;
        input.campaign_name = "test";
        input.level = runner_level();
        input.components = circuit.components;
        input.wires = circuit.wires;
        input.save_path = save_folder.string() + "/";
        input.level_source = REFRESH_COUNTER_HOOK;
        return input;
    }

    CompileThreadInput do_request(SimCommand command, int64_t target_cycle) {
        CompileThreadInput input{};
        input.kind = tm_do;
        input.build_id = next_build++;
        input.command = command;
        input.target_cycle = target_cycle;
        return input;
    }

    // A new program starts with one refresh and takes the host's refresh command.
    int64_t send_build(const ordering_test::Circuit& circuit) {
        refresh_counter().store(0);
        refreshes_expected = 2;
        CompileThreadInput input = build_request(circuit);
        send(request_channel(), input);
        return input.build_id;
    }

    int64_t send_do(SimCommand command, int64_t target_cycle) {
        refreshes_expected += 1;
        CompileThreadInput input = do_request(command, target_cycle);
        send(request_channel(), input);
        return input.build_id;
    }

    // The next answer, as the main thread takes it: an ordering result is applied and reported taken.
    CompileThreadResult next_answer() {
        const auto began = std::chrono::steady_clock::now();
        while (true) {
            if (auto answer = try_receive(response_channel())) {
                if (answer->kind == tr_preordered) {
                    note_build_results_taken(answer->build_id);
                    if (answer->error_message.empty()) order = answer->preorder_result;
                }
                return *answer;
            }
            if (std::chrono::steady_clock::now() - began > E2E_WAIT_LIMIT) {
                ADD_FAILURE() << "the build worker never answered";
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void wait_for_refreshes() {
        const auto began = std::chrono::steady_clock::now();
        while (int64_t(refresh_counter().load()) < refreshes_expected) {
            ASSERT_LT(std::chrono::steady_clock::now() - began, E2E_WAIT_LIMIT) << "the simulation never refreshed";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    void build(const ordering_test::Circuit& circuit) {
        const int64_t id = send_build(circuit);
        const CompileThreadResult answer = next_answer();
        ASSERT_EQ(answer.kind, tr_preordered);
        ASSERT_EQ(answer.build_id, id);
        ASSERT_EQ(answer.error_message, "");
        wait_for_refreshes();
    }

    void command(SimCommand sim_command, int64_t target_cycle = 0) {
        const int64_t id = send_do(sim_command, target_cycle);
        const CompileThreadResult answer = next_answer();
        ASSERT_EQ(answer.kind, tr_sync);
        ASSERT_EQ(answer.build_id, id);
        wait_for_refreshes();
    }

    void run_to(int64_t cycle) { command(SimCommand::run, cycle); }

    PinValue output(int64_t index, size_t pin) const {
        return get_sim_state(order.component_results.at(size_t(index)).outputs.at(pin));
    }
};

}  // namespace korvella::test
