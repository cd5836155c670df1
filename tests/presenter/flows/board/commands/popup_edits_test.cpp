/*
 * Checks edits of a component's word size and of a wire's comment on the fixture's board. Sizes
 * are addressed by a component index plus a permanent id: NO_ID means the component's own
 * word_size, another id means an entry in custom_explicit_word_sizes. Comment edits take the whole
 * model context because they also write to undo_history, which the tests read next to the board.
 */
#include "presenter/flows/board/commands/popup_edits.hpp"

#include <gtest/gtest.h>

#include "model/board/editing_commands.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/errors.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

class PopupEdits : public test::HelperTest {};

TEST_F(PopupEdits, SizesAreClampedToTheKind) {
    const int64_t word = add(Component{.kind = com_not_word, .word_size = Bits{8}});
    const int64_t custom = add(Component{.kind = com_custom, .word_size = Bits{5}});
    // 100 bits is more than this kind takes, so the stored size stops at 64.
    save_static_value(model_ctx.schematic, {word, NO_ID}, Bits{100});
    EXPECT_EQ(model_ctx.schematic.components[size_t(word)].word_size, Bits{64});
    link_static_value(model_ctx.schematic, {word, NO_ID});
    EXPECT_EQ(model_ctx.schematic.components[size_t(word)].word_size, AUTO_SIZE) << "the kind may infer its size";
    link_static_value(model_ctx.schematic, {custom, NO_ID});
    EXPECT_EQ(model_ctx.schematic.components[size_t(custom)].word_size, Bits{8}) << "a custom component may not";
    EXPECT_THROW(save_static_value(model_ctx.schematic, {99, NO_ID}, Bits{8}), IndexError);
}

TEST_F(PopupEdits, APartsSizeGoesUnderItsIdAlone) {
    const int64_t custom = add(Component{
        .kind = com_custom, .word_size = Bits{5}, .custom_explicit_word_sizes = {{PermanentId{3}, Bits{16}}}});
    // Part 3 has an entry of 16 that is overwritten with 12, while part 9 has none and gets a new
    // one of 8 bits from linking. The component's own 5 bits stay.
    save_static_value(model_ctx.schematic, {custom, PermanentId{3}}, Bits{12});
    link_static_value(model_ctx.schematic, {custom, PermanentId{9}});
    const Component& component = model_ctx.schematic.components[size_t(custom)];
    EXPECT_EQ(component.word_size, Bits{5});
    EXPECT_EQ(component.custom_explicit_word_sizes,
              (std::map<PermanentId, Bits>{{PermanentId{3}, Bits{12}}, {PermanentId{9}, Bits{8}}}));
}

TEST_F(PopupEdits, WireCommentsAreOneUndoStepEach) {
    add_wire(model_ctx.schematic, Wire{.comment = "old", .path = board_test::path_through({{0, 0}, {2, 0}})});
    set_wire_comment(model_ctx, 0, "new");
    set_wire_comment(model_ctx, 0, "new");
    EXPECT_EQ(get_wire(model_ctx.schematic, 0).comment, "new");
    ASSERT_EQ(undo_history.size(), 2u) << "the same comment twice is two steps";
    EXPECT_EQ(undo_history[0], (UndoStep{make_wire_comment(0, "old", "new")}));
    // The newest step goes from "new" to "new", so the first undo changes no text and the second
    // is needed to reach "old".
    EXPECT_TRUE(undo_board(model_ctx));
    EXPECT_TRUE(undo_board(model_ctx));
    EXPECT_EQ(get_wire(model_ctx.schematic, 0).comment, "old");
    EXPECT_THROW(set_wire_comment(model_ctx, 1, "x"), IndexError);
}

TEST_F(PopupEdits, AReadOnlyCircuitTakesTheCommentWithoutAStep) {
    // This level kind makes the circuit read-only, which skips the undo step but not the edit
    // itself.
    board_test::set_loaded_level_kind(LevelKind::misc);
    add_wire(model_ctx.schematic, Wire{.path = board_test::path_through({{0, 0}, {2, 0}})});
    set_wire_comment(model_ctx, 0, "note");
    EXPECT_EQ(get_wire(model_ctx.schematic, 0).comment, "note");
    EXPECT_TRUE(undo_history.empty());
}

}  // namespace
}  // namespace korvella
