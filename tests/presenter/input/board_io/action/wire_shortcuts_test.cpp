// The wire shortcuts of the idle board and the comment tool's shortcut, through frame scripts.
#include <gtest/gtest.h>

#include <vector>

#include "model/board/board_state.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/input/board_io/action/none.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;
using board_test::add_plain_wire;
using board_test::path_through;

// The middle of the first wire, which runs from {10, 2} to {14, 2}, and clear of the second one.
// OFF_WIRE touches neither.
constexpr Vector2 ON_WIRE{12, 2};
constexpr Vector2 OFF_WIRE{5, 8};

class WireShortcuts : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        wire = add_plain_wire(model_ctx.schematic, path_through({{10, 2}, {14, 2}}), 3, "note");
        // Starts where the first wire ends, at {14, 2}, so the two form one cluster. Both have
        // colour 3, and a change to either shows.
        joined = add_plain_wire(model_ctx.schematic, path_through({{14, 2}, {14, 6}}), 3);
        prepare_lookups();
    }
    // The shortcut pressed with the mouse at the point, after a frame without keys.
    FrameResult press_keys(Vector2 at, std::vector<ImGuiKey> held, bool level_map_shown = false) {
        // The first frame lets go of the keys of an earlier call, so the shortcut counts as newly
        // pressed, and it brings the mouse to the point one frame ahead. Element 1 is the frame of
        // the press.
        return run({hover(at), hover(at, std::move(held))}, level_map_shown)[1];
    }
    uint8_t color_of(int64_t id) const { return model_ctx.schematic.wires[size_t(id)].color; }
    bool comment_editor_open() const { return presenter_ctx.board.popups.wire_comment_editor.is_open; }

    int64_t wire = 0;
    int64_t joined = 0;
};

TEST_F(WireShortcuts, ColourAWireOrItsClusterAndSave) {
    input().selected_wire_color = 7;
    const FrameResult colored = press_keys(ON_WIRE, {LeftCtrl, F});
    EXPECT_EQ(color_of(wire), 7);
    EXPECT_EQ(color_of(joined), 3);
    EXPECT_EQ(saves, 1);
    // A new colour asks for a Static update and leaves reset_cycle unset.
    EXPECT_EQ(colored.update.kind, UpdateStateKind::Static);
    EXPECT_FALSE(colored.update.reset_cycle);

    frame(hover(ON_WIRE, {LeftCtrl, F}));
    EXPECT_EQ(saves, 1) << "held: once";

    input().selected_wire_color = 9;
    // Ctrl + E colours the whole cluster, where Ctrl + F above changed the hovered wire alone.
    press_keys(ON_WIRE, {LeftCtrl, E});
    EXPECT_EQ(color_of(wire), 9);
    EXPECT_EQ(color_of(joined), 9);
    EXPECT_EQ(saves, 2);
}

TEST_F(WireShortcuts, AReadOnlyCircuitIsNeitherColouredNorSaved) {
    board_test::set_loaded_level_kind(LevelKind::preview_architecture);
    input().selected_wire_color = 7;
    press_keys(ON_WIRE, {LeftCtrl, F});
    press_keys(ON_WIRE, {LeftCtrl, E});
    EXPECT_EQ(color_of(wire), 3);
    EXPECT_EQ(saves, 0);
}

TEST_F(WireShortcuts, ThePipettePicksUpAColourOrTheDefault) {
    press_keys(ON_WIRE, {LeftCtrl, R});
    EXPECT_EQ(input().selected_wire_color, 3);
    press_keys(OFF_WIRE, {LeftCtrl, R});
    // Off a wire the pipette still acts: it replaces the 3 picked up before with 0.
    EXPECT_EQ(input().selected_wire_color, 0);
}

TEST_F(WireShortcuts, TheCommentShortcutTogglesTheToolAndOpensTheEditor) {
    press_keys(ON_WIRE, {LeftCtrl, T});
    EXPECT_EQ(input().selected_tool, tool_wire_comment);
    ASSERT_TRUE(comment_editor_open());
    EXPECT_EQ(presenter_ctx.board.popups.wire_comment_editor.data,
              (WireCommentData{.wire_id = wire, .comment = "note"}));

    // Closed by hand, so that an editor opened by the second press would show.
    presenter_ctx.board.popups.wire_comment_editor = {};
    press_keys(ON_WIRE, {LeftCtrl, T});
    EXPECT_FALSE(input().selected_tool);
    EXPECT_FALSE(comment_editor_open()) << "switched off, it opens nothing";
}

TEST_F(WireShortcuts, OnTheLevelMapOnlyInDeveloperModeAndWithoutTheTool) {
    press_keys(ON_WIRE, {LeftCtrl, T}, true);
    EXPECT_FALSE(comment_editor_open());
    dev_mode = true;
    press_keys(ON_WIRE, {LeftCtrl, T}, true);
    EXPECT_TRUE(comment_editor_open());
    // On the level map the shortcut opens the editor directly and does not switch the tool on.
    EXPECT_FALSE(input().selected_tool);
}

TEST_F(WireShortcuts, TheSameBindingTwiceRunsThePlainColour) {
    // Gives the cluster colour the same Ctrl + F as the plain colour. The joined wire keeping its
    // 3 shows that the cluster variant did not run.
    save(SL_COLOR_WIRE_CLUSTER, KeyCombo{true, false, false, {F}});
    input().selected_wire_color = 5;
    press_keys(ON_WIRE, {LeftCtrl, F});
    EXPECT_EQ(color_of(wire), 5);
    EXPECT_EQ(color_of(joined), 3);
}

}  // namespace
}  // namespace korvella::input_test
