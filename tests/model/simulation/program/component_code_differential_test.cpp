// Random circuits of the combinational, register and memory kinds, ordered,
// generated, compiled and run on the simulation host, compared cycle by cycle
// with the reference evaluator.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "component_code_reference.hpp"
#include "component_code_runner.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {
namespace {

constexpr int64_t CIRCUITS = 80;
constexpr int64_t CYCLES = 10;

class ComponentCodeDifferential : public test::SimulationTest {
protected:
    // The first difference between the simulation and the reference after a cycle, or "".
    std::string compare(const reference::Circuit& circuit, const reference::State& state) {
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
                out << "component " << index << " " << to_text(ordered(index).kind) << " output " << k
                    << ": expected " << expected.value << (expected.driven ? "" : " (undriven)") << ", got "
                    << actual.value << (actual.is_z ? " (undriven)" : "");
                return out.str();
            }
            if (circuit.nodes[n].kind == com_ram && memory_bytes(index) != state.memories[n]) {
                return "memory " + std::to_string(index) + " differs";
            }
        }
        return "";
    }
};

TEST_F(ComponentCodeDifferential, RandomCircuitsMatchTheReference) {
    std::mt19937_64 random(20240611);
    int64_t compared = 0;
    for (int64_t round = 0; round < CIRCUITS; ++round) {
        SCOPED_TRACE("circuit " + std::to_string(round));
        const reference::Circuit circuit = reference::random_circuit(random);
        ASSERT_EQ(start(reference::place(circuit)), "");
        for (size_t n = 0; n < circuit.nodes.size(); ++n) {
            if (circuit.nodes[n].kind == com_concatenator_2) {
                ASSERT_EQ(ordered(int64_t(n) + 1).word_size.amount, circuit.nodes[n].word_size);
            }
        }
        reference::State state = reference::initial_state(circuit);
        std::vector<uint64_t> replay(size_t(circuit.replay_words));
        for (int64_t cycle = 0; cycle < CYCLES; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            for (size_t word = 0; word < replay.size(); ++word) {
                replay[word] = random();
                set_replay_word(int64_t(word), replay[word]);
            }
            run_to(cycle);
            reference::evaluate_cycle(circuit, order, cycle, replay, state);
            ASSERT_FALSE(HasFailure());
            const std::string difference = compare(circuit, state);
            ASSERT_EQ(difference, "") << program;
            ++compared;
        }
    }
    EXPECT_EQ(compared, CIRCUITS * CYCLES);
}

}  // namespace
}  // namespace korvella
