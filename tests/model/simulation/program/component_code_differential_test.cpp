// Random circuits of the combinational, register and memory kinds, ordered,
// generated, compiled and run on the simulation host, compared cycle by cycle
// with the reference evaluator: on the fast tier, and with the optimizing
// tier's code swapped in halfway through the run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "component_code_reference.hpp"
#include "component_code_runner.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/optimizing_tier.hpp"

namespace korvella {
namespace {

constexpr int64_t CIRCUITS = 80;
constexpr int64_t CYCLES = 10;

class ComponentCodeDifferential : public test::SimulationTest {
protected:
    reference::Circuit circuit{};
    reference::State state{};

    // Starts a random circuit of the given size for comparing.
    void start_random(std::mt19937_64& random, int64_t min_parts, int64_t max_parts) {
        circuit = reference::random_circuit(random, min_parts, max_parts);
        ASSERT_EQ(start(reference::place(circuit)), "");
        state = reference::initial_state(circuit);
    }

    // The first difference between the simulation and the reference after a cycle, or "".
    std::string compare() {
        for (size_t n = 0; n < circuit.nodes.size(); ++n) {
            const int64_t index = int64_t(n) + 1;
            const Prototype& prototype = get_builtin_prototype(circuit.nodes[n].kind);
            for (size_t k = 0; k < state.outputs[n].size(); ++k) {
                if (prototype.output_pins[k].hidden || ordered(index).outputs.at(k).index == NO_ALLOC) continue;
                const reference::Value expected = state.outputs[n][k];
                const PinValue actual = output_value(index, k);
                const bool bus = ordered(index).outputs[k].kind == wck_bus;
                if (actual.value == expected.value && (!bus || actual.is_z == !expected.driven)) continue;
                std::ostringstream out;
                out << "component " << index << " " << to_text(ordered(index).kind) << " output " << k << ": expected "
                    << expected.value << (expected.driven ? "" : " (undriven)") << ", got " << actual.value
                    << (actual.is_z ? " (undriven)" : "");
                return out.str();
            }
            if (circuit.nodes[n].kind == com_ram && memory_bytes(index) != state.memories[n]) {
                return "memory " + std::to_string(index) + " differs";
            }
        }
        return "";
    }

    // Runs cycles [first, end) one at a time with random level inputs, comparing after each.
    void run_and_compare(std::mt19937_64& random, int64_t first, int64_t end) {
        std::vector<uint64_t> replay(size_t(circuit.replay_words));
        for (int64_t cycle = first; cycle < end; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            for (size_t word = 0; word < replay.size(); ++word) {
                replay[word] = random();
                set_replay_word(int64_t(word), replay[word]);
            }
            run_to(cycle);
            reference::evaluate_cycle(circuit, order, cycle, replay, state);
            ASSERT_FALSE(HasFailure());
            ASSERT_EQ(compare(), "") << program;
        }
    }

    // What the optimizing tier is checked against: the fast tier's compile of the running program.
    FastProgram fast_program() {
        const CompilerOutput fast = compile_simulation(program, host.runtime->table);
        EXPECT_EQ(fast.error, "");
        return {std::make_shared<const std::string>(program), fast.layout, fast.segments.size(), fast.stack_bytes};
    }

    const void* taken_segments() const {
        return __atomic_load_n(&host.runtime->table.segments_taken, __ATOMIC_ACQUIRE);
    }
};

TEST_F(ComponentCodeDifferential, RandomCircuitsMatchTheReference) {
    std::mt19937_64 random(20240611);
    host.optimize = false;
    for (int64_t round = 0; round < CIRCUITS; ++round) {
        SCOPED_TRACE("circuit " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(start_random(random, 8, 30));
        for (size_t n = 0; n < circuit.nodes.size(); ++n) {
            if (circuit.nodes[n].kind == com_concatenator_2) {
                ASSERT_EQ(ordered(int64_t(n) + 1).word_size.amount, circuit.nodes[n].word_size);
            }
        }
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, CYCLES));
    }
}

// Circuits large enough that their evaluation runs in segments.
constexpr int64_t TIER_CIRCUITS = 5;
constexpr int64_t TIER_CYCLES = 20;
constexpr int64_t TIER_MIN_PARTS = 80;
constexpr int64_t TIER_MAX_PARTS = 160;

TEST_F(ComponentCodeDifferential, TheOptimizedCodeSwappedInMidRunChangesNoValue) {
    std::mt19937_64 random(20261217);
    host.optimize = false;  // swapped in by the test, at a known cycle
    for (int64_t round = 0; round < TIER_CIRCUITS; ++round) {
        SCOPED_TRACE("circuit " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES / 2));
        const FastProgram fast = fast_program();
        ASSERT_GT(fast.segment_count, 0u);
        host.optimizing.settle = {};
        start_optimizing(host.optimizing, host.runtime->table, fast);
        ASSERT_EQ(wait_for_optimizing(host.optimizing), TierState::swapped);
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, TIER_CYCLES / 2, TIER_CYCLES));
        EXPECT_EQ(taken_segments(), host.optimizing.swap->table.data());
    }
}

TEST(OptimizingParts, APartPerPartSizeOfTextAtMostOnePerSegment) {
    constexpr size_t PART = OPTIMIZING_PART_TEXT_BYTES;
    struct Case {
        size_t text;
        size_t segments;
        size_t parts;
    };
    const Case cases[] = {{0, 4, 1},         {PART, 4, 1},     {PART + 1, 4, 2},
                          {5 * PART, 99, 5}, {5 * PART, 3, 3}, {9 * PART, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text) + " bytes, " + std::to_string(c.segments) + " segments");
        EXPECT_EQ(optimizing_parts(c.text, c.segments, PART), c.parts);
    }
    EXPECT_EQ(optimizing_parts(1000, 7, 1), 7u);
}

// A program compiled in parts, a segment each: the table gathers the parts' segments, and no value changes.
TEST_F(ComponentCodeDifferential, TheOptimizedCodeCompiledInPartsChangesNoValue) {
    std::mt19937_64 random(20261219);
    host.optimize = false;
    host.optimizing.part_text_bytes = 1;
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MAX_PARTS, TIER_MAX_PARTS));
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES / 2));
    const FastProgram fast = fast_program();
    ASSERT_GE(fast.segment_count, 2u) << "the circuit is too small to be cut into parts";
    host.optimizing.settle = {};
    start_optimizing(host.optimizing, host.runtime->table, fast);
    ASSERT_EQ(wait_for_optimizing(host.optimizing), TierState::swapped);
    EXPECT_EQ(host.optimizing.swap->codes.size(), fast.segment_count);
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, TIER_CYCLES / 2, TIER_CYCLES));
    EXPECT_EQ(taken_segments(), host.optimizing.swap->table.data());
}

TEST_F(ComponentCodeDifferential, RandomCircuitsRunAlikeOnTheOptimizedTierAlone) {
    std::mt19937_64 random(5);
    host.optimize = false;
    optimized_start = true;
    for (int64_t round = 0; round < 2; ++round) {
        SCOPED_TRACE("circuit " + std::to_string(round));
        ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES));
    }
}

// The host's own path: a build starts the compile once the program has run for the settle time.
TEST_F(ComponentCodeDifferential, TheHostSwapsTheOptimizedCodeInOnceTheProgramHasSettled) {
    std::mt19937_64 random(3);
    host.optimizing.settle = {};
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    ASSERT_EQ(wait_for_optimizing(host.optimizing), TierState::swapped);
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES));
    EXPECT_EQ(taken_segments(), host.optimizing.swap->table.data());
}

// An edit undone: the program of a text run before starts from its kept code, with the optimized code
// that was compiled for it swapped in at once, and runs as the reference says.
TEST_F(ComponentCodeDifferential, AProgramBuiltAgainStartsWithTheCodeKeptForItsText) {
    std::mt19937_64 random(17);
    host.optimizing.settle = {};
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    ASSERT_EQ(wait_for_optimizing(host.optimizing), TierState::swapped);
    const reference::Circuit undone = circuit;
    const PreorderResult undone_order = order;
    const std::string undone_program = program;
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    ASSERT_NE(program, undone_program);
    ASSERT_EQ(wait_for_optimizing(host.optimizing), TierState::swapped);
    EXPECT_EQ(host.compiled.programs.size(), 2u);

    circuit = undone;
    order = undone_order;
    program = undone_program;
    state = reference::initial_state(circuit);
    const OptimizingCensus before = optimizing_census();
    host.optimizing.settle = std::chrono::hours(1);  // a compile begun now would never swap in
    ASSERT_EQ(start_program(), "");
    EXPECT_EQ(optimizing_state(host.optimizing), TierState::swapped);
    EXPECT_EQ(optimizing_census().begun, before.begun);
    EXPECT_EQ(*host.compiled.programs.front().text, undone_program);
    EXPECT_EQ(host.compiled.programs.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES));
    EXPECT_EQ(taken_segments(), host.optimizing.swap->table.data());
}

// A text that alone passes the kept programs' bytes, as at a million components: the program before is freed beside
// its compile, and the new one runs as the reference does and is the one kept.
TEST_F(ComponentCodeDifferential, AProgramPastTheKeptBytesRunsWithTheOneBeforeFreedBesideItsCompile) {
    std::mt19937_64 random(19);
    host.optimizing.settle = std::chrono::hours(1);
    host.compiled.byte_limit = 1;
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    const std::string before = program;
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    ASSERT_NE(program, before);
    ASSERT_EQ(host.compiled.programs.size(), 1u);
    EXPECT_EQ(*host.compiled.programs.front().text, program);
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, TIER_CYCLES));
}

// Rapid edits: each build cancels the compile of the one before while it still waits, so none begins.
TEST_F(ComponentCodeDifferential, AnEditWithinTheSettleTimeCancelsTheCompileBeforeItBegins) {
    std::mt19937_64 random(13);
    host.optimizing.settle = std::chrono::hours(1);
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    const std::shared_ptr<TierSwap> first = host.optimizing.swap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(optimizing_state(host.optimizing), TierState::settling);
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MIN_PARTS, TIER_MAX_PARTS));
    EXPECT_NE(host.optimizing.swap, first);
    EXPECT_EQ(optimizing_state(host.optimizing), TierState::settling);
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, 4));
    cancel_optimizing(host.optimizing);
    EXPECT_EQ(wait_for_optimizing(host.optimizing), TierState::cancelled);  // woken, not after an hour
    std::lock_guard lock(first->mutex);
    EXPECT_EQ(first->state, TierState::cancelled);
    EXPECT_TRUE(first->codes.empty());
}

// Cancelled while it waits out the settle time, once it may have begun, and while its process compiles.
TEST_F(ComponentCodeDifferential, ACancelledOptimizingCompileLeavesTheFastTierRunning) {
    struct Case {
        std::chrono::milliseconds settle;
        bool compiling;
    };
    const Case cases[] = {
        {OPTIMIZING_SETTLE_TIME, false}, {std::chrono::milliseconds(0), false}, {std::chrono::milliseconds(0), true}};
    std::mt19937_64 random(7);
    host.optimize = false;
    for (const Case& c : cases) {
        SCOPED_TRACE("settle " + std::to_string(c.settle.count()) + " ms" + (c.compiling ? ", compiling" : ""));
        ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MAX_PARTS, TIER_MAX_PARTS));
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, 2));
        host.optimizing.settle = c.settle;
        const OptimizingCensus before = optimizing_census();
        start_optimizing(host.optimizing, host.runtime->table, fast_program());
        const auto began = std::chrono::steady_clock::now();
        while (c.compiling && optimizing_census().begun == before.begun &&
               std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        cancel_optimizing(host.optimizing);
        EXPECT_EQ(wait_for_optimizing(host.optimizing), TierState::cancelled);
        ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 2, 6));
        EXPECT_EQ(taken_segments(), nullptr);
    }
}

// A compile that failed, or whose code does not fit the running program, is not taken.
TEST_F(ComponentCodeDifferential, AFailedOrUnfitOptimizingCompileLeavesTheFastTierRunning) {
    std::mt19937_64 random(11);
    host.optimize = false;
    ASSERT_NO_FATAL_FAILURE(start_random(random, TIER_MAX_PARTS, TIER_MAX_PARTS));
    const FastProgram fast = fast_program();
    CompilerOutput optimized = compile_simulation_optimized(program, host.runtime->table, nullptr);
    ASSERT_EQ(optimized.error, "");
    struct Case {
        const char* name;
        CompilerOutput output;
        std::string refusal;
    };
    CompilerOutput failed{};
    failed.error = "Line 0: internal compiler error: out of registers";
    CompilerOutput other_layout = optimized;
    other_layout.layout ^= 1;
    CompilerOutput more_stack = optimized;
    more_stack.stack_bytes = segment_stack_room(fast.stack_bytes) + 1;
    const Case cases[] = {
        {"failed", failed, failed.error},
        {"other layout", other_layout, "its records are laid out differently"},
        {"more stack", more_stack, "it needs more stack than the running program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TierSwap swap{};
        EXPECT_EQ(install_optimized(swap, host.runtime->table, fast, {c.output}), c.refusal);
        EXPECT_EQ(swap.state, TierState::failed);
        EXPECT_TRUE(swap.codes.empty());
    }
    ASSERT_NO_FATAL_FAILURE(run_and_compare(random, 0, 4));
    EXPECT_EQ(taken_segments(), nullptr);
}

}  // namespace
}  // namespace korvella
