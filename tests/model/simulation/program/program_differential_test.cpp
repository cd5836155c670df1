// The program under test against the reference program (program_variants) on everything a frame and a level
// read, at snapshots taken at random cycles: random circuits with probes, the campaign's computer running each
// of its programs, and both after random edits, each rebuilt and run again from its reset. The program under
// test runs on the fast tier, and on the optimizing tier for some of them; the reference on the fast tier.
// A program that differs in one gate, or a level that sees other inputs, is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/board/placing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/areas_fixture.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/program/program_variants.hpp"
#include "support/sim_circuits/campaign_computer.hpp"
#include "support/sim_circuits/circuit_parts.hpp"
#include "support/sim_circuits/generated_circuits.hpp"

namespace korvella {
namespace {

using namespace program_test;
using namespace sim_circuits;

constexpr int64_t RUN_CYCLES = 3'000;
constexpr int64_t SNAPSHOTS = 12;
// Parts added by the tests stand in rows far below every circuit's own.
constexpr int16_t ADDED_PARTS_Y = 4'000;

const ComponentKind TWO_INPUT_GATES[] = {com_and_bit, com_or_bit, com_xor_bit, com_nand_bit, com_nor_bit, com_xnor_bit};

bool is_two_input_gate(ComponentKind kind) {
    return std::ranges::find(TWO_INPUT_GATES, kind) != std::end(TWO_INPUT_GATES);
}

class ProgramDifferential : public test::AreasTest {
protected:
    int64_t added_parts = 0;

    void SetUp() override {
        AreasTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
    }

    Point next_added_place() {
        const Point at{int16_t(12 * (added_parts % 100)), int16_t(ADDED_PARTS_Y + 12 * (added_parts / 100))};
        ++added_parts;
        return at;
    }

    // A probe on an output of the component, of the output's width.
    void add_probe(Schematic& board, int64_t component) {
        const Component& watched = board.components.at(size_t(component));
        const int64_t width =
            get_output_word_size(watched.kind, 0, watched.word_size).amount == 1 ? 1 : watched.word_size.amount;
        const int64_t probe =
            place_part(board, width == 1 ? com_probe_wire_bit : com_probe_wire_word, next_added_place(), width);
        wire_pins(board, {component, 0}, probe, 0, width);
    }

    void add_random_probes(Schematic& board, std::mt19937_64& random, int64_t count) {
        for (int64_t k = 0; k < count; ++k) {
            const int64_t component = random_component(board, random, has_output);
            if (component > 0) add_probe(board, component);
        }
    }

    static bool has_output(const Component& component) {
        return !get_builtin_prototype(component.kind).output_pins.empty();
    }

    // A random component for which `fits` holds; 0 when there is none.
    template <class Fits>
    static int64_t random_component(const Schematic& board, std::mt19937_64& random, Fits fits) {
        std::vector<int64_t> candidates{};
        for (size_t k = 1; k < board.components.size(); ++k) {
            if (board.components[k].kind != com_none && fits(board.components[k])) candidates.push_back(int64_t(k));
        }
        return candidates.empty() ? 0 : candidates[random() % candidates.size()];
    }

    // One edit a player could make: a wire or a gate removed, a probe or a register added, a gate of another kind.
    void random_edit(Schematic& board, std::mt19937_64& random) {
        switch (random() % 5) {
        case 0: {
            std::vector<int64_t> wires{};
            for (size_t k = 0; k < board.wires.size(); ++k) {
                if (!is_tombstone(board.wires[k])) wires.push_back(int64_t(k));
            }
            if (!wires.empty()) board_delete_wire(board, wires[random() % wires.size()]);
            return;
        }
        case 1: {
            const int64_t gate =
                random_component(board, random, [](const Component& c) { return is_two_input_gate(c.kind); });
            if (gate > 0) board_delete_component(board, gate);
            return;
        }
        case 2: add_random_probes(board, random, 1); return;
        case 3: {
            const int64_t source = random_component(board, random, has_output);
            if (source == 0) return;
            const int64_t on = place_part(board, com_on, next_added_place());
            const int64_t stored = place_part(board, com_register_bit, next_added_place());
            wire_pins(board, {on, 0}, stored, 0);
            wire_pins(board, {source, 0}, stored, 1);
            add_probe(board, stored);
            return;
        }
        case 4: {
            const int64_t gate =
                random_component(board, random, [](const Component& c) { return is_two_input_gate(c.kind); });
            if (gate == 0) return;
            NewComponent swapped = new_component_like(board.components[size_t(gate)]);
            swapped.kind = TWO_INPUT_GATES[random() % std::size(TWO_INPUT_GATES)];
            swapped.component_id = gate;
            board_delete_component(board, gate);
            board_add_component(board, swapped);
            return;
        }
        }
    }

    static Scenario computer_scenario(const ComputerProgram& program, uint64_t seed) {
        Scenario scenario{.name = "the computer running " + program.name, .board = {.components = {Component{}}}};
        build_computers(scenario.board, read_computer_template(KORVELLA_CAMPAIGN_DIR), 1);
        const AssembledProgram assembled = assemble_computer_program(KORVELLA_CAMPAIGN_DIR, program);
        EXPECT_EQ(assembled.error, "");
        for (size_t k = 0; k < scenario.board.components.size(); ++k) {
            if (scenario.board.components[k].kind == com_ram)
                scenario.memories.emplace_back(int64_t(k), assembled.bytes);
        }
        scenario.inputs = program.inputs;
        scenario.snapshot_cycles = random_snapshot_cycles(seed, RUN_CYCLES, SNAPSHOTS);
        return scenario;
    }

    Scenario random_scenario(const std::string& name, Schematic board, uint64_t seed) {
        std::mt19937_64 random(seed);
        add_random_probes(board, random, 8);
        return {name, std::move(board), {}, {}, random_snapshot_cycles(seed, RUN_CYCLES, SNAPSHOTS)};
    }

    // The program under test reads what the reference reads, on each tier asked for.
    void expect_same_reads(const Scenario& scenario, std::vector<SimTier> tiers = {tier_fast}) {
        SCOPED_TRACE(scenario.name);
        const ScenarioRun reference = run_scenario(scenario, REFERENCE_PROGRAM, tier_fast);
        ASSERT_EQ(reference.error, "");
        ASSERT_FALSE(reference.snapshots.empty());
        // A level that observed nothing would agree with any program.
        if (!scenario.inputs.empty()) {
            EXPECT_GT(reference.snapshots.back().level.count, 0u);
        }
        for (SimTier tier : tiers) {
            SCOPED_TRACE(tier == tier_fast ? "fast tier" : "optimizing tier");
            EXPECT_EQ(first_difference(reference, run_scenario(scenario, PROGRAM_UNDER_TEST, tier)), "");
        }
    }
};

// Places for a test's own circuit, one after the other in rows of 40.
struct RowPlaces {
    int64_t placed = 0;
    Point next() {
        const Point at{int16_t(12 * (placed % 40)), int16_t(12 * (placed / 40))};
        ++placed;
        return at;
    }
};

// Bit registers whose enables and values come from random logic over the registers, and one word register
// fed by word gates over the bit registers' values: the registers go on and off from cycle to cycle, and
// gates reach one register, several, or none.
Schematic gated_register_circuit(uint64_t seed, int64_t registers, int64_t gates) {
    std::mt19937_64 random(seed);
    Schematic board{.components = {Component{}}};
    RowPlaces places{};
    std::vector<int64_t> stored{};
    std::vector<PinRef> signals{};
    for (int64_t k = 0; k < registers; ++k) {
        stored.push_back(place_part(board, com_register_bit, places.next()));
        signals.emplace_back(stored.back(), 0);
    }
    signals.emplace_back(place_part(board, com_on, places.next()), 0);
    const auto any_signal = [&] { return signals[random() % signals.size()]; };
    // Mostly a recent signal, so that the logic grows deep as well as wide.
    const auto recent_signal = [&] {
        return signals[signals.size() - 1 - random() % std::min<size_t>(8, signals.size())];
    };
    for (int64_t k = 0; k < gates; ++k) {
        const ComponentKind kind = TWO_INPUT_GATES[random() % std::size(TWO_INPUT_GATES)];
        const int64_t gate = random() % 7 == 0 ? place_inverter(board, places.next(), recent_signal())
                                               : place_gate(board, kind, places.next(), recent_signal(), any_signal());
        signals.emplace_back(gate, 0);
    }
    for (int64_t k : stored) {
        wire_pins(board, any_signal(), k, 0);
        wire_pins(board, signals[size_t(registers) + 1 + random() % size_t(gates)], k, 1);
    }
    const int64_t low = place_part(board, com_maker_bit_8, places.next(), 8);
    for (size_t k = 0; k < 8; ++k) wire_pins(board, any_signal(), low, k);
    const int64_t high = place_word_part(board, com_not_word, places.next(), {{low, 0}}, 8);
    const int64_t mixed = place_word_part(board, com_xor_word, places.next(), {{low, 0}, {high, 0}}, 8);
    const int64_t word = place_part(board, com_register_word, places.next(), 8);
    wire_pins(board, any_signal(), word, 0);
    wire_pins(board, {mixed, 0}, word, 1, 8);
    return board;
}

TEST_F(ProgramDifferential, GatedRegistersReadTheSame) {
    for (uint64_t seed = 40; seed < 44; ++seed) {
        expect_same_reads(
            random_scenario("gated registers " + std::to_string(seed), gated_register_circuit(seed, 24, 160), seed),
            seed == 40 ? std::vector{tier_fast, tier_optimizing} : std::vector{tier_fast});
    }
}

// Chains of inverters of several lengths, some longer than the C text writes into one expression, between bit
// registers; each chain ends in a gate read only by its register, and probes watch values in the middle of
// chains and the ends that only one gate reads, so a value written into its reader is also one a frame shows.
// `observe(board, component)` puts a probe on a component.
template <class Observe>
Schematic inverter_chain_circuit(Observe observe) {
    Schematic board{.components = {Component{}}};
    RowPlaces places{};
    constexpr int64_t REGISTERS = 4;
    const int64_t on = place_part(board, com_on, places.next());
    std::vector<int64_t> stored{};
    for (int64_t k = 0; k < REGISTERS; ++k) stored.push_back(place_part(board, com_register_bit, places.next()));
    const ComponentKind ends[] = {com_or_bit, com_nand_bit, com_xor_bit, com_and_bit};
    for (int64_t k = 0; k < REGISTERS; ++k) {
        PinRef signal{stored[size_t(k)], 0};
        const int64_t length = 3 + 6 * k;  // 3, 9, 15, 21
        for (int64_t n = 0; n < length; ++n) {
            signal = {place_inverter(board, places.next(), signal), 0};
            if (n == length / 2) observe(board, signal.first);
        }
        const int64_t end = place_gate(board, ends[k], places.next(), signal, {stored[size_t((k + 1) % REGISTERS)], 0});
        if (k % 2 == 0) observe(board, end);
        // The last register stores only when the first holds a one: its enable is a value read once too.
        const PinRef enable =
            k + 1 == REGISTERS ? PinRef{place_inverter(board, places.next(), {stored[0], 0}), 0} : PinRef{on, 0};
        wire_pins(board, enable, stored[size_t(k)], 0);
        wire_pins(board, {end, 0}, stored[size_t(k)], 1);
    }
    return board;
}

TEST_F(ProgramDifferential, ValuesReadByOneGateAndObservedReadTheSame) {
    const Schematic board =
        inverter_chain_circuit([this](Schematic& circuit, int64_t component) { add_probe(circuit, component); });
    expect_same_reads(random_scenario("inverter chains", board, 60), {tier_fast, tier_optimizing});
}

// Large enough that the plan reads its steps in slices on several threads: registers that go on and off, and
// rows of logic whose registers stand behind many blocks, which are written on several threads too.
TEST_F(ProgramDifferential, LargeGatedCircuitsReadTheSame) {
    expect_same_reads(random_scenario("gated registers, large", gated_register_circuit(50, 160, 6'000), 50));
    expect_same_reads(random_scenario("random bits, 20 rows", random_bit_circuit(6'400), 51));
}

TEST_F(ProgramDifferential, RandomCircuitsReadTheSame) {
    expect_same_reads(random_scenario("random bits, 1 row", random_bit_circuit(300), 1), {tier_fast, tier_optimizing});
    expect_same_reads(random_scenario("random bits, 3 rows", random_bit_circuit(961), 2));
    expect_same_reads(random_scenario("words, 6 registers", random_word_circuit(120, 6, 3), 3),
                      {tier_fast, tier_optimizing});
    expect_same_reads(random_scenario("words, 2 registers", random_word_circuit(60, 2, 4), 4));
}

// Past the steps the cycle loop plans its groups for, and cut into slices written side by side: each slice reads
// the stored values of registers written in the slices before it.
TEST_F(ProgramDifferential, LargeCircuitsReadTheSame) {
    expect_same_reads(random_scenario("random bits, 4,500", random_bit_circuit(4'500), 5),
                      {tier_fast, tier_optimizing});
}

// A register that never stores, with its word and its output cache written from outside between two runs, as a
// restored board's are: the next cycle shows the word it keeps, in both forms of the program.
TEST_F(ProgramDifferential, AWordWrittenFromOutsideIsWhatTheNextCycleShows) {
    Schematic board{.components = {Component{}}};
    const int64_t kept = place_part(board, com_register_word, Point{0, 0}, 8);
    place_word_part(board, com_not_word, Point{20, 0}, {{kept, 0}}, 8);
    OrderedCircuit circuit{};
    ASSERT_EQ(order_circuit(board, circuit), "");
    const auto early = [&](ComponentKind kind) {
        return std::ranges::find_if(circuit.order.components,
                                    [&](const Component& c) { return c.kind == kind && !c.is_late_version; });
    };
    const Component& word = *early(com_register_word);
    const Component& inverted = *early(com_not_word);
    for (const ProgramVariant& variant : {REFERENCE_PROGRAM, PROGRAM_UNDER_TEST}) {
        SCOPED_TRACE(variant.name);
        const GeneratedSource source = variant.write(circuit, recording_script({}));
        ASSERT_EQ(source.error, "");
        ASSERT_EQ(start_program(shared_run(), source.text, tier_fast), "");
        ASSERT_EQ(run_to_cycle(shared_run(), 3), "");
        EXPECT_EQ(output_value(word, 0).value, 0u);
        sim_state_write(get_state_index(word.memory.index, 0), 42, 1);
        sim_state_write(get_state_index(word.memory.replay_index, 0), 7, 1);
        ASSERT_EQ(run_to_cycle(shared_run(), 4), "");
        EXPECT_EQ(output_value(word, 0).value, 42u);
        EXPECT_EQ(output_value(inverted, 0).value, uint64_t(~42 & 0xff));
        end_program(shared_run());
    }
    release_circuit(circuit);
}

// Word registers that store every other cycle (their enables a bit register that toggles, or its inverse), fed
// by gates over each other, so that gates read a register both before and after its late version in the loop.
// Shown every cycle, a cycle twice, after words written from outside, in a paced run, and past a reset.
TEST_F(ProgramDifferential, RegistersThatStoreSomeCyclesReadTheSameAroundTheirStores) {
    Schematic board{.components = {Component{}}};
    RowPlaces places{};
    const int64_t on = place_part(board, com_on, places.next());
    const int64_t toggle = place_part(board, com_register_bit, places.next());
    const int64_t toggled = place_inverter(board, places.next(), {toggle, 0});
    wire_pins(board, {on, 0}, toggle, 0);
    wire_pins(board, {toggled, 0}, toggle, 1);
    constexpr int64_t WORDS = 32;  // enough text for the optimizing tier to compile
    std::vector<int64_t> words{};
    for (int64_t k = 0; k < WORDS; ++k) words.push_back(place_part(board, com_register_word, places.next(), 8));
    for (int64_t k = 0; k < WORDS; ++k) {
        const int64_t next = words[size_t((k + 1) % WORDS)];
        const int64_t inverted = place_word_part(board, com_not_word, places.next(), {{words[size_t(k)], 0}}, 8);
        const int64_t mixed = place_word_part(board, com_xor_word, places.next(), {{inverted, 0}, {next, 0}}, 8);
        wire_pins(board, {k % 2 == 0 ? toggle : toggled, 0}, words[size_t(k)], 0);
        wire_pins(board, {mixed, 0}, words[size_t(k)], 1, 8);
        add_probe(board, words[size_t(k)]);
        if (k == 0) add_probe(board, mixed);  // computed every cycle; the others only where their register stores
    }
    OrderedCircuit circuit{};
    ASSERT_EQ(order_circuit(board, circuit), "");
    const auto early_of = [&](int64_t board_index) {
        const PermanentId id = board.components[size_t(board_index)].permanent_id;
        return *std::ranges::find_if(circuit.order.components, [&](const Component& c) {
            return c.permanent_id == id && !c.is_late_version;
        });
    };
    const Component& first = early_of(words[0]);
    const Component& toggler = early_of(toggle);
    const GeneratedSource tested = PROGRAM_UNDER_TEST.write(circuit, recording_script({}));
    ASSERT_EQ(tested.error, "");
    // Some gate reads a register after its late version: the case this circuit is for.
    EXPECT_NE(tested.text.find("== .stamp_cycle ? load(", tested.text.find("def mode_run(")), std::string::npos);
    const auto write_word = [](const Component& stored, uint64_t word) {
        sim_state_write(get_state_index(stored.memory.index, 0), word, 1);
        sim_state_write(get_state_index(stored.memory.replay_index, 0), word, 1);
    };
    const auto run = [&](const ProgramVariant& variant, SimTier tier) {
        ScenarioRun runs{};
        const GeneratedSource source = variant.write(circuit, recording_script({}));
        runs.error = source.error.empty() ? start_program(shared_run(), source.text, tier) : source.error;
        const auto shown_at = [&](int64_t cycle) {
            if (runs.error.empty()) runs.error = run_to_cycle(shared_run(), cycle);
            if (runs.error.empty()) runs.snapshots.push_back(take_snapshot(circuit));
        };
        for (int64_t cycle = 0; cycle < 12; ++cycle) shown_at(cycle);
        shown_at(11);
        // Written from outside, as a restored board is; the toggle's turn moves by a cycle.
        write_word(first, 42);
        write_word(toggler, stored_word(toggler) ^ 1);
        for (int64_t cycle = 12; cycle < 15; ++cycle) shown_at(cycle);
        set_command_setting(ctl_cycle_speed_ms, 400'000);  // 400 cycles a second: it sleeps between cycles
        shown_at(26);
        set_command_setting(ctl_cycle_speed_ms, -1);
        shown_at(27);
        if (runs.error.empty()) runs.error = reset_program(shared_run());
        if (runs.error.empty()) runs.snapshots.push_back(take_snapshot(circuit));
        // Past the cycles numbered before the reset, in which the registers stored at the other turn.
        for (int64_t cycle = 0; cycle < 4; ++cycle) shown_at(cycle);
        shown_at(40);
        end_program(shared_run());
        return runs;
    };
    const ScenarioRun reference = run(REFERENCE_PROGRAM, tier_fast);
    ASSERT_EQ(reference.error, "");
    for (SimTier tier : {tier_fast, tier_optimizing}) {
        SCOPED_TRACE(tier == tier_fast ? "fast tier" : "optimizing tier");
        EXPECT_EQ(first_difference(reference, run(PROGRAM_UNDER_TEST, tier)), "");
    }
    release_circuit(circuit);
}

TEST_F(ProgramDifferential, TheComputerReadsTheSameForEveryProgram) {
    const std::vector<ComputerProgram> programs = computer_programs(KORVELLA_CAMPAIGN_DIR);
    ASSERT_EQ(programs.size(), 11u);
    for (size_t k = 0; k < programs.size(); ++k) {
        const bool tower = programs[k].name == "tower";
        expect_same_reads(computer_scenario(programs[k], k + 10),
                          tower ? std::vector{tier_fast, tier_optimizing} : std::vector{tier_fast});
    }
}

TEST_F(ProgramDifferential, RandomEditsReadTheSame) {
    std::mt19937_64 random(20);
    Scenario circuit = random_scenario("random bits", random_bit_circuit(640), 21);
    Scenario computer = computer_scenario(computer_programs(KORVELLA_CAMPAIGN_DIR).back(), 22);
    for (int64_t edit = 0; edit < 6; ++edit) {
        SCOPED_TRACE("after " + std::to_string(edit + 1) + " edits");
        random_edit(circuit.board, random);
        random_edit(computer.board, random);
        expect_same_reads(circuit);
        expect_same_reads(computer, edit == 5 ? std::vector{tier_fast, tier_optimizing} : std::vector{tier_fast});
    }
}

// A text large enough to be cut into bounded segments, compiled in parts side by side, reads what the same
// text compiled in one piece reads.
TEST_F(ProgramDifferential, ASplitProgramReadsAsTheWholeOne) {
    const Scenario scenario = random_scenario("random bits, split", random_bit_circuit(10'000), 50);
    OrderedCircuit ordered{};
    ASSERT_EQ(order_circuit(scenario.board, ordered), "");
    const GeneratedSource source = PROGRAM_UNDER_TEST.write(ordered, recording_script(scenario.inputs));
    release_circuit(ordered);
    const SimlangRuntime& runtime = shared_run().host.runtime->table;
    const size_t split_segments = compile_simulation(source.text, runtime).segments.size();
    const size_t whole_segments = compile_simulation(source.text, runtime, SIMLANG_COMPILE_WHOLE).segments.size();
    ASSERT_LT(whole_segments, split_segments);
    const ScenarioRun whole = run_scenario(scenario, PROGRAM_UNDER_TEST, tier_fast_whole);
    ASSERT_EQ(whole.error, "");
    EXPECT_EQ(first_difference(whole, run_scenario(scenario, PROGRAM_UNDER_TEST, tier_fast)), "");
}

// A program whose first XOR gate is an XNOR, and one whose level feeds other inputs.
GeneratedSource write_with_one_gate_changed(const OrderedCircuit& circuit, const std::string& script) {
    OrderedCircuit changed = circuit;
    for (Component& component : changed.order.components) {
        if (component.kind != com_xor_bit) continue;
        component.kind = com_xnor_bit;
        break;
    }
    return circuit_program(changed, script);
}

GeneratedSource write_with_other_inputs(const OrderedCircuit& circuit, const std::string&) {
    return circuit_program(circuit, recording_script({5, 4, 3}));
}

TEST_F(ProgramDifferential, AProgramThatReadsOtherwiseIsCaught) {
    const ProgramVariant wrong_gate{"a program with one gate changed", write_with_one_gate_changed};
    const ProgramVariant other_inputs{"a level that feeds other inputs", write_with_other_inputs};
    for (const auto& [variant, scenario] :
         {std::pair{wrong_gate, random_scenario("random bits", random_bit_circuit(300), 30)},
          std::pair{other_inputs, computer_scenario(computer_programs(KORVELLA_CAMPAIGN_DIR).back(), 31)}}) {
        SCOPED_TRACE(variant.name);
        const ScenarioRun reference = run_scenario(scenario, REFERENCE_PROGRAM, tier_fast);
        ASSERT_EQ(reference.error, "");
        EXPECT_NE(first_difference(reference, run_scenario(scenario, variant, tier_fast)), "");
    }
}

}  // namespace
}  // namespace korvella
