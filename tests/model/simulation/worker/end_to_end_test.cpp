// Circuits sent through the build worker thread, compiled, run and read back:
// a counter, an adder rebuilt in place, and a memory holding a program that
// the worker assembles from an instruction set of our own.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end_fixture.hpp"
#include "model/simulation/host/optimizing_tier.hpp"
#include "model/simulation/host/simlang_loader.hpp"

namespace korvella {
namespace {

using namespace ordering_test;
using test::WorkerEndToEnd;

struct Adder {
    Circuit circuit{};
    int64_t adder = 0;
};

Adder adder_of(uint64_t a, uint64_t b) {
    Adder made{};
    made.adder = add(made.circuit, com_add, slot_point(0), bits(8));
    link(made.circuit, add_constant(made.circuit, 1, 8, a), 0, made.adder, 0);
    link(made.circuit, add_constant(made.circuit, 2, 8, b), 0, made.adder, 1);
    return made;
}

// Waits, a millisecond at a time, until `done()`; false when the wait limit passed first.
template <typename Done>
bool wait_until(const Done& done) {
    const auto began = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - began > test::E2E_WAIT_LIMIT) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Several requests in the channel at once, so that the worker drains them as one batch.
void send_together(const std::vector<CompileThreadInput>& requests) {
    Channel<CompileThreadInput>& channel = request_channel();
    const std::lock_guard lock(channel.mutex);
    for (const CompileThreadInput& input : requests) channel.messages.push_back(input);
}

TEST_F(WorkerEndToEnd, ACounterCountsTheCyclesItIsRunTo) {
    Circuit circuit{};
    const int64_t counter = add(circuit, com_counter, slot_point(0), bits(8));
    build(circuit);
    EXPECT_EQ(output(counter, 0).value, 0u);
    run_to(9);
    EXPECT_EQ(output(counter, 0), (PinValue{9, false}));

    // Two runs in one batch are both served, in order, each with its own answer.
    refreshes_expected += 2;
    const CompileThreadInput first = do_request(SimCommand::run, 300);
    const CompileThreadInput second = do_request(SimCommand::run, 1000);
    send_together({first, second});
    const CompileThreadResult answer_1 = next_answer();
    const CompileThreadResult answer_2 = next_answer();
    EXPECT_EQ(answer_1.build_id, first.build_id);
    EXPECT_EQ(answer_2.build_id, second.build_id);
    EXPECT_EQ(answer_2.kind, tr_sync);
    wait_for_refreshes();
    EXPECT_EQ(output(counter, 0).value, 1000u % 256);
    EXPECT_EQ(get_simulation_setting(sim_cycle), 1000);
}

TEST_F(WorkerEndToEnd, AnAdderIsReplacedByItsRebuildAndAStaleRunIsDropped) {
    const Adder small = adder_of(100, 27);
    build(small.circuit);
    run_to(0);
    EXPECT_EQ(output(small.adder, 0), (PinValue{127, false}));
    EXPECT_EQ(output(small.adder, 1).value, 0u);

    // The run queued before the rebuild is superseded: only the rebuild is answered.
    const Adder wrapping = adder_of(200, 100);
    const CompileThreadInput stale = do_request(SimCommand::run, 5);
    test::refresh_counter().store(0);
    refreshes_expected = 2;
    const CompileThreadInput rebuild = build_request(wrapping.circuit);
    send_together({stale, rebuild});
    const CompileThreadResult answer = next_answer();
    EXPECT_EQ(answer.kind, tr_preordered);
    EXPECT_EQ(answer.build_id, rebuild.build_id);
    EXPECT_EQ(answer.error_message, "");
    wait_for_refreshes();
    run_to(0);
    EXPECT_EQ(output(wrapping.adder, 0).value, (200u + 100u) % 256);
    EXPECT_EQ(output(wrapping.adder, 1).value, 1u);
    EXPECT_FALSE(has_message(response_channel()));
}

// A board just loaded asks the worker to fault in heap for its first build; the worker takes the last of
// several asks, and the build after it runs as ever.
TEST_F(WorkerEndToEnd, AHeapWarmUpAheadOfABuildIsTakenAndTheBuildRuns) {
    send(heap_warm_up_channel(), BoardWarmUp{size_t(1) << 20, 4, 2});
    send(heap_warm_up_channel(), BoardWarmUp{size_t(6) << 20, 4, 2});
    ASSERT_TRUE(wait_until([] { return !has_message(heap_warm_up_channel()); })) << "the warm-up was never taken";
    const Adder adder = adder_of(20, 22);
    build(adder.circuit);
    run_to(0);
    EXPECT_EQ(output(adder.adder, 0), (PinValue{42, false}));
}

// After a load the game stops and refreshes the old simulation, then asks for the warm-up, then sends the build:
// the warm-up goes on past the refresh, which is answered all the same, and the new board runs.
TEST_F(WorkerEndToEnd, ARefreshAheadOfTheWarmUpIsAnsweredAndTheBuildAfterItRuns) {
    build(adder_of(1, 2).circuit);
    const int64_t refresh = send_do(SimCommand::refresh, 0);
    send(heap_warm_up_channel(), BoardWarmUp{size_t(8) << 20, 4, 2});
    const CompileThreadResult answer = next_answer();
    EXPECT_EQ(answer.kind, tr_sync);
    EXPECT_EQ(answer.build_id, refresh);
    wait_for_refreshes();
    const Adder adder = adder_of(20, 22);
    build(adder.circuit);
    run_to(0);
    EXPECT_EQ(output(adder.adder, 0), (PinValue{42, false}));
}

// A memory of 256 bytes read a byte a cycle: its load port always on, the address a counter from 0.
struct MemoryReader {
    Circuit circuit{};
    int64_t port = 0;
    PermanentId memory{};
};

MemoryReader memory_reader(InitialDataKind contents) {
    MemoryReader made{};
    Circuit& circuit = made.circuit;
    const int64_t ram = add(circuit, com_ram, Point{0, 20}, bits(8));
    circuit.components[size_t(ram)].settings = {0, 0, 0};
    circuit.components[size_t(ram)].buffer_info = {bytes(256), true, contents, 0};
    made.port = add(circuit, com_load_port, Point{0, 11}, bits(8));
    const int64_t address = add(circuit, com_counter, slot_point(2), bits(32));
    const int64_t on = add(circuit, com_on, slot_point(3), bits(1));
    link(circuit, on, 0, made.port, 0);
    link(circuit, address, 0, made.port, 1);
    made.memory = circuit.components[size_t(ram)].permanent_id;
    return made;
}

TEST_F(WorkerEndToEnd, AMemoryRunsTheProgramAssembledIntoIt) {
    const MemoryReader reader = memory_reader(ini_assembler);
    const int64_t port = reader.port;
    const PermanentId memory = reader.memory;
    build(reader.circuit);
    ASSERT_TRUE(order.live_buffer_refs.contains(memory));
    // The answer names the memory with the buffer it was given.
    ASSERT_EQ(order.memory_buffers.size(), 1u);
    EXPECT_NE(order.memory_buffers.at(memory).reset_data, 0);
    EXPECT_EQ(order.memory_buffers.at(memory).size, bytes(256));

    // The instruction set arrives with the memory's program; the worker assembles it into the memory.
    CompileThreadInput isa{};
    isa.kind = tm_isa;
    isa.build_id = 7;  // the editor's own number
    isa.isa.index = 7;
    isa.isa.file_name = "spec.isa";
    isa.isa.source = "[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n";
    isa.isa.asm_source[memory] = {"put 7\nput 9\n", save_folder.string(), "program.asm"};
    send(request_channel(), isa);
    CompileThreadResult answer = next_answer();
    ASSERT_EQ(answer.kind, tr_isa);
    EXPECT_EQ(answer.build_id, 8);
    EXPECT_EQ(answer.isa.parse_info.error.message, "");
    EXPECT_TRUE(answer.isa.need_reset);

    command(SimCommand::mode_reset);
    const uint64_t program[] = {0x01, 0x07, 0x01, 0x09, 0x00};
    for (int64_t cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        run_to(cycle);
        EXPECT_EQ(output(port, 0).value, program[cycle]);
    }

    // An edited program goes out on its own and asks for a reset.
    CompileThreadInput edit{};
    edit.kind = tm_asm;
    edit.build_id = 3;
    edit.assembly.index = 3;
    edit.assembly.permanent_id = memory;
    edit.assembly.assembly = {"put 4\n", save_folder.string(), "program.asm"};
    edit.assembly.need_reset = true;
    send(request_channel(), edit);
    answer = next_answer();
    ASSERT_EQ(answer.kind, tr_asm);
    EXPECT_EQ(answer.build_id, 4);
    EXPECT_TRUE(answer.assembly.need_reset);
    EXPECT_TRUE(answer.assembly.parse_info.errors.empty());
    command(SimCommand::mode_reset);
    run_to(1);
    EXPECT_EQ(output(port, 0).value, 0x04u);
}

TEST_F(WorkerEndToEnd, TheWorkerOutlivesAFailingBuildAndServesWhatIsQueuedBeforeItStops) {
    Circuit broken{};
    const int64_t bad = add(broken, com_counter, slot_point(0), bits(8));
    broken.components[size_t(bad)].kind = ComponentKind(250);
    send_build(broken);
    const CompileThreadResult failed = next_answer();
    EXPECT_EQ(failed.kind, tr_preordered);
    EXPECT_NE(failed.error_message, "");

    const Adder adder = adder_of(1, 2);
    build(adder.circuit);
    run_to(0);
    EXPECT_EQ(output(adder.adder, 0).value, 3u);

    // Stopping serves the request already queued, then ends the simulation.
    const int64_t last = send_do(SimCommand::run, 3);
    compile_thread_stop();
    const auto answer = try_receive(response_channel());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->build_id, last);
    EXPECT_FALSE(is_compile_thread_running());
}

// The main thread hands its applied answers back; the worker frees them between its batches, and once it has
// stopped they are freed at once.
TEST_F(WorkerEndToEnd, AnswersTheMainThreadIsDoneWithAreFreedByTheWorker) {
    const Adder adder = adder_of(1, 2);
    send_build(adder.circuit);
    CompileThreadResult answer = next_answer();
    ASSERT_EQ(answer.kind, tr_preordered);
    ASSERT_FALSE(answer.preorder_result.components.empty());
    release_answer(std::move(answer));
    ASSERT_TRUE(wait_until([] { return !has_message(spent_answer_channel()); })) << "the worker never freed the answer";
    compile_thread_stop();
    CompileThreadResult late{};
    late.kind = tr_preordered;
    late.preorder_result.components.resize(3);
    release_answer(std::move(late));
    EXPECT_FALSE(has_message(spent_answer_channel()));
}

// The worker frees an ordering's parts, memory buffers and late copies, and hands its board-long lists back
// for the next request to copy the board into; a second spent answer while one pair waits is freed whole.
TEST_F(WorkerEndToEnd, ASpentAnswersListsCutToTheBoardComeBackForTheNextRequest) {
    while (try_receive(spare_list_channel())) {
    }
    const Adder adder = adder_of(1, 2);
    for (int round = 0; round < 2; ++round) {
        send_build(adder.circuit);
        CompileThreadResult answer = next_answer();
        ASSERT_EQ(answer.kind, tr_preordered);
        ASSERT_EQ(answer.preorder_result.component_results.size(), adder.circuit.components.size());
        answer.preorder_result.components.resize(adder.circuit.components.size() + 5);  // stands for late copies
        release_answer(std::move(answer));
        ASSERT_TRUE(wait_until([] { return !has_message(spent_answer_channel()); })) << "never freed";
    }
    std::optional<CopyStorage> spare = try_receive(spare_list_channel());
    ASSERT_TRUE(spare.has_value());
    EXPECT_EQ(spare->components.size(), adder.circuit.components.size());
    EXPECT_EQ(spare->wires.size(), adder.circuit.wires.size());
    EXPECT_FALSE(has_message(spare_list_channel()));
}

// The answer itself as the worker sent it (next_answer hands out a copy), reported taken.
CompileThreadResult receive_answer() {
    std::optional<CompileThreadResult> answer{};
    if (!wait_until([&] { return (answer = try_receive(response_channel())).has_value(); })) return {};
    note_build_results_taken(answer->build_id);
    return std::move(*answer);
}

// A spent answer's component records go to the next ordering, which fills them anew in the same storage: the
// board after it runs with its own values.
TEST_F(WorkerEndToEnd, TheNextOrderingFillsTheSpentAnswersComponentRecords) {
    send_build(adder_of(1, 2).circuit);
    CompileThreadResult spent = receive_answer();
    ASSERT_EQ(spent.kind, tr_preordered);
    wait_for_refreshes();
    const ComponentResult* storage = spent.preorder_result.component_results.data();
    release_answer(std::move(spent));
    ASSERT_TRUE(wait_until([] { return !has_message(spent_answer_channel()); })) << "never freed";
    const Adder adder = adder_of(20, 22);
    send_build(adder.circuit);
    CompileThreadResult answer = receive_answer();
    ASSERT_EQ(answer.kind, tr_preordered);
    EXPECT_EQ(answer.preorder_result.component_results.data(), storage);
    ASSERT_EQ(answer.preorder_result.component_results.size(), adder.circuit.components.size());
    order = answer.preorder_result;
    wait_for_refreshes();
    run_to(0);
    EXPECT_EQ(output(adder.adder, 0), (PinValue{42, false}));
}

// A board just loaded gets lists for its first request's copy from the worker, made while the main thread makes
// the lookups' pass, the size of the board.
TEST_F(WorkerEndToEnd, ABoardJustLoadedGetsListsForItsCopyFromTheWorker) {
    while (try_receive(spare_list_channel())) {
    }
    send(heap_warm_up_channel(), BoardWarmUp{size_t(1) << 20, 12, 7});
    ASSERT_TRUE(wait_until([] { return has_message(spare_list_channel()); })) << "no lists were made";
    const std::optional<CopyStorage> spare = try_receive(spare_list_channel());
    ASSERT_TRUE(spare.has_value());
    EXPECT_EQ(spare->components.size(), 12u);
    EXPECT_EQ(spare->wires.size(), 7u);
}

// Every ordering counts as large while it lives: it frees its lists before its compile.
struct AllOrderingsLarge {
    const size_t kept = large_ordering_components.exchange(1);
    ~AllOrderingsLarge() { large_ordering_components = kept; }
};

// A build that freed its ordering's lists before the compile: the memory its components hold outlives the builds
// after it with its contents, its answer names it, and once the answer is back the next request finds lists of
// the board's size for its copy.
TEST_F(WorkerEndToEnd, ABuildThatFreedItsOrderingsListsKeepsItsMemoryAndReadiesTheNextCopy) {
    const AllOrderingsLarge large{};
    while (try_receive(spare_list_channel())) {
    }
    const MemoryReader reader = memory_reader(ini_zeroes);
    const Circuit& circuit = reader.circuit;
    const PermanentId memory = reader.memory;

    send_build(circuit);
    CompileThreadResult answer = next_answer();
    ASSERT_EQ(answer.error_message, "");
    wait_for_refreshes();
    EXPECT_TRUE(answer.preorder_result.components.empty());
    EXPECT_EQ(answer.preorder_result.component_results.size(), circuit.components.size());
    ASSERT_TRUE(order.memory_buffers.contains(memory));
    set_component_reset_data(order.memory_buffers.at(memory), {0x11, 0x22, 0x33});
    release_answer(std::move(answer));
    ASSERT_TRUE(wait_until([] { return has_message(spare_list_channel()); })) << "no lists for the next copy";
    const std::optional<CopyStorage> spare = try_receive(spare_list_channel());
    ASSERT_TRUE(spare.has_value());
    EXPECT_EQ(spare->components.size(), circuit.components.size());
    EXPECT_EQ(spare->wires.size(), circuit.wires.size());

    // The builds after it keep the memory their first build made, contents and all.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        build(circuit);
        ASSERT_TRUE(order.live_buffer_refs.contains(memory));
        command(SimCommand::mode_reset);
        const uint64_t contents[] = {0x11, 0x22, 0x33, 0x00};
        for (int64_t cycle = 0; cycle < 4; ++cycle) {
            run_to(cycle);
            EXPECT_EQ(output(reader.port, 0).value, contents[cycle]) << "cycle " << cycle;
        }
    }
}

// A large board's build gives up the running program's optimizing compile as it begins, before it knows whether
// it will replace the program: its peak would otherwise stand beside that compile's.
TEST_F(WorkerEndToEnd, ALargeBoardsBuildGivesUpTheRunningProgramsOptimizingCompile) {
    if (!has_optimizing_tier()) GTEST_SKIP() << "no optimizing tier";
    const AllOrderingsLarge large{};
    Circuit circuit{};  // enough for a segment, which the optimizing tier compiles again
    for (int64_t slot = 0; slot < 200; ++slot) add(circuit, com_counter, slot_point(slot), bits(8));
    send_build(circuit);
    CompileThreadResult answer = next_answer();
    ASSERT_EQ(answer.error_message, "");
    wait_for_refreshes();
    const int64_t begun = optimizing_census().begun;
    release_answer(std::move(answer));  // its optimizing compile waits out the settle time from here
    // Refused after its ordering (a level without its test script), so the first program runs on.
    CompileThreadInput refused = build_request(circuit);
    refused.level.level_id = "level";
    refused.level_source = "";
    send(request_channel(), refused);
    EXPECT_NE(next_answer().error_message, "");
    std::this_thread::sleep_for(2 * OPTIMIZING_SETTLE_TIME);
    EXPECT_EQ(optimizing_census().begun, begun);
}

// The third build frees the memory the second one dropped: its answer no longer lists it.
TEST_F(WorkerEndToEnd, AnAnswerListsNoMemoryItsBuildFreed) {
    Circuit with_memory{};
    const int64_t ram = add(with_memory, com_ram, Point{0, 20}, bits(8));
    with_memory.components[size_t(ram)].settings = {0, 0, 0};
    with_memory.components[size_t(ram)].buffer_info = {bytes(256), true, ini_zeroes, 0};
    build(with_memory);
    const PermanentId memory = with_memory.components[size_t(ram)].permanent_id;
    ASSERT_TRUE(order.live_buffer_refs.contains(memory));

    Circuit without_memory{};
    add(without_memory, com_counter, slot_point(0), bits(8));
    without_memory.components.back().permanent_id = PermanentId{memory.value + 1000};
    build(without_memory);
    EXPECT_TRUE(order.live_buffer_refs.contains(memory));  // dropped, but the last simulation may still use it
    build(without_memory);
    EXPECT_FALSE(order.live_buffer_refs.contains(memory));
}

// Splitters of a byte, eight values each, every one a local of the run and a store of the refresh. Only the
// last reads a constant; the others read an unconnected input.
Circuit splitters(int64_t count, uint64_t byte) {
    Circuit circuit{};
    const int64_t source = add_constant(circuit, 0, 8, byte);
    for (int64_t k = 0; k < count; ++k)
        add(circuit, com_splitter_bit_8, Point{int16_t(12 * (k % 300)), int16_t(20 + 12 * (k / 300))}, bits(8));
    link(circuit, source, 0, int64_t(circuit.components.size()) - 1, 0);
    return circuit;
}

// Its program needs more stack than a simulation used to get (1 MiB: a paced run, which refreshes the
// circuit from inside the run while it waits, ended with "stack exhausted in mode_refresh", and nothing told
// the board); the thread now gets what the compiler measured.
TEST_F(WorkerEndToEnd, ACircuitPastTheOldStackLimitRuns) {
#if defined(__SANITIZE_THREAD__)
    // It tests sizes, not threads (every other build here starts the same thread), and takes half a minute there.
    GTEST_SKIP() << "too large to run under ThreadSanitizer";
#endif
    const Circuit circuit = splitters(8000, 0xa5);
    build(circuit);
    set_command_setting(ctl_cycle_speed_ms, 1'000'000);  // a thousand cycles a second
    run_to(20);
    EXPECT_EQ(get_simulation_setting(sim_cycle), 20);
    const int64_t last = int64_t(circuit.components.size()) - 1;
    for (size_t bit = 0; bit < 8; ++bit) EXPECT_EQ(output(last, bit).value, (0xa5u >> bit) & 1) << bit;
}

// 1,025 level inputs: the last one's replay word would lie past the area.
TEST_F(WorkerEndToEnd, ACircuitOfMoreLevelInputsThanTheReplayAreaHoldsIsRefused) {
    Circuit circuit{};
    for (int64_t k = 0; k <= 1024; ++k) {
        const int64_t input =
            add(circuit, com_level_input_1_pin, Point{int16_t(8 * (k % 100)), int16_t(8 * (k / 100))}, bits(1));
        circuit.components[size_t(input)].global_input_start = uint16_t(k);
    }
    send_build(circuit);
    const CompileThreadResult answer = next_answer();
    ASSERT_EQ(answer.kind, tr_preordered);
    EXPECT_EQ(answer.error_message,
              "The circuit has too many level inputs to simulate: at most 1024 fit, counting "
              "those inside custom components.");
}

}  // namespace
}  // namespace korvella
