/*
 * Tests the single rows that the description panel is built from, each drawn alone at a fixed
 * height: text inputs, text bound to a field of the component, check boxes and the list box. run()
 * plays a click and further inputs, one frame apiece; results are read from the board's component,
 * the pending update and the drawn vertices. Bound rows read a copy of the component taken for the
 * frame and write to the board itself, so panel_frame() is called anew inside each body. Text
 * being edited lives in the ComponentPanel and is filled once per selection.
 */
#include "presenter/screens/board/bottom_panel/component_description/setting_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"

namespace korvella::panel_test {
namespace {

constexpr float ROW_Y = 100.0f;
constexpr float X = float(VALUE_COLUMN_SHARE * W);  // 204.8
const TranslatableText TEXT_ROW{0, "Row"};

class SettingRowsTest : public DescriptionTest {
protected:
    // Frames of `body` with the cursor on the row's line: a click at `at`, then each input in turn.
    void run(const std::function<void()>& body, std::optional<ImVec2> at, const std::vector<HeadlessInput>& inputs) {
        auto row = [&](const HeadlessInput& input) {
            frame(input, [&] {
                // Each frame starts its layout from the top again, so the cursor is moved in every
                // frame and not once.
                igSetCursorPosY(ROW_Y);
                body();
            });
        };
        if (at.has_value()) {
            // The mouse rests for a frame first, so the item is hovered by the time the button
            // goes down; the click completes on release.
            row(mouse(*at));
            row(mouse(*at, true));
            row(mouse(*at));
        }
        for (const HeadlessInput& input : inputs) row(input);
    }
    // A click on bare board: no field keeps the keyboard.
    void release() {
        run([] {}, ImVec2{1500.0f, 1000.0f}, {});
    }
    static ImVec2 on_input(double legend_width) { return {float(legend_width) + 20.0f, ROW_Y + 3.0f}; }
    static ImVec2 on_checkbox() { return {X + 3.0f, ROW_Y + 3.0f}; }
};

TEST_F(SettingRowsTest, InputRowWritesBackOncePerChangedFrame) {
    std::array<char, 20> buffer{};
    int write_backs = 0;
    auto row = [&] {
        build_input_row(
            "Level", TEXT_ROW, {0, "hint"}, 0.38 * W, 0.27 * W, buffer, [&] { ++write_backs; }, 1.0);
    };
    HeadlessInput typed{};
    typed.typed = "ab";
    run(row, on_input(0.38 * W), {typed, {}, {}});
    EXPECT_EQ(buffer_to_string(buffer), "ab");
    EXPECT_EQ(write_backs, 1) << "two characters in one frame, then two frames without typing";
    typed.typed = "c";
    // No click this time: the field still holds the keyboard from the first run.
    run(row, std::nullopt, {typed});
    EXPECT_EQ(write_backs, 2);
    // The legend ends where the input begins, its last line on the input's line.
    const ImGuiWindow* legend = child("##Legend_Level");
    ASSERT_NE(legend, nullptr);
    EXPECT_NEAR(legend->Pos.x + legend->Size.x, float(0.38 * W), 1.0f) << "child sizes are whole pixels";
    EXPECT_NEAR(legend->Pos.y + legend->Size.y, ROW_Y + igGetTextLineHeight() * 0.54f, 1.0f);
    const DrawnBox text = drawn_in(0xFFFFFFFF, legend);
    ASSERT_GT(text.vertices, 0);
    EXPECT_GT(text.max.y - text.min.y, 3.5f) << "the legend at its own size, not shrunk by the row's font scale";
}

// The two bound rows: a buffer filled once from its field, edits written back to the board's component.
struct BoundRowCase {
    const char* name;
    // Both builders share this signature, so one test body can serve the two rows; the pointer to
    // member below names the string each is bound to.
    void (*build)(ModelContext&, ComponentPanel&, const PanelFrame&, const std::string&, const TranslatableText&,
                  const TranslatableText&, double, double, const std::function<void()>&);
    std::string Component::*field;
};

TEST_F(SettingRowsTest, BoundRowsFillOnceAndWriteTheBoard) {
    const BoundRowCase cases[] = {{"label", build_label_setting_row, &Component::user_label},
                                  {"setting", build_string_setting_row, &Component::custom_string}};
    for (const BoundRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the row name "Row". An ImGui text field that keeps the keyboard also
        // keeps its own copy of the text, which would carry over into the next case.
        release();
        Component component{.kind = com_register_bit};
        component.*c.field = "first";
        const int64_t index = select(component);
        std::string seen_by_caller{};
        auto row = [&] {
            // The write-back reads the board's field at the moment it is called, so it would catch
            // the old text if it ran before the store.
            c.build(model_ctx, state(), panel_frame(), "Row", TEXT_ROW, {}, X, 0.138 * W,
                    [&] { seen_by_caller = board(index).*c.field; });
        };
        // The first frame fills the buffer with "first". The change made to the board after it is
        // not picked up, and typing then replaces the whole text.
        run(row, std::nullopt, {{}});
        board(index).*c.field = "changed elsewhere";
        run(row, on_input(X), typing("typed"));
        EXPECT_EQ(board(index).*c.field, "typed");
        EXPECT_EQ(seen_by_caller, "typed") << "the field is written before the caller's write-back";
        board(index).*c.field = "changed again";
        run(row, std::nullopt, {{}});
        const std::string shown =
            c.field == &Component::user_label ? text_of(*state().label_buffer) : text_of(*state().setting_buffer);
        EXPECT_EQ(shown, "typed") << "the row keeps what was typed until another selection";
    }
}

TEST_F(SettingRowsTest, LongLabelIsCutAtAWholeCharacter) {
    // A two-byte character across byte 99: the 99 bytes of room end inside it.
    const std::string label = std::string(98, 'a') + "\xC3\xA9" + "tail";
    select(Component{.kind = com_register_bit, .user_label = label});
    run([&] { build_label_setting_row(model_ctx, state(), panel_frame(), "Label", TEXT_ROW, {}, X, 100.0, [] {}); },
        std::nullopt, {{}});
    // Cutting at 99 bytes would keep the lone first byte of the two-byte character, so the text
    // steps back to 98 and the tail goes too.
    EXPECT_EQ(text_of(*state().label_buffer), std::string(98, 'a'));
}

TEST_F(SettingRowsTest, InputBufferIsMadeOnceAtItsSize) {
    ComponentPanel panel{};
    EXPECT_EQ(buffer_to_string(get_input_buffer(panel, 10, -25)), "-25");
    EXPECT_EQ(panel.input_buffer.size(), 10u);
    // The function returns the panel's own buffer, so this edit turns "-25" into "725" for later
    // calls.
    get_input_buffer(panel, 10, 0)[0] = '7';
    // An existing buffer of the right length wins over the value passed: 99 is ignored.
    EXPECT_EQ(buffer_to_string(get_input_buffer(panel, 10, 99)), "725") << "kept, not made again";
    EXPECT_EQ(buffer_to_string(get_input_buffer(panel, 18, 1024)), "1024") << "too short for the row: made again";
    EXPECT_EQ(panel.input_buffer.size(), 18u);
    // An empty buffer counts as too short, so clearing it makes the next call start again from its
    // value.
    panel.input_buffer.clear();
    EXPECT_EQ(buffer_to_string(get_input_buffer(panel, 18, 8)), "8");
}

TEST_F(SettingRowsTest, CheckBoxBindingsWriteTheirFieldsAndAskForUpdates) {
    struct BindingCase {
        const char* name;
        SettingBinding binding;
        Component component;
        bool (*written)(const Component&);
        UpdateStateKind kind;
        bool reset_cycle;
    };
    const BindingCase cases[] = {
        {"immutable", SettingBinding::immutable, Component{.kind = com_register_bit},
         [](const Component& c) { return c.is_immutable; }, UpdateStateKind::Static, true},
        {"mutable data", SettingBinding::mutable_data, Component{.kind = com_ram, .settings = {0, 0, 0}},
         [](const Component& c) { return c.settings[2] == 1; }, UpdateStateKind::Static, true},
        {"little endian", SettingBinding::little_endian, Component{.kind = com_ram},
         [](const Component& c) { return c.buffer_info.is_little_endian; }, UpdateStateKind::Preorder, false},
        {"location mode", SettingBinding::keyboard_mode, Component{.kind = com_keyboard, .settings = {0}},
         [](const Component& c) { return c.settings[0] == 1; }, UpdateStateKind::Preorder, false},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t index = select(c.component);
        auto box = [&] { build_setting_checkbox(model_ctx, presenter_ctx, state(), panel_frame(), c.binding); };
        run(box, std::nullopt, {{}});
        EXPECT_EQ(taken().kind, UpdateStateKind::Stream) << "nothing until it is clicked";
        run(box, on_checkbox(), {});
        EXPECT_TRUE(c.written(board(index)));
        // Taking the request clears it, so the check after the second click sees that click's own.
        const UpdateState update = taken();
        EXPECT_EQ(update.kind, c.kind);
        if (c.kind == UpdateStateKind::Static) {
            EXPECT_EQ(get_reset_cycle(update), c.reset_cycle);
        }
        EXPECT_FALSE(presenter_ctx.board.popups.ide.is_open) << "the data stayed mutable";
        // The body takes a new frame copy each frame, so this click starts from the value the
        // first one stored and turns it back.
        run(box, on_checkbox(), {});
        EXPECT_FALSE(c.written(board(index))) << "a second click clears it";
        EXPECT_EQ(taken().kind, c.kind);
    }
}

TEST_F(SettingRowsTest, DataTurningImmutableOpensTheProgramEditorOnce) {
    dev_mode = true;
    // Unlike the memory in the test before, this one is immutable and developer mode is on;
    // setting the third entry to 1 then opens the editor.
    const int64_t ram = select(Component{.kind = com_ram, .settings = {0, 0, 0}, .is_immutable = true});
    auto box = [&] {
        build_setting_checkbox(model_ctx, presenter_ctx, state(), panel_frame(), SettingBinding::mutable_data);
    };
    run(box, on_checkbox(), {});
    const Popup<IdeState>& ide = presenter_ctx.board.popups.ide;
    ASSERT_TRUE(ide.is_open);
    EXPECT_EQ(ide.data.component_id, ram);
    EXPECT_TRUE(ide.data.immutable_component);
    EXPECT_EQ(ide.data.watcher_edit_state, WATCHERS_EDITING);
    EXPECT_EQ(board(ram).buffer_info.generation, 1);
    // The box alone asks for Static, as the test before shows; once the memory asks too, Preorder
    // is what is left pending.
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder) << "0x20 for the box, then 0x30 for the memory";
    // Two frames without a click: the opening follows the change of the setting and not its state,
    // so nothing happens again.
    run(box, std::nullopt, {{}, {}});
    EXPECT_EQ(board(ram).buffer_info.generation, 1) << "the next frame's copy holds the new state";
    EXPECT_EQ(taken().kind, UpdateStateKind::Stream);
}

TEST_F(SettingRowsTest, PreviewLevelGreysEveryRowAndKeepsTheBoard) {
    for (LevelKind kind : {LevelKind::preview_architecture, LevelKind::preview_foundry}) {
        SCOPED_TRACE(int(kind));
        add_campaign_level("preview", kind);
        load("preview");
        const int64_t index = select(Component{.kind = com_keyboard, .settings = {0}, .user_label = "kept"});
        run([&] { build_label_setting_row(model_ctx, state(), panel_frame(), "Label", TEXT_ROW, {}, X, 200.0, [] {}); },
            on_input(X), typing("typed"));
        EXPECT_EQ(board(index).user_label, "kept");
        auto box = [&] {
            build_setting_checkbox(model_ctx, presenter_ctx, state(), panel_frame(), SettingBinding::keyboard_mode);
        };
        run(box, on_checkbox(), {});
        EXPECT_EQ(board(index).settings[0], 0u);
        // Fading alters the colour of the vertices, so the exact match finds none.
        EXPECT_EQ(drawn_in(0x25252AFF).vertices, 0) << "the box is drawn faded";
        // The list box returns a negative number in a frame without a pick, so -1 stands until an
        // item is chosen.
        int64_t picked = -1;
        run(
            [&] {
                picked = config_listbox(ListboxAlign::value_column, 1.0, 0, "List", {"A", "B"}, X, ROW_Y);
            },
            ImVec2{X + 5.0f, ROW_Y + 3.0f}, {{}});
        EXPECT_EQ(picked, -1);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "the list does not open";
        EXPECT_EQ(taken().kind, UpdateStateKind::Stream);
    }
}

class ListboxTest : public SettingRowsTest {
protected:
    int64_t box(ListboxAlign align, int64_t current, const std::vector<bool>& disabled) {
        // 600 is the box's left edge for value_column and its right edge for right, so a click
        // aims 10 to the matching side of it.
        return config_listbox(align, 1.0, current, "Init data", ITEMS, 600.0, ROW_Y, disabled);
    }
    // The list's frames, clicked open when asked; the item picked in any of them, or -1.
    int64_t list(ListboxAlign align, int64_t current, const std::vector<bool>& disabled, bool open) {
        int64_t picked = -1;
        auto body = [&] {
            const int64_t answer = box(align, current, disabled);
            if (answer >= 0) picked = answer;
        };
        const ImVec2 on_box{align == ListboxAlign::right ? 590.0f : 610.0f, ROW_Y + 3.0f};
        // The idle frame after the click lets the newly opened list be laid out and drawn; when
        // the list is to stay closed it is the single frame.
        run(body, open ? std::optional<ImVec2>{on_box} : std::nullopt, {{}});
        return picked;
    }
    // The open list's rows as drawn: the top of each line of text.
    static std::vector<float> list_rows() {
        std::vector<float> tops{};
        const ImGuiWindow* popup = list_window();
        if (popup == nullptr) return tops;
        for (const ImDrawVert& v : popup->DrawList->VtxBuffer) {
            if (v.col != igPackedColor32(0xF0F0F0FF)) continue;
            // The corners of one line's glyphs lie less than 6 from its top, about half of the 12
            // from row to row, so they join one entry; the smallest y is kept as that line's top.
            auto line =
                std::find_if(tops.begin(), tops.end(), [&](float top) { return std::abs(top - v.pos.y) < 6.0f; });
            if (line == tops.end()) {
                tops.push_back(v.pos.y);
            } else {
                *line = std::min(*line, v.pos.y);
            }
        }
        // Row numbers count from the top, whatever the order of drawing.
        std::sort(tops.begin(), tops.end());
        return tops;
    }
    // A click on row `row` of the open list; the item picked.
    int64_t pick_row(int64_t current, const std::vector<bool>& disabled, size_t row) {
        const std::vector<float> rows = list_rows();
        // -2 tells a missing row from -1, a click that picked nothing.
        if (row >= rows.size()) return -2;
        int64_t picked = -1;
        // The list must already be open. The box is drawn with the same arguments in each frame,
        // so that it stays open while the mouse rests, presses and lets go.
        run(
            [&] {
                const int64_t answer = box(ListboxAlign::value_column, current, disabled);
                if (answer >= 0) picked = answer;
            },
            ImVec2{620.0f, rows[row] + 3.0f}, {});
        return picked;
    }
    static ImGuiWindow* list_window() {
        for (ImGuiWindow* window : GImGui->Windows) {
            // rfind from position 0 tests for the prefix. Windows of earlier frames stay in
            // ImGui's list, so the frame number is compared as well.
            if (window->LastFrameActive == GImGui->FrameCount && std::string(window->Name).rfind("##Combo_", 0) == 0)
                return window;
        }
        return nullptr;
    }

    const std::vector<std::string> ITEMS{"Zeroes", "Assembler", "Punch Card"};
};

TEST_F(ListboxTest, DisabledItemsAreLeftOutAndCannotBePicked) {
    struct PickCase {
        const char* name;
        std::vector<bool> disabled;
        size_t rows;
        int64_t second_row;
    };
    // Picks are numbered by the full list, not by the rows shown: with Assembler left out the
    // second row is Punch Card, item 2. There may be fewer flags than items, and an item without a
    // flag can be picked.
    const PickCase cases[] = {{"the second flagged", {false, true}, 2, 2},
                              {"no flags", {}, 3, 1},
                              {"a shorter flag list", {false}, 3, 1},
                              {"the current one flagged", {true}, 2, 2}};
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        list(ListboxAlign::value_column, 0, c.disabled, true);
        const std::vector<float> rows = list_rows();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_NEAR(rows[1] - rows[0], 7.02f + 5.0f, 1.0f) << "rows a line of the box's size and 5 s apart";
        EXPECT_EQ(pick_row(0, c.disabled, 1), c.second_row);
        EXPECT_EQ(GImGui->OpenPopupStack.Size, 0) << "a pick closes the list";
    }
}

TEST_F(ListboxTest, PreviewGreyedWhenTheCurrentItemIsDisabled) {
    list(ListboxAlign::value_column, 1, {false, true}, false);
    EXPECT_GT(drawn_in(0x808080FF).vertices, 0);
    // Not a vertex is left in the normal list colour, so the arrow is greyed along with the text.
    EXPECT_EQ(drawn_in(0xF0F0F0FF).vertices, 0);
    list(ListboxAlign::value_column, 0, {false, true}, false);
    EXPECT_EQ(drawn_in(0x808080FF).vertices, 0);
    EXPECT_GT(drawn_in(0xF0F0F0FF).vertices, 0);
}

TEST_F(ListboxTest, CurrentOutsideTheItemsPreviewsTheNearestAndMarksNone) {
    struct ClampCase {
        int64_t current;
        const char* preview;
        bool marked;
    };
    // -1 is previewed as item 0 and 99 as item 2, but neither marks an entry, since no item has
    // that number.
    for (const ClampCase& c :
         {ClampCase{-1, "Zeroes", false}, ClampCase{99, "Punch Card", false}, ClampCase{1, "Assembler", true}}) {
        SCOPED_TRACE(c.current);
        list(ListboxAlign::value_column, c.current, {}, true);
        const ImGuiWindow* popup = list_window();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(drawn_in(0x25252AFF, popup).vertices > 0, c.marked) << "the marked entry's background";
        // The preview's glyphs and the box's arrow, both in the list colour: four corners a glyph, three the arrow.
        const int glyphs =
            int(std::string(c.preview).size()) - int(std::count(c.preview, c.preview + std::strlen(c.preview), ' '));
        // "Punch Card" has 9 glyphs, as the space draws nothing: 4 * 9 + 3 = 39. "Zeroes" gives 4
        // * 6 + 3 = 27.
        EXPECT_EQ(drawn_in(0xF0F0F0FF).vertices, 4 * glyphs + 3) << c.preview;
        // A click on the box of an open list closes it. Left open, the next case's click would
        // close the list instead of opening it.
        list(ListboxAlign::value_column, c.current, {}, true);  // closed again
    }
}

TEST_F(ListboxTest, RightAlignedEndsAtXWithItsLabelBeforeIt) {
    list(ListboxAlign::right, 0, {}, false);
    // Measured before the next list() call, because drawn_in reads the vertices of the latest
    // frame.
    const DrawnBox right = drawn_in(0x25252AFF);
    EXPECT_FLOAT_EQ(right.max.x, 600.0f);
    list(ListboxAlign::value_column, 0, {}, false);
    const DrawnBox left = drawn_in(0x25252AFF);
    EXPECT_FLOAT_EQ(left.min.x, 600.0f);
    EXPECT_FLOAT_EQ(left.max.x - left.min.x, right.max.x - right.min.x);
    // The label in the style's text colour, 10 s before the box.
    const DrawnBox label = drawn_in(0xFFFFFFFF);
    EXPECT_NEAR(label.max.x, left.min.x - 10.0f, 2.5f) << "within the last glyph's bearing";
}

}  // namespace
}  // namespace korvella::panel_test
