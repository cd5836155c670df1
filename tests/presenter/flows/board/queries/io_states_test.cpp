/*
 * Checks how the components of a schematic are gathered into inputs, outputs and memories, and how
 * the entries are named and ordered. Numbers in names follow component order, while the listing
 * follows ui_order, higher first. Listing also writes orders back into the schematic for entries
 * that have none, so several tests list twice and expect the same result. Indexes are component
 * slots, and as board_of reserves slot 0, its first component has index 1.
 */
#include "presenter/flows/board/queries/io_states.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helper_fixture.hpp"

namespace korvella {
namespace {

class IoStatesList : public test::HelperTest {
protected:
    static Component input(int16_t ui_order = 0, std::string label = "") {
        return Component{.kind = com_level_input_word, .ui_order = ui_order, .user_label = std::move(label)};
    }
    static std::vector<int64_t> indexes(const std::vector<IoState>& entries) {
        std::vector<int64_t> result{};
        for (const IoState& entry : entries) result.push_back(entry.index);
        return result;
    }
    static std::vector<std::string> names(const std::vector<IoState>& entries) {
        std::vector<std::string> result{};
        for (const IoState& entry : entries) result.push_back(entry.name);
        return result;
    }
    static std::vector<int16_t> orders(const Schematic& schematic) {
        std::vector<int16_t> result{};
        // Slot 0 is the reserved one and belongs to no list.
        for (size_t index = 1; index < schematic.components.size(); ++index) {
            result.push_back(schematic.components[index].ui_order);
        }
        return result;
    }
};

TEST_F(IoStatesList, NamesNumberedByComponentOrder) {
    // A lone entry gets no number; numbering starts once its list holds a second one.
    Schematic one = board_of({input()});
    EXPECT_EQ(names(get_io_states(one).inputs), (std::vector<std::string>{"Input"}));

    // Order -2 is higher than -4, so slot 2 is listed first, but it keeps the number 1 from its
    // place among the components.
    Schematic two = board_of({input(-4), input(-2)});
    const IoStates states = get_io_states(two);
    EXPECT_EQ(indexes(states.inputs), (std::vector<int64_t>{2, 1})) << "the player's order";
    EXPECT_EQ(names(states.inputs), (std::vector<std::string>{"Input 1", "Input 0"}));
}

TEST_F(IoStatesList, ALabelledEntryUsesUpANumberAndShowsItsLocalizedLabel) {
    add_campaign_level("adder").localized_labels = {{"carry", "Übertrag"}};
    load("adder");
    // The two labelled inputs take up numbers 1 and 2, so the last is Input 3. "sum" has no
    // translation and is shown as it stands.
    Schematic schematic = board_of({input(), input(0, "carry"), input(0, "sum"), input(),
                                    Component{.kind = com_level_output_1_pin, .user_label = "carry"}});
    const IoStates states = get_io_states(schematic);
    EXPECT_EQ(names(states.inputs), (std::vector<std::string>{"Input 0", "Übertrag", "sum", "Input 3"}));
    EXPECT_EQ(names(states.outputs), (std::vector<std::string>{"Übertrag"}));

    // Without a campaign level to look in, no translation is found and the raw label is used.
    loaded_level = "sandbox_not_in_campaign";
    EXPECT_EQ(names(get_io_states(schematic).inputs), (std::vector<std::string>{"Input 0", "carry", "sum", "Input 3"}));
}

// Beside the mouse a labelled level pin is called by its label, the level's own in the level's language; an
// unlabelled pin and any other component by their kind's name.
TEST_F(IoStatesList, TheHoverNameOfALevelPinIsItsLabel) {
    add_campaign_level("adder").localized_labels = {{"carry", "Übertrag"}};
    load("adder");
    // Only the fixed pin is translated by get_hover_name. The lists differ: get_io_states
    // translates the same label on a pin that is not fixed.
    const int64_t fixed = add(Component{.kind = com_level_output_1_pin, .user_label = "carry", .is_immutable = true});
    const int64_t players = add(Component{.kind = com_level_input_word, .user_label = "carry"});
    const int64_t unlabelled = add(Component{.kind = com_level_output_1_pin});
    const int64_t reg = add(Component{.kind = com_register_word, .user_label = "carry"});
    EXPECT_EQ(get_hover_name(model_ctx, fixed), "Übertrag");
    EXPECT_EQ(get_hover_name(model_ctx, players), "carry");
    EXPECT_EQ(get_hover_name(model_ctx, unlabelled), "Output");
    EXPECT_EQ(get_hover_name(model_ctx, reg), "Register");
    EXPECT_EQ(get_hover_name(model_ctx, reg + 1), "") << "past the list";
}

TEST_F(IoStatesList, ListsKindsSizesAndMemoryNames) {
    Component word_input = input();
    word_input.computed_word_size = Bits{16};
    // An automatic size says nothing about the width, so the expected 16 bits come from
    // computed_word_size.
    word_input.word_size = AUTO_SIZE;
    Component output = Component{.kind = com_level_output_word, .user_label = "ignored?"};
    output.computed_word_size = Bits{32};
    Component reg = Component{.kind = com_register_bit, .user_label = "flag"};
    reg.word_size = Bits{1};
    Component counter = Component{.kind = com_counter, .user_label = "pc"};
    counter.word_size = Bits{8};
    Schematic schematic = board_of({reg, word_input, Component{.kind = com_custom, .custom_id = 5},
                                    Component{.kind = com_and_bit}, counter, output});
    const IoStates states = get_io_states(schematic);
    EXPECT_EQ(states.inputs, (std::vector<IoState>{{2, Bits{16}, "Input"}}));
    EXPECT_EQ(states.outputs, (std::vector<IoState>{{6, Bits{32}, "ignored?"}}));
    // Registers and counters share one running number, and their labels do not replace their
    // names. The custom component and the gate join no list but still occupy slots 3 and 4, which
    // puts the counter at index 5.
    EXPECT_EQ(states.memories, (std::vector<IoState>{{1, Bits{1}, "Reg 0"}, {5, Bits{8}, "Counter 1"}}));
    Schematic single_register = board_of({Component{.kind = com_register_word}});
    EXPECT_EQ(names(get_io_states(single_register).memories), (std::vector<std::string>{"Register"}));
    Schematic single_counter = board_of({Component{.kind = com_counter}});
    EXPECT_EQ(names(get_io_states(single_counter).memories), (std::vector<std::string>{"Counter"}));
}

TEST_F(IoStatesList, NeverNumberedEntriesKeepComponentOrderAndGetNumbered) {
    Schematic schematic = board_of(
        {input(), input(), input(), Component{.kind = com_level_output_1_pin}, Component{.kind = com_counter}});
    // An order of 0 means not numbered yet. Listing hands out even negative orders, so the three
    // inputs get -2, -4 and -6, while the output and the counter each start again at -2.
    EXPECT_EQ(indexes(get_io_states(schematic).inputs), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(orders(schematic), (std::vector<int16_t>{-2, -4, -6, -2, -2})) << "each list from -2";
    const Schematic numbered = schematic;
    EXPECT_EQ(indexes(get_io_states(schematic).inputs), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(schematic, numbered) << "listing again changes nothing";
}

TEST_F(IoStatesList, TheMergeOrderOfMixedOrders) {
    struct OrderCase {
        const char* name;
        std::vector<int16_t> ui_orders;
        std::vector<int64_t> listed;
    };
    // A 0 is not ranked against its neighbours, so its place matters: in {-4, 0, -2} it keeps the
    // outer two apart and nothing moves, while in {-4, -2, 0, 0} the first two meet and swap.
    const OrderCase cases[] = {
        {"higher first", {-2, -4, -3}, {1, 3, 2}},
        {"-1 comes first", {-2, -4, -1}, {3, 1, 2}},
        {"a 0 keeps the others from being exchanged", {-4, 0, -2}, {1, 2, 3}},
        {"0 between", {-2, 0, -4}, {1, 2, 3}},
        {"a new entry stays last", {-2, -4, 0}, {1, 2, 3}},
        {"two new entries at the end", {-4, -2, 0, 0}, {2, 1, 3, 4}},
        {"reverse", {-10, -8, -6, -4, -2}, {5, 4, 3, 2, 1}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Component> inputs{};
        for (int16_t order : c.ui_orders) inputs.push_back(input(order));
        Schematic schematic = board_of(inputs);
        EXPECT_EQ(indexes(get_io_states(schematic).inputs), c.listed);
        // This listing sorts by the orders the first one left behind. They must reproduce the
        // sequence even where a 0 had kept -4 ahead of -2.
        EXPECT_EQ(indexes(get_io_states(schematic).inputs), c.listed) << "stable when listed again";
    }
}

TEST_F(IoStatesList, PastTheSixteenBitRangeTheOrderStaysAtItsLowest) {
    // Entry n gets order -2n: entry 16'383 gets -32'766 and entry 16'384 reaches -32'768, the end
    // of the 16-bit range. Later entries stay at that value instead of wrapping to positive
    // orders, which would move them to the front.
    Schematic schematic = board_of(std::vector<Component>(16'390, input()));
    const std::vector<int64_t> first = indexes(get_io_states(schematic).inputs);
    EXPECT_EQ(schematic.components[16'383].ui_order, -32'766);
    EXPECT_EQ(schematic.components[16'384].ui_order, LOWEST_UI_ORDER);
    EXPECT_EQ(schematic.components[16'390].ui_order, LOWEST_UI_ORDER);
    // The last seven entries now share one order, so listing again must leave equal orders in
    // component order.
    EXPECT_EQ(indexes(get_io_states(schematic).inputs), first);
    EXPECT_EQ(first.back(), 16'390);
}

}  // namespace
}  // namespace korvella
