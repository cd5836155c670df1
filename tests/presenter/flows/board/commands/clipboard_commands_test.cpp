/*
 * Checks how board parts travel from the selection into a ClipboardCache and back onto the
 * Schematic. Copy and cut store positions relative to the centre of the selection; paste turns
 * them, adds the clipboard's offset and tests the level's budget before it tests for room. The
 * refusal table feeds one parameterised test that compares the whole board before and after, while
 * the single tests follow pastes that succeed. Selection, budget, developer mode and undo history
 * are global, so each test builds on the state that the fixture's SetUp has just laid down.
 */
#include "presenter/flows/board/commands/clipboard_commands.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "model/board/board_state.hpp"
#include "model/board/budget.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/editing_commands.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

constexpr int64_t HOLDER_ID = 0xC11B0001;  // holds two input pins, a static value and an inverter
constexpr int64_t GONE_ID = 0xC11B0002;    // never loaded

// Replaces the level's whole list, so a kind that the new budget does not name becomes unavailable
// instead of keeping an earlier allowance. Call it again in mid-test to tighten the budget over
// parts already on the board.
void set_budget(const Budget& budget) { campaign.levels[board_test::EDITABLE_LEVEL].components_available = budget; }

// Component positions are relative to the clipboard's own origin and the offset is added on
// pasting: {0, 4} with offset {5, 5} lands at (5, 9). Wires are left empty; a case that needs them
// assigns them afterwards.
ClipboardCache holding(std::vector<Component> components, Point offset = {}, uint8_t rotation = 0) {
    return ClipboardCache{.components = std::move(components), .offset = offset, .rotation = rotation};
}

class Clipboard : public test::HelperTest {
protected:
    // The base SetUp runs first so that the level kind and the prototype set here lie on top of
    // its state. TearDown goes the other way round and removes the prototype before the base
    // cleans up.
    void SetUp() override {
        HelperTest::SetUp();
        is_campaign = true;
        board_test::set_loaded_level_kind(LevelKind::combinational);
        Prototype holder{};
        holder.shape = {{-1, -1, 3, 3}};
        holder.max_radius = 2;
        // Puts the centre one cell away from the position, so that a test can tell which of the
        // two the copy uses.
        holder.draw_offsets[1] = {1, 0};
        // A pasted holder is charged to the budget by what it contains: one inverter each, while
        // its two input pins and its static value go free.
        holder.uses = {{com_cc_input, 2}, {com_static_value, 1}, {com_not_bit, 1}};
        ASSERT_EQ(custom_prototypes_set(HOLDER_ID, holder), "");
    }
    void TearDown() override {
        custom_prototypes_del(HOLDER_ID);
        HelperTest::TearDown();
    }
    // A component's id is its index in the schematic's list, so the id alone is enough to find the
    // component to select.
    void select(int64_t id) { select_component(id, model_ctx.schematic.components[size_t(id)]); }
    // Deleted components stay in the list as com_none slots to keep the other ids valid, so the
    // plain size of the list would count them too. The copies come back in slot order.
    std::vector<Component> live_components() const {
        std::vector<Component> live{};
        for (const Component& component : model_ctx.schematic.components) {
            if (component.kind != com_none) live.push_back(component);
        }
        return live;
    }
    // Starts empty in each test, because googletest builds a new fixture object for each one.
    ClipboardCache clipboard{};
};

TEST_F(Clipboard, CopiesAroundTheCentreOfTheSelection) {
    const int64_t a = place(model_ctx.schematic, com_not_bit, {-3, 0});
    const int64_t b = place(model_ctx.schematic, com_not_bit, {0, 6});
    const int64_t fixed = place(model_ctx.schematic, com_not_bit, {15, 15});
    // Were this part counted, the centre would move to ((-3 + 15) / 2, (0 + 15) / 2) = (6, 7) and
    // the positions below would all be wrong.
    component_slot(model_ctx.schematic, fixed).is_immutable = true;
    add_plain_wire(model_ctx.schematic, path_through({{-2, 2}, {0, 2}}), 4, "bus", Bits{8});
    add_plain_wire(model_ctx.schematic, path_through({{-2, 4}, {0, 4}}));  // one end only
    for (int64_t id : {a, b, fixed}) select(id);
    select_wire_ends(model_ctx, 0, true, true);
    // A wire is copied only when both of its ends are selected; this one has its last end free and
    // has to be missing from the clipboard.
    select_wire_ends(model_ctx, 1, true, false);
    // The wire expected below names no delay: the copy takes colour, comment, path and word size
    // from the board's wire, not this value.
    model_ctx.schematic.wires[0].delay = 7;

    copy_selection_to_clipboard(model_ctx, clipboard);
    // x from -3 to 0: (-3) / 2 truncates to -1; y from 0 to 6: 3.
    ASSERT_EQ(clipboard.components.size(), 2u) << "the fixed part stays outside developer mode";
    // (-3, 0) less the centre (-1, 3) gives (-2, -3).
    EXPECT_EQ(clipboard.components[0].position, (Point{-2, -3}));
    EXPECT_EQ(clipboard.components[1].position, (Point{1, 3}));
    ASSERT_EQ(clipboard.wires.size(), 1u);
    // Wire points shift by the same centre as the components, which keeps wires and pins aligned:
    // (-2, 2) becomes (-1, -1).
    EXPECT_EQ(clipboard.wires[0],
              (Wire{.color = 4, .comment = "bus", .path = path_through({{-1, -1}, {1, -1}}), .word_size = Bits{8}}));
    EXPECT_EQ(clipboard.offset, (Point{0, 0}));
    EXPECT_FALSE(clipboard.visible);
}

TEST_F(Clipboard, ACustomComponentCountsByItsCentre) {
    // Rotation 2 turns the prototype's draw offset (1, 0) into (-1, 0), hence the centre at x = 3.
    // The stored position is still the component's own, measured from there: 4 - 3 = 1.
    const int64_t custom = board_test::place_custom(model_ctx.schematic, HOLDER_ID, {4, 4}, 2);  // centre (3, 4)
    select(custom);
    copy_selection_to_clipboard(model_ctx, clipboard);
    ASSERT_EQ(clipboard.components.size(), 1u);
    EXPECT_EQ(clipboard.components[0].position, (Point{1, 0}));
}

TEST_F(Clipboard, FixedPartsAreCopiedOnlyInDeveloperModeAndNeverCentre) {
    const int64_t fixed = place(model_ctx.schematic, com_not_bit, {8, 8});
    const int64_t free = place(model_ctx.schematic, com_not_bit, {2, 2});
    component_slot(model_ctx.schematic, fixed).is_immutable = true;
    // With nothing but a fixed part selected there is nothing to copy, and the clipboard stays
    // empty.
    select(fixed);
    copy_selection_to_clipboard(model_ctx, clipboard);
    EXPECT_TRUE(is_empty(clipboard));

    dev_mode = true;
    // Adds to the selection; the fixed part is still in it from above.
    select(free);
    copy_selection_to_clipboard(model_ctx, clipboard);
    ASSERT_EQ(clipboard.components.size(), 2u);
    // The fixed part is copied but does not move the centre: (8, 8) less (2, 2) is (6, 6). An
    // average of both parts would have given (3, 3).
    EXPECT_EQ(clipboard.components[0].position, (Point{6, 6})) << "the centre is the free part alone";
    EXPECT_TRUE(clipboard.components[0].is_immutable);
}

// What leaves any part of the copy out refuses the whole paste: a pasted circuit is never broken.
struct RefusalCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. It runs inside the test
    // body, after SetUp, so building the table touches no board or budget.
    ClipboardCache (*arrange)(Schematic& board);  // sets the budget and the board, answers the clipboard
    // Compared as a whole, so a case also requires that changed keeps its default.
    PasteResult refused;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of RefusalCase. It
// makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const Component INVERTER{.kind = com_not_bit};

const RefusalCase REFUSALS[] = {
    {"KindTheBudgetDoesNotList",
     [](Schematic&) {
         set_budget({{com_and_bit, UNLIMITED}});
         return holding({INVERTER}, {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"BudgetSpentByTheBoard",
     [](Schematic& board) {
         // The board's own inverter uses up the one allowed: 1 - 1 leaves 0 for the paste.
         set_budget({{com_not_bit, 1}});
         place(board, com_not_bit, {-10, -10});
         return holding({INVERTER}, {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"BoardOverItsBudgetLeavesNoneNotUnlimited",
     [](Schematic& board) {
         set_budget({{com_not_bit, 1}});
         place(board, com_not_bit, {-10, -10});
         // Two on the board against a budget of one leave 1 - 2 = -1, which has to count as none
         // left.
         place(board, com_not_bit, {-10, -5});  // one more than the budget, as a loaded ghost can be
         return holding({INVERTER}, {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"SecondOfTwoFindsTheCountSpent",
     [](Schematic& board) {
         set_budget({{com_not_bit, 2}});
         place(board, com_not_bit, {-10, -10});
         // One of the two allowed is on the board, so the first copy takes the last one and only
         // the second is left out. Parts of the same paste count against each other.
         return holding({INVERTER, {.kind = com_not_bit, .position = {0, 3}}}, {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"CustomComponentWithALockedKindInside",
     [](Schematic&) {
         // Names the pins but not the inverter inside the holder. The count of parts left out is
         // still 1, since the custom component counts as a whole and not by its contents.
         set_budget({{com_cc_input, UNLIMITED}});
         return holding({{.kind = com_custom, .custom_id = HOLDER_ID}}, {-5, -5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"CustomComponentWithoutItsPrototype",
     [](Schematic& board) {
         set_budget({{com_not_bit, UNLIMITED}});
         // Pushed straight into the list, so that counting what the board uses also meets a custom
         // component whose prototype is not loaded.
         board.components.push_back(Component{.kind = com_custom, .position = {-10, -10}, .custom_id = GONE_ID});
         // The inverter beside it is within the budget, so only the custom component counts as
         // left out.
         return holding({{.kind = com_custom, .custom_id = GONE_ID}, {.kind = com_not_bit, .position = {0, 4}}},
                        {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
    {"ComponentOnABoardComponentWithItsWire",
     [](Schematic& board) {
         set_budget({{com_not_bit, UNLIMITED}});
         // The second copy would land here, (0, 4) + (5, 5), while the first at (5, 5) has room.
         place(board, com_not_bit, {5, 9});
         ClipboardCache clipboard = holding({INVERTER, {.kind = com_not_bit, .position = {0, 4}}}, {5, 5});
         // Runs from the first inverter's output, two cells right of it, to the second's input,
         // one cell left of it. The refusal counts the component alone and not its wire.
         clipboard.wires = {Wire{.path = path_through({{2, 0}, {2, 2}, {-1, 2}, {-1, 4}})}};
         return clipboard;
     },
     {.refusal = pr_no_room, .left_out = 1}},
    {"TwoClipboardComponentsOnOneAnother",
     [](Schematic&) {
         set_budget({{com_not_bit, UNLIMITED}});
         // The board is empty here: the second copy collides with the first, so the room test has
         // to see the parts accepted before it in the same paste.
         return holding({{.kind = com_not_bit, .position = {1, 1}}, {.kind = com_not_bit, .position = {1, 1}}});
     },
     {.refusal = pr_no_room, .left_out = 1}},
    {"ComponentOffTheBoard",
     [](Schematic&) {
         set_budget({{com_not_bit, UNLIMITED}});
         // 10 + 9 puts the second inverter at x = 19, and its two-cell body would reach x = 20.
         // The first one, at x = 9, fits.
         return holding({INVERTER, {.kind = com_not_bit, .position = {10, 0}}}, {9, 0});
     },
     {.refusal = pr_no_room, .left_out = 1}},
    {"WiresLeavingTheBoardOrCrossingAComponent",
     [](Schematic&) {
         // Marks the cell in the lookup without placing a component: wires are tested against
         // component_at_cell.
         set_value(board_lookups.component_at_cell, {3, 8}, 1);
         return ClipboardCache{.wires = {Wire{.path = path_through({{0, 0}, {3, 0}})},
                                         Wire{.path = path_through({{17, 3}, {20, 3}})},  // reaches the edge
                                         Wire{.path = path_through({{0, 8}, {3, 8}})}}};  // crosses (3, 8)
     },
     {.refusal = pr_wires_blocked, .left_out = 2}},
    {"TheBudgetIsToldBeforeTheRoom",
     [](Schematic& board) {
         set_budget({{com_not_bit, UNLIMITED}});
         place(board, com_not_bit, {5, 5});
         // The inverter has no room and the other gate is not in the budget. The budget decides
         // the refusal, and the count covers only the parts that failed that test, hence 1 and not
         // 2.
         return holding({INVERTER, {.kind = com_and_bit, .position = {0, 6}}}, {5, 5});
     },
     {.refusal = pr_not_available, .left_out = 1}},
};

class RefusedPaste : public Clipboard, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedPaste, LeavesTheBoardAsItWas) {
    const ClipboardCache pasted = GetParam().arrange(model_ctx.schematic);
    // Taken after arrange, which may itself put components on the board, and as a full copy, so
    // that a half-done paste would show up.
    const Schematic before = model_ctx.schematic;
    EXPECT_EQ(add_clipboard_to_board(model_ctx, pasted), GetParam().refused);
    EXPECT_EQ(model_ctx.schematic, before);
    EXPECT_TRUE(undo_history.empty());
}

// The case names become test names, so they have to be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Clipboard, RefusedPaste, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(Clipboard, TheCopyThatDidNotFitIsPastedWholeElsewhere) {
    // One inverter on the board and two in the copy come to exactly 3, so the second attempt
    // succeeds only if the refused one used up nothing.
    set_budget({{com_not_bit, 3}});
    place(model_ctx.schematic, com_not_bit, {5, 9});
    ClipboardCache copy = holding({INVERTER, {.kind = com_not_bit, .position = {0, 4}}}, {5, 5});
    copy.wires = {Wire{.path = path_through({{2, 0}, {2, 2}, {-1, 2}, {-1, 4}})}};
    ASSERT_EQ(add_clipboard_to_board(model_ctx, copy).refusal, pr_no_room);

    copy.offset = {-5, -5};
    EXPECT_EQ(add_clipboard_to_board(model_ctx, copy), PasteResult{.changed = true});
    EXPECT_EQ(live_components().size(), 3u) << "both inverters, and the budget's last one with them";
    ASSERT_EQ(wires_len(model_ctx.schematic), 1);
    // Each stored point plus (-5, -5): (2, 0) becomes (-3, -5) and (-1, 4) becomes (-6, -1).
    EXPECT_EQ(model_ctx.schematic.wires[0].path, path_through({{-3, -5}, {-3, -3}, {-6, -3}, {-6, -1}}));
}

TEST_F(Clipboard, ContainedPinsAndStaticValuesPassTheBudget) {
    // Lists neither the input pins nor the static value that the holder contains; the paste
    // succeeds all the same.
    set_budget({{com_not_bit, UNLIMITED}});
    const Component custom{.kind = com_custom, .custom_id = HOLDER_ID};
    EXPECT_TRUE(add_clipboard_to_board(model_ctx, holding({custom}, {5, 5})).changed);
    // Tightened after the first paste: the inverter inside the pasted holder and the one placed
    // next make two in use, so a second holder finds none.
    set_budget({{com_not_bit, 1}});
    place(model_ctx.schematic, com_not_bit, {-10, 10});
    EXPECT_EQ(add_clipboard_to_board(model_ctx, holding({custom}, {-5, -5})).refusal, pr_not_available)
        << "the board's custom component and inverter took the one inverter";
}

TEST_F(Clipboard, ARefusalTellsWhyAndHowToStop) {
    // An empty result, as a successful or ignored paste has no refusal, gives no text to show.
    EXPECT_EQ(paste_refusal_text({}), "");
    EXPECT_EQ(paste_refusal_text({.refusal = pr_not_available, .left_out = 2}),
              "Not pasted: 2 of the copied components are not available in this level, or its budget has none "
              "left.\nRight click to stop pasting.");
    EXPECT_EQ(paste_refusal_text({.refusal = pr_no_room, .left_out = 1}),
              "Not pasted: 1 of the copied components would lie on other components or off the board.\nRight click "
              "to stop pasting.");
    EXPECT_EQ(paste_refusal_text({.refusal = pr_wires_blocked, .left_out = 3}),
              "Not pasted: 3 of the copied wires would cross other components or leave the board.\nRight click to "
              "stop pasting.");
}

TEST_F(Clipboard, TheClipboardTurnsAsAWhole) {
    set_budget({{com_not_bit, UNLIMITED}});
    const Component stored{.kind = com_not_bit, .position = {2, 0}, .rotation = 3};
    // One quarter turn takes the stored (2, 0) to (0, 2), and the offset (10, 5) makes it (10, 7).
    // The component turns too: 3 + 1 wraps round to 0.
    ASSERT_TRUE(add_clipboard_to_board(model_ctx, holding({stored}, {10, 5}, 1)).changed);
    ASSERT_EQ(live_components().size(), 1u);
    EXPECT_EQ(live_components()[0].position, (Point{10, 7}));
    EXPECT_EQ(live_components()[0].rotation, 0);
}

TEST_F(Clipboard, PastedPartsKeepTheirDataUnderFreshIds) {
    dev_mode = true;
    const Component copied{.kind = com_custom,
                           .permanent_id = PermanentId{0x1234},
                           .settings = {7, 8},
                           .user_label = "alu",
                           .custom_string = "text",
                           .custom_id = HOLDER_ID,
                           .is_immutable = true};
    // The two offsets lie far enough apart for the three-cell-wide bodies not to collide, so both
    // pastes of the same copy succeed.
    ASSERT_TRUE(add_clipboard_to_board(model_ctx, holding({copied}, {-8, 0})).changed);
    ASSERT_TRUE(add_clipboard_to_board(model_ctx, holding({copied}, {8, 0})).changed);
    const std::vector<Component> live = live_components();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NE(live[0].permanent_id, copied.permanent_id);
    // Each paste gets an id of its own; reusing one fresh id for both would pass the check above
    // and fail here.
    EXPECT_NE(live[0].permanent_id, live[1].permanent_id);
    for (const Component& pasted : live) {
        EXPECT_EQ(pasted.custom_id, HOLDER_ID);
        EXPECT_EQ(pasted.user_label, "alu");
        EXPECT_EQ(pasted.custom_string, "text");
        EXPECT_EQ(pasted.settings, (std::vector<uint64_t>{7, 8}));
        EXPECT_TRUE(pasted.is_immutable);
    }
}

TEST_F(Clipboard, PastedWiresKeepTheirColourAndComment) {
    // No components and no offset: wires can be pasted alone, and the path has to arrive
    // unchanged.
    const ClipboardCache wires{.wires = {Wire{.color = 2, .comment = "kept", .path = path_through({{0, 0}, {3, 0}})}}};
    ASSERT_TRUE(add_clipboard_to_board(model_ctx, wires).changed);
    ASSERT_EQ(wires_len(model_ctx.schematic), 1);
    EXPECT_EQ(model_ctx.schematic.wires[0].path, path_through({{0, 0}, {3, 0}}));
    EXPECT_EQ(model_ctx.schematic.wires[0].color, 2);
    EXPECT_EQ(model_ctx.schematic.wires[0].comment, "kept");
}

TEST_F(Clipboard, APasteIsOneUndoStep) {
    set_budget({{com_not_bit, UNLIMITED}});
    const Schematic before = model_ctx.schematic;
    ClipboardCache both = holding({Component{.kind = com_not_bit, .position = {0, 0}}}, {4, 4});
    both.wires = {Wire{.path = path_through({{-4, 3}, {0, 3}})}};
    ASSERT_TRUE(add_clipboard_to_board(model_ctx, both).changed);
    EXPECT_EQ(undo_history.size(), 1u);
    ASSERT_TRUE(undo_board(model_ctx));
    // Compares what can be seen and not the raw lists, because undoing an addition can leave an
    // empty slot behind.
    EXPECT_EQ(board_test::visible_board(model_ctx.schematic), board_test::visible_board(before));
}

TEST_F(Clipboard, AReadOnlyCircuitTakesNoPaste) {
    board_test::set_loaded_level_kind(LevelKind::misc);
    dev_mode = false;
    // An empty result and no refusal: neither a change nor a message to show.
    EXPECT_EQ(add_clipboard_to_board(model_ctx, holding({Component{.kind = com_not_bit}}, {5, 5})), PasteResult{});
    EXPECT_EQ(live_components().size(), 0u);
}

TEST_F(Clipboard, CutShowsThePreviewAndDeletesTheSelection) {
    const int64_t inverter = place(model_ctx.schematic, com_not_bit, {2, 2});
    cut_selection_to_clipboard(model_ctx, clipboard);
    // Cutting with no selection leaves the clipboard as it was, hidden and empty.
    EXPECT_TRUE(is_empty(clipboard)) << "nothing selected: nothing happens";

    select(inverter);
    cut_selection_to_clipboard(model_ctx, clipboard);
    EXPECT_EQ(clipboard.components.size(), 1u);
    EXPECT_TRUE(clipboard.visible);
    EXPECT_EQ(live_components().size(), 0u);

    const int64_t again = place(model_ctx.schematic, com_not_bit, {2, 2});
    select(again);
    board_test::set_loaded_level_kind(LevelKind::misc);
    // Emptied so that the component and the visible flag of the earlier cut cannot pass for
    // results of the next one.
    clipboard = {};
    cut_selection_to_clipboard(model_ctx, clipboard);
    EXPECT_EQ(clipboard.components.size(), 1u) << "a read-only circuit is copied";
    EXPECT_FALSE(clipboard.visible);
    EXPECT_EQ(live_components().size(), 1u) << "but nothing is deleted";
}

TEST_F(Clipboard, ThePreviewTestsAgainstTheCachedCells) {
    place(model_ctx.schematic, com_not_bit, {0, 0});
    // is_overlapping is given the cached cells, so they have to be filled from the board before it
    // is asked.
    update_clipboard_cache(clipboard, model_ctx.schematic);
    EXPECT_TRUE(
        is_overlapping(model_ctx, clipboard.occupied_cells, Component{.kind = com_not_bit, .position = {1, 0}}));
    EXPECT_FALSE(
        is_overlapping(model_ctx, clipboard.occupied_cells, Component{.kind = com_not_bit, .position = {8, 8}}));
    EXPECT_TRUE(
        is_overlapping(model_ctx, clipboard.occupied_cells, Component{.kind = com_not_bit, .position = {19, 0}}))
        << "off the board";
}

}  // namespace
}  // namespace korvella
