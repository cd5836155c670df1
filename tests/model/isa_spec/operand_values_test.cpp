#include "model/isa_spec/operand_values.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

struct Tables {
    LabelTable labels{{"c", {false, 40}}};
    LabelTable estimates{{"a", {false, 100}}, {"d", {true, 200}}, {"A.loop", {false, 300}}, {"B.x", {false, 7}},
                         {"B.y", {true, 8}},  {"x", {false, 9}},  {"c", {true, 500}}};
    LabelPrefixTrie trie{};

    OperandActualization actualize(const std::vector<OperandValue>& values, uint64_t address = 16,
                                   const std::string& prefix = "", int64_t shift = 1000) const {
        return actualize_operand_values(values, address, labels, {&estimates, shift}, prefix, trie);
    }
};

TEST(ActualizeOperandValues, NumbersFromEveryPlace) {
    Tables t;
    OperandActualization resolved = t.actualize({fixed(5), relative(-2), label_ref("c")});
    EXPECT_EQ(resolved.kind, oak_resolved);
    EXPECT_EQ(resolved.resolved_values, (std::vector<uint64_t>{5, 14, 40}));
    EXPECT_EQ(t.actualize({relative(-2)}, 0).resolved_values, std::vector<uint64_t>{~uint64_t{0} - 1});
    EXPECT_EQ(t.actualize({}).kind, oak_resolved);

    OperandActualization estimated = t.actualize({label_ref("loop"), label_ref("loop")}, 0, "A.");
    EXPECT_EQ(estimated.kind, oak_estimated);
    EXPECT_EQ(estimated.estimated_values, (std::vector<uint64_t>{1300, 1300}));
    EXPECT_EQ(estimated.estimated_labels, (std::vector<std::string>{"A.loop", "A.loop"}));

    // A public estimate through a dotted name, and a private one without a dot.
    EXPECT_EQ(t.actualize({label_ref("B.y")}).estimated_values, std::vector<uint64_t>{1008});
    EXPECT_EQ(t.actualize({label_ref("x")}).kind, oak_estimated);
}

TEST(ActualizeOperandValues, TheFirstProblemDecides) {
    Tables t;
    OperandActualization private_label = t.actualize({fixed(1), label_ref("B.x"), label_ref("zz")});
    EXPECT_EQ(private_label.kind, oak_private_label);
    EXPECT_EQ(private_label.private_label, "B.x");

    OperandActualization unsized =
        t.actualize({label_ref("a"), label_ref("b"), label_ref("c"), label_ref("d"), label_ref("B.x")}, 0, "P.");
    EXPECT_EQ(unsized.kind, oak_unsized);
    // Estimates are looked up by full name: with the prefix, a is not estimated either.
    EXPECT_EQ(unsized.unknown_labels, (std::vector<std::string>{"P.a", "P.b", "P.d", "P.B.x"}));

    OperandActualization plain_unsized = t.actualize({label_ref("a"), label_ref("b"), label_ref("c"), label_ref("d")});
    EXPECT_EQ(plain_unsized.unknown_labels, (std::vector<std::string>{"a", "b", "d"}));

    add_prefix(t.trie, "u");
    OperandActualization undefined = t.actualize({label_ref("u"), label_ref("B.x")});
    EXPECT_EQ(undefined.kind, oak_undefined_label);
    EXPECT_EQ(undefined.undefined_label, "u");
}

TEST(ActualizeOperandValues, OwnLabelsWinOverEstimates) {
    Tables t;
    EXPECT_EQ(t.actualize({label_ref("c")}).resolved_values, std::vector<uint64_t>{40});
    EXPECT_TRUE(can_be_actualized({label_ref("c"), fixed(1), relative(2)}, t.labels));
    EXPECT_FALSE(can_be_actualized({label_ref("c"), label_ref("a")}, t.labels));
    EXPECT_TRUE(can_be_actualized({}, t.labels));
}

TEST(ActualizeFixedOperandValues, OnlyFixedOperands) {
    EXPECT_EQ(actualize_fixed_operand_values({fixed(5), fixed(static_cast<uint64_t>(-1))}),
              (std::vector<uint64_t>{5, ~uint64_t{0}}));
    EXPECT_TRUE(actualize_fixed_operand_values({}).empty());
    EXPECT_THROW(actualize_fixed_operand_values({label_ref("a")}), InternalError);
    EXPECT_FALSE(is_any_pc_rel({}));
    EXPECT_FALSE(is_any_pc_rel({fixed(1), fixed(2)}));
    EXPECT_TRUE(is_any_pc_rel({fixed(1), fixed(2), label_ref("x")}));
    EXPECT_TRUE(is_any_pc_rel({fixed(1), relative(0)}));
}

}  // namespace
}  // namespace korvella
