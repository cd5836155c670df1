/*
 * Builds small component lists and nets by hand and checks the width that infer_size returns for
 * one component. Most kinds run through one table: size_of turns a row's input widths into nets
 * and pin lists, and the row gives the expected width. Separate tests cover what a row cannot
 * hold, namely the evaluator's stored setting, a register's late copy and indices outside the
 * lists. The last test goes through the whole ordering instead, to see which width a net gets when
 * two outputs drive it.
 */
#include "model/simulation/ordering/width_inference.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Differs from AUTO_SIZE as an input: this pin has no net of its own, while AUTO_SIZE stands for a
// real net whose width is still undecided. A probe gives 8 and a word NOT stays undecided on the
// latter.
constexpr std::optional<Bits> UNCONNECTED = std::nullopt;

struct SizeCase {
    const char* name;
    ComponentKind kind;
    Bits word_size;
    std::vector<std::optional<Bits>> inputs;  // the width of the net on each input pin
    Bits expected;
    std::string expression = "";
};

// Each connected input reads its own net; an unconnected one reads net 0, whose width is 0.
Bits size_of(Component component, const std::vector<std::optional<Bits>>& inputs) {
    std::vector<Cluster> clusters{Cluster{}};
    std::vector<int64_t> pins{};
    for (const std::optional<Bits>& width : inputs) {
        // The index is taken before the net is pushed, so it names the net added on the next line.
        // Inputs {unconnected, 8} give the pins {0, 1}.
        pins.push_back(width ? static_cast<int64_t>(clusters.size()) : 0);
        if (width) clusters.push_back(Cluster{.word_size = *width});
    }
    std::vector<Component> components{component};
    return infer_size(components, index_lists_of({pins}), clusters, 0, component.word_size);
}

// Where the bound matters, the numbers are chosen to pass it: 32 + 32 + 16 = 80 becomes 64, 65 / 8
// rounds up to 9 and becomes 8, and 64 * 64 = 4096 becomes 2048. Made of four counts the widest
// input four times, 24 * 4 = 96 and so 64, where the sum of the inputs would be 27.
const SizeCase SIZE_CASES[] = {
    {"a set width stays", com_add, Bits{16}, {Bits{8}, Bits{12}}, Bits{16}},
    {"a concatenator is inferred anyway", com_concatenator_2, Bits{16}, {Bits{4}, Bits{4}}, Bits{8}},
    {"the wider input", com_add, AUTO_SIZE, {Bits{8}, Bits{12}}, Bits{12}},
    {"the lower bound", com_add, AUTO_SIZE, {Bits{1}, Bits{1}}, Bits{2}},
    {"unconnected reads 0", com_not_word, AUTO_SIZE, {UNCONNECTED}, Bits{1}},
    {"undecided drivers stay undecided", com_not_word, AUTO_SIZE, {AUTO_SIZE}, AUTO_SIZE},
    {"a probe decides 8", com_probe_wire_word, AUTO_SIZE, {AUTO_SIZE}, Bits{8}},
    {"unconnected loses the max", com_add, AUTO_SIZE, {UNCONNECTED, Bits{8}}, Bits{8}},
    {"concatenated", com_concatenator_4, AUTO_SIZE, {Bits{8}, Bits{8}, UNCONNECTED, Bits{16}}, Bits{32}},
    {"concatenated past 64", com_concatenator_4, AUTO_SIZE, {Bits{32}, Bits{32}, Bits{16}, UNCONNECTED}, Bits{64}},
    {"split in two, rounded up", com_splitter_word_2, AUTO_SIZE, {Bits{9}}, Bits{5}},
    {"split in eight", com_splitter_word_8, AUTO_SIZE, {Bits{64}}, Bits{8}},
    {"split in eight, bounded", com_splitter_word_8, AUTO_SIZE, {Bits{65}}, Bits{8}},
    {"made of four", com_maker_word_4, AUTO_SIZE, {Bits{8}, Bits{8}, Bits{8}, Bits{8}}, Bits{32}},
    {"made of four, bounded", com_maker_word_4, AUTO_SIZE, {Bits{24}, Bits{1}, Bits{1}, Bits{1}}, Bits{64}},
    {"made of undecided inputs", com_maker_word_2, AUTO_SIZE, {AUTO_SIZE, AUTO_SIZE}, AUTO_SIZE},
    {"indexer size", com_static_indexer_config, AUTO_SIZE, {Bits{8}, Bits{4096}, UNCONNECTED}, Bits{2048}},
    {"indexer without size", com_static_indexer_config, AUTO_SIZE, {Bits{8}, UNCONNECTED, UNCONNECTED}, Bits{0}},
    {"custom input", com_cc_input, AUTO_SIZE, {Bits{32}}, Bits{8}},
    {"custom output", com_cc_output, Bits{4}, {Bits{24}}, Bits{24}},
    {"evaluated", com_static_eval, AUTO_SIZE, {Bits{8}, Bits{4}}, Bits{12}, "A + B"},
    {"evaluated and bounded", com_static_eval, AUTO_SIZE, {Bits{64}, Bits{64}}, Bits{2048}, "A * B"},
    {"no expression", com_static_eval, AUTO_SIZE, {Bits{8}, Bits{4}}, Bits{0}, "+"},
    {"evaluation fails", com_static_eval, AUTO_SIZE, {Bits{8}, Bits{4}}, Bits{0}, "$start"},
};

TEST(InferSize, EachKindByItsRule) {
    for (const SizeCase& c : SIZE_CASES) {
        SCOPED_TRACE(c.name);
        Component component{};
        component.kind = c.kind;
        component.word_size = c.word_size;
        component.custom_string = c.expression;
        EXPECT_EQ(size_of(component, c.inputs), c.expected);
    }
}

TEST(InferSize, StaticEvaluatorKeepsItsValueAsItsOnlySetting) {
    Component component{};
    component.kind = com_static_eval;
    component.custom_string = "A - B - 20";
    component.settings = {5, 6};
    std::vector<Component> components{component};
    std::vector<Cluster> clusters{Cluster{}, Cluster{.word_size = Bits{8}}, Cluster{.word_size = Bits{4}}};
    // A is the 8-bit net and B the 4-bit one, so 8 - 4 - 20 = -16: a negative result comes back
    // unbounded. The two old settings must give way to this one value, stored as its unsigned
    // 64-bit pattern.
    EXPECT_EQ(infer_size(components, index_lists_of({{1, 2}}), clusters, 0, AUTO_SIZE), Bits{-16});
    EXPECT_EQ(components[0].settings, std::vector<uint64_t>{static_cast<uint64_t>(-16)});
}

TEST(InferSize, LateCopyOfAnAutoRegisterTakesItsEarlyVersionsWidth) {
    Component early{};
    early.kind = com_register_word_config;
    early.computed_word_size = Bits{24};
    Component late = early;
    late.is_late_version = true;
    late.other_version = 0;
    std::vector<Component> components{early, late};
    // Both pins of the late copy read the 8-bit net, so an answer of 24 cannot come from its
    // inputs.
    std::vector<Cluster> clusters{Cluster{}, Cluster{.word_size = Bits{8}}};
    EXPECT_EQ(infer_size(components, index_lists_of({{0}, {1, 1}}), clusters, 1, AUTO_SIZE), Bits{24});
}

TEST(InferSize, IndexOutsideTheListsIsAnIndexError) {
    std::vector<Component> components{Component{.kind = com_add, .word_size = AUTO_SIZE}};
    // Here the pin list is one entry short for an adder; in the next check the pins suffice but
    // component 1 does not exist.
    EXPECT_THROW(infer_size(components, index_lists_of({{0}}), {Cluster{}}, 0, AUTO_SIZE), IndexError);
    EXPECT_THROW(infer_size(components, index_lists_of({{0, 0}}), {Cluster{}}, 1, AUTO_SIZE), IndexError);
}

TEST(ClusterWidth, WidestDrivingPinWins) {
    Circuit circuit{};
    const int64_t narrow = add(circuit, com_level_input_word, {0, 0}, Bits{8});
    const int64_t wide = add(circuit, com_level_input_word, {0, 10}, Bits{16});
    const int64_t reader = add(circuit, com_level_output_word, {20, 0}, Bits{8});
    link(circuit, narrow, 0, reader, 0);
    // Joins the two outputs into one net, which the reader's input is already on. The reader
    // itself is 8 wide, so the 16 can come from the second driver alone.
    wire(circuit, output_at(circuit, wide, 0), output_at(circuit, narrow, 0));
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.component_results[static_cast<size_t>(reader)].inputs[0].word_size, Bits{16});
}

}  // namespace
}  // namespace korvella
