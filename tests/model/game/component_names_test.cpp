/*
 * Checks how a component id becomes a name and how a text becomes an unsigned 64-bit number. The
 * name test fills the global prototype list and campaign besides its own model context, since
 * custom and level components take their names from those globals, and clears its entries again at
 * the end. The number tests cover two functions that part ways on bad input: evaluate gives 0
 * where try_evaluate gives no value.
 */
#include "model/game/utilities/component_names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {
namespace {

TEST(ComponentNames, ByKind) {
    const int64_t custom_id = board_test::unique_custom_id();
    Prototype prototype{};
    prototype.name = {0, "My ALU"};
    ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    campaign.levels["adder"].title = "Adder";

    ModelContext model_ctx{};
    model_ctx.schematic.components = {
        Component{},
        Component{.kind = com_cc_input},
        Component{.kind = com_cc_output, .user_label = "sum"},
        Component{.kind = com_custom, .custom_id = custom_id},
        Component{.kind = com_level_gate, .user_label = "adder"},
        Component{.kind = com_level_delay_gate, .user_label = "nope"},
        Component{.kind = com_and_bit, .user_label = "ignored"},
        Component{.kind = com_custom, .custom_id = 12345},
    };
    // The index is the component id: names[5] belongs to the gate whose level the campaign lacks,
    // names[7] to a custom id with no prototype.
    const std::string names[] = {"", "", "sum", "My ALU", "Adder", "Level 'nope 'not found", "AND", ""};
    for (int64_t id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(get_component_name(model_ctx, id), names[id]);
    }
    // The ids run from 0 to 7: one past the end gives an empty name, while a negative id throws.
    EXPECT_EQ(get_component_name(model_ctx, 8), "");
    EXPECT_THROW(get_component_name(model_ctx, -1), IndexError);
    custom_prototypes_del(custom_id);
    campaign = {};
}

TEST(Evaluate, NumbersAndExpressions) {
    const std::pair<std::string, uint64_t> cases[] = {
        {"42", 42},
        {"1 + 2 * 3", 7},
        {"(1 + 2", 0},           // unfinished
        {"5 and more", 5},       // what follows is not looked at
        {"", 0},
        {"$start + 5", 5},       // the address is 0
        {"$output", 0},          // an evaluation error: no operands
        {"-1", ~uint64_t{0}},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(evaluate(text), value);
    }
}

TEST(Evaluate, InvalidTextsHaveNoValue) {
    EXPECT_EQ(try_evaluate("0x10"), std::optional<uint64_t>{16});
    // A real 0 is told apart from an invalid text here, which evaluate cannot do.
    EXPECT_EQ(try_evaluate("0"), std::optional<uint64_t>{0});
    for (const char* text : {"5+", "", "$output", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(try_evaluate(text), std::nullopt);
        EXPECT_EQ(evaluate(text), 0u);
    }
}

}  // namespace
}  // namespace korvella
