// The idle board action through frame scripts: what a press starts, placing, pasting, the tools, the wire
// colour keys, the level map's gates and read-only previews.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/input/board_io/action/none.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;
using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

// The places the presses aim at: the gate, the left end of a wire that runs from (10, 2) to (14,
// 2), its middle, and a spot with nothing on it.
constexpr Vector2 GATE{2, 2};
constexpr Vector2 HEAD{10, 2};
constexpr Vector2 WIRE_BODY{12, 2};
constexpr Vector2 EMPTY{5, 8};

// One gate and one wire, which give the four things a press can land on. The press helpers leave
// the button down, so a test can look at the started action before it calls release().
class IdleBoard : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        gate = place(model_ctx.schematic, com_not_bit, {2, 2});
        wire = add_plain_wire(model_ctx.schematic, path_through({{10, 2}, {14, 2}}));
        prepare_lookups();
    }

    // A press at the point with the keys held, in the frame the actions see it.
    void click(Vector2 at, std::vector<ImGuiKey> held = {}, bool right = false) {
        ScriptFrame pressed{.keys = held, .mouse = at, .left = !right, .right = right};
        // The button goes down after a frame without it, so it counts as a new press. The action
        // acts on it in the last frame.
        run({hover(at, held), pressed, pressed});
    }
    void double_click(Vector2 at) {
        // Press, release and press again at the same point. It ends with the button down, like
        // click(), so the action of the second press is still running.
        run({hover(at), press(at), press(at), hover(at), hover(at), press(at), press(at)});
    }
    // The press let go, and the action it started ended.
    void release(Vector2 at) { run({hover(at), hover(at)}); }

    bool gate_selected() const { return selected_components.contains(gate); }
    // A wire head is selected by its point and not by an id, so the place is fixed here.
    static bool head_selected() { return is_wire_head_selected({10, 2}); }
    size_t component_count() const { return model_ctx.schematic.components.size(); }

    int64_t gate = 0;
    int64_t wire = 0;
};

// The ways a press can be made in the table below.
enum Press : uint8_t { left, left_double, right };

// One row: the selection before the press, the press itself, then the action it starts and the
// selection it leaves.
struct DecisionCase {
    const char* name;
    Press press;
    std::vector<ImGuiKey> held;
    Vector2 at;
    bool gate_selected_before;
    bool head_selected_before;
    UserActionKind started;
    bool gate_selected;  // afterwards
    bool head_selected;
};

// A plain press on something unselected replaces the selection, and one on a selected thing keeps
// it so that the whole group can be dragged. Shift adds and starts a rubber band. Alt adds a
// component but selects a wire head alone. A plain press on an unselected head draws a wire, so
// moving the head takes a double click, Alt, or having it selected first.
const DecisionCase DECISIONS[] = {
    {"left on an unselected component", left, {}, GATE, false, true, uak_move_selection, true, false},
    {"left on a selected component keeps the selection", left, {}, GATE, true, true, uak_move_selection, true, true},
    {"double click on a component", left_double, {}, GATE, false, false, uak_move_selection, true, false},
    {"Shift on a component adds it", left, {LeftShift}, GATE, false, true, uak_drag_select, true, true},
    {"Alt on a component adds it", left, {LeftAlt}, GATE, false, true, uak_move_selection, true, true},
    {"left on an unselected wire head", left, {}, HEAD, true, false, uak_place_wire, false, false},
    {"left on a selected wire head", left, {}, HEAD, true, true, uak_move_selection, true, true},
    {"double click on a wire head", left_double, {}, HEAD, false, false, uak_move_selection, false, true},
    {"Shift on a wire head adds it", left, {LeftShift}, HEAD, true, false, uak_drag_select, true, true},
    {"Alt on a wire head selects only it", left, {LeftAlt}, HEAD, true, false, uak_move_selection, false, true},
    {"left on empty board", left, {}, EMPTY, true, true, uak_place_wire, false, false},
    {"left on a wire's body", left, {}, WIRE_BODY, true, true, uak_place_wire, false, false},
    {"Shift on empty board keeps the selection", left, {LeftShift}, EMPTY, true, true, uak_drag_select, true, true},
    {"right on a component", right, {}, GATE, false, false, uak_delete_fast, false, false},
    {"Shift and right", right, {LeftShift}, GATE, true, true, uak_drag_deselect, false, true},
};

TEST_F(IdleBoard, DecisionSummary) {
    // Some rows change the board, such as the right click that deletes the gate, so each row
    // starts again from this copy.
    const Schematic initial = model_ctx.schematic;
    for (const DecisionCase& c : DECISIONS) {
        SCOPED_TRACE(c.name);
        model_ctx.schematic = initial;
        prepare_lookups();
        // The selection is not part of the schematic and would survive its restoring.
        deselect_everything();
        if (c.gate_selected_before) select_component(model_ctx, gate, NO_ID);
        if (c.head_selected_before) select_wire_head(model_ctx, {10, 2});
        if (c.press == left_double) {
            // double_click takes no keys, so the rows that use it leave held empty.
            double_click(c.at);
        } else {
            click(c.at, c.held, c.press == right);
        }
        EXPECT_EQ(int(action()), int(c.started));
        EXPECT_EQ(gate_selected(), c.gate_selected);
        EXPECT_EQ(head_selected(), c.head_selected);
        // The action ends, and half a second passes so that the next press is no double click.
        repeat(keys_held({}), 30);
        // An action left running would swallow the press of the next row, so the loop stops here.
        ASSERT_EQ(action(), uak_none);
    }
}

TEST_F(IdleBoard, AHeldComponentIsPlacedAndKeptUntilARightClick) {
    // With a component in hand, a press places it instead of starting an action.
    presenter_ctx.board.placing_component = {.kind = com_and_bit};
    const size_t before = component_count();
    run({hover(EMPTY), press(EMPTY)});
    const FrameResult placed = frame(press(EMPTY));
    EXPECT_EQ(component_count(), before + 1);
    EXPECT_EQ(placed.sounds, std::vector<Sound>{snd_new});
    EXPECT_EQ(placed.update.kind, UpdateStateKind::Preorder);
    // Placing is finished within the press frame, so nothing is left for the release to end.
    EXPECT_EQ(action(), uak_none);
    EXPECT_EQ(presenter_ctx.board.placing_component.kind, com_and_bit);

    release(EMPTY);
    // The same spot now holds the component just placed. The refusal gives a sound but keeps the
    // component in hand.
    const FrameResult blocked = run({press(EMPTY), press(EMPTY)})[1];
    EXPECT_EQ(blocked.sounds, std::vector<Sound>{snd_blocked}) << "the place is taken now";
    EXPECT_EQ(component_count(), before + 1);

    release(EMPTY);
    // A right press would otherwise start deleting at this point, where a component now lies. It
    // is used up by dropping what is held.
    run({press_right(EMPTY), press_right(EMPTY)});
    EXPECT_EQ(presenter_ctx.board.placing_component.kind, com_none);
    EXPECT_EQ(action(), uak_none) << "the right click dropped it and deleted nothing";
    EXPECT_EQ(component_count(), before + 1);
}

// The preview stays after a paste, so that the copy can be pasted again; a refused paste says why until the
// preview moves.
TEST_F(IdleBoard, APasteKeepsThePreviewAndARefusedOneSaysWhy) {
    select_component(model_ctx, gate, NO_ID);
    // The copy is taken while the gate is selected; the selection is then cleared so that it plays
    // no part in what follows.
    copy_selection_to_clipboard(model_ctx, presenter_ctx.clipboard);
    deselect_everything();
    show_clipboard(presenter_ctx.clipboard);
    const size_t before = component_count();
    // The preview lies right over the gate it was copied from, so there is no room for it.
    const FrameResult refused = run({hover(GATE), press(GATE), press(GATE)})[2];
    EXPECT_EQ(refused.sounds, std::vector<Sound>{snd_blocked});
    EXPECT_EQ(component_count(), before);
    release(GATE);
    // The expected text is made by the same function the game uses, with one component left out,
    // so a change of wording does not break the test.
    const std::string why = paste_refusal_text({.refusal = pr_no_room, .left_out = 1});
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), why);

    frame(hover(EMPTY));
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), "") << "moved, the preview is elsewhere";
    // The mouse is back where the paste was refused, yet no text comes: the reason was forgotten
    // on moving and not just hidden.
    frame(hover(GATE));
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), "") << "and the reason is gone for good";

    const FrameResult pasted = run({hover(EMPTY), press(EMPTY), press(EMPTY)})[2];
    EXPECT_EQ(pasted.sounds, std::vector<Sound>{snd_new});
    EXPECT_EQ(component_count(), before + 1);
    EXPECT_TRUE(is_clipboard_visible(presenter_ctx.clipboard));
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), "");
    release(EMPTY);
    // No movement in between: the first paste fills the spot, so the second finds its own copy
    // there and gives the same reason as before.
    const FrameResult again = run({press(EMPTY), press(EMPTY)})[1];
    EXPECT_EQ(again.sounds, std::vector<Sound>{snd_blocked}) << "the copy just pasted is in the way";
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), why);

    release(EMPTY);
    // Hides the preview and its reason together. The count shows that the component under the
    // mouse was not deleted.
    run({press_right(EMPTY), press_right(EMPTY)});
    EXPECT_FALSE(is_clipboard_visible(presenter_ctx.clipboard)) << "a right click hides it";
    EXPECT_EQ(shown_paste_refusal(presenter_ctx), "");
    EXPECT_EQ(component_count(), before + 1);
}

TEST_F(IdleBoard, Tools) {
    const int64_t constant = place(model_ctx.schematic, com_static_value, {2, 10});
    prepare_lookups();
    // Set to 1 bit by hand, so the step to 8 bits shows that the tool did it.
    model_ctx.schematic.components[size_t(constant)].word_size = Bits{1};
    input().selected_tool = tool_bit_size;
    const FrameResult sized = run({hover({2, 10}), press({2, 10}), press({2, 10})})[2];
    EXPECT_EQ(model_ctx.schematic.components[size_t(constant)].word_size, Bits{8});
    EXPECT_EQ(sized.update.kind, UpdateStateKind::Preorder);
    release({2, 10});

    input().selected_tool = tool_wire_comment;
    // A plain press on a wire would begin a new wire; with the tool it opens the editor for the
    // wire under the mouse.
    click(WIRE_BODY);
    EXPECT_TRUE(presenter_ctx.board.popups.wire_comment_editor.is_open);
    EXPECT_EQ(presenter_ctx.board.popups.wire_comment_editor.data.wire_id, wire);
    release(WIRE_BODY);

    // The delete tool deletes where the press is let go, only there.
    input().selected_tool = tool_delete;
    click(GATE);
    EXPECT_EQ(action(), uak_delete_slow);
    // The button is let go one cell below the gate, so the gate stays. This gives the user a way
    // out after the press, which the fast deletion with the right button does not have.
    run({press({2, 3}), hover({2, 3}), hover({2, 3})});
    EXPECT_EQ(model_ctx.schematic.components[size_t(gate)].kind, com_not_bit);
    click(GATE);
    const FrameResult deleted = run({hover(GATE), hover(GATE)})[1];
    EXPECT_EQ(deleted.sounds, std::vector<Sound>{snd_delete});
    EXPECT_NE(model_ctx.schematic.components[size_t(gate)].kind, com_not_bit);

    input().selected_tool = tool_multi_select;
    click(EMPTY);
    EXPECT_EQ(action(), uak_drag_select);
    release(EMPTY);

    // A level without controls drops the tool on a click.
    campaign.levels[loaded_level].no_controls = true;
    // The tool is set directly, past the level's rule, and the click has to drop it. It starts no
    // rubber band either.
    input().selected_tool = tool_multi_select;
    click(EMPTY);
    EXPECT_FALSE(input().selected_tool);
    EXPECT_EQ(action(), uak_none);
}

TEST_F(IdleBoard, TheSizeCommentAndDeleteToolsAskForTheirCursors) {
    // A reference, so every check below reads the request as the latest frame left it.
    const std::optional<uint8_t>& cursor = presenter_ctx.board.cursor_request;
    const struct {
        std::optional<ToolbarTool> tool;
        std::optional<uint8_t> cursor;
    } cases[] = {{tool_bit_size, 0},
                 {tool_wire_comment, 1},
                 {tool_delete, 2},
                 {tool_multi_select, std::nullopt},
                 {std::nullopt, std::nullopt}};
    // The two rows without a cursor come after ones with it, so they also show that an earlier
    // request is taken back.
    for (const auto& c : cases) {
        input().selected_tool = c.tool;
        frame(hover(EMPTY));
        // The message gives the tool's number, or -1 when no tool is chosen.
        EXPECT_EQ(cursor, c.cursor) << (c.tool ? int(*c.tool) : -1);
    }

    // The delete tool's cursor stays while its press runs, and goes with the tool.
    input().selected_tool = tool_delete;
    click(GATE);
    ASSERT_EQ(action(), uak_delete_slow);
    EXPECT_EQ(cursor, 2);
    // Let go beside the gate, so the press ends without deleting anything.
    run({press({2, 3}), hover({2, 3}), hover({2, 3})});
    input().selected_tool.reset();
    frame(hover(EMPTY));
    EXPECT_FALSE(cursor);

    // Each case after a frame that asked for the cursor.
    input().selected_tool = tool_delete;
    // The order matters: the second row changes the level for good, and any row after it would
    // fail the check that the cursor is there first.
    const struct {
        const char* what;
        std::function<void()> make;
        bool level_map_shown;
    } without[] = {
        {"on the level map", [] {}, true},
        {"on a level without tools", [this] { campaign.levels[loaded_level].no_controls = true; }, false},
    };
    for (const auto& c : without) {
        frame(hover(EMPTY));
        // Makes sure the cursor was asked for, as its absence afterwards would otherwise prove
        // nothing.
        ASSERT_EQ(cursor, 2) << c.what;
        c.make();
        frame(hover(EMPTY), c.level_map_shown);
        EXPECT_FALSE(cursor) << c.what;
    }
}

TEST_F(IdleBoard, WireColourKeys) {
    // The tested digits 1, 5 and 9 give 11 minus the digit: 10, 6 and 2. Zero and Minus go on
    // downwards with 1 and 0.
    const std::pair<ImGuiKey, int> KEYS[] = {{Num1, 10}, {Num5, 6}, {Num9, 2}, {Num0, 1}, {Minus, 0}};
    for (auto [key, color] : KEYS) {
        // The frame without keys makes each key a new press, not one held on from the round
        // before.
        run({keys_held({}), keys_held({key})});
        EXPECT_EQ(input().selected_wire_color, color) << int(key);
    }
    run({keys_held({}), keys_held({GraveAccent})});
    // The last round of the loop left colour 0, so 0 here means that the key changed nothing.
    EXPECT_EQ(input().selected_wire_color, 0) << "only in developer mode";
    run({keys_held({}), keys_held({Num3}, BOARD_HOVERED)});
    EXPECT_EQ(input().selected_wire_color, 0) << "a text field holds the keyboard";
    dev_mode = true;
    run({keys_held({}), keys_held({GraveAccent})});
    // The same key as before; developer mode is the one thing that differs.
    EXPECT_EQ(input().selected_wire_color, DEVELOPER_WIRE_COLOR);
}

TEST_F(IdleBoard, TheLevelMapLoadsOnlyUnlockedGates) {
    // Asking the map for a missing key creates the level, so this adds the one both gates lead to.
    Level& target = campaign.levels["next_level"];
    target.level_id = "next_level";
    target.kind = LevelKind::combinational;
    const int64_t locked = place(model_ctx.schematic, com_level_gate, {20, 20});
    const int64_t unlocked = place(model_ctx.schematic, com_level_gate, {30, 20});
    // Both gates carry the same level name. The setting on the second is their only difference
    // besides the place, so it must be what unlocks it.
    for (int64_t id : {locked, unlocked}) model_ctx.schematic.components[size_t(id)].user_label = "next_level";
    model_ctx.schematic.components[size_t(unlocked)].settings = {1};
    campaign.levels[loaded_level].kind = LevelKind::misc;
    prepare_lookups();
    // A copy, because loaded_level itself changes when a gate loads its level.
    const std::string map_level = loaded_level;

    // A locked gate, bare board and a wire. On the map none of them may load a level, select
    // anything or leave an action running, though on a normal board each press would.
    for (Vector2 at : {Vector2{20, 20}, EMPTY, WIRE_BODY}) {
        run({hover(at), press(at), press(at), hover(at), hover(at)}, true);
        EXPECT_EQ(loaded_level, map_level);
        EXPECT_EQ(action(), uak_none);
    }
    EXPECT_TRUE(selected_components.empty());
    // The press alone is enough to load the level; the script has no release.
    run({hover({30, 20}), press({30, 20}), press({30, 20})}, true);
    EXPECT_EQ(loaded_level, "next_level");
}

TEST_F(IdleBoard, AReadOnlyPreviewSelectsButEditsNothing) {
    board_test::set_loaded_level_kind(LevelKind::preview_architecture);
    click(GATE);
    EXPECT_TRUE(gate_selected());
    // Looking at a component is still allowed, so its panel opens as on an editable board.
    EXPECT_TRUE(presenter_ctx.board.selected_component_panel);
    EXPECT_EQ(action(), uak_none) << "no move starts";
    release(GATE);

    // On an editable board this press would begin a wire. Here just its first half remains, the
    // clearing of the selection.
    click(HEAD);
    EXPECT_FALSE(gate_selected()) << "an unselected wire head only deselects";
    EXPECT_EQ(action(), uak_none);
    release(HEAD);

    // A click on a wire would split it on an editable board.
    const Schematic before = model_ctx.schematic;
    const std::vector<FrameResult> clicked =
        run({hover(WIRE_BODY), press(WIRE_BODY), press(WIRE_BODY), hover(WIRE_BODY), hover(WIRE_BODY)});
    // The whole schematic is compared, so a wire split in two would show even though it looks the
    // same on the board.
    EXPECT_EQ(model_ctx.schematic, before);
    // The attempt is refused once over press and release, not in every frame the button is down.
    EXPECT_EQ(all_sounds(clicked), std::vector<Sound>{snd_blocked}) << "blocked once";
    EXPECT_EQ(action(), uak_none);
}

TEST_F(IdleBoard, ARightClickOnBareBoardClosesTheMenuFolders) {
    presenter_ctx.board.component_menu.menu_open_path = {1, 2};
    // Right on a wire is a deletion aimed at something, so the menu keeps its open folders.
    click(WIRE_BODY, {}, true);
    EXPECT_EQ(presenter_ctx.board.component_menu.menu_open_path, (std::vector<size_t>{1, 2})) << "over a wire";
    release(WIRE_BODY);
    click(EMPTY, {}, true);
    EXPECT_TRUE(presenter_ctx.board.component_menu.menu_open_path.empty());
    // Closing the folders does not use up the press: the fast deletion starts as well, ready for a
    // drag across components.
    EXPECT_EQ(action(), uak_delete_fast);
}

TEST_F(IdleBoard, TheWireHeadHintAndTheComponentName) {
    frame(hover(HEAD));
    // The hint is there after the second frame over the wire head.
    frame(hover(HEAD));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, WIRE_HEAD_HINT_TEXT);
    // Cleared by hand, so the next check cannot see the text from before.
    presenter_ctx.board.next_hover_text.clear();
    loaded_level = "nand_gate";
    campaign.levels["nand_gate"].level_id = "nand_gate";
    // The mouse leaves the head and comes back, so the hover begins anew on the changed level.
    run({hover(EMPTY), hover(HEAD), hover(HEAD)});
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "") << "not on the first levels";

    dev_mode = true;
    model_ctx.schematic.components[size_t(gate)].user_label = "inverter";
    run({hover(GATE), hover(GATE)});
    // In developer mode the text has the kind's name, the gate's index and permanent id, and the
    // user's label at the end. The numbers are put together here from the gate itself, so the test
    // does not depend on fixed ids.
    EXPECT_EQ(presenter_ctx.board.next_hover_text,
              "not_bit 0 " + std::to_string(gate) + " " +
                  std::to_string(model_ctx.schematic.components[size_t(gate)].permanent_id.value) + " inverter");
}

}  // namespace
}  // namespace korvella::input_test
