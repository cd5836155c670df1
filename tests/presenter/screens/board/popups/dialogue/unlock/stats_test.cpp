/*
 * Checks the statistics rows built from a level's results: which rows a score type gets, in what
 * order, and how their values are computed and formatted. stat_rows is called directly with
 * hand-made inputs, so no GUI is needed. One test compares the labels, type names and label
 * shares; the other looks values up by label and concentrates on the edges, such as counting from
 * zero, missing counts, negative gates and overflow.
 */
#include "presenter/screens/board/popups/dialogue/unlock/stats.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/store/display_format.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"

namespace korvella {
namespace {

using stats::StatInputs;
using stats::StatRow;

// Ends each energy value. It is a plain char pointer, so a literal before it has to be wrapped in
// std::string; two pointers cannot be added.
constexpr const char* ENERGY = "\xEE\xA9\xAB";
// Expected in two situations: when a product or count would overflow, and as the energy for a
// negative gate count.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();

// Keeps the order of the rows, so comparing the result checks order and number as well as wording.
std::vector<std::string> labels(const std::vector<StatRow>& rows) {
    std::vector<std::string> names;
    for (const StatRow& row : rows) names.push_back(row.label);
    return names;
}

// Returns the first match. A missing row gives "(none)", so the comparison fails with a readable
// value.
std::string value_of(const std::vector<StatRow>& rows, const std::string& label) {
    for (const StatRow& row : rows) {
        if (row.label == label) return row.value;
    }
    return "(none)";
}

// The rows of each score type, in order, with the type's name and the label shares.
TEST(StatRows, EachScoreTypeShowsItsRowsInOrder) {
    struct Case {
        LevelKind kind;
        LevelScoreType type;
        const char* type_name;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> cycles_rows{"Level", "Type", "Gate", "Delay", "Worst cycle", "Worst test",
                                               "Time (Delay x cycle)", "Energy (gate x time)"};
    std::vector<std::string> ipc_rows = cycles_rows;
    // Index 5 is "Worst test", so the new row goes between "Worst cycle" and "Worst test".
    ipc_rows.insert(ipc_rows.begin() + 5, "Instructions per cycle");
    const std::vector<Case> cases{
        {LevelKind::misc, lst_none, "Misc", {"Level", "Type"}},
        {LevelKind::foundry, lst_none, "Component", {"Level", "Type"}},
        {LevelKind::sequential, lst_component, "Component", {"Level", "Type", "Gate", "Delay", "Energy (Gate x Delay)"}},
        {LevelKind::architecture, lst_architecture, "Programming", cycles_rows},
        {LevelKind::isa_test, lst_programming, "Architecture", ipc_rows},
    };
    // The type name follows the level kind, not the score type: misc and foundry both have
    // lst_none but read "Misc" and "Component".
    for (const Case& c : cases) {
        const std::vector<StatRow> rows = stats::stat_rows({.title = "Adder", .kind = c.kind, .score_type = c.type});
        EXPECT_EQ(labels(rows), c.labels) << c.type_name;
        EXPECT_EQ(rows[0], (StatRow{"Level", "Adder", 0.25}));
        EXPECT_EQ(rows[1], (StatRow{"Type", c.type_name, 0.5}));
        for (size_t k = 2; k < rows.size(); ++k) EXPECT_EQ(rows[k].label_share, 0.72) << rows[k].label;
    }
}

// Cycles and tests are stored from 0 and shown from 1. With gate 3, delay 4 and worst cycle 0,
// time is 4 × (0 + 1) = 4 and energy is 3 × 4 = 12. Instructions per cycle divides the worst
// test's count by its cycles: 150 / (99 + 1) = 1.50.
TEST(StatRows, TheValuesAndTheirProducts) {
    struct Case {
        const char* what;
        StatInputs inputs;
        std::vector<std::pair<std::string, std::string>> values;
    };
    // Indexed by the worst test: 0 picks 2, 1 picks 150, and 2 is past the end, which shows "-"
    // instead of a ratio.
    const std::vector<int64_t> counts{2, 150};
    const std::vector<Case> cases{
        {"cycle 0 and test 0 count from one",
         {.gate = 3, .delay = 4, .worst_cycle = 0, .worst_test = 0, .test_instruction_count = {2}},
         {{"Worst cycle", "1 "}, {"Worst test", "1 "}, {"Time (Delay x cycle)", "4" + std::string(DELAY_GLYPH)},
          {"Energy (gate x time)", std::string("12") + ENERGY}, {"Instructions per cycle", "2.00 "}}},
        {"150 instructions over 100 cycles",
         {.gate = 1, .delay = 1, .worst_cycle = 99, .worst_test = 1, .test_instruction_count = counts},
         {{"Instructions per cycle", "1.50 "}, {"Worst test", "2 "}}},
        {"2 instructions over 3 cycles",
         {.gate = 1, .delay = 1, .worst_cycle = 2, .worst_test = 0, .test_instruction_count = counts},
         {{"Instructions per cycle", "0.67 "}}},
        {"a worst test past the list",
         {.gate = 1, .delay = 1, .worst_cycle = 2, .worst_test = 2, .test_instruction_count = counts},
         {{"Instructions per cycle", "- "}, {"Worst test", "3 "}}},
        {"a negative gate count",
         {.gate = -1, .delay = 5, .worst_cycle = 1, .test_instruction_count = counts},
         {{"Energy (gate x time)", localize_number(MAX) + ENERGY}, {"Gate", get_gate_string(-1)}}},
        {"a gate count of 0", {.gate = 0, .delay = 5, .worst_cycle = 9}, {{"Energy (gate x time)", std::string("0") + ENERGY}}},
        {"an overflowing time and cycle",
         {.gate = 1, .delay = MAX / 2, .worst_cycle = MAX, .worst_test = MAX},
         {{"Time (Delay x cycle)", localize_number(MAX) + std::string(DELAY_GLYPH)},
          {"Worst cycle", localize_number(MAX) + " "},
          {"Worst test", localize_number(MAX) + " "}}},
    };
    // Taken by copy because the kind and score type are filled in here. This pair has the longest
    // list of rows, so the labels of all cases can be found.
    for (Case c : cases) {
        c.inputs.score_type = lst_programming;
        c.inputs.kind = LevelKind::isa_test;
        const std::vector<StatRow> rows = stats::stat_rows(c.inputs);
        for (const auto& [label, value] : c.values) EXPECT_EQ(value_of(rows, label), value) << c.what << ": " << label;
    }
    // The energy of a component level: gate × delay, or the largest number for a negative gate.
    const StatInputs component{.kind = LevelKind::combinational, .score_type = lst_component, .gate = 6, .delay = 7};
    EXPECT_EQ(value_of(stats::stat_rows(component), "Energy (Gate x Delay)"), std::string("42") + ENERGY);
    StatInputs negative = component;
    negative.gate = -3;
    EXPECT_EQ(value_of(stats::stat_rows(negative), "Energy (Gate x Delay)"), localize_number(MAX) + ENERGY);
    // Zero is the boundary: it gives a true product of 0, while anything below it gives the
    // largest number.
    negative.gate = 0;
    EXPECT_EQ(value_of(stats::stat_rows(negative), "Energy (Gate x Delay)"), std::string("0") + ENERGY);
}

}  // namespace
}  // namespace korvella
