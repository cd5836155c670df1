// The build worker drives a running program while the main thread sends its
// own commands and manual inputs and reads the slots, as the frame loop does.
// Also built with ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host_programs.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/device_input.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/host/simlang_loader.hpp"

namespace korvella {
namespace {

constexpr int WORKER_REQUESTS = 2000;

TEST(SimHostStress, ThousandsOfCommandsBetweenTheThreads) {
    // This test does not use the areas fixture, so it reserves and restarts the areas itself. The
    // program's text contains their addresses, so this must come before it is built.
    ASSERT_TRUE(init_shared_areas());
    restart_shared_areas();
    load_compiler(SIMLANG_LIBRARY_PATH);
    SimHost host;
    std::string program = test::echo_program({.marker = 1, .poll = "100.us()"});
    ASSERT_EQ(handle_request_compile_and_run(host, {SimulatorRequestKind::compile_and_run, program}), "");

    std::atomic<bool> worker_done{false};
    // Written by the worker alone and read after the join, so it needs no lock.
    std::vector<std::string> errors;
    std::thread worker([&] {
        for (int i = 0; i < WORKER_REQUESTS; ++i) {
            SimCommand command = i % 2 == 0 ? SimCommand::run : SimCommand::refresh;
            std::string error = handle_request_do(host, {SimulatorRequestKind::sim_do, "", command, i});
            if (!error.empty()) errors.push_back(error);
        }
        worker_done.store(true);
    });
    int64_t main_commands = 0;
    // Until the join the main thread uses the shared areas and leaves the host object to the
    // worker.
    while (!worker_done.load()) {
        send_command(SimCommand::mode_reset);
        set_manual_input(main_commands);
        // The key code wraps after 255; once the ring is full, further events are dropped.
        simulator_queue_key_down(kr_character, uint8_t(main_commands));
        simulator_push_button(main_commands % 64);
        EXPECT_LE(get_simulation_setting(sim_last_command_id), get_command_setting(ctl_command_id));
        (void)sim_halted();
        (void)sim_get_test_state();
        (void)get_sim_error();
        ++main_commands;
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
    worker.join();

    // The main thread's last command was sent without waiting, so it may not have been taken yet.
    EXPECT_TRUE(wait_until_synced(host));
    EXPECT_TRUE(errors.empty()) << errors.front();
    int64_t sent = 1 + WORKER_REQUESTS + main_commands;  // the refresh of the start first
    EXPECT_EQ(get_command_setting(ctl_command_id), sent) << "ids are unique whoever sends";
    EXPECT_EQ(get_simulation_setting(sim_last_command_id), sent);
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), main_commands);
    // The program looks at the newest id, so two commands sent between two looks are taken as one.
    // The ids still count both, which is why this is an upper bound.
    EXPECT_LE(test::read_test_setting(test::SLOT_TAKEN), sent);
    end_simulation(host);
    EXPECT_FALSE(is_simulation_running(host));
}

}  // namespace
}  // namespace korvella
